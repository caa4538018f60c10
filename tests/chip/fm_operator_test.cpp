// Phase generator and output stage of the FM operators, measured on the chip's output.

#include "fm_test_support.hpp"

#include <gtest/gtest.h>

namespace chip::test
{
namespace
{
/// The published detune table (phase units), rows DT1-DT3, key codes 0-31.
constexpr int publishedDetune[3][32] = {
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
};

int publishedKeyCode(unsigned block, unsigned fnumber)
{
    const unsigned f11 = (fnumber >> 10) & 1, f10 = (fnumber >> 9) & 1, f9 = (fnumber >> 8) & 1,
                   f8 = (fnumber >> 7) & 1;
    const unsigned n3 = (f11 & (f10 | f9 | f8)) | ((f11 ^ 1u) & f10 & f9 & f8);
    return static_cast<int>(block * 4 + 2 * f11 + n3);
}

/// The published phase increment: ((F << B >> 1) + detune) & 0x1FFFF, times the
/// multiple (x1/2 for 0).
double publishedIncrement(unsigned block, unsigned fnumber, unsigned dt, unsigned mul)
{
    const int keyCode = publishedKeyCode(block, fnumber);
    int detune = (dt & 3) == 0 ? 0 : publishedDetune[(dt & 3) - 1][keyCode];
    if (dt & 4) detune = -detune;
    const int base = static_cast<int>(((fnumber * 2) << block) >> 2) + detune;
    const double wrapped = static_cast<double>(base & 0x1FFFF);
    return mul == 0 ? wrapped / 2.0 : wrapped * mul;
}

/// A lone sine on OP1 of channel 0.
std::vector<std::int32_t> renderSine(unsigned block, unsigned fnumber, std::uint8_t detuneMultiple, int samples)
{
    CoreDriver driver;
    OperatorSetup setup;
    setup.detuneMultiple = detuneMultiple;
    driver.setUpChannel(0, setup);
    driver.writeFrequency(0, block, fnumber);
    driver.key(0, 0x1);
    return driver.render(samples);
}

TEST(FmOperator, A4IsBlock4FNumber1040)
{
    const double frequency = measureFrequency(renderSine(4, 1040, 0x01, 55467), 100);
    EXPECT_NEAR(frequency, 440.1, 440.1 * 0.001);
}

TEST(FmOperator, MultipleScalesTheFrequencyAndZeroHalvesIt)
{
    // Block 2, F-number 1040 is 110 Hz, so even MUL 15 stays well below Nyquist.
    const double reference = measureFrequency(renderSine(2, 1040, 0x01, 55467), 100);
    for (unsigned mul = 0; mul < 16; ++mul) {
        SCOPED_TRACE(mul);
        const double ratio =
            measureFrequency(renderSine(2, 1040, static_cast<std::uint8_t>(mul), 55467), 100) / reference;
        EXPECT_NEAR(ratio, mul == 0 ? 0.5 : static_cast<double>(mul), 0.0005 * (mul == 0 ? 0.5 : mul));
    }
}

TEST(FmOperator, DetuneAddsThePublishedOffsetBeforeTheMultiple)
{
    struct Case
    {
        unsigned block, fnumber, dt, mul;
    };
    // Low bases, where a detune step is a sizeable fraction of the pitch, over key
    // codes 2 to 31; the multiple lifts the tone into a well-measurable range.
    const Case cases[] = {
        {0, 1024, 3, 15}, {0, 1024, 7, 15}, {1, 1100, 2, 15}, {2, 1500, 1, 8}, {3, 1900, 3, 4},
        {4, 1300, 6, 2},  {5, 1800, 3, 1},  {6, 1024, 5, 1},  {7, 2000, 3, 1}, {7, 2000, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << " F " << c.fnumber << " DT " << c.dt);
        const std::uint8_t dtMul = static_cast<std::uint8_t>((c.dt << 4) | c.mul);
        const double measured = measureFrequency(renderSine(c.block, c.fnumber, dtMul, 55467), 100);
        const double expected = frequencyOfIncrement(publishedIncrement(c.block, c.fnumber, c.dt, c.mul));
        const double undetuned = frequencyOfIncrement(publishedIncrement(c.block, c.fnumber, 0, c.mul));
        // The tolerance is well under one detune step.
        EXPECT_NEAR(measured, expected, std::abs(expected - undetuned) * 0.1 + expected * 2e-5);
    }
}

TEST(FmOperator, KeyCodeFollowsTheTopFourFNumberBits)
{
    // Every pattern of F-number bits 10-7 in two blocks, seen twice: through key-scaled
    // rates (KS 3 adds the whole key code) and through detune (DT 3 at block 1 steps
    // between key codes 4 and 5, so N3 shows wherever it is set).
    for (unsigned block : {1u, 6u}) {
        for (unsigned top = 0; top < 16; ++top) {
            const unsigned fnumber = (top << 7) | 0x35;
            SCOPED_TRACE(testing::Message() << "block " << block << " F " << fnumber);
            CoreDriver driver;
            OperatorSetup setup;
            setup.detuneMultiple = 0x31;
            setup.keyScaleAttack = 0xC5;  // KS 3, AR 5
            setup.amDecay = 4;
            driver.setUpChannel(0, setup);
            driver.writeFrequency(0, block, fnumber);
            const int keyCode = publishedKeyCode(block, fnumber);
            const FmOperator& op = driver.core.fm().channel(0).op(0);
            EXPECT_EQ(op.envelope().effectiveRate(FmEnvelope::ATTACK), static_cast<unsigned>(10 + keyCode));
            EXPECT_EQ(op.envelope().effectiveRate(FmEnvelope::DECAY), static_cast<unsigned>(8 + keyCode));
            EXPECT_EQ(op.phaseIncrement(), static_cast<unsigned>(publishedIncrement(block, fnumber, 3, 1)));
        }
    }
}

TEST(FmOperator, NegativeDetuneOnAVeryLowNoteWrapsToAShrillTone)
{
    // Base 1 with DT 7 (-2 at key code 0) wraps to 0x1FFFF: about 6.9 kHz.
    const double frequency = measureFrequency(renderSine(0, 2, 0x71, 20000), 100);
    EXPECT_NEAR(frequency, frequencyOfIncrement(0x1FFFF), 70.0);
}

TEST(FmOperator, KeyOnRestartsThePhase)
{
    CoreDriver driver;
    driver.setUpChannel(0, OperatorSetup{});
    driver.writeFrequency(0, 4, 1040);
    driver.key(0, 0x1);
    const std::vector<std::int32_t> first = driver.render(200);
    driver.key(0, 0x0);
    driver.render(37);  // AR 31 and RR 15: the level is back to full at the next key on
    driver.key(0, 0x1);
    const std::vector<std::int32_t> second = driver.render(200);
    // Both start at phase 0: the first sample of the sine is the smallest positive value.
    EXPECT_EQ(first[0], publishedOperatorOutput(0, 0) >> 1);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[50], first[50]);
}

TEST(FmOperator, OutputFollowsTheLogSineAndExponentTables)
{
    // F-number 0 with block 0 keeps the phase at 0; every sample of a frozen operator
    // then shows the output stage at one phase and level.
    CoreDriver driver;
    OperatorSetup setup;
    setup.totalLevel = 10;
    driver.setUpChannel(0, setup);
    driver.writeFrequency(0, 0, 0);
    driver.key(0, 0x1);
    EXPECT_EQ(driver.render(1)[0], publishedOperatorOutput(0, 80) >> 1);

    CoreDriver crest;
    crest.setUpChannel(0, setup);
    crest.keyOnFrozenAtCrest(0, 0x1);
    EXPECT_EQ(crest.render(1)[0], crestOutput(80));
}

TEST(FmOperator, FeedbackAddsTheSumOfOp1sLastTwoOutputs)
{
    // With the phase held at 0, OP1's output depends on its history alone:
    // phase(n) = (out(n-1) + out(n-2)) >> (10 - FB).
    for (unsigned feedback = 1; feedback < 8; ++feedback) {
        SCOPED_TRACE(feedback);
        CoreDriver driver;
        driver.setUpChannel(0, OperatorSetup{}, static_cast<std::uint8_t>((feedback << 3) | 7));
        driver.writeFrequency(0, 0, 0);
        driver.key(0, 0x1);
        const std::vector<std::int32_t> out = driver.render(8);
        int previous = 0;
        int beforePrevious = 0;
        for (std::size_t n = 0; n < out.size(); ++n) {
            const unsigned phase = static_cast<unsigned>((previous + beforePrevious) >> (10 - feedback));
            const int expected = publishedOperatorOutput(phase, 0);
            EXPECT_EQ(out[n], expected >> 1) << "sample " << n;
            beforePrevious = previous;
            previous = expected;
        }
    }
}
}  // namespace
}  // namespace chip::test
