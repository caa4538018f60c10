#pragma once

#include <mutex>
#include "chip/callback_probe.hpp"

namespace chip
{
/// A std::mutex that tells the CallbackProbe when a lock had to wait because another
/// thread held it, so the tests and benchmarks can see whether the audio callback ever
/// waits. Lockable: std::lock_guard and std::unique_lock take it as they take a mutex.
class ProbedMutex
{
public:
    ProbedMutex() = default;
    ProbedMutex(const ProbedMutex&) = delete;
    ProbedMutex& operator=(const ProbedMutex&) = delete;

    void lock()
    {
        if (mutex.try_lock()) return;
        CallbackProbe::reportLockWait();
        mutex.lock();
    }
    // std::unique_lock and std::scoped_lock call try_lock by this name.
    bool try_lock() { return mutex.try_lock(); }  // NOLINT(readability-identifier-naming)
    void unlock() { mutex.unlock(); }

private:
    std::mutex mutex;
};
}  // namespace chip
