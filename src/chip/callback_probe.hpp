#pragma once

#include <atomic>
#include <cstdint>

namespace chip
{
/// Knows whether the calling thread runs the audio stream's callback, and counts what
/// that callback must never do: heap calls and waits for a lock. The audio stream
/// marks its callback with a Scope; a heap hook (installed only by the tests and
/// benchmarks that look) and ProbedMutex report to it, and only what happens on a
/// thread inside a Scope while counting is on is counted. A report costs one
/// thread-local read otherwise. Header-only, so that every library that locks a
/// ProbedMutex links without the others.
class CallbackProbe
{
public:
    /// Marks the calling thread as running the audio callback for its lifetime.
    class Scope
    {
    public:
        Scope() noexcept : outer(!insideCallback)
        {
            insideCallback = true;
            if (outer && counting.load(std::memory_order_relaxed)) callbacks.fetch_add(1, std::memory_order_relaxed);
        }
        ~Scope()
        {
            if (outer) insideCallback = false;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool outer;
    };

    struct Counts
    {
        std::uint64_t heapCalls = 0;
        std::uint64_t lockWaits = 0;
        std::uint64_t callbacks = 0;
    };

    /// Clears the counts and starts counting.
    static void startCounting() noexcept
    {
        heapCalls.store(0);
        lockWaits.store(0);
        callbacks.store(0);
        counting.store(true);
    }
    static void stopCounting() noexcept { counting.store(false); }
    static Counts counts() noexcept { return {heapCalls.load(), lockWaits.load(), callbacks.load()}; }

    static bool isInsideCallback() noexcept { return insideCallback; }
    static void reportHeapCall() noexcept
    {
        if (isCounted()) heapCalls.fetch_add(1, std::memory_order_relaxed);
    }
    static void reportLockWait() noexcept
    {
        if (isCounted()) lockWaits.fetch_add(1, std::memory_order_relaxed);
    }

private:
    static inline thread_local bool insideCallback = false;
    static inline std::atomic<bool> counting{false};
    static inline std::atomic<std::uint64_t> heapCalls{0};
    static inline std::atomic<std::uint64_t> lockWaits{0};
    static inline std::atomic<std::uint64_t> callbacks{0};

    static bool isCounted() noexcept { return insideCallback && counting.load(std::memory_order_relaxed); }
};
}  // namespace chip
