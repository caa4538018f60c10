#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace chip
{
/// Register writes (and chip resets) waiting for the chip, first in first out, in
/// fixed storage: one side appends (one thread at a time), the other takes them out
/// (one thread at a time), and neither allocates or locks. The chip object takes them
/// out under its lock, so whoever holds that lock next (the mix, while a stream runs)
/// sends what the other side queued.
class RegisterWriteQueue
{
public:
    static constexpr std::size_t capacity = 8192;

    RegisterWriteQueue() = default;
    RegisterWriteQueue(const RegisterWriteQueue&) = delete;
    RegisterWriteQueue& operator=(const RegisterWriteQueue&) = delete;

    /// False, with nothing stored, when the queue is full.
    bool push(std::uint32_t address, std::uint8_t value) noexcept;
    /// A reset of the chip, in its place among the writes; false when the queue is full.
    bool pushReset() noexcept;

    /// Hands every queued write to `send(address, value)` and every queued reset to
    /// `reset()`, in order.
    template <class Send, class Reset>
    void drain(Send&& send, Reset&& reset)
    {
        std::size_t head = takeAt.load(std::memory_order_relaxed);
        const std::size_t tail = putAt.load(std::memory_order_acquire);
        while (head != tail) {
            const std::uint32_t entry = entries[head % capacity];
            if (entry == resetEntry)
                reset();
            else
                send(entry >> 8, static_cast<std::uint8_t>(entry & 0xFF));
            ++head;
            // Released one by one: a sender that throws leaves the rest queued.
            takeAt.store(head, std::memory_order_release);
        }
    }

    bool empty() const noexcept;

private:
    // Beyond the 17 bits of an address and a value.
    static constexpr std::uint32_t resetEntry = 0x80000000u;

    bool pushEntry(std::uint32_t entry) noexcept;

    std::array<std::uint32_t, capacity> entries{};
    std::atomic<std::size_t> putAt{0};
    std::atomic<std::size_t> takeAt{0};
};
}  // namespace chip
