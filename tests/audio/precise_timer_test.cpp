#include "audio/precise_timer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

/// Counts the timer's calls and lets the test wait for a number of them. The waits
/// only guard against a hang; no test depends on how fast the timer runs.
class CallRecorder
{
public:
    void operator()()
    {
        std::lock_guard<std::mutex> lock(mutex);
        times.push_back(Clock::now());
        called.notify_all();
    }

    bool waitFor(std::size_t calls)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return called.wait_for(lock, std::chrono::seconds(20), [&] { return times.size() >= calls; });
    }

    std::size_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return times.size();
    }

    Clock::time_point time(std::size_t index)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return times.at(index);
    }

private:
    std::mutex mutex;
    std::condition_variable called;
    std::vector<Clock::time_point> times;
};
}  // namespace

TEST(PreciseTimerTest, CallsUntilStoppedAndStartsAgain)
{
    CallRecorder recorder;
    PreciseTimer timer;
    timer.setInterval(1000);
    timer.setFunction([&] { recorder(); });
    timer.start();
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(recorder.waitFor(3));
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    const std::size_t afterStop = recorder.count();
    timer.stop();                            // a second stop does nothing
    EXPECT_EQ(recorder.count(), afterStop);  // the thread has ended: no call comes late

    timer.start();
    ASSERT_TRUE(recorder.waitFor(afterStop + 2));
}

TEST(PreciseTimerTest, NeverStartedTimerStopsAndDiesAtOnce)
{
    PreciseTimer timer;
    timer.setInterval(60 * 1000 * 1000);  // a minute: a wait here would show
    timer.stop();
    EXPECT_FALSE(timer.isActive());
}

TEST(PreciseTimerTest, SleepsAtLeastTheIntervalAndTakesChangesAtTheNextPeriod)
{
    CallRecorder recorder;
    PreciseTimer timer;
    const auto started = Clock::now();
    timer.setInterval(5000);
    timer.setFunction([&] {
        recorder();
        if (recorder.count() == 2) timer.setInterval(30000);
    });
    timer.start();
    ASSERT_TRUE(recorder.waitFor(3));
    timer.stop();
    // Lower bounds only: sleeps may run long, never short.
    EXPECT_GE(recorder.time(0) - started, std::chrono::microseconds(5000));
    EXPECT_GE(recorder.time(1) - recorder.time(0), std::chrono::microseconds(5000));
    EXPECT_GE(recorder.time(2) - recorder.time(1), std::chrono::microseconds(30000));
}

TEST(PreciseTimerTest, RunsWithoutAFunctionAndTakesOneLater)
{
    CallRecorder recorder;
    PreciseTimer timer;
    timer.setInterval(0);  // no pause between calls
    timer.start();         // nothing to call yet: no crash on the timer thread
    timer.setFunction([&] { recorder(); });
    ASSERT_TRUE(recorder.waitFor(5));
}

TEST(PreciseTimerTest, FunctionMayStopItsOwnTimer)
{
    CallRecorder recorder;
    PreciseTimer timer;
    timer.setInterval(100);
    timer.setFunction([&] {
        timer.stop();  // before the call is counted, so the test restarts a stopped timer
        recorder();
    });
    timer.start();
    ASSERT_TRUE(recorder.waitFor(1));
    timer.start();  // waits for the ended thread, then runs again
    ASSERT_TRUE(recorder.waitFor(2));
    timer.stop();
}
