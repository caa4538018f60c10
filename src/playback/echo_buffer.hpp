#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include "playback/note_pitch.hpp"

/// A channel's last four key-on notes, newest first, in fixed storage: a key on
/// replaces the oldest without allocating.
class EchoBuffer
{
public:
    static constexpr std::size_t capacity = 4;

    EchoBuffer() = default;
    /// Newest first; only the first four are kept.
    EchoBuffer(std::initializer_list<NotePitch> newestFirst)
    {
        for (auto note = std::rbegin(newestFirst); note != std::rend(newestFirst); ++note)
            pushFront(*note);
    }

    /// The note becomes the newest; the oldest beyond four is dropped.
    void pushFront(const NotePitch& note) noexcept
    {
        newest = (newest + capacity - 1) % capacity;
        notes[newest] = note;
        if (count < capacity) ++count;
    }
    void clear() noexcept { count = 0; }

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    /// The n-th newest (0 the newest); n below size().
    const NotePitch& operator[](std::size_t n) const noexcept { return notes[(newest + n) % capacity]; }
    const NotePitch& front() const noexcept { return notes[newest]; }
    const NotePitch& back() const noexcept { return (*this)[count - 1]; }

private:
    std::array<NotePitch, capacity> notes{};
    std::size_t newest = 0;
    std::size_t count = 0;
};
