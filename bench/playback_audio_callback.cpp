// Plays the busy song through the audio stream's callback, paced like a device asking
// for 128 frames at 48 kHz (a period of 2.67 ms), once alone and once while a second
// thread edits the song and an instrument as a user at the window would, with each
// emulator core. For
// every callback it counts the heap calls and the lock operations that found their
// mutex held (and how long they waited), and it times the callback's CPU time. The
// goal: no heap call and no wait after the first tick, and no callback longer than a
// quarter of a 64-frame period at 48 kHz (333 us).
//
// Usage: bench_playback_audio_callback [seconds per run, default 20]

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace probe
{
thread_local bool insideCallback = false;
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> heapCalls{0};

inline void reportHeapCall()
{
    if (insideCallback && counting.load(std::memory_order_relaxed)) heapCalls.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace probe

#define HQ_REPORT_HEAP_CALL() probe::reportHeapCall()
#include "helpers/heap_call_hook.hpp"

#include "controller/halvor_quintet.hpp"
#include "helpers/busy_song.hpp"
#include "helpers/controller_stream.hpp"
#include "helpers/deviceless_stream.hpp"
#include "model/module.hpp"
#include "settings/configuration.hpp"

// The controller lets this one class reach its model, as the tests do.
class HalvorQuintetTestAccess
{
public:
    static Module& module(HalvorQuintet& core) { return *core.module; }
};

namespace
{
using Clock = std::chrono::steady_clock;

struct CallbackFigures
{
    std::uint64_t heapCalls = 0;
    std::uint64_t lockWaits = 0;
    double longestWaitMicroseconds = 0.0;
};
thread_local CallbackFigures current;
}  // namespace

// glibc's own lock, under the name it keeps for programs that replace the public one.
extern "C" int hqRealMutexLock(pthread_mutex_t* mutex);
__asm__(".symver hqRealMutexLock,__pthread_mutex_lock@GLIBC_2.2.5");

// Every std::mutex of the program locks through here: a lock that cannot be taken at
// once inside the callback is a wait, and its length is measured.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (!probe::insideCallback || !probe::counting.load(std::memory_order_relaxed)) return hqRealMutexLock(mutex);
    const int tried = pthread_mutex_trylock(mutex);
    if (tried != EBUSY) return tried;
    const Clock::time_point begin = Clock::now();
    const int result = hqRealMutexLock(mutex);
    const double waited = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
    ++current.lockWaits;
    current.longestWaitMicroseconds = std::max(current.longestWaitMicroseconds, waited);
    return result;
}

namespace
{
constexpr std::uint32_t rate = 48000;
constexpr std::uint32_t frames = 128;
constexpr double goalMicroseconds = 64.0 * 1e6 / rate / 4.0;  // 333 us

double threadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct RunFigures
{
    std::uint64_t callbacks = 0;
    std::uint64_t heapCalls = 0;
    std::uint64_t mostHeapCallsInOne = 0;
    std::uint64_t lockWaits = 0;
    double longestWaitMicroseconds = 0.0;
    double longestCpuMicroseconds = 0.0;
    double meanCpuMicroseconds = 0.0;
    double cpuMicrosecondsAt999 = 0.0;  // 99.9 % of the callbacks take no longer
    std::uint64_t overGoal = 0;
    int editRounds = 0;
};

RunFigures run(int emulator, bool edits, double seconds)
{
    auto config = std::make_shared<Configuration>();
    config->setEmulator(emulator);
    config->setSampleRate(rate);
    HalvorQuintet core(config);
    core.makeNewModule();
    busy_song::build(core, HalvorQuintetTestAccess::module(core));
    DevicelessStream stream;
    playThrough(stream, core, rate);
    core.playFromStart();

    RunFigures figures;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<int16_t> buffer(2 * frames);
        const auto period = std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 * frames / rate));
        const auto callbacks = static_cast<std::uint64_t>(seconds * rate / frames);
        double totalCpu = 0.0;
        std::vector<double> cpuTimes;
        cpuTimes.reserve(callbacks);
        Clock::time_point due = Clock::now();
        for (std::uint64_t i = 0; i < callbacks; ++i) {
            // The first tick sets every channel up; what counts is what comes after.
            if (i == 16) probe::counting = true;
            current = CallbackFigures{};
            const std::uint64_t heapBefore = probe::heapCalls.load();
            const double cpuBefore = threadCpuMicroseconds();
            probe::insideCallback = true;
            stream.generate(buffer.data(), frames);
            probe::insideCallback = false;
            const double cpu = threadCpuMicroseconds() - cpuBefore;
            if (probe::counting) {
                const std::uint64_t heap = probe::heapCalls.load() - heapBefore;
                ++figures.callbacks;
                figures.heapCalls += heap;
                figures.mostHeapCallsInOne = std::max(figures.mostHeapCallsInOne, heap);
                figures.lockWaits += current.lockWaits;
                figures.longestWaitMicroseconds =
                    std::max(figures.longestWaitMicroseconds, current.longestWaitMicroseconds);
                figures.longestCpuMicroseconds = std::max(figures.longestCpuMicroseconds, cpu);
                if (cpu >= goalMicroseconds) ++figures.overGoal;
                totalCpu += cpu;
                cpuTimes.push_back(cpu);
            }
            due += period;
            std::this_thread::sleep_until(due);
        }
        probe::counting = false;
        figures.meanCpuMicroseconds = figures.callbacks > 0 ? totalCpu / static_cast<double>(figures.callbacks) : 0.0;
        if (!cpuTimes.empty()) {
            const auto at = cpuTimes.begin() + static_cast<std::ptrdiff_t>(cpuTimes.size() * 999 / 1000);
            std::nth_element(cpuTimes.begin(), at, cpuTimes.end());
            figures.cpuMicrosecondsAt999 = *at;
        }
        done = true;
    });
    if (edits) {
        while (!done.load()) {
            busy_song::editRound(core, figures.editRounds++, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    audio.join();
    stream.stop();
    return figures;
}
}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 20.0;
    std::printf("busy song, %u frames a callback at %u Hz, %.0f s a run; goal: 0 heap calls, 0 waits, "
                "longest callback below %.0f us\n",
                frames, rate, seconds, goalMicroseconds);
    bool met = true;
    for (int emulator : {0, 1}) {
        for (bool edits : {false, true}) {
            const RunFigures f = run(emulator, edits, seconds);
            const bool runMet = f.heapCalls == 0 && f.lockWaits == 0 && f.longestCpuMicroseconds < goalMicroseconds;
            met = met && runMet;
            std::printf("%-16s %-12s callbacks %7llu  heap calls %7llu (most in one %4llu)  waits %4llu (longest "
                        "%7.1f us)  CPU mean %6.1f us, 99.9 %% %6.1f us, longest %7.1f us (%llu over the goal)  "
                        "edit rounds %4d  %s\n",
                        emulator == 0 ? "block core" : "sample-step core", edits ? "while edited" : "alone",
                        static_cast<unsigned long long>(f.callbacks), static_cast<unsigned long long>(f.heapCalls),
                        static_cast<unsigned long long>(f.mostHeapCallsInOne),
                        static_cast<unsigned long long>(f.lockWaits), f.longestWaitMicroseconds, f.meanCpuMicroseconds,
                        f.cpuMicrosecondsAt999, f.longestCpuMicroseconds, static_cast<unsigned long long>(f.overGoal),
                        f.editRounds, runMet ? "met" : "NOT MET");
        }
    }
    return met ? 0 : 1;
}
