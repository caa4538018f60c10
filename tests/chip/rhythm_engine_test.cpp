/*
 * Checks the ADPCM-A decoder nibble by nibble against fixed values, then uses decoded drum regions
 * as the reference for the rhythm engine's output. The engine tests set levels and pans through
 * registers, key voices on through 0x10, clock the engine and compare the samples with the
 * region's values after the level law is applied. Exact comparison works because a nibble's value
 * is held for a fixed number of output samples, so sample / 3 or sample / 6 finds the value that
 * must be sounding. Each test builds its own engine, so no state passes between tests.
 */
#include "chip/adpcm_a_decoder.hpp"
#include "chip/drum_rom.hpp"
#include "chip/rhythm_engine.hpp"
#include "engine_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
using chip::AdpcmADecoder;
using chip::DrumRom;
using chip::RhythmEngine;
using enginetest::renderStereo;
using enginetest::StereoOutput;

std::vector<int> decodeRegion(int voice) { return enginetest::decodeDrumRegion(voice); }

// Voice numbers serve twice: voice n is bit n of the key-on register 0x10 and has its level and
// pan at 0x18 + n.
constexpr int bassDrum = 0;
constexpr int tom = 4;
// 0xC0 turns on both pan bits (0x80 left, 0x40 right) and 0x1F is instrument level 31.
constexpr std::uint8_t bothSidesFullLevel = 0xDF;

// The three vectors run in parallel: values[i] and stepIndexes[i] are the decoder's state after
// nibbles[i]. They must be equally long, since the test loops over nibbles and indexes the other
// two unchecked.
struct NibbleCase
{
    // Becomes part of the test's name, so it has to be unique in the suite and made of letters and
    // digits.
    const char* name;
    std::vector<std::uint8_t> nibbles;
    std::vector<int> values;
    std::vector<int> stepIndexes;
};

class AdpcmADecoderStream : public testing::TestWithParam<NibbleCase>
{};

// Expected values worked out by hand from the published decoder: d = (2m + 1) x step / 8
// truncated, signed by bit 3; a 12-bit wrapping accumulator; index moves
// -1 -1 -1 -1 +2 +5 +7 +9 clamped to 0..48.
TEST_P(AdpcmADecoderStream, DecodesToTheHandComputedValues)
{
    const NibbleCase& c = GetParam();
    AdpcmADecoder decoder;
    decoder.reset();
    for (std::size_t i = 0; i < c.nibbles.size(); ++i) {
        EXPECT_EQ(decoder.decode(c.nibbles[i]), c.values[i]) << "nibble " << i;
        EXPECT_EQ(decoder.value(), c.values[i]);
        EXPECT_EQ(decoder.stepIndex(), c.stepIndexes[i]) << "nibble " << i;
    }
}

// Worked example for the upward wrap: the sixth 0x7 adds 15 x 1166 / 8 = 2186 to 1581, and 3767 -
// 4096 = -329. The index would go from 45 to 54 and is held at 48.
INSTANTIATE_TEST_SUITE_P(
    Streams, AdpcmADecoderStream,
    testing::Values(
        // Steps 16, 37, 88, 209, 494, 1166, 1552: the sixth nibble overflows 2047 and wraps.
        NibbleCase{"GrowthWrapsUpward",
                   {0x7, 0x7, 0x7, 0x7, 0x7, 0x7, 0x7},
                   {30, 99, 264, 655, 1581, -329, -1515},
                   {9, 18, 27, 36, 45, 48, 48}},
        NibbleCase{"GrowthWrapsDownward",
                   {0xF, 0xF, 0xF, 0xF, 0xF, 0xF},
                   {-30, -99, -264, -655, -1581, 329},
                   {9, 18, 27, 36, 45, 48}},
        // -(19 / 8) truncates to -2 (not -3); the index never drops below 0.
        NibbleCase{"NegativeTruncatesTowardZero", {0x8, 0x8, 0xC, 0x8, 0x3}, {-2, -4, -22, -24, -10}, {0, 0, 2, 1, 0}},
        NibbleCase{"EveryMagnitudeMovesTheIndex",
                   {0x7, 0x7, 0x1, 0x5, 0x6, 0xA, 0xB},
                   {30, 99, 132, 242, 453, 295, 94},
                   {9, 18, 17, 22, 29, 28, 27}}),
    [](const testing::TestParamInfo<NibbleCase>& testInfo) { return testInfo.param.name; });

TEST(AdpcmADecoder, ResetReturnsToTheKeyOnState)
{
    AdpcmADecoder decoder;
    decoder.reset();
    decoder.decode(0x7);
    decoder.decode(0x7);
    decoder.reset();
    EXPECT_EQ(decoder.value(), 0);
    EXPECT_EQ(decoder.stepIndex(), 0);
    // The first step, 16, gives 15 x 16 / 8 = 30. Had reset cleared the value but left the index
    // at 18, the step of 88 would give 165.
    EXPECT_EQ(decoder.decode(0x7), 30);
}

// IL 31 and RTL 63: x 15 / 8, two low bits cleared.
int atFullLevel(int value) { return ((value * 15) >> 3) * 4; }

// Gives an engine with total level 63 and all six voices at full level on both sides. Nothing is
// keyed on, so it stays silent until the caller writes 0x10.
RhythmEngine fullLevelRhythm()
{
    RhythmEngine rhythm;
    rhythm.writeRegister(0x11, 0x3F);
    for (std::uint8_t address = 0x18; address <= 0x1D; ++address) {
        rhythm.writeRegister(address, bothSidesFullLevel);
    }
    return rhythm;
}

// The attenuation is written out instead of computed in the test, for example IL 23 and RTL 55
// give 8 + 8 = 16.
struct LevelCase
{
    int instrumentLevel;
    int totalLevel;
    int attenuation;  // (31 - IL) + (63 - RTL), 0.75 dB units
};

class RhythmLevel : public testing::TestWithParam<LevelCase>
{};

// Output = ((value x (15 - (v & 7))) >> (3 + (v >> 3))) x 4 in the 16-bit domain; v >= 63 is silent.
TEST_P(RhythmLevel, FollowsTheMultiplyAndShiftLaw)
{
    const LevelCase c = GetParam();
    RhythmEngine rhythm;
    rhythm.writeRegister(0x11, static_cast<std::uint8_t>(c.totalLevel));
    rhythm.writeRegister(0x18, static_cast<std::uint8_t>(0xC0 | c.instrumentLevel));
    rhythm.writeRegister(0x10, 0x01);
    const StereoOutput out = renderStereo(rhythm, 3 * 300);
    const std::vector<int> values = decodeRegion(bassDrum);
    // The low three bits pick the multiplier and the rest the shift: attenuation 7 gives 8 and no
    // extra shift, 8 gives 15 again with one extra shift.
    const int multiplier = 15 - (c.attenuation & 7);
    const int shift = c.attenuation >> 3;
    for (std::size_t sample = 0; sample < out.left.size(); ++sample) {
        const int value = values[sample / 3];
        // The order matters: the shift rounds negative values down before the x 4. At no
        // attenuation, -2 becomes -30 >> 3 = -4 and then -16, where a division would end at -12.
        const int expected = c.attenuation >= 63 ? 0 : ((value * multiplier) >> (3 + shift)) * 4;
        ASSERT_EQ(out.left[sample], expected) << "sample " << sample;
        ASSERT_EQ(out.right[sample], expected);
    }
}

// Covers both sides of the multiplier's wrap (7 and 8) and of the silence limit (62 and 63), with
// 63 reached through either level, up to the largest sum, 31 + 63 = 94.
INSTANTIATE_TEST_SUITE_P(Levels, RhythmLevel,
                         testing::Values(LevelCase{31, 63, 0}, LevelCase{30, 63, 1}, LevelCase{31, 56, 7},
                                         LevelCase{31, 55, 8}, LevelCase{23, 55, 16}, LevelCase{0, 32, 62},
                                         LevelCase{0, 31, 63}, LevelCase{31, 0, 63}, LevelCase{0, 0, 94}));

TEST(RhythmEngine, SixDecibelsHalveTheOutput)
{
    // Eight 0.75 dB units are one shift: the peak halves (to within the two cleared bits).
    const auto peak = [](std::uint8_t instrumentLevel) {
        RhythmEngine rhythm = fullLevelRhythm();
        rhythm.writeRegister(0x18, static_cast<std::uint8_t>(0xC0 | instrumentLevel));
        rhythm.writeRegister(0x10, 0x01);
        int largest = 0;
        // 896 nibbles at 3 samples each cover the whole bass drum region, so the true peak is
        // included.
        for (int value : renderStereo(rhythm, 3 * 896).left) {
            largest = std::max(largest, std::abs(value));
        }
        return largest;
    };
    const int full = peak(31);
    EXPECT_NEAR(peak(23), full / 2, 4);
    EXPECT_NEAR(peak(15), full / 4, 4);
}

TEST(RhythmEngine, PanBitsPickTheSides)
{
    RhythmEngine rhythm = fullLevelRhythm();
    rhythm.writeRegister(0x18, 0x9F);  // BD left only
    rhythm.writeRegister(0x19, 0x5F);  // SD right only
    rhythm.writeRegister(0x10, 0x03);
    const StereoOutput out = renderStereo(rhythm, 600);
    const std::vector<int> bd = decodeRegion(0);
    const std::vector<int> sd = decodeRegion(1);
    for (std::size_t sample = 0; sample < out.left.size(); ++sample) {
        // Both voices sound at once, so an exact match on each side also proves that the other
        // voice does not leak into it.
        ASSERT_EQ(out.left[sample], atFullLevel(bd[sample / 3]));
        ASSERT_EQ(out.right[sample], atFullLevel(sd[sample / 3]));
    }
}

TEST(RhythmEngine, ClockAddsToWhatIsThere)
{
    RhythmEngine rhythm = fullLevelRhythm();
    rhythm.writeRegister(0x10, 0x01);
    const std::vector<int> bd = decodeRegion(bassDrum);
    for (std::size_t sample = 0; sample < 30; ++sample) {
        // Opposite non-zero starting values show that clock adds to both sides; overwriting either
        // would lose the 1000.
        std::int32_t left = 1000;
        std::int32_t right = -1000;
        rhythm.clock(left, right);
        const int expected = atFullLevel(bd[sample / 3]);
        ASSERT_EQ(left, 1000 + expected);
        ASSERT_EQ(right, -1000 + expected);
    }
}

struct LengthCase
{
    int voice;
    int nibbles;
    int samplesPerNibble;
};

class RhythmVoiceLength : public testing::TestWithParam<LengthCase>
{};

// A voice plays its whole region once, one nibble per 3 FM samples (clock / 432) or per
// 6 for TOM and RIM (clock / 864), then stops by itself.
TEST_P(RhythmVoiceLength, PlaysItsRegionAtItsRateThenStops)
{
    const LengthCase c = GetParam();
    RhythmEngine rhythm = fullLevelRhythm();
    rhythm.writeRegister(0x10, static_cast<std::uint8_t>(1 << c.voice));
    int playing = 0;
    int changesOffGrid = 0;
    std::int32_t previous = 0;
    // Runs 100 samples past the expected end so that a voice that plays on too long is counted.
    for (int sample = 0; sample < c.nibbles * c.samplesPerNibble + 100; ++sample) {
        std::int32_t left = 0;
        std::int32_t right = 0;
        rhythm.clock(left, right);
        if (rhythm.isPlaying(c.voice)) {
            ++playing;
        }
        // The output may change only where a new nibble is due. The drop to zero at the end also
        // falls on this grid, as the length is a multiple of samplesPerNibble.
        if (left != previous && sample % c.samplesPerNibble != 0) {
            ++changesOffGrid;
        }
        previous = left;
    }
    // For voice 0 this is 896 x 3 = 2688 samples. The flag is read after each clock, so the
    // region's last sample still has to count as playing.
    EXPECT_EQ(playing, c.nibbles * c.samplesPerNibble);
    EXPECT_EQ(changesOffGrid, 0);
    EXPECT_FALSE(rhythm.isPlaying(c.voice));
}

INSTANTIATE_TEST_SUITE_P(Voices, RhythmVoiceLength,
                         testing::Values(LengthCase{0, 896, 3}, LengthCase{1, 1280, 3}, LengthCase{2, 11904, 3},
                                         LengthCase{3, 768, 3}, LengthCase{4, 1280, 6}, LengthCase{5, 256, 6}));

TEST(RhythmEngine, TomAndRimTakeHalfAsManyNibbles)
{
    RhythmEngine rhythm = fullLevelRhythm();
    rhythm.writeRegister(0x10, 0x01 | 0x10);  // BD on the left, TOM on the right
    // Panning the two voices apart lets each be checked alone. The levels change after the key-on
    // but before the first clock, so the first sample already uses them.
    rhythm.writeRegister(0x18, 0x9F);
    rhythm.writeRegister(0x1C, 0x5F);
    // 1200 samples take 400 BD nibbles but only 200 TOM nibbles.
    const StereoOutput out = renderStereo(rhythm, 6 * 200);
    const std::vector<int> bd = decodeRegion(bassDrum);
    const std::vector<int> tomValues = decodeRegion(tom);
    for (std::size_t sample = 0; sample < out.left.size(); ++sample) {
        ASSERT_EQ(out.left[sample], atFullLevel(bd[sample / 3]));
        ASSERT_EQ(out.right[sample], atFullLevel(tomValues[sample / 6]));
    }
}

TEST(RhythmEngine, DumpStopsAtOnceAndKeyOnRestarts)
{
    RhythmEngine rhythm = fullLevelRhythm();
    rhythm.writeRegister(0x10, 0x03);
    renderStereo(rhythm, 300);
    ASSERT_TRUE(rhythm.isPlaying(0));
    // Bit 7 turns the write into a dump of the voices selected in the low bits, here bit 0.
    rhythm.writeRegister(0x10, 0x81);  // dump BD only
    EXPECT_FALSE(rhythm.isPlaying(0));
    EXPECT_TRUE(rhythm.isPlaying(1));

    // A key-on of a playing voice starts it over from its first nibble.
    RhythmEngine fresh = fullLevelRhythm();
    renderStereo(fresh, 300);  // same step phase
    // Dumps SD, which would otherwise still sound on the left and spoil the comparison with the
    // fresh engine.
    rhythm.writeRegister(0x10, 0x82);
    rhythm.writeRegister(0x10, 0x01);
    fresh.writeRegister(0x10, 0x01);
    const StereoOutput restarted = renderStereo(rhythm, 900);
    const StereoOutput started = renderStereo(fresh, 900);
    EXPECT_EQ(restarted.left, started.left);

    rhythm.writeRegister(0x10, 0x80);  // dump with no voice selected changes nothing
    EXPECT_TRUE(rhythm.isPlaying(0));
    // 0x80 plus 0x3F dumps all six voices in one write.
    rhythm.writeRegister(0x10, 0xBF);
    for (int voice = 0; voice < DrumRom::voiceCount; ++voice) {
        EXPECT_FALSE(rhythm.isPlaying(voice));
    }
    // Starting from zero, one clock shows that the dumped voices add nothing, not even a held last
    // value.
    std::int32_t left = 0;
    std::int32_t right = 0;
    rhythm.clock(left, right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
}

TEST(RhythmEngine, ResetSilencesAndClearsLevels)
{
    RhythmEngine rhythm = fullLevelRhythm();
    rhythm.writeRegister(0x10, 0x3F);
    // 100 samples leave every voice in the middle of its region, so the reset is what stops them,
    // not the end of the data.
    renderStereo(rhythm, 100);
    rhythm.reset();
    for (int voice = 0; voice < DrumRom::voiceCount; ++voice) {
        EXPECT_FALSE(rhythm.isPlaying(voice));
    }
    // Levels and pans are 0 after reset: a key-on alone stays silent.
    rhythm.writeRegister(0x10, 0x3F);
    const StereoOutput out = renderStereo(rhythm, 300);
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_EQ(out.left[i], 0);
        ASSERT_EQ(out.right[i], 0);
    }
}
}  // namespace
