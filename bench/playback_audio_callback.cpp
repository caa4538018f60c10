// Plays the busy song through the audio stream's callback, paced like a device asking
// for 128 frames at 48 kHz (a period of 2.67 ms) on a real-time thread, once alone and
// once while a second thread uses the window as a player would: song edits with bursts
// of undos and redos, jam notes on and off, FM envelope and SSG sequence edits, an
// instrument made and undone while its note sounds, and, every few rounds, the module
// opened again or the other song chosen, each started afresh. This for each emulator
// core. For every callback it counts the heap calls and the lock operations that found
// their mutex held (and how long they waited), and it times the callback, on its own
// CPU clock and on the wall clock. The goal: no heap call and no wait after the first
// tick and no callback whose wall time reaches the device period (the exit status
// tells); and, told apart, no callback's CPU time above a quarter of a 64-frame period
// at 48 kHz (333 us). While edited, each module open is followed: the longest callback
// from the start of the open to a second after the song started again (or to the next
// open, when the user opens again sooner), which must stay below the period of a 64-frame
// device at 48 kHz (1333 us) on the CPU clock (the exit status tells) and is told on the
// wall clock too.
//
// Usage: bench_playback_audio_callback [seconds per run, default 20] [--frames N] [--load]
//   --frames N  frames a callback (default 128)
//   --load      a busy loop on every core for the whole run, at normal priority

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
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
#include "io/byte_buffer.hpp"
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
constexpr double goalMicroseconds = 64.0 * 1e6 / rate / 4.0;  // 333 us
constexpr double openGoalMicroseconds = 64.0 * 1e6 / rate;    // 1333 us
constexpr int realTimePriority = 70;

struct Options
{
    double seconds = 20.0;
    std::uint32_t frames = 128;
    bool load = false;

    double periodMicroseconds() const { return frames * 1e6 / rate; }
    std::uint64_t callbacksPerSecond() const { return (rate + frames - 1) / frames; }
};

double threadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

/// The callbacks from the start of one module open to a second after its song started
/// (or to the next open).
struct OpenFigures
{
    std::uint64_t firstCallback = 0;
    std::uint64_t lastCallback = 0;
    double longestCpuMicroseconds = 0.0;
    double longestWallMicroseconds = 0.0;
};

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
    double longestWallMicroseconds = 0.0;
    double cpuOfLongestWallMicroseconds = 0.0;
    // Times the system took the core from the thread during that callback: none means
    // the time went where the system could not see it (the host of a virtual machine).
    long preemptionsInLongestWall = 0;
    std::uint64_t overPeriod = 0;
    int editRounds = 0;
    int modulesOpened = 0;
    int songsSwitched = 0;
    bool realTime = false;
    std::vector<OpenFigures> opens;
};

long threadPreemptions()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

double wallMicroseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

/// A device runs its callback on a real-time thread; false when the system refuses.
bool makeRealTime()
{
    sched_param param{};
    param.sched_priority = realTimePriority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

/// Spins on every core until stopped, as other programs of a loaded machine would.
class BusyLoops
{
public:
    explicit BusyLoops(bool start)
    {
        if (!start) return;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            loops.emplace_back([this] {
                std::uint64_t spin = 0;
                while (!stop.load(std::memory_order_relaxed))
                    spin = spin * 6364136223846793005ull + 1442695040888963407ull;
                sink.fetch_add(spin, std::memory_order_relaxed);
            });
        }
    }
    ~BusyLoops()
    {
        stop = true;
        for (std::thread& loop : loops)
            loop.join();
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;
    std::size_t count() const { return loops.size(); }

private:
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> sink{0};
    std::vector<std::thread> loops;
};

/// The user's round: every third opens the module again, every fourth chooses the
/// other song; both start it afresh. `callbackNumber` is the audio thread's count.
void userRound(HalvorQuintet& core, const ByteBuffer& file, RunFigures& figures,
               const std::atomic<std::uint64_t>& callbackNumber, std::uint64_t callbacksPerSecond)
{
    const int round = figures.editRounds++;
    busy_song::editRound(core, round, true);
    busy_song::playAlongRound(core, round);
    if (round % 3 == 2) {
        OpenFigures open;
        open.firstCallback = callbackNumber.load();
        core.loadModule(file);
        core.playFromStart();
        open.lastCallback = callbackNumber.load() + callbacksPerSecond;
        figures.opens.push_back(open);
        ++figures.modulesOpened;
    } else if (round % 4 == 3) {
        core.setCurrentSongNumber(1 - core.getCurrentSongNumber());
        core.playFromStart();
        ++figures.songsSwitched;
    }
}

/// For each open, the longest of the callbacks it covers: up to a second after its song
/// started, or up to the next open when that comes sooner.
void measureOpens(RunFigures& figures, const std::vector<double>& cpuTimes, const std::vector<double>& wallTimes)
{
    std::vector<OpenFigures>& opens = figures.opens;
    for (std::size_t k = 0; k < opens.size(); ++k) {
        OpenFigures& open = opens[k];
        std::uint64_t last = std::min<std::uint64_t>(open.lastCallback, cpuTimes.size() - 1);
        if (k + 1 < opens.size() && opens[k + 1].firstCallback > open.firstCallback)
            last = std::min(last, opens[k + 1].firstCallback - 1);
        for (std::uint64_t i = open.firstCallback; i <= last; ++i) {
            open.longestCpuMicroseconds = std::max(open.longestCpuMicroseconds, cpuTimes[i]);
            open.longestWallMicroseconds = std::max(open.longestWallMicroseconds, wallTimes[i]);
        }
    }
}

RunFigures run(int emulator, bool edits, const Options& options)
{
    const std::uint32_t frames = options.frames;
    const double periodMicroseconds = options.periodMicroseconds();
    auto config = std::make_shared<Configuration>();
    config->setEmulator(emulator);
    config->setSampleRate(rate);
    HalvorQuintet core(config);
    core.makeNewModule();
    busy_song::build(core, HalvorQuintetTestAccess::module(core));
    core.addSong(SongType::STANDARD, "second");
    busy_song::fill(HalvorQuintetTestAccess::module(core).getSong(1), SongType::STANDARD);
    ByteBuffer file;
    core.saveModule(file);
    DevicelessStream stream;
    playThrough(stream, core, rate);
    core.playFromStart();

    RunFigures figures;
    std::atomic<bool> done{false};
    std::atomic<std::uint64_t> callbackNumber{0};
    const auto callbacks = static_cast<std::uint64_t>(options.seconds * rate / frames);
    // Every callback's times, by its number, for the opens.
    std::vector<double> allCpuTimes(callbacks, 0.0);
    std::vector<double> allWallTimes(callbacks, 0.0);
    std::thread audio([&] {
        figures.realTime = makeRealTime();
        std::vector<int16_t> buffer(2 * frames);
        const auto period = std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 * frames / rate));
        double totalCpu = 0.0;
        std::vector<double> cpuTimes;
        cpuTimes.reserve(callbacks);
        Clock::time_point due = Clock::now();
        for (std::uint64_t i = 0; i < callbacks; ++i) {
            callbackNumber = i;
            // The first tick sets every channel up; what counts is what comes after.
            if (i == 16) probe::counting = true;
            current = CallbackFigures{};
            const std::uint64_t heapBefore = probe::heapCalls.load();
            const long preemptionsBefore = threadPreemptions();
            const double cpuBefore = threadCpuMicroseconds();
            const Clock::time_point wallBefore = Clock::now();
            probe::insideCallback = true;
            stream.generate(buffer.data(), frames);
            probe::insideCallback = false;
            const double wall = wallMicroseconds(wallBefore, Clock::now());
            const double cpu = threadCpuMicroseconds() - cpuBefore;
            const long preemptions = threadPreemptions() - preemptionsBefore;
            allCpuTimes[i] = cpu;
            allWallTimes[i] = wall;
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
                if (wall > figures.longestWallMicroseconds) {
                    figures.longestWallMicroseconds = wall;
                    figures.cpuOfLongestWallMicroseconds = cpu;
                    figures.preemptionsInLongestWall = preemptions;
                }
                if (wall >= periodMicroseconds) ++figures.overPeriod;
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
            userRound(core, file, figures, callbackNumber, options.callbacksPerSecond());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    audio.join();
    stream.stop();
    measureOpens(figures, allCpuTimes, allWallTimes);
    return figures;
}

/// What followed the opens of one run: the longest callback after each, its median over
/// the opens, the worst, and the opens whose longest callback reached the goal.
struct OpensSummary
{
    double medianCpu = 0.0;
    double worstCpu = 0.0;
    double medianWall = 0.0;
    double worstWall = 0.0;
    std::size_t overGoalCpu = 0;
    std::size_t overGoalWall = 0;
};

OpensSummary summarizeOpens(const std::vector<OpenFigures>& opens)
{
    OpensSummary summary;
    if (opens.empty()) return summary;
    std::vector<double> cpu;
    std::vector<double> wall;
    for (const OpenFigures& open : opens) {
        cpu.push_back(open.longestCpuMicroseconds);
        wall.push_back(open.longestWallMicroseconds);
        if (open.longestCpuMicroseconds >= openGoalMicroseconds) ++summary.overGoalCpu;
        if (open.longestWallMicroseconds >= openGoalMicroseconds) ++summary.overGoalWall;
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    summary.medianCpu = cpu[cpu.size() / 2];
    summary.worstCpu = cpu.back();
    summary.medianWall = wall[wall.size() / 2];
    summary.worstWall = wall.back();
    return summary;
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--load")
            options.load = true;
        else if (word == "--frames" && i + 1 < argc)
            options.frames = static_cast<std::uint32_t>(std::clamp(std::atoi(argv[++i]), 16, 4096));
        else
            options.seconds = std::max(1.0, std::atof(argv[i]));
    }
    return options;
}
}  // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    const double periodMicroseconds = options.periodMicroseconds();
    const BusyLoops load(options.load);
    std::printf("busy song, %u frames a callback at %u Hz (period %.0f us), %.0f s a run%s; goal: 0 heap calls, "
                "0 waits and wall time below the period in every callback, CPU time below %.0f us in every "
                "callback after a module open; CPU goal: below %.0f us\n",
                options.frames, rate, periodMicroseconds, options.seconds,
                load.count() > 0 ? (", a busy loop on each of " + std::to_string(load.count()) + " cores").c_str() : "",
                openGoalMicroseconds, goalMicroseconds);
    bool met = true;
    for (int emulator : {0, 1}) {
        for (bool edits : {false, true}) {
            const RunFigures f = run(emulator, edits, options);
            const OpensSummary opens = summarizeOpens(f.opens);
            // What the audio thread promises; the CPU goal is the cores' and is told apart.
            const bool runMet = f.heapCalls == 0 && f.lockWaits == 0 &&
                                f.longestWallMicroseconds < periodMicroseconds && opens.overGoalCpu == 0;
            const bool cpuMet = f.longestCpuMicroseconds < goalMicroseconds;
            met = met && runMet;
            std::printf("%-16s %-12s%s callbacks %7llu  heap calls %5llu (most in one %4llu)  waits %3llu (longest "
                        "%7.1f us)  CPU mean %6.1f us, 99.9 %% %6.1f us, longest %7.1f us (%llu over the goal)  "
                        "wall longest %7.1f us (CPU %6.1f us, preempted %ld times; %llu over the period)  rounds "
                        "%4d, modules opened %3d, songs switched %3d  %s, CPU goal %s\n",
                        emulator == 0 ? "block core" : "sample-step core", edits ? "while edited" : "alone",
                        f.realTime ? "" : " (not real-time)", static_cast<unsigned long long>(f.callbacks),
                        static_cast<unsigned long long>(f.heapCalls),
                        static_cast<unsigned long long>(f.mostHeapCallsInOne),
                        static_cast<unsigned long long>(f.lockWaits), f.longestWaitMicroseconds, f.meanCpuMicroseconds,
                        f.cpuMicrosecondsAt999, f.longestCpuMicroseconds, static_cast<unsigned long long>(f.overGoal),
                        f.longestWallMicroseconds, f.cpuOfLongestWallMicroseconds, f.preemptionsInLongestWall,
                        static_cast<unsigned long long>(f.overPeriod), f.editRounds, f.modulesOpened, f.songsSwitched,
                        runMet ? "met" : "NOT MET", cpuMet ? "met" : "not met");
            if (!f.opens.empty()) {
                std::printf("%-16s %-12s the longest callback after each of %zu module opens (to a second after, or "
                            "the next open): CPU "
                            "median %7.1f us, worst %7.1f us (%zu at %.0f us or more); wall median %7.1f us, worst "
                            "%7.1f us (%zu at %.0f us or more)\n",
                            emulator == 0 ? "block core" : "sample-step core", "", f.opens.size(), opens.medianCpu,
                            opens.worstCpu, opens.overGoalCpu, openGoalMicroseconds, opens.medianWall, opens.worstWall,
                            opens.overGoalWall, openGoalMicroseconds);
            }
        }
    }
    return met ? 0 : 1;
}
