// Both adaptors of our core render a fixed stream of register writes to the same bits
// as they always have: the FM stream and the SSG stream each hash to a value taken from
// the core before its render loops were made faster. The writes touch every part of the
// FM and SSG blocks (all algorithms, feedback, SSG-EG, LFO, channel 3's special and CSM
// modes, the prescaler) and the rhythm voices, and come between renders of every length.
// The FM values were taken with the current rhythm sounds (the rim shot and snare last
// reshaped, the bass drum's punch widened), the SSG values with SSG writes landing on
// the SSG sample at or after their FM time (so the sample-step core's paced writes move
// its SSG too) and each SSG channel DC-blocked on its own; a change meant to alter the
// sound takes them again.

#include "chip/block_core_adaptor.hpp"
#include "chip/sample_step_core_adaptor.hpp"
#include "fm_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace chip
{
namespace
{
constexpr int standardClock = 7987200;

class Fnv1a
{
public:
    void add(std::int32_t value)
    {
        auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            hash = (hash ^ (bits & 0xFF)) * 0x100000001B3ull;
            bits >>= 8;
        }
    }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

struct Checksums
{
    Fnv1a fm;
    Fnv1a ssg;
    long soundingFmSamples = 0;
    long soundingSsgSamples = 0;
};

/// Plays seeded random writes into a started adaptor and hashes what it renders.
class ChecksumRun
{
public:
    ChecksumRun(Ym2608Interface& newChip, unsigned newSeed) : chip(newChip), seed(newSeed) {}

    Checksums run(int events)
    {
        int ssgRate = 0;
        EXPECT_EQ(chip.start(standardClock, ssgRate, 0x40000), standardClock / 144);
        EXPECT_EQ(ssgRate, standardClock / 32);
        chip.reset();
        setUpVoices();
        for (int i = 0; i < events; ++i) {
            randomEvent();
            // Each draw on its own line: the order of two draws in one expression is the
            // compiler's choice.
            const bool longGap = random() % 4 == 0;
            render(1 + static_cast<int>(random() % (longGap ? 3000 : 300)));
        }
        return sums;
    }

private:
    unsigned random()
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    }
    std::uint8_t randomByte() { return static_cast<std::uint8_t>(random()); }

    void write(unsigned address, std::uint8_t value) { test::writeRegister(chip, address, value); }
    static unsigned channelRegister(unsigned base, unsigned channel) { return test::channelRegister(base, channel); }

    // Audible patches on all six channels, so the random writes change sound rather
    // than silence.
    void setUpVoices()
    {
        write(0x29, 0x80);
        for (unsigned channel = 0; channel < 6; ++channel) {
            write(channelRegister(0xB0, channel), static_cast<std::uint8_t>((channel << 3) | channel));
            write(channelRegister(0xB4, channel), 0xC0);
            for (unsigned slot = 0; slot < 4; ++slot) {
                const unsigned offset = slot * 4;
                write(channelRegister(0x30 + offset, channel), static_cast<std::uint8_t>(0x11 * slot + 1));
                write(channelRegister(0x40 + offset, channel), static_cast<std::uint8_t>(slot == 3 ? 0x00 : 0x20));
                write(channelRegister(0x50 + offset, channel), 0x1F);
                write(channelRegister(0x60 + offset, channel), 0x8A);
                write(channelRegister(0x70 + offset, channel), 0x05);
                write(channelRegister(0x80 + offset, channel), 0x26);
            }
            write(channelRegister(0xA4, channel), static_cast<std::uint8_t>(0x20 | channel));
            write(channelRegister(0xA0, channel), 0x6A);
            write(0x28, static_cast<std::uint8_t>(0xF0 | (channel >= 3 ? 4 : 0) | channel % 3));
        }
        write(0x07, 0x30);
        for (unsigned channel = 0; channel < 3; ++channel) {
            write(2 * channel, static_cast<std::uint8_t>(0x40 + 0x30 * channel));
            write(2 * channel + 1, 0x01);
            write(0x08 + channel, static_cast<std::uint8_t>(0x0C + channel));
        }
        write(0x11, 0x3F);
        for (unsigned voice = 0; voice < 6; ++voice)
            write(0x18 + voice, 0xDF);
    }

    void randomEvent()
    {
        const unsigned kind = random() % 100;
        const unsigned channel = random() % 6;
        if (kind < 25) {  // any operator register of a channel
            const unsigned group = 0x30 + 0x10 * (random() % 7);
            const unsigned slot = random() % 4;
            write(channelRegister(group + 4 * slot, channel), randomByte());
        } else if (kind < 40) {  // a key on or off
            write(0x28, static_cast<std::uint8_t>((random() % 16) << 4 | (channel >= 3 ? 4 : 0) | channel % 3));
        } else if (kind < 52) {  // a new note
            write(channelRegister(0xA4, channel), static_cast<std::uint8_t>(random() % 64));
            write(channelRegister(0xA0, channel), randomByte());
        } else if (kind < 57) {  // channel 3's operator frequencies
            const unsigned reg = random() % 3;
            write(0xAC + reg, static_cast<std::uint8_t>(random() % 64));
            write(0xA8 + reg, randomByte());
        } else if (kind < 62) {
            write(channelRegister(0xB0, channel), static_cast<std::uint8_t>(random() % 64));
        } else if (kind < 67) {
            write(channelRegister(0xB4, channel), randomByte());
        } else if (kind < 70) {
            write(0x22, static_cast<std::uint8_t>(random() % 16));
        } else if (kind < 73) {  // normal, special or CSM mode, with timer A running fast
            write(0x24, static_cast<std::uint8_t>(0xF0 + random() % 16));
            write(0x25, static_cast<std::uint8_t>(random() % 4));
            static constexpr std::uint8_t modes[4] = {0x00, 0x40, 0x80, 0xC0};
            write(0x27, static_cast<std::uint8_t>(modes[random() % 4] | 0x15));
        } else if (kind < 88) {  // any SSG register but the I/O ports
            const unsigned address = random() % 14;
            write(address, randomByte());
        } else if (kind < 95) {
            const unsigned address = random() % 2 == 0 ? 0x10 : 0x18 + random() % 6;
            write(address, randomByte());
        } else if (kind < 97) {
            write(0x2D + random() % 3, 0);
        } else {
            write(0x29, static_cast<std::uint8_t>(random() % 2 == 0 ? 0x80 : 0x00));
        }
    }

    // FM and SSG from the same stretch of time on the chip's time line: an FM sample is
    // 144 master clocks, an SSG sample 32; each SSG sample that starts in the stretch.
    static std::uint64_t ssgSamplesBefore(std::uint64_t fmSamples) { return (144 * fmSamples + 31) / 32; }

    void render(int n)
    {
        const std::uint64_t ssgFrom = ssgSamplesBefore(position);
        position += static_cast<std::uint64_t>(n);
        const auto ssgCount = static_cast<int>(ssgSamplesBefore(position) - ssgFrom);
        left.assign(static_cast<std::size_t>(std::max(n, ssgCount)), 0);
        right.assign(left.size(), 0);
        chip.mixFM(left.data(), right.data(), n);
        for (int i = 0; i < n; ++i) {
            sums.fm.add(left[static_cast<std::size_t>(i)]);
            sums.fm.add(right[static_cast<std::size_t>(i)]);
            if (left[static_cast<std::size_t>(i)] != 0 || right[static_cast<std::size_t>(i)] != 0)
                ++sums.soundingFmSamples;
        }
        chip.mixSSG(left.data(), right.data(), ssgCount);
        for (int i = 0; i < ssgCount; ++i) {
            sums.ssg.add(left[static_cast<std::size_t>(i)]);
            sums.ssg.add(right[static_cast<std::size_t>(i)]);
            if (left[static_cast<std::size_t>(i)] != 0) ++sums.soundingSsgSamples;
        }
    }

    Ym2608Interface& chip;
    unsigned seed;
    std::uint64_t position = 0;
    std::vector<std::int32_t> left, right;
    Checksums sums;
};

struct Expected
{
    const char* core;
    unsigned seed;
    std::uint64_t fm;
    std::uint64_t ssg;
};

class CoreRenderChecksum : public testing::TestWithParam<Expected>
{};

TEST_P(CoreRenderChecksum, RandomWritesRenderTheBitsTheCoreAlwaysRendered)
{
    const Expected& expected = GetParam();
    BlockCoreAdaptor block;
    SampleStepCoreAdaptor sampleStep;
    Ym2608Interface& chip = std::string(expected.core) == "block" ? static_cast<Ym2608Interface&>(block) : sampleStep;
    constexpr int events = 600;
    const Checksums sums = ChecksumRun(chip, expected.seed).run(events);
    // Most of the render sounds, so the hashes stand for real output.
    EXPECT_GT(sums.soundingFmSamples, 200000);
    EXPECT_GT(sums.soundingSsgSamples, 600000);
    char text[80];
    std::snprintf(text, sizeof text, "FM 0x%016llX, SSG 0x%016llX", static_cast<unsigned long long>(sums.fm.value()),
                  static_cast<unsigned long long>(sums.ssg.value()));
    EXPECT_EQ(sums.fm.value(), expected.fm) << text;
    EXPECT_EQ(sums.ssg.value(), expected.ssg) << text;
}

INSTANTIATE_TEST_SUITE_P(BothCores, CoreRenderChecksum,
                         testing::Values(Expected{"block", 1, 0xAB2CCE877F208527, 0xE78D884086DDF8A9},
                                         Expected{"block", 2, 0x8DEC970EB5683F90, 0x3BF7ECCCC248A0C1},
                                         Expected{"sampleStep", 1, 0x1C7AD33F86FBDE0F, 0x9B7A82C6CE483D0D},
                                         Expected{"sampleStep", 3, 0xF87D02AD3C546DE7, 0xF1C5AAC692131369}),
                         [](const testing::TestParamInfo<Expected>& testInfo) {
                             return std::string(testInfo.param.core) + "Seed" + std::to_string(testInfo.param.seed);
                         });
}  // namespace
}  // namespace chip
