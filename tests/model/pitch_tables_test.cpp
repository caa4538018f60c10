#include "model/pitch_tables.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace pitch_tables;

struct TellingRow
{
    int index;
    int fm;
    int tone;
    int saw;
    int triangle;
};

// FM entries as published; the SSG periods are those of the chip's own SSG rate
// (tone f = M / (64 p)), an octave below a table built with M / 128: the SSG
// periods of index i here are that table's periods of index i - 384.
const TellingRow rows[] = {
    {0, 618, 4095, 477, 239},  // the tone period clamps at the register's 12 bits
    {384, 1236, 3816, 239, 119}, {640, 1963, 2404, 150, 75}, {672, 3088, 2269, 142, 71}, {1024, 4011, 1202, 75, 38},
    {1056, 5136, 1135, 71, 35},  {1536, 7380, 477, 30, 15},  {1824, 9232, 284, 18, 9},  // A4: 440 Hz
    {1920, 9428, 239, 15, 7},    {2208, 11280, 142, 9, 4},   {3071, 15570, 30, 2, 1},
};

TEST(PitchTables, TellingRowsOfAllFourTables)
{
    for (const TellingRow& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(getFNumber(row.index, 0), row.fm);
        EXPECT_EQ(getSSGTonePeriod(row.index, 0), row.tone);
        EXPECT_EQ(getSSGSawEnvelopePeriod(row.index, 0), row.saw);
        EXPECT_EQ(getSSGTriangleEnvelopePeriod(row.index, 0), row.triangle);
    }
}

TEST(PitchTables, FMBlockRisesOnceAnOctaveWhereTheFNumberWouldOverflow)
{
    for (int k = 0; k <= 6; ++k) {
        const int index = 664 + 384 * k;
        SCOPED_TRACE(index);
        EXPECT_EQ(getFNumber(index - 1, 0) >> 11, k);
        EXPECT_GT(getFNumber(index - 1, 0) & 0x7FF, 2000);
        EXPECT_EQ(getFNumber(index, 0) >> 11, k + 1);
        EXPECT_EQ(getFNumber(index, 0) & 0x7FF, 1025);
    }
}

TEST(PitchTables, SSGToneSoundsAtTheFrequencyOfItsPitch)
{
    // The chip's SSG tone is M / (64 × period): the period of A4 must sound 440 Hz
    // within the rounding of one period step.
    for (int index : {1536, 1824, 2208, 2700}) {
        SCOPED_TRACE(index);
        const double sounding = 7987200.0 / (64.0 * getSSGTonePeriod(index, 0));
        const double wanted = pitchFrequency(index);
        const double stepError = sounding / getSSGTonePeriod(index, 0);
        EXPECT_NEAR(sounding, wanted, stepError);
    }
    EXPECT_NEAR(pitchFrequency(1824), 440.0, 1e-9);
}

TEST(PitchTables, SSGPeriodsAreNearestInFrequencyNotInPeriod)
{
    // 124800 / f is 617.4997, 47.4973 and 37.4950 here: the larger period wins,
    // since its frequency lies nearer.
    EXPECT_EQ(getSSGTonePeriod(1393, 0), 618);
    EXPECT_EQ(getSSGTonePeriod(2814, 0), 48);
    EXPECT_EQ(getSSGTonePeriod(2945, 0), 38);
}

TEST(PitchTables, EnvelopeTablesAreTheToneTableFourAndFiveOctavesUp)
{
    for (int i = 0; i + 1536 < tableSize; ++i) {
        if (getSSGTonePeriod(i + 1536, 0) == maxSSGTonePeriod) continue;
        ASSERT_EQ(getSSGSawEnvelopePeriod(i, 0), getSSGTonePeriod(i + 1536, 0)) << i;
    }
    for (int i = 0; i + 1920 < tableSize; ++i)
        ASSERT_EQ(getSSGTriangleEnvelopePeriod(i, 0), getSSGTonePeriod(i + 1920, 0)) << i;
    EXPECT_EQ(getSSGTriangleEnvelopePeriod(2873, 0), 2);
    EXPECT_EQ(getSSGTriangleEnvelopePeriod(2874, 0), 1);
}

TEST(PitchTables, ToneTableClampsOnlyWhereThePitchIsBelowTheRegistersReach)
{
    // 124800 / 4095 Hz lies between indices 344 and 345.
    for (int i = 0; i <= 344; ++i)
        ASSERT_EQ(getSSGTonePeriod(i, 0), maxSSGTonePeriod) << i;
    EXPECT_EQ(getSSGTonePeriod(345, 0), 4094);
    for (int i = 345; i < tableSize; ++i) {
        ASSERT_LT(getSSGTonePeriod(i, 0), maxSSGTonePeriod) << i;
        ASSERT_LE(getSSGTonePeriod(i, 0), getSSGTonePeriod(i - 1, 0)) << i;
    }
}

TEST(PitchTables, DetuneIsAddedToFMAndSubtractedFromSSG)
{
    EXPECT_EQ(getFNumber(1824, -1) & 0xFFFF, 9231);
    // A carry out of the F-number raises the block.
    const int top = getFNumber(663, 0);
    const int carried = getFNumber(663, 2048 - (top & 0x7FF)) & 0xFFFF;
    EXPECT_EQ(carried >> 11, (top >> 11) + 1);
    EXPECT_EQ(carried & 0x7FF, 0);
    // The high bits of the detune stand in the result.
    EXPECT_EQ(static_cast<unsigned>(getFNumber(0, -1)) >> 16, 0xFFFFu);

    EXPECT_EQ(getSSGTonePeriod(1824, 4), 280);
    EXPECT_EQ(getSSGSawEnvelopePeriod(1824, -2), 20);
}

TEST(PitchTables, PeriodsAreClampedToTheRegisters)
{
    EXPECT_EQ(clampSSGTonePeriod(0), 1);
    EXPECT_EQ(clampSSGTonePeriod(-50), 1);
    EXPECT_EQ(clampSSGTonePeriod(4095), 4095);
    EXPECT_EQ(clampSSGTonePeriod(5000), 4095);
    EXPECT_EQ(clampSSGEnvelopePeriod(0), 1);
    EXPECT_EQ(clampSSGEnvelopePeriod(70000), 65535);
}
}  // namespace
