#pragma once

#include <cstddef>
#include <cstdint>

/// A read-only view of one incoming MIDI message, for the input handlers that act on
/// notes and program changes. The bytes come from outside the program and a message can
/// be shorter than its status byte promises (or empty, with no bytes at all), so every
/// reader checks the length first and never reads past the end.
class MidiMessage
{
public:
    MidiMessage(const uint8_t* newBytes, size_t newLength) : bytes(newBytes), length(newBytes ? newLength : 0) {}

    /// Note off or note on on any channel (status 0x80 to 0x9F) with its key and
    /// velocity: exactly three bytes.
    bool isNote() const;
    /// Program change on any channel (status 0xC0 to 0xCF) with its program: exactly
    /// two bytes.
    bool isProgramChange() const;

    size_t size() const { return length; }
    /// The byte at `index`, or 0 past the end of the message.
    uint8_t at(size_t index) const { return index < length ? bytes[index] : 0; }
    uint8_t status() const { return at(0); }

private:
    const uint8_t* bytes;
    size_t length;
};
