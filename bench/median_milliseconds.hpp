#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench_timing
{
/// The middle of the times (milliseconds or any other unit); `times` must not be empty.
inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// Runs `work` `runs` times and gives the wall-clock time of each run in ms.
inline std::vector<double> runMilliseconds(int runs, const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}

/// Runs `work` `runs` times and gives the median wall-clock time of one run in ms.
inline double medianMilliseconds(int runs, const std::function<void()>& work)
{
    return median(runMilliseconds(runs, work));
}
}  // namespace bench_timing
