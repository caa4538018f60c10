#include "drum_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace drumrom
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// Deterministic white noise in -1..1 (xorshift32): the image must not change between builds.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : state(seed) {}
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state;
};

// Second-order sections from the well-known audio-EQ formulas.
class Biquad
{
public:
    static Biquad highPass(double rate, double frequency, double q)
    {
        const double w = 2.0 * pi * frequency / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad lowPass(double rate, double frequency, double q)
    {
        const double w = 2.0 * pi * frequency / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad bandPass(double rate, double frequency, double q)
    {
        const double w = 2.0 * pi * frequency / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
    }

    double process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    Biquad(double newB0, double newB1, double newB2, double a0, double newA1, double newA2)
        : b0(newB0 / a0), b1(newB1 / a0), b2(newB2 / a0), a1(newA1 / a0), a2(newA2 / a0)
    {}
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A square wave built from its odd harmonics below the Nyquist limit, so that metallic
// tones made of squares do not alias at the voices' low rates.
double bandLimitedSquare(double phase, double frequency, double rate)
{
    double sum = 0.0;
    for (int harmonic = 1; harmonic * frequency < rate * 0.45; harmonic += 2) {
        sum += std::sin(harmonic * phase) / harmonic;
    }
    return sum * 4.0 / pi;
}

// Inharmonic square partials: the classic recipe for a metallic cymbal/hi-hat source.
double metallic(double t, double rate)
{
    static constexpr std::array<double, 6> partials{296.0, 387.0, 449.0, 537.0, 641.0, 811.0};
    double sum = 0.0;
    for (double frequency : partials) {
        sum += bandLimitedSquare(2.0 * pi * frequency * t, frequency, rate);
    }
    return sum / static_cast<double>(partials.size());
}

// The cymbal family's source, before its envelope: the metallic squares through a
// fourth-order high-pass at `metalCutoff`, plus noise high-passed at `airCutoff`.
class MetalSource
{
public:
    MetalSource(std::uint32_t seed, double metalCutoff, double airCutoff, double newAirLevel)
        : noise_(seed), metalFirst(Biquad::highPass(DrumSynth::fullRate, metalCutoff, 0.9)),
          metalSecond(Biquad::highPass(DrumSynth::fullRate, metalCutoff, 0.6)),
          air(Biquad::highPass(DrumSynth::fullRate, airCutoff, 0.7)), airLevel(newAirLevel)
    {}
    double next(double t)
    {
        const double metal = metalSecond.process(metalFirst.process(metallic(t, DrumSynth::fullRate)));
        return metal + airLevel * air.process(noise_.next());
    }

private:
    Noise noise_;
    Biquad metalFirst, metalSecond, air;
    double airLevel;
};

double decay(double t, double timeConstant) { return std::exp(-t / timeConstant); }

// A short rise avoids a click at the very first sample.
double attack(double t, double length) { return t >= length ? 1.0 : std::sin(0.5 * pi * t / length); }

// Sine pitch sweep f(t) = base + extra * e^(-t/tau); returns the integrated phase.
double sweptPhase(double t, double base, double extra, double tau)
{
    return 2.0 * pi * (base * t + extra * tau * (1.0 - std::exp(-t / tau)));
}

// Raised-cosine fade over the last `length` seconds, so every sound ends at rest and the
// voice stops without a click.
void fadeOut(std::vector<double>& signal, double rate, double length)
{
    const std::size_t fadeSamples = std::min(signal.size(), static_cast<std::size_t>(length * rate));
    const std::size_t begin = signal.size() - fadeSamples;
    for (std::size_t i = begin; i < signal.size(); ++i) {
        const double x = static_cast<double>(i - begin + 1) / static_cast<double>(fadeSamples);
        signal[i] *= 0.5 * (1.0 + std::cos(pi * x));
    }
}

// Scales to the given peak in decoder units; leaves headroom below the 12-bit limit.
std::vector<int> toDecoderScale(const std::vector<double>& signal, int peak)
{
    double largest = 0.0;
    for (double value : signal) {
        largest = std::max(largest, std::fabs(value));
    }
    std::vector<int> result(signal.size(), 0);
    if (largest == 0.0) {
        return result;
    }
    for (std::size_t i = 0; i < signal.size(); ++i) {
        result[i] = static_cast<int>(std::lround(signal[i] * peak / largest));
    }
    return result;
}

// Renders `sound(t)` sample by sample (in order, so it may keep filter state), fades the
// end and scales it to its peak.
template <typename Sound>
std::vector<int> renderDrum(int sampleCount, double rate, double fadeLength, int peak, Sound sound)
{
    std::vector<double> signal(static_cast<std::size_t>(sampleCount));
    for (std::size_t i = 0; i < signal.size(); ++i) {
        signal[i] = sound(static_cast<double>(i) / rate);
    }
    fadeOut(signal, rate, fadeLength);
    return toDecoderScale(signal, peak);
}

// Peaks in decoder units, set with the shapes below so that each drum's peak, RMS and
// spectral centroid come near those of the chip's own drums. Like the chip's, they
// are loud (at full levels a peak of p gives about 7.5 p in the 16-bit output), so
// all six struck at once at full level wrap the voices' 16-bit sum, as on the chip.
constexpr int bassDrumPeak = 1960;
constexpr int snarePeak = 1900;
constexpr int cymbalPeak = 1880;
constexpr int hiHatPeak = 1600;
constexpr int tomPeak = 1740;
constexpr int rimPeak = 1960;
}  // namespace

std::vector<int> DrumSynth::bassDrum(int sampleCount)
{
    Noise noise(0x5EED0001u);
    Biquad clickFilter = Biquad::lowPass(fullRate, 2500.0, 0.7);
    return renderDrum(sampleCount, fullRate, 0.010, bassDrumPeak, [&](double t) {
        // A falling sine: a fast punch from ~340 Hz that settles to a 40 Hz boom.
        const double body = std::sin(sweptPhase(t, 40.0, 300.0, 0.009)) * decay(t, 0.024) * attack(t, 0.0004);
        const double click = clickFilter.process(noise.next()) * decay(t, 0.0015);
        return body + 0.35 * click;
    });
}

std::vector<int> DrumSynth::snareDrum(int sampleCount)
{
    Noise noise(0x5EED0002u);
    Biquad snares = Biquad::highPass(fullRate, 950.0, 0.7);
    Biquad presence = Biquad::bandPass(fullRate, 3200.0, 0.8);
    Biquad dullFirst = Biquad::lowPass(fullRate, 5000.0, 0.54);
    Biquad dullSecond = Biquad::lowPass(fullRate, 5000.0, 1.31);
    return renderDrum(sampleCount, fullRate, 0.012, snarePeak, [&](double t) {
        // The drum head: two modes with a slight pitch drop.
        const double head = std::sin(sweptPhase(t, 180.0, 50.0, 0.008)) * decay(t, 0.016) +
                            0.5 * std::sin(2.0 * pi * 330.0 * t) * decay(t, 0.010);
        // The snare wires: bright noise with a longer tail.
        const double white = noise.next();
        const double bright = snares.process(white) + 1.1 * presence.process(white);
        const double wires = dullSecond.process(dullFirst.process(bright)) * decay(t, 0.024);
        return (1.1 * head + 1.3 * wires) * attack(t, 0.0003);
    });
}

std::vector<int> DrumSynth::topCymbal(int sampleCount)
{
    MetalSource metal(0x5EED0003u, 1250.0, 2500.0, 0.5);
    return renderDrum(sampleCount, fullRate, 0.120, cymbalPeak, [&](double t) {
        // A bright strike that settles into a long shimmer.
        return metal.next(t) * (0.9 * decay(t, 0.010) + 0.1 * decay(t, 0.320)) * attack(t, 0.0015);
    });
}

std::vector<int> DrumSynth::hiHat(int sampleCount)
{
    MetalSource metal(0x5EED0004u, 6500.0, 7000.0, 0.7);
    return renderDrum(sampleCount, fullRate, 0.006, hiHatPeak,
                      [&](double t) { return metal.next(t) * decay(t, 0.033) * attack(t, 0.0003); });
}

std::vector<int> DrumSynth::tom(int sampleCount)
{
    Noise noise(0x5EED0005u);
    Biquad stickFilter = Biquad::lowPass(halfRate, 1800.0, 0.7);
    return renderDrum(sampleCount, halfRate, 0.015, tomPeak, [&](double t) {
        // A tuned head gliding from ~210 Hz down to 140 Hz, with a weak upper mode.
        const double head = std::sin(sweptPhase(t, 160.0, 80.0, 0.030)) * decay(t, 0.045) +
                            0.25 * std::sin(sweptPhase(t, 1.5 * 160.0, 1.5 * 80.0, 0.030)) * decay(t, 0.020);
        const double stick = stickFilter.process(noise.next()) * decay(t, 0.004);
        return (head + 0.25 * stick) * attack(t, 0.0008);
    });
}

std::vector<int> DrumSynth::rimShot(int sampleCount)
{
    Noise noise(0x5EED0006u);
    Biquad crack = Biquad::bandPass(halfRate, 2400.0, 0.5);
    return renderDrum(sampleCount, halfRate, 0.004, rimPeak, [&](double t) {
        // The stick on the rim: a ring near 1.1 kHz over a broad, noisy crack around
        // 2.4 kHz; the slower rise lets the decoder's step follow the first swing.
        const double ring = std::sin(2.0 * pi * 1130.0 * t) * decay(t, 0.0055);
        const double snap = crack.process(noise.next()) * decay(t, 0.005);
        return (ring + 2.0 * snap) * attack(t, 0.0008);
    });
}
}  // namespace drumrom
