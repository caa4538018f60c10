// Creates fresh modules and fresh FM3ch-expanded songs (19 tracks) and prints
// the median time of each and the heap that one of them holds. Every controller
// test, every module load and every fuzz input starts with a fresh module, so
// this is the price they all pay before doing anything useful.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "model/module.hpp"
#include "model/song.hpp"

namespace
{
using Clock = std::chrono::steady_clock;

std::size_t heapInUse() { return mallinfo2().uordblks; }

// Median of `runs` timings of `create`, which builds and destroys one object.
double medianMicroseconds(int runs, const std::function<void()>& create)
{
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        create();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

template <typename Make>
double heapMegabytes(Make make)
{
    const std::size_t before = heapInUse();
    const auto held = make();
    const std::size_t after = heapInUse();
    return static_cast<double>(after - before) / (1024.0 * 1024.0);
}

void report(const char* what, int runs, const std::function<void()>& create, double megabytes)
{
    std::printf("%-36s %10.1f us (median of %d)", what, medianMicroseconds(runs, create), runs);
    // A sanitizer's allocator keeps its own books, which malloc's statistics miss.
    if (megabytes > 0.0)
        std::printf("  %8.2f MB held\n", megabytes);
    else
        std::printf("  heap not measurable here\n");
}
}  // namespace

int main()
{
    constexpr int runs = 200;
    report(
        "Module()", runs, [] { std::make_unique<Module>(); }, heapMegabytes([] { return std::make_unique<Module>(); }));
    report(
        "Song(FM3ch expanded, 19 tracks)", runs, [] { std::make_unique<Song>(0, SongType::FM3CH_EXPANDED); },
        heapMegabytes([] { return std::make_unique<Song>(0, SongType::FM3CH_EXPANDED); }));
    report(
        "Module() + expand song 0", runs,
        [] { std::make_unique<Module>()->getSong(0).changeSongType(SongType::FM3CH_EXPANDED); }, heapMegabytes([] {
            auto module = std::make_unique<Module>();
            module->getSong(0).changeSongType(SongType::FM3CH_EXPANDED);
            return module;
        }));
    return 0;
}
