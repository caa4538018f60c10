#include "chip/adpcm_b_engine.hpp"
#include "engine_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using chip::AdpcmBEngine;
using enginetest::StereoOutput;

StereoOutput render(AdpcmBEngine& adpcm, int samples) { return enginetest::renderStereo(adpcm, samples); }

constexpr std::size_t standardMemory = 0x40000;  // 256 KiB, the program's ADPCM memory

void writeWord(AdpcmBEngine& adpcm, std::uint8_t lowRegister, unsigned value)
{
    adpcm.writeRegister(lowRegister, static_cast<std::uint8_t>(value & 0xFF));
    adpcm.writeRegister(static_cast<std::uint8_t>(lowRegister + 1), static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The upload sequence the program writes (x8 DRAM, 32-byte blocks); the flag resets of
// 0x110 reach the engine as clearStatus. `keepFlags` leaves out the closing flag reset.
void upload(AdpcmBEngine& adpcm, const std::vector<std::uint8_t>& bytes, unsigned start, unsigned stop,
            unsigned limit = 0xFFFF, std::uint8_t ramType = 0x02, bool keepFlags = false)
{
    adpcm.clearStatus(0xFF);
    adpcm.writeRegister(0x00, 0x61);
    adpcm.writeRegister(0x00, 0x60);
    adpcm.writeRegister(0x01, ramType);
    writeWord(adpcm, 0x0C, limit);
    writeWord(adpcm, 0x02, start);
    writeWord(adpcm, 0x04, stop);
    for (std::uint8_t byte : bytes) {
        adpcm.writeRegister(0x08, byte);
    }
    adpcm.writeRegister(0x00, 0x00);
    if (!keepFlags) {
        adpcm.clearStatus(0xFF);
    }
}

std::vector<std::uint8_t> readBack(AdpcmBEngine& adpcm, unsigned start, unsigned stop, std::size_t count)
{
    adpcm.writeRegister(0x00, 0x20);
    adpcm.writeRegister(0x01, 0x02);
    writeWord(adpcm, 0x02, start);
    writeWord(adpcm, 0x04, stop);
    adpcm.readData();  // the first two reads are dummies
    adpcm.readData();
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(adpcm.readData());
    }
    return bytes;
}

void play(AdpcmBEngine& adpcm, unsigned start, unsigned stop, unsigned deltaN, std::uint8_t level = 255,
          bool repeat = false, std::uint8_t pan = 0xC0)
{
    adpcm.writeRegister(0x01, static_cast<std::uint8_t>(pan | 0x02));
    writeWord(adpcm, 0x02, start);
    writeWord(adpcm, 0x04, stop);
    writeWord(adpcm, 0x09, deltaN);
    adpcm.writeRegister(0x0B, level);
    adpcm.writeRegister(0x00, repeat ? 0xB0 : 0xA0);
}

std::vector<std::uint8_t> pattern(std::size_t count, unsigned seed)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 37 + seed * 101 + (i >> 3)) & 0xFF);
    }
    return bytes;
}

std::vector<std::uint8_t> packNibbles(const std::vector<std::uint8_t>& nibbles)
{
    std::vector<std::uint8_t> bytes(32, 0x08 | (0x08 << 4));  // fill: smallest negative steps
    for (std::size_t i = 0; i < nibbles.size(); ++i) {
        const int shift = i % 2 == 0 ? 4 : 0;
        bytes[i / 2] = static_cast<std::uint8_t>((bytes[i / 2] & ~(0x0F << shift)) | (nibbles[i] << shift));
    }
    return bytes;
}

int floorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

// Level 255 scales by 255 / 256, halved for the 16-bit output domain.
int atFullLevel(int decoded) { return floorDiv(decoded * 255, 512); }

TEST(AdpcmBEngine, MemoryRoundTripThroughTheDataPort)
{
    AdpcmBEngine adpcm(standardMemory);
    const std::vector<std::uint8_t> sample = pattern(100, 1);
    // Blocks 4..7 hold 100 bytes: 128 bytes from 0x80, the last 28 untouched.
    upload(adpcm, sample, 4, 7, 0xFFFF, 0x02, true);
    const std::uint8_t* memory = adpcm.memory();
    for (std::size_t i = 0; i < sample.size(); ++i) {
        ASSERT_EQ(memory[0x80 + i], sample[i]) << i;
    }
    EXPECT_EQ(memory[0x7F], 0);
    EXPECT_EQ(memory[0x80 + 100], 0);
    EXPECT_TRUE(adpcm.status() & AdpcmBEngine::flagBrdy);
    EXPECT_FALSE(adpcm.status() & AdpcmBEngine::flagEos);  // the stop block was not filled

    EXPECT_EQ(readBack(adpcm, 4, 7, 100), sample);
    EXPECT_EQ(adpcm.memorySize(), standardMemory);
}

TEST(AdpcmBEngine, StoringStopsAfterTheStopBlock)
{
    AdpcmBEngine adpcm(standardMemory);
    const std::vector<std::uint8_t> sample = pattern(40, 2);
    upload(adpcm, sample, 2, 2, 0xFFFF, 0x02, true);  // one 32-byte block for 40 bytes
    const std::uint8_t* memory = adpcm.memory();
    for (std::size_t i = 0; i < 32; ++i) {
        ASSERT_EQ(memory[64 + i], sample[i]);
    }
    for (std::size_t i = 32; i < 40; ++i) {
        EXPECT_EQ(memory[64 + i], 0) << "byte past the stop block stored";
        EXPECT_EQ(memory[i - 32], 0) << "byte past the stop block wrapped to the start";
    }
    EXPECT_TRUE(adpcm.status() & AdpcmBEngine::flagEos);

    // Reading stops at the same place.
    const std::vector<std::uint8_t> read = readBack(adpcm, 2, 2, 32);
    EXPECT_EQ(read, std::vector<std::uint8_t>(sample.begin(), sample.begin() + 32));
    EXPECT_TRUE(adpcm.status() & AdpcmBEngine::flagEos);
}

TEST(AdpcmBEngine, OneBitDramCountsFourByteBlocks)
{
    AdpcmBEngine adpcm(standardMemory);
    upload(adpcm, {0xAB, 0xCD}, 3, 3, 0xFFFF, 0x00);
    EXPECT_EQ(adpcm.memory()[12], 0xAB);
    EXPECT_EQ(adpcm.memory()[13], 0xCD);
}

TEST(AdpcmBEngine, LimitWrapsTheAddressToZero)
{
    AdpcmBEngine adpcm(standardMemory);
    const std::vector<std::uint8_t> sample = pattern(64, 3);
    upload(adpcm, sample, 1, 3, 1);  // limit block 1: byte 63 is followed by byte 0
    for (std::size_t i = 0; i < 32; ++i) {
        ASSERT_EQ(adpcm.memory()[32 + i], sample[i]);
        ASSERT_EQ(adpcm.memory()[i], sample[32 + i]);
    }
}

TEST(AdpcmBEngine, WritesOutsideTheMemoryModeAreNotStored)
{
    AdpcmBEngine adpcm(standardMemory);
    adpcm.writeRegister(0x00, 0x20);  // memory read mode
    adpcm.writeRegister(0x08, 0x55);
    adpcm.writeRegister(0x00, 0x00);
    adpcm.writeRegister(0x08, 0x66);
    for (std::size_t i = 0; i < 64; ++i) {
        ASSERT_EQ(adpcm.memory()[i], 0);
    }
    EXPECT_EQ(adpcm.readData(), 0);  // no read mode: nothing comes out
}

struct BoundsCase
{
    std::size_t memorySize;
    unsigned start, stop, limit;
    std::uint8_t ramType;
};

class AdpcmBBounds : public testing::TestWithParam<BoundsCase>
{};

// Whatever the registers say, every access lands inside the memory (run under the
// address sanitizer, any stray index fails the build's test run).
TEST_P(AdpcmBBounds, NoRegisterValueReachesOutsideTheMemory)
{
    const BoundsCase c = GetParam();
    AdpcmBEngine adpcm(c.memorySize);
    const std::vector<std::uint8_t> sample = pattern(300, 4);
    upload(adpcm, sample, c.start, c.stop, c.limit, c.ramType);
    const unsigned shift = c.ramType ? 5 : 2;
    if (c.memorySize >= standardMemory) {
        const std::size_t first = (static_cast<std::size_t>(c.start) << shift) % c.memorySize;
        EXPECT_EQ(adpcm.memory()[first], sample[0]);
    }
    readBack(adpcm, c.start, c.stop, 300);
    play(adpcm, c.start, c.stop, 0xFFFF, 255, true);
    adpcm.writeRegister(0x01, static_cast<std::uint8_t>(0xC0 | c.ramType));
    writeWord(adpcm, 0x0C, c.limit);
    render(adpcm, 3000);
    EXPECT_EQ(adpcm.memorySize(), c.memorySize);
}

INSTANTIATE_TEST_SUITE_P(Extremes, AdpcmBBounds,
                         testing::Values(BoundsCase{standardMemory, 0xFFFF, 0xFFFF, 0xFFFF, 0x02},
                                         BoundsCase{standardMemory, 0xFFFE, 0x0001, 0xFFFF, 0x02},
                                         BoundsCase{standardMemory, 0x2000, 0x2004, 0x3000, 0x02},
                                         BoundsCase{standardMemory, 0xFFFF, 0xFFFF, 0x0000, 0x00},
                                         BoundsCase{1000, 0x0100, 0x0110, 0xFFFF, 0x02},
                                         BoundsCase{1000, 0xFFF0, 0x0002, 0x0020, 0x00},
                                         BoundsCase{1, 0x1234, 0x4321, 0x0000, 0x02},
                                         BoundsCase{0, 0xFFFF, 0x0000, 0xFFFF, 0x02}));

struct DecodeCase
{
    const char* name;
    std::vector<std::uint8_t> nibbles;
    std::vector<int> decoded;  // X after each nibble
};

class AdpcmBDecoderStream : public testing::TestWithParam<DecodeCase>
{};

// Hand-computed from the published decoder: X += sign x (2m + 1) x delta / 8 (truncated),
// clamped to 16 bits; delta = delta x {57,57,57,57,77,102,128,153}[m] / 64 within 127..24576,
// starting from X = 0, delta = 127. With delta-N 0x8000 one nibble is decoded every other
// sample, and the sample at each carry shows the value before it exactly.
TEST_P(AdpcmBDecoderStream, PlaysTheHandComputedValues)
{
    const DecodeCase& c = GetParam();
    AdpcmBEngine adpcm(standardMemory);
    upload(adpcm, packNibbles(c.nibbles), 0, 0);
    play(adpcm, 0, 0, 0x8000);
    const StereoOutput out = render(adpcm, 2 * static_cast<int>(c.nibbles.size()) + 2);
    for (std::size_t k = 0; k < c.decoded.size(); ++k) {
        EXPECT_EQ(out.left[2 * k + 3], atFullLevel(c.decoded[k])) << "nibble " << k;
        EXPECT_EQ(out.right[2 * k + 3], atFullLevel(c.decoded[k]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, AdpcmBDecoderStream,
    testing::Values(DecodeCase{"MixedSteps", {0x7, 0x7, 0xF, 0x0, 0x8}, {238, 806, -551, -335, -527}},
                    // 127 x 57 / 64 = 113 is lifted back to the minimum 127; -(127 / 8) truncates to -15.
                    DecodeCase{"StepFloor", {0x0, 0x0, 0x0, 0x8, 0x8}, {15, 30, 45, 30, 15}},
                    // The step saturates at 24576 and X at 32767.
                    DecodeCase{"Saturation",
                               {0x7, 0x7, 0x7, 0x7, 0x7, 0x7, 0x7, 0x7, 0xF, 0x8, 0x8},
                               {238, 806, 2163, 5406, 13159, 31693, 32767, 32767, -13313, -16385, -19121}},
                    DecodeCase{"NegativeSaturation",
                               {0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF},
                               {-238, -806, -2163, -5406, -13159, -31693, -32768}}),
    [](const testing::TestParamInfo<DecodeCase>& testInfo) { return testInfo.param.name; });

TEST(AdpcmBEngine, OutputIsInterpolatedBetweenNibbles)
{
    AdpcmBEngine adpcm(standardMemory);
    upload(adpcm, packNibbles({0x7, 0x7, 0x7}), 0, 0);
    play(adpcm, 0, 0, 0x4000);  // a nibble every fourth sample
    const StereoOutput out = render(adpcm, 16);
    const std::vector<int> decoded{0, 238, 806, 2163};
    for (std::size_t k = 0; k + 1 < decoded.size(); ++k) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            // Two truncations (interpolation, level) cost up to two units.
            const double expected = (decoded[k] + (decoded[k + 1] - decoded[k]) * quarter / 4.0) * 255.0 / 512.0;
            EXPECT_NEAR(out.left[4 * k + 3 + static_cast<std::size_t>(quarter)], expected, 2.0)
                << "nibble " << k << " quarter " << quarter;
        }
    }
}

TEST(AdpcmBEngine, LevelAndPanScaleTheOutput)
{
    const auto peakOf = [](std::uint8_t level, std::uint8_t pan, bool right) {
        AdpcmBEngine adpcm(standardMemory);
        upload(adpcm, packNibbles({0x7, 0x7, 0x7, 0x7, 0x7}), 0, 0);
        play(adpcm, 0, 0, 0x8000, level, false, pan);
        const StereoOutput out = render(adpcm, 12);
        return right ? out.right[9] : out.left[9];  // X = 5406 shown at its carry
    };
    EXPECT_EQ(peakOf(255, 0xC0, false), 5406 * 255 / 512);
    EXPECT_EQ(peakOf(128, 0xC0, false), 5406 * 128 / 512);
    EXPECT_EQ(peakOf(0, 0xC0, false), 0);
    EXPECT_EQ(peakOf(255, 0x80, false), 5406 * 255 / 512);
    EXPECT_EQ(peakOf(255, 0x80, true), 0);
    EXPECT_EQ(peakOf(255, 0x40, false), 0);
    EXPECT_EQ(peakOf(255, 0x40, true), 5406 * 255 / 512);
    // Full-scale data at level 255 peaks at 32767 x 255 / 512 = 16319 (-6 dBFS).
    EXPECT_EQ(atFullLevel(32767), 16319);
}

class AdpcmBRate : public testing::TestWithParam<unsigned>
{};

// delta-N is added to a 16-bit position every FM sample; each carry takes a nibble, so a
// sample of n nibbles lasts n x 65536 / delta-N samples. The unit stops at the carry that
// asks for the nibble after the last, which sets EOS and clears PCMBSY.
TEST_P(AdpcmBRate, SampleEndsAfterItsNibblesAtTheDeltaNRate)
{
    const unsigned deltaN = GetParam();
    AdpcmBEngine adpcm(standardMemory);
    upload(adpcm, pattern(64, 5), 10, 11);
    play(adpcm, 10, 11, deltaN);
    const long nibbles = 128;
    const long lastPlayingSample = ((nibbles + 1) * 65536 + deltaN - 1) / deltaN - 1;  // 1-based count
    EXPECT_TRUE(adpcm.status() & AdpcmBEngine::flagBusy);
    render(adpcm, static_cast<int>(lastPlayingSample));
    EXPECT_TRUE(adpcm.status() & AdpcmBEngine::flagBusy);
    EXPECT_FALSE(adpcm.status() & AdpcmBEngine::flagEos);
    const StereoOutput after = render(adpcm, 10);
    EXPECT_FALSE(adpcm.status() & AdpcmBEngine::flagBusy);
    EXPECT_TRUE(adpcm.status() & AdpcmBEngine::flagEos);
    // The output stays where the sample left it.
    for (int value : after.left) {
        EXPECT_EQ(value, after.left.front());
    }
}

// A sample without repeat that does not end near 0: the chip holds its last output
// value (no click) through level-free idling, until a control write lets go of it.
TEST(AdpcmBEngine, TheLastValueIsHeldAfterTheEndUntilTheNextControlWrite)
{
    AdpcmBEngine adpcm(standardMemory);
    // 64 nibbles of large positive steps: the signal climbs far from 0.
    const std::vector<std::uint8_t> nibbles(64, 0x07);
    upload(adpcm, packNibbles(nibbles), 0, 0);
    play(adpcm, 0, 0, 0x8000);
    // Two samples a nibble; the carry that asks for a 65th nibble ends it.
    const StereoOutput playing = render(adpcm, 2 * 64 + 2);
    EXPECT_TRUE(adpcm.status() & AdpcmBEngine::flagEos);
    const int last = playing.left[2 * 64];
    EXPECT_GT(last, 10000);
    EXPECT_EQ(playing.left.back(), last);

    const StereoOutput held = render(adpcm, 500);
    EXPECT_EQ(held.left, std::vector<int>(500, last));
    EXPECT_EQ(held.right, std::vector<int>(500, last));

    // Any control write without START after the end drops the held value to 0; START
    // with RESET keeps it; a plain START plays the sample anew from 0, like the first time.
    const struct
    {
        std::uint8_t control;
        bool playsAgain;
        int output;  // otherwise: the output from then on
    } cases[] = {{0x00, false, 0}, {0x01, false, 0},    {0x20, false, 0},
                 {0x21, false, 0}, {0xA1, false, last}, {0xA0, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.control));
        play(adpcm, 0, 0, 0x8000);
        render(adpcm, 2 * 64 + 10);
        ASSERT_EQ(render(adpcm, 1).left[0], last);
        adpcm.writeRegister(0x00, c.control);
        const StereoOutput after = render(adpcm, 100);
        if (c.playsAgain) {
            EXPECT_EQ(after.left, std::vector<int>(playing.left.begin(), playing.left.begin() + 100));
        } else {
            EXPECT_EQ(after.left, std::vector<int>(100, c.output));
            EXPECT_EQ(after.right, std::vector<int>(100, c.output));
        }
    }

    // Stopping in the middle of a sample silences it at once.
    adpcm.writeRegister(0x00, 0xA0);
    render(adpcm, 20);
    adpcm.writeRegister(0x00, 0x01);
    EXPECT_EQ(render(adpcm, 10).left, std::vector<int>(10, 0));
    // So does a reset of the chip after a held end.
    play(adpcm, 0, 0, 0x8000);
    render(adpcm, 2 * 64 + 10);
    adpcm.reset();
    EXPECT_EQ(render(adpcm, 10).left, std::vector<int>(10, 0));
}

// 9452 is 8 kHz at the standard clock (55466.7 x 9452 / 65536), 18905 16 kHz.
INSTANTIATE_TEST_SUITE_P(Rates, AdpcmBRate, testing::Values(9452u, 18905u, 0x8000u, 0xFFFFu, 300u));

// Blocks that cross the end of a sample, its held value, and the silence after a
// control write let go of it, against the same engine clocked sample by sample.
TEST(AdpcmBEngine, RenderingInBlocksMatchesSampleBySample)
{
    AdpcmBEngine blocks(standardMemory);
    AdpcmBEngine samples(standardMemory);
    std::vector<int> left(40 * 37, 0);
    std::vector<int> right(40 * 37, 0);
    for (AdpcmBEngine* adpcm : {&blocks, &samples}) {
        upload(*adpcm, packNibbles(std::vector<std::uint8_t>(64, 0x07)), 0, 0);
        play(*adpcm, 0, 0, 0x6000, 200, false, 0x80);
    }
    const auto renderBoth = [&](int from, int to) {
        for (int at = from; at < to; at += 37)
            blocks.render(left.data() + at, right.data() + at, 37);
        const StereoOutput expected = render(samples, to - from);
        EXPECT_EQ(std::vector<int>(left.begin() + from, left.begin() + to), expected.left);
        EXPECT_EQ(std::vector<int>(right.begin() + from, right.begin() + to), expected.right);
    };
    renderBoth(0, 20 * 37);
    ASSERT_TRUE(blocks.status() & AdpcmBEngine::flagEos);
    EXPECT_NE(left[20 * 37 - 1], 0);
    for (AdpcmBEngine* adpcm : {&blocks, &samples})
        adpcm->writeRegister(0x00, 0x00);
    renderBoth(20 * 37, 40 * 37);
    EXPECT_EQ(left.back(), 0);
}

TEST(AdpcmBEngine, RepeatStartsOverWithAFreshDecoder)
{
    AdpcmBEngine adpcm(standardMemory);
    upload(adpcm, pattern(32, 6), 3, 3);
    play(adpcm, 3, 3, 0x8000, 255, true);
    const int passSamples = 2 * 64;  // 64 nibbles, two samples each
    const StereoOutput out = render(adpcm, 3 * passSamples + 4);
    EXPECT_TRUE(adpcm.status() & AdpcmBEngine::flagBusy);
    EXPECT_FALSE(adpcm.status() & AdpcmBEngine::flagEos);
    for (int k = 1; k < 64; ++k) {
        const std::size_t first = static_cast<std::size_t>(2 * k + 1);
        ASSERT_EQ(out.left[first + passSamples], out.left[first]) << k;
        ASSERT_EQ(out.left[first + 2 * passSamples], out.left[first]) << k;
    }
}

TEST(AdpcmBEngine, PlaybackFollowsTheLimitWrap)
{
    // Blocks 5 (the limit block), then 0 and 1 after the wrap, play like three blocks in a row.
    const std::vector<std::uint8_t> data = pattern(96, 7);
    AdpcmBEngine wrapped(standardMemory);
    upload(wrapped, std::vector<std::uint8_t>(data.begin(), data.begin() + 32), 5, 5);
    upload(wrapped, std::vector<std::uint8_t>(data.begin() + 32, data.end()), 0, 1);
    writeWord(wrapped, 0x0C, 5);
    play(wrapped, 5, 1, 0x9000);
    AdpcmBEngine straight(standardMemory);
    upload(straight, data, 0, 2);
    play(straight, 0, 2, 0x9000);
    const StereoOutput a = render(wrapped, 500);
    const StereoOutput b = render(straight, 500);
    EXPECT_EQ(a.left, b.left);
    EXPECT_FALSE(wrapped.status() & AdpcmBEngine::flagBusy);
}

TEST(AdpcmBEngine, StartRestartsAndResetStops)
{
    AdpcmBEngine adpcm(standardMemory);
    upload(adpcm, pattern(64, 8), 0, 1);
    play(adpcm, 0, 1, 0x6000);
    const StereoOutput first = render(adpcm, 100);
    adpcm.writeRegister(0x00, 0xA0);  // START again: from the start address
    const StereoOutput again = render(adpcm, 100);
    EXPECT_EQ(first.left, again.left);

    adpcm.writeRegister(0x00, 0x01);
    EXPECT_FALSE(adpcm.status() & AdpcmBEngine::flagBusy);
    EXPECT_FALSE(adpcm.status() & AdpcmBEngine::flagEos);
    for (int value : render(adpcm, 20).left) {
        EXPECT_EQ(value, 0);
    }
    // The program's key-on: 0xA1 (reset), 0x21, addresses, 0xA0.
    adpcm.writeRegister(0x00, 0xA1);
    EXPECT_FALSE(adpcm.status() & AdpcmBEngine::flagBusy);
    adpcm.writeRegister(0x00, 0x21);
    play(adpcm, 0, 1, 0x6000);
    EXPECT_EQ(render(adpcm, 100).left, first.left);
}

TEST(AdpcmBEngine, FlagsClearAndMask)
{
    AdpcmBEngine adpcm(standardMemory);
    upload(adpcm, pattern(32, 9), 0, 0, 0xFFFF, 0x02, true);
    ASSERT_EQ(adpcm.status() & (AdpcmBEngine::flagEos | AdpcmBEngine::flagBrdy),
              AdpcmBEngine::flagEos | AdpcmBEngine::flagBrdy);
    adpcm.clearStatus(AdpcmBEngine::flagEos);
    EXPECT_EQ(adpcm.status(), AdpcmBEngine::flagBrdy);
    adpcm.clearStatus(0xFF);
    EXPECT_EQ(adpcm.status(), 0);

    adpcm.setFlagMask(AdpcmBEngine::flagBrdy);
    upload(adpcm, pattern(32, 9), 0, 0, 0xFFFF, 0x02, true);
    EXPECT_EQ(adpcm.status(), AdpcmBEngine::flagEos);
    adpcm.setFlagMask(AdpcmBEngine::flagEos);  // masking clears a set flag
    EXPECT_EQ(adpcm.status(), 0);
}

TEST(AdpcmBEngine, CpuFedPlaybackAsksForEachByte)
{
    AdpcmBEngine adpcm(standardMemory);
    adpcm.writeRegister(0x01, 0xC0);
    writeWord(adpcm, 0x09, 0x8000);
    adpcm.writeRegister(0x0B, 255);
    adpcm.writeRegister(0x00, 0x80);
    EXPECT_EQ(adpcm.status() & (AdpcmBEngine::flagBrdy | AdpcmBEngine::flagBusy),
              AdpcmBEngine::flagBrdy | AdpcmBEngine::flagBusy);
    adpcm.writeRegister(0x08, 0x77);
    EXPECT_FALSE(adpcm.status() & AdpcmBEngine::flagBrdy);
    const StereoOutput out = render(adpcm, 6);
    EXPECT_TRUE(adpcm.status() & AdpcmBEngine::flagBrdy);  // took the byte, wants the next
    EXPECT_EQ(out.left[3], atFullLevel(238));
    EXPECT_EQ(out.left[5], atFullLevel(806));
}

TEST(AdpcmBEngine, ResetKeepsTheMemory)
{
    AdpcmBEngine adpcm(standardMemory);
    upload(adpcm, pattern(32, 10), 0, 0);
    play(adpcm, 0, 0, 0x8000);
    adpcm.reset();
    EXPECT_EQ(adpcm.status(), 0);
    EXPECT_EQ(adpcm.memory()[5], pattern(32, 10)[5]);
    for (int value : render(adpcm, 10).left) {
        EXPECT_EQ(value, 0);
    }
}
}  // namespace
