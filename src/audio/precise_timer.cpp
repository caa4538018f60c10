#include "audio/precise_timer.hpp"

#include <chrono>

namespace
{
// The timer whose thread this is, so that a stop from its own function is known
// without reading the thread object while start may still be writing it.
thread_local const PreciseTimer* timerOfThisThread = nullptr;
}  // namespace

PreciseTimer::~PreciseTimer() { stop(); }

void PreciseTimer::setFunction(std::function<void()> newFunction)
{
    std::lock_guard<std::mutex> lock(functionMutex);
    function = std::move(newFunction);
}

void PreciseTimer::setInterval(int microseconds) { interval.store(microseconds); }

void PreciseTimer::start()
{
    if (isRunning.load()) return;
    if (thread.joinable()) thread.join();  // one that its own function stopped
    isRunning.store(true);
    thread = std::thread(&PreciseTimer::run, this);
}

void PreciseTimer::stop()
{
    isRunning.store(false);
    // Stopped by its own function the thread cannot wait for itself: it ends after
    // the call, and the next start or stop waits for it.
    if (timerOfThisThread != this && thread.joinable()) thread.join();
}

void PreciseTimer::run()
{
    timerOfThisThread = this;
    while (isRunning.load()) {
        const int microseconds = interval.load();
        // sleep_for sleeps again for the rest when a signal interrupts it.
        if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));

        std::lock_guard<std::mutex> lock(functionMutex);
        // Without a function there is nothing to call: an exception here would end
        // the program from this thread.
        if (function) function();
    }
}
