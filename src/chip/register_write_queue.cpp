/*
 * Appends packed entries to a ring whose two counters only grow; their difference is the fill
 * level.
 */
#include "chip/register_write_queue.hpp"

namespace chip
{
bool RegisterWriteQueue::pushEntry(std::uint32_t entry) noexcept
{
    const std::size_t tail = putAt.load(std::memory_order_relaxed);
    if (tail - takeAt.load(std::memory_order_acquire) >= capacity) return false;
    entries[tail % capacity] = entry;
    // Published after the entry is stored, so a drain that sees the new count also sees the entry.
    putAt.store(tail + 1, std::memory_order_release);
    return true;
}

bool RegisterWriteQueue::push(std::uint32_t address, std::uint8_t value) noexcept
{
    return pushEntry((address & 0x1FF) << 8 | value);
}

bool RegisterWriteQueue::pushReset() noexcept { return pushEntry(resetEntry); }

bool RegisterWriteQueue::empty() const noexcept
{
    return putAt.load(std::memory_order_acquire) == takeAt.load(std::memory_order_acquire);
}
}  // namespace chip
