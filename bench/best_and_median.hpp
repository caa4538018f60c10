#pragma once

#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <vector>
#include "median_milliseconds.hpp"

/// The best and the median wall-clock time of a number of runs of one piece of work, in
/// ms: the best is the figure least disturbed by other work on the machine.
struct BestAndMedian
{
    double best = 0;
    double median = 0;

    /// Runs `work` `runs` times.
    static BestAndMedian of(int runs, const std::function<void()>& work)
    {
        const std::vector<double> times = bench_timing::runMilliseconds(runs, work);
        return {*std::min_element(times.begin(), times.end()), bench_timing::median(times)};
    }

    /// The number of runs HQ_BENCH_RUNS asks for, else `fallback`.
    static int runCount(int fallback)
    {
        bool ok = false;
        const int runs = qEnvironmentVariableIntValue("HQ_BENCH_RUNS", &ok);
        return ok && runs > 0 ? runs : fallback;
    }
};
