// The chip object over the real emulation cores: a short register sequence must
// sound at the pitch the chip's formulas give.

#include "chip/linear_resampler.hpp"
#include "chip/opna.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using chip::OPNA;

constexpr int chipClock = 7987200;
constexpr int outputRate = 44100;

std::unique_ptr<OPNA> makeChip(int emulatorKind, int rate = outputRate)
{
    auto chip =
        std::make_unique<OPNA>(emulatorKind, chipClock, rate, 40, 0x40000, std::make_unique<chip::LinearResampler>(),
                               std::make_unique<chip::LinearResampler>());
    chip->setMasterVolume(100);
    chip->setVolumeFM(0.0);
    chip->setVolumeSSG(0.0);
    return chip;
}

using Writes = std::vector<std::pair<std::uint32_t, std::uint8_t>>;

/// Channel 1 with algorithm 7, only operator 4 audible as a plain sine: A4 is
/// block 4, F-number 1040 (1040 × 7987200 / 144 / 2^(21 - 4) ≈ 440.1 Hz).
const Writes fmA4 = [] {
    Writes writes{{0xB0, 0x07}, {0xB4, 0xC0}};
    const std::uint32_t slots[] = {0x00, 0x04, 0x08, 0x0C};  // operators 1, 3, 2, 4
    for (std::uint32_t slot : slots) {
        writes.push_back({0x30 + slot, 0x01});                        // ML 1
        writes.push_back({0x40 + slot, slot == 0x0C ? 0x00 : 0x7F});  // TL
        writes.push_back({0x50 + slot, 0x1F});                        // AR 31
        writes.push_back({0x60 + slot, 0x00});
        writes.push_back({0x70 + slot, 0x00});
        writes.push_back({0x80 + slot, 0x0F});  // SL 0, RR 15
        writes.push_back({0x90 + slot, 0x00});
    }
    writes.push_back({0xA4, (4 << 3) | (1040 >> 8)});
    writes.push_back({0xA0, 1040 & 0xFF});
    writes.push_back({0x28, 0xF0});
    return writes;
}();
constexpr double fmA4Frequency = 1040.0 * chipClock / 144.0 / 131072.0;

/// SSG channel A, tone only, fixed level 15: tone period 284 gives
/// 7987200 / (64 × 284) ≈ 439.4 Hz.
const Writes ssgA4 = {{0x00, 284 & 0xFF}, {0x01, 284 >> 8}, {0x07, 0x3E}, {0x08, 0x0F}};
constexpr double ssgA4Frequency = chipClock / (64.0 * 284.0);

/// How a render is cut into mix calls: the frames of the next call.
using Cuts = std::function<std::size_t()>;

Cuts evenly(std::size_t frames)
{
    return [frames] { return frames; };
}

/// 64-frame device buffers, each cut again where a 735-frame tick ends, as the audio
/// stream cuts them.
Cuts deviceBuffersCutAtTicks()
{
    return [buffer = std::size_t{0}, tick = std::size_t{0}]() mutable {
        if (buffer == 0) buffer = 64;
        if (tick == 0) tick = 735;
        const std::size_t piece = std::min(buffer, tick);
        buffer -= piece;
        tick -= piece;
        return piece;
    };
}

/// The left channel after the writes, rendered in calls cut by `cuts`, without the
/// first tenth of a second (the attack).
std::vector<double> render(OPNA& chip, const Writes& writes, std::size_t frames, const Cuts& cuts = evenly(512),
                           std::size_t rate = outputRate)
{
    for (const auto& [address, value] : writes)
        chip.setRegister(address, value);
    std::vector<std::int16_t> block;
    std::vector<double> left;
    const std::size_t skip = rate / 10;
    for (std::size_t done = 0; done < skip + frames;) {
        const std::size_t n = cuts();
        block.resize(2 * n);
        chip.mix(block.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            if (done + i >= skip && left.size() < frames) left.push_back(block[2 * i]);
        }
        done += n;
    }
    return left;
}

double peak(const std::vector<double>& samples)
{
    double value = 0.0;
    for (double s : samples)
        value = std::max(value, std::abs(s));
    return value;
}

/// Frequency from the rising crossings of the mean, interpolated between samples.
double frequency(std::vector<double> samples, double rate = outputRate)
{
    double mean = 0.0;
    for (double s : samples)
        mean += s;
    mean /= static_cast<double>(samples.size());
    for (double& s : samples)
        s -= mean;

    std::vector<double> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0 && samples[i] >= 0.0) {
            crossings.push_back(static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
        }
    }
    if (crossings.size() < 2) return 0.0;
    return static_cast<double>(crossings.size() - 1) * rate / (crossings.back() - crossings.front());
}
}  // namespace

TEST(OpnaToneTest, EmulatorChoiceIsNamed)
{
    const struct
    {
        int kind;
        const char* printed;
    } cases[] = {
        {OPNA::emulatorBlock, "Using emulator: HQ-OPNA block core\n"},
        {OPNA::emulatorSampleStep, "Using emulator: HQ-OPNA sample-step core\n"},
        {2, "Unknown emulator choice. Using the default.\nUsing emulator: HQ-OPNA block core\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const auto chip = makeChip(c.kind);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << "kind " << c.kind;
        EXPECT_EQ(chip->getFMRate(), 55466u);
        EXPECT_EQ(chip->getSSGRate(), 249600u);
    }
}

TEST(OpnaToneTest, ShortRegisterSequencesSoundAtTheirPitch)
{
    const struct
    {
        const char* name;
        const Writes& writes;
        double expected;
    } tones[] = {
        {"FM A4", fmA4, fmA4Frequency},
        {"SSG A4", ssgA4, ssgA4Frequency},
    };
    for (int kind : {OPNA::emulatorBlock, OPNA::emulatorSampleStep}) {
        for (const auto& tone : tones) {
            testing::internal::CaptureStderr();
            auto chip = makeChip(kind);
            testing::internal::GetCapturedStderr();

            // Silent before the writes.
            std::vector<std::int16_t> quiet(2 * 512);
            chip->mix(quiet.data(), 512);
            EXPECT_EQ(*std::max_element(quiet.begin(), quiet.end()), 0) << tone.name << ", kind " << kind;

            const auto left = render(*chip, tone.writes, outputRate / 5);
            EXPECT_GT(peak(left), 200.0) << tone.name << ", kind " << kind;
            EXPECT_NEAR(frequency(left), tone.expected, tone.expected * 0.005) << tone.name << ", kind " << kind;
        }
    }
}

// The pitch must not depend on how the output is cut into blocks: the resamplers
// carry their source position from block to block, so every block renders exactly
// the time it stands for. Measured over three seconds, for device-like block sizes
// down to single frames, at output rates below, at and above the FM rate.
TEST(OpnaToneTest, LongRunPitchDoesNotDependOnTheBlockSize)
{
    // The FM part runs at the chip's declared rate of 55466 Hz (clock ÷ 144 cut to
    // whole hertz), the SSG part at exactly clock ÷ 32.
    constexpr double fmExpected = 1040.0 * 55466.0 / 131072.0;
    const struct
    {
        const char* name;
        const Writes& writes;
        double expected;
    } tones[] = {
        {"FM", fmA4, fmExpected},
        {"SSG", ssgA4, ssgA4Frequency},
    };
    const int rates[] = {44100, 48000, 55466, 96000};
    // 0: 64-frame device buffers cut at 735-frame ticks.
    const std::size_t blocks[] = {1, 16, 64, 735, 1024, 4096, 0};
    for (int kind : {OPNA::emulatorBlock, OPNA::emulatorSampleStep}) {
        for (int rate : rates) {
            for (std::size_t blockFrames : blocks) {
                const Cuts cuts = blockFrames == 0 ? deviceBuffersCutAtTicks() : evenly(blockFrames);
                double ratio[2] = {};
                for (std::size_t t = 0; t < 2; ++t) {
                    testing::internal::CaptureStderr();
                    auto chip = makeChip(kind, rate);
                    testing::internal::GetCapturedStderr();
                    const auto left = render(*chip, tones[t].writes, static_cast<std::size_t>(rate) * 3, cuts,
                                             static_cast<std::size_t>(rate));
                    ratio[t] = frequency(left, rate) / tones[t].expected;
                    std::printf("kind %d rate %6d block %4zu %-3s %+7.3f cents\n", kind, rate, blockFrames,
                                tones[t].name, 1200.0 * std::log2(ratio[t]));
                    EXPECT_NEAR(ratio[t], 1.0, 1e-4)
                        << tones[t].name << ", kind " << kind << ", rate " << rate << ", block " << blockFrames;
                }
                EXPECT_NEAR(ratio[0], ratio[1], 1e-4)
                    << "FM and SSG apart, kind " << kind << ", rate " << rate << ", block " << blockFrames;
            }
        }
    }
}
