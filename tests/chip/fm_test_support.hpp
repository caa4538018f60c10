#pragma once

// Helpers for driving the YM2608 model through its bus in tests, and the chip's
// published formulas restated independently of the model, so tests compare the
// model against the published behaviour rather than against itself.

#include "chip/ym2608_core.hpp"
#include "chip/ym2608_interface.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace chip::test
{
constexpr double fmSampleRate = 7987200.0 / 144.0;

/// Register offset of an operator (0-3 = OP1-OP4) within a channel's group: the chip
/// lays them out OP1, OP3, OP2, OP4.
constexpr unsigned operatorOffset(unsigned op)
{
    constexpr unsigned offsets[4] = {0x0, 0x8, 0x4, 0xC};
    return offsets[op & 3];
}

/// Register address (bit 8 = port 1) of a channel's register with the given base.
constexpr unsigned channelRegister(unsigned base, unsigned channel)
{
    return (channel >= 3 ? 0x100 : 0) + base + channel % 3;
}

/// One register write through an emulator seam: the address on its port, then the data.
inline void writeRegister(Ym2608Interface& chip, unsigned address, std::uint8_t value)
{
    if (address & 0x100) {
        chip.writeAddressPort1(static_cast<std::uint8_t>(address));
        chip.writeDataPort1(value);
    } else {
        chip.writeAddressPort0(static_cast<std::uint8_t>(address));
        chip.writeDataPort0(value);
    }
}

struct OperatorSetup
{
    std::uint8_t detuneMultiple = 0x01;  // 0x30
    std::uint8_t totalLevel = 0;         // 0x40
    std::uint8_t keyScaleAttack = 0x1F;  // 0x50
    std::uint8_t amDecay = 0;            // 0x60
    std::uint8_t sustainRate = 0;        // 0x70
    std::uint8_t sustainRelease = 0x0F;  // 0x80
    std::uint8_t ssgEg = 0;              // 0x90
};

class CoreDriver
{
public:
    explicit CoreDriver(std::size_t memorySize = 0x40000) : core(memorySize)
    {
        write(0x29, 0x80);  // six FM channels, as the program sets up
    }

    /// One register write through the bus: address line, then data line.
    void write(unsigned address, std::uint8_t value)
    {
        const bool port1 = address & 0x100;
        core.write(port1 ? Ym2608Core::ADDRESS_PORT1 : Ym2608Core::ADDRESS_PORT0, address & 0xFF);
        core.write(port1 ? Ym2608Core::DATA_PORT1 : Ym2608Core::DATA_PORT0, value);
    }

    void writeOperator(unsigned channel, unsigned op, const OperatorSetup& setup)
    {
        const unsigned offset = operatorOffset(op);
        write(channelRegister(0x30 + offset, channel), setup.detuneMultiple);
        write(channelRegister(0x40 + offset, channel), setup.totalLevel);
        write(channelRegister(0x50 + offset, channel), setup.keyScaleAttack);
        write(channelRegister(0x60 + offset, channel), setup.amDecay);
        write(channelRegister(0x70 + offset, channel), setup.sustainRate);
        write(channelRegister(0x80 + offset, channel), setup.sustainRelease);
        write(channelRegister(0x90 + offset, channel), setup.ssgEg);
    }

    /// Block and F-number, high register first as the latch needs.
    void writeFrequency(unsigned channel, unsigned block, unsigned fnumber)
    {
        write(channelRegister(0xA4, channel), static_cast<std::uint8_t>((block << 3) | (fnumber >> 8)));
        write(channelRegister(0xA0, channel), static_cast<std::uint8_t>(fnumber & 0xFF));
    }

    /// Key lines of a channel: bit k = OP(k+1).
    void key(unsigned channel, unsigned operatorMask)
    {
        const unsigned code = (channel >= 3 ? 4 : 0) + channel % 3;
        write(0x28, static_cast<std::uint8_t>((operatorMask << 4) | code));
    }

    /// A channel of algorithm 7 with every operator given the same setup.
    void setUpChannel(unsigned channel, const OperatorSetup& setup, std::uint8_t feedbackAlgorithm = 0x07)
    {
        write(channelRegister(0xB0, channel), feedbackAlgorithm);
        for (unsigned op = 0; op < 4; ++op)
            writeOperator(channel, op, setup);
    }

    /// Renders n samples; returns the left side (and the right one when asked).
    std::vector<std::int32_t> render(int n, std::vector<std::int32_t>* rightSide = nullptr)
    {
        std::vector<std::int32_t> left(static_cast<std::size_t>(n));
        std::vector<std::int32_t> right(static_cast<std::size_t>(n));
        core.renderFm(left.data(), right.data(), n);
        if (rightSide) *rightSide = right;
        return left;
    }

    /// Keys the operators on at F-number 512 of the block and stops their phase
    /// generators on the crest of the sine (phase 256 of 1024) by writing F-number 0
    /// in the same block, so the key code, and with it key scaling, stays 4 x block.
    /// From then on each carrier outputs a constant: its envelope level, readable
    /// sample by sample. Returns the samples rendered since the key on.
    int keyOnFrozenAtCrest(unsigned channel, unsigned operatorMask, unsigned block = 5)
    {
        writeFrequency(channel, block, 512);
        key(channel, operatorMask);
        const int samples = 1024 >> block;  // (256 << 10) / (512 << block >> 1)
        render(samples);
        writeFrequency(channel, block, 0);
        return samples;
    }

    Ym2608Core core;
};

/// The published exponent ROM, round((2^(i/256) - 1) * 1024).
inline int publishedExponent(int index)
{
    return static_cast<int>(std::lround((std::exp2(index / 256.0) - 1.0) * 1024.0));
}

/// The published log-sine ROM, round(-log2(sin((i + 0.5) pi / 512)) * 256).
inline int publishedLogSine(int index)
{
    return static_cast<int>(std::lround(-std::log2(std::sin((index + 0.5) * M_PI / 512.0)) * 256.0));
}

/// Linear magnitude of a 13-bit attenuation: ((exp[255 - (A & 255)] + 1024) * 4) >> (A >> 8).
inline int publishedLinear(int attenuation)
{
    return ((publishedExponent(255 - (attenuation & 255)) + 1024) * 4) >> (attenuation >> 8);
}

/// What one carrier at the crest of its sine adds to the output at an envelope level
/// (10-bit units, TL and AM included): the 14-bit magnitude halved.
inline int crestOutput(int envelopeLevel) { return publishedLinear(4 * std::min(envelopeLevel, 1023)) >> 1; }

/// The 14-bit output of an operator at a 10-bit phase and envelope level.
inline int publishedOperatorOutput(unsigned phase, int envelopeLevel)
{
    phase &= 1023;
    const int quarter = (phase & 256) ? 255 - static_cast<int>(phase & 255) : static_cast<int>(phase & 255);
    const int magnitude = publishedLinear(publishedLogSine(quarter) + 4 * std::min(envelopeLevel, 1023));
    return (phase & 512) ? -magnitude : magnitude;
}

/// Fundamental frequency of a signal from its rising zero crossings, interpolated
/// between samples. `from` skips the start (the attack).
inline double measureFrequency(const std::vector<std::int32_t>& signal, std::size_t from = 0,
                               double sampleRate = fmSampleRate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < signal.size(); ++i) {
        const double a = signal[i - 1];
        const double b = signal[i];
        if (a < 0 && b >= 0) {
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) / (last - first) * sampleRate;
}

/// Level of a value against a reference in dB.
inline double decibels(double value, double reference) { return 20.0 * std::log10(value / reference); }

/// Frequency of a phase increment (1/2^20 of a cycle per FM sample).
inline double frequencyOfIncrement(double increment) { return increment * fmSampleRate / 1048576.0; }
}  // namespace chip::test

namespace chip::test
{
/// A scene that keeps most of the FM block busy: six channels of different algorithms
/// with feedback, LFO vibrato and tremolo, SSG-EG on some operators, a few drums.
/// `write(address, value)` makes one register write.
template <typename Write>
void writeBusyScene(Write&& write)
{
    write(0x29, 0x80);
    write(0x22, 0x0D);  // LFO on, fast
    for (unsigned channel = 0; channel < 6; ++channel) {
        write(channelRegister(0xB0, channel), static_cast<std::uint8_t>((((channel + 3) % 8) << 3) | (channel + 1)));
        write(channelRegister(0xB4, channel), static_cast<std::uint8_t>(0xC0 | (channel % 4) << 4 | (channel + 2)));
        for (unsigned op = 0; op < 4; ++op) {
            const unsigned offset = operatorOffset(op);
            write(channelRegister(0x30 + offset, channel),
                  static_cast<std::uint8_t>((op + channel) % 8 << 4 | (op + 1)));
            write(channelRegister(0x40 + offset, channel), static_cast<std::uint8_t>(op == 3 ? 4 : 20 + 4 * op));
            write(channelRegister(0x50 + offset, channel), static_cast<std::uint8_t>(0x40 * (op % 4) | (18 + 3 * op)));
            write(channelRegister(0x60 + offset, channel), static_cast<std::uint8_t>((op % 2) << 7 | (6 + channel)));
            write(channelRegister(0x70 + offset, channel), static_cast<std::uint8_t>(3 + op));
            write(channelRegister(0x80 + offset, channel), static_cast<std::uint8_t>(0x20 * op + 0x16));
            write(channelRegister(0x90 + offset, channel),
                  static_cast<std::uint8_t>(channel == 4 && op == 1 ? 0x0A : 0));
        }
        write(channelRegister(0xA4, channel), static_cast<std::uint8_t>((2 + channel % 4) << 3 | (4 + channel % 3)));
        write(channelRegister(0xA0, channel), static_cast<std::uint8_t>(0x30 + 17 * channel));
        write(0x28, static_cast<std::uint8_t>(0xF0 | ((channel >= 3 ? 4 : 0) + channel % 3)));
    }
    write(0x11, 0x3F);
    write(0x18, 0xDF);
    write(0x1B, 0x9C);
    write(0x10, 0x09);
}
}  // namespace chip::test
