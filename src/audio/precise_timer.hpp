#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

/// Paces playback with a real chip: a thread that sleeps one interval, calls the
/// function, and repeats until stopped. The period is the interval plus the time the
/// call takes; late wake-ups are neither measured nor caught up.
class PreciseTimer
{
public:
    PreciseTimer() = default;
    /// Stops the timer first. Not to be destroyed by its own function.
    ~PreciseTimer();

    PreciseTimer(const PreciseTimer&) = delete;
    PreciseTimer& operator=(const PreciseTimer&) = delete;

    void setFunction(std::function<void()> newFunction);
    /// Microseconds; read at the start of each period, so a change shows from the
    /// next one. 0 or less calls the function without pause.
    void setInterval(int microseconds);
    /// Does nothing while the timer runs.
    void start();
    /// Returns once the current period and its call have ended. May be called from
    /// the function itself, which then ends the thread after it returns.
    void stop();
    bool isActive() const { return isRunning.load(); }

private:
    std::atomic<int> interval{0};
    std::function<void()> function;
    std::mutex functionMutex;  // the function may be replaced while the thread runs
    std::thread thread;
    std::atomic<bool> isRunning{false};

    void run();
};
