#include "model/pitch_tables.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace pitch_tables
{
namespace
{
constexpr double masterClock = 7987200.0;

// The SSG runs at master clock / 32 and its square output flips every period
// ticks, so a tone period p sounds at M / (64 p). The hardware envelope makes one
// segment of 32 steps per 32 p ticks, M / (1024 p): one segment is one period of a
// saw, two segments one period of a triangle.
constexpr double toneConstant = masterClock / 64.0;                // 124,800
constexpr double sawEnvelopeConstant = masterClock / 1024.0;       // 7,800
constexpr double triangleEnvelopeConstant = masterClock / 2048.0;  // 3,900

using Table = std::array<std::uint16_t, tableSize>;

// F-number of f at block b: f × 144 × 2^20 / M / 2^(b - 1). The smallest block
// whose rounded F-number fits 11 bits keeps the most precision.
std::uint16_t fmEntry(double frequency)
{
    const double raw = frequency * 2097152.0 / (masterClock / 144.0);
    for (int block = 0; block < 8; ++block) {
        const double fnum = std::floor(raw / std::ldexp(1.0, block) + 0.5);
        if (fnum <= 2047.0) return static_cast<std::uint16_t>(block * 2048 + static_cast<int>(fnum));
    }
    return static_cast<std::uint16_t>(7 * 2048 + 2047);
}

// The period whose frequency lies nearest to f (not the nearest period): of the
// two periods around K / f the one with the smaller frequency error wins.
long long nearestPeriod(double constant, double frequency)
{
    const double exact = constant / frequency;
    const double lower = std::max(1.0, std::floor(exact));
    const double upper = lower + 1.0;
    const double lowerError = std::fabs(constant / lower - frequency);
    const double upperError = std::fabs(constant / upper - frequency);
    return static_cast<long long>(upperError < lowerError ? upper : lower);
}

struct Tables
{
    Table fm;
    Table tone;
    Table sawEnvelope;
    Table triangleEnvelope;
};

Tables buildTables()
{
    Tables tables{};
    for (int i = 0; i < tableSize; ++i) {
        const double frequency = pitchFrequency(i);
        tables.fm[i] = fmEntry(frequency);
        tables.tone[i] = static_cast<std::uint16_t>(clampSSGTonePeriod(nearestPeriod(toneConstant, frequency)));
        tables.sawEnvelope[i] =
            static_cast<std::uint16_t>(clampSSGEnvelopePeriod(nearestPeriod(sawEnvelopeConstant, frequency)));
        tables.triangleEnvelope[i] =
            static_cast<std::uint16_t>(clampSSGEnvelopePeriod(nearestPeriod(triangleEnvelopeConstant, frequency)));
    }
    return tables;
}

const Tables& tables()
{
    static const Tables built = buildTables();
    return built;
}

// Built before main, so the audio thread never computes them.
[[maybe_unused]] const Tables& warmTables = tables();
}  // namespace

double pitchFrequency(double index) { return 440.0 * std::pow(2.0, (index / 32.0 - 57.0) / 12.0); }

int getFNumber(int index, int detune)
{
    const unsigned sum = (static_cast<unsigned>(tables().fm[index]) + static_cast<unsigned>(detune)) & 0xFFFFu;
    return static_cast<int>((static_cast<unsigned>(detune) & 0xFFFF0000u) | sum);
}

int getSSGTonePeriod(int index, int detune) { return tables().tone[index] - detune; }

int getSSGSawEnvelopePeriod(int index, int detune) { return tables().sawEnvelope[index] - detune; }

int getSSGTriangleEnvelopePeriod(int index, int detune) { return tables().triangleEnvelope[index] - detune; }

int clampSSGTonePeriod(long long period)
{
    return static_cast<int>(std::clamp<long long>(period, minSSGPeriod, maxSSGTonePeriod));
}

int clampSSGEnvelopePeriod(long long period)
{
    return static_cast<int>(std::clamp<long long>(period, minSSGPeriod, maxSSGEnvelopePeriod));
}
}  // namespace pitch_tables
