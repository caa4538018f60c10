// Renders 60 s of a busy register log through each adaptor of our YM2608 core and
// prints how many seconds of audio one CPU second renders, beside the goal: 1.3 times
// the figure of the main build's core, measured in the same rounds on the same CPU.
//
//   bench_chip_core [seconds] [--rounds N] [--compare OTHER_BENCH_CHIP_CORE]
//
// With --compare, each round runs this build and then the other program (another
// build of this benchmark); pin the whole run to one CPU with taskset.
//
// The log keeps everything busy: six FM channels with LFO vibrato and tremolo and
// changing notes, three SSG channels with noise and the hardware envelope, rhythm
// hits, and an ADPCM-B sample looping from memory.

#include "chip/block_core_adaptor.hpp"
#include "chip/sample_step_core_adaptor.hpp"
#include "chip/register_log_player.hpp"
#include "median_milliseconds.hpp"
#include "side_by_side.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{
constexpr int clock = 7987200;
constexpr int fmRate = clock / 144;

class BusyLog
{
public:
    explicit BusyLog(double seconds) : end(static_cast<std::uint64_t>(seconds * fmRate)) {}

    std::vector<chip::RegisterWrite> build()
    {
        setUp();
        for (std::uint64_t step = 0; step * stepSamples < end; ++step) {
            at = step * stepSamples;
            playFmStep(step);
            playSsgStep(step);
            if (step % 2 == 0) put(0x10, static_cast<std::uint8_t>(rhythmPattern[(step / 2) % 8]));
        }
        return log;
    }

    std::uint64_t samples() const { return end; }

private:
    static constexpr std::uint64_t stepSamples = fmRate / 8;  // a note every 1/8 s
    static constexpr unsigned rhythmPattern[8] = {0x09, 0x08, 0x0A, 0x08, 0x19, 0x28, 0x0A, 0x0C};

    void put(unsigned address, std::uint8_t value)
    {
        log.push_back(chip::RegisterWrite{at, static_cast<std::uint16_t>(address), value});
    }

    unsigned random()
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    }

    static unsigned channelRegister(unsigned base, unsigned channel)
    {
        return (channel >= 3 ? 0x100 : 0) + base + channel % 3;
    }

    void setUp()
    {
        put(0x29, 0x80);
        put(0x22, 0x0B);  // LFO on, 6.5 Hz
        for (unsigned channel = 0; channel < 6; ++channel) {
            put(channelRegister(0xB0, channel), static_cast<std::uint8_t>(0x30 | (channel + 2) % 8));
            put(channelRegister(0xB4, channel), 0xC0 | 0x20 | 0x04);  // AMS 2, PMS 4
            for (unsigned slot = 0; slot < 4; ++slot) {
                const unsigned offset = slot * 4;
                put(channelRegister(0x30 + offset, channel), static_cast<std::uint8_t>(0x10 * (slot % 4) + 1 + slot));
                put(channelRegister(0x40 + offset, channel), static_cast<std::uint8_t>(slot == 3 ? 0x04 : 0x1C));
                put(channelRegister(0x50 + offset, channel), 0x5C);
                put(channelRegister(0x60 + offset, channel), static_cast<std::uint8_t>(0x80 | 0x08));
                put(channelRegister(0x70 + offset, channel), 0x04);
                put(channelRegister(0x80 + offset, channel), 0x37);
                put(channelRegister(0x90 + offset, channel), 0x00);
            }
        }
        // SSG: tone on A, B, C; noise on C; B on the hardware envelope.
        put(0x07, 0x18);
        put(0x06, 0x08);
        put(0x08, 0x0C);
        put(0x09, 0x10);
        put(0x0A, 0x0A);
        put(0x0B, 0x80);
        put(0x0C, 0x01);
        put(0x0D, 0x0E);
        // Rhythm at full level, centred.
        put(0x11, 0x3F);
        for (unsigned voice = 0; voice < 6; ++voice)
            put(0x18 + voice, 0xDF);
        uploadAdpcm();
    }

    void uploadAdpcm()
    {
        const unsigned bytes = 16384;
        put(0x110, 0x80);
        put(0x100, 0x61);
        put(0x100, 0x60);
        put(0x101, 0x02);
        put(0x10C, 0xFF);
        put(0x10D, 0x1F);
        put(0x102, 0x00);
        put(0x103, 0x00);
        put(0x104, static_cast<std::uint8_t>((bytes / 32 - 1) & 0xFF));
        put(0x105, static_cast<std::uint8_t>((bytes / 32 - 1) >> 8));
        for (unsigned i = 0; i < bytes; ++i)
            put(0x108, static_cast<std::uint8_t>(random()));
        put(0x100, 0x00);
        put(0x110, 0x80);
        put(0x109, 0x4E);
        put(0x10A, 0x49);  // delta-N for 16 kHz
        put(0x10B, 0x80);
        put(0x101, 0xC2);
        put(0x100, 0xB0);  // play from memory, repeat
    }

    void playFmStep(std::uint64_t step)
    {
        for (unsigned channel = 0; channel < 6; ++channel) {
            if ((step + channel) % 3 == 0) continue;  // leave some notes ringing across steps
            const unsigned code = (channel >= 3 ? 4 : 0) + channel % 3;
            put(0x28, static_cast<std::uint8_t>(code));
            const unsigned block = 2 + random() % 4;
            const unsigned fnumber = 618 + random() % 600;
            put(channelRegister(0xA4, channel), static_cast<std::uint8_t>((block << 3) | (fnumber >> 8)));
            put(channelRegister(0xA0, channel), static_cast<std::uint8_t>(fnumber & 0xFF));
            put(0x28, static_cast<std::uint8_t>(0xF0 | code));
        }
    }

    void playSsgStep(std::uint64_t step)
    {
        for (unsigned channel = 0; channel < 3; ++channel) {
            const unsigned period = 100 + random() % 800;
            put(2 * channel, static_cast<std::uint8_t>(period & 0xFF));
            put(2 * channel + 1, static_cast<std::uint8_t>(period >> 8));
        }
        put(0x06, static_cast<std::uint8_t>(step % 32));
        if (step % 4 == 0) put(0x0D, 0x0E);
    }

    std::uint64_t end;
    std::uint64_t at = 0;
    unsigned seed = 12345;
    std::vector<chip::RegisterWrite> log;
};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

/// CPU seconds of one render of the whole log through a fresh adaptor.
template <typename Adaptor>
double renderOnce(const std::vector<chip::RegisterWrite>& log, std::uint64_t samples, int& rate)
{
    Adaptor adaptor;
    int ssgRate = 0;
    rate = adaptor.start(clock, ssgRate, 0x40000);
    adaptor.reset();
    chip::RegisterLogPlayer player(adaptor, rate, ssgRate);
    const double started = threadSeconds();
    player.play(log, samples, nullptr);
    return threadSeconds() - started;
}

template <typename Adaptor>
double run(const char* name, const std::vector<chip::RegisterWrite>& log, std::uint64_t samples)
{
    // The best of three runs: other work on the machine only ever slows a run down.
    int rate = 1;
    double cpu = renderOnce<Adaptor>(log, samples, rate);
    for (int i = 0; i < 2; ++i)
        cpu = std::min(cpu, renderOnce<Adaptor>(log, samples, rate));
    const double audio = static_cast<double>(samples) / rate;
    std::printf("%-26s %6.1f s of audio in %6.3f s CPU: %7.1f s of audio per CPU second\n", name, audio, cpu,
                audio / cpu);
    std::fflush(stdout);
    return audio / cpu;
}

constexpr double goalRatio = 1.3;
constexpr const char* perCpuSecond = "s of audio per CPU second";

struct Figures
{
    const char* name;
    std::vector<double> ours;
    std::vector<double> theirs;
};
}  // namespace

int main(int argc, char** argv)
{
    double seconds = 60.0;
    int rounds = 1;
    std::string other;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--compare" && i + 1 < argc)
            other = argv[++i];
        else if (std::atof(argv[i]) > 0)
            seconds = std::atof(argv[i]);
    }
    BusyLog busy(seconds);
    const std::vector<chip::RegisterWrite> log = busy.build();
    std::printf("%zu register writes\n", log.size());
    Figures figures[2] = {{chip::BlockCoreAdaptor::displayName, {}, {}},
                          {chip::SampleStepCoreAdaptor::displayName, {}, {}}};
    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%g", seconds);
    for (int round = 0; round < rounds; ++round) {
        figures[0].ours.push_back(run<chip::BlockCoreAdaptor>(figures[0].name, log, busy.samples()));
        figures[1].ours.push_back(run<chip::SampleStepCoreAdaptor>(figures[1].name, log, busy.samples()));
        if (other.empty()) continue;
        const std::string output = bench_side_by_side::runProgram(other, {secondsText});
        for (Figures& core : figures) {
            const double figure = bench_side_by_side::figureOnLine(output, core.name, perCpuSecond, true);
            if (figure > 0) core.theirs.push_back(figure);
        }
    }
    for (const Figures& core : figures) {
        const double ours = bench_timing::median(core.ours);
        if (core.theirs.empty()) {
            std::printf("%s: %.1f %s (median of %d); goal: %.1fx the main build's figure in the same rounds "
                        "(--compare)\n",
                        core.name, ours, perCpuSecond, rounds, goalRatio);
            continue;
        }
        const double theirs = bench_timing::median(core.theirs);
        std::printf("%s: %.1f against %.1f %s (medians of %d rounds): %.2fx, goal %.1fx: %s\n", core.name, ours, theirs,
                    perCpuSecond, rounds, ours / theirs, goalRatio, ours / theirs >= goalRatio ? "met" : "not met");
    }
    return 0;
}
