// The LFO on the chip's output: AM period, waveform and depth, and PM depth.

#include "chip/fm_tables.hpp"
#include "fm_test_support.hpp"

#include <gtest/gtest.h>

namespace chip::test
{
namespace
{
/// Published AM attenuation for an LFO counter value and AMS.
int publishedAm(unsigned counter, unsigned ams)
{
    const unsigned shifts[4] = {7, 3, 1, 0};
    const unsigned triangle = (counter & 64) ? (counter & 63) : 63 - (counter & 63);
    return static_cast<int>((2 * triangle) >> shifts[ams]);
}

/// Channel 0, OP1 with AM on, frozen at its crest, with the given AMS.
CoreDriver amProbe(unsigned ams)
{
    CoreDriver driver;
    OperatorSetup setup;
    setup.amDecay = 0x80;
    driver.setUpChannel(0, setup);
    driver.write(0xB4, static_cast<std::uint8_t>(0xC0 | (ams << 4)));
    driver.keyOnFrozenAtCrest(0, 0x1);
    return driver;
}

TEST(FmLfo, AmPeriodAndTriangleForAllEightFrequencies)
{
    const int samplesPerStep[8] = {108, 77, 71, 67, 62, 44, 8, 5};
    const double publishedHz[8] = {4.01, 5.63, 6.10, 6.47, 6.99, 9.85, 54.2, 86.7};
    for (unsigned frequency = 0; frequency < 8; ++frequency) {
        SCOPED_TRACE(frequency);
        const int n = samplesPerStep[frequency];
        EXPECT_NEAR(fmSampleRate / (128.0 * n), publishedHz[frequency], publishedHz[frequency] * 0.005);

        CoreDriver driver = amProbe(3);
        driver.write(0x22, static_cast<std::uint8_t>(0x08 | frequency));
        const std::vector<std::int32_t> out = driver.render(2 * 128 * n + 2 * n);
        // Counter 0 until the first step, which comes within one step's samples.
        int firstStep = 0;
        while (out[static_cast<std::size_t>(firstStep)] == crestOutput(publishedAm(0, 3)))
            ++firstStep;
        ASSERT_GE(firstStep, 1);
        ASSERT_LE(firstStep, n);
        // From there the counter moves every n samples, through two full cycles.
        for (std::size_t i = static_cast<std::size_t>(firstStep); i < out.size(); ++i) {
            const unsigned counter = (1 + (i - firstStep) / n) & 127;
            ASSERT_EQ(out[i], crestOutput(publishedAm(counter, 3))) << "sample " << i;
        }
    }
}

TEST(FmLfo, AmDepthsAndTheStoppedLfoAttenuation)
{
    const double publishedDepthDb[4] = {0.0, 1.4, 5.9, 11.8};
    for (unsigned ams = 0; ams < 4; ++ams) {
        SCOPED_TRACE(ams);
        // A stopped LFO sits at counter 0, the deepest point of the triangle: an
        // AM operator stays attenuated by the full depth.
        CoreDriver driver = amProbe(ams);
        const int stopped = driver.render(1)[0];
        EXPECT_EQ(stopped, crestOutput(publishedAm(0, ams)));
        EXPECT_NEAR(decibels(stopped, 4084), -publishedDepthDb[ams], 0.1);

        driver.write(0x22, 0x0F);
        const std::vector<std::int32_t> out = driver.render(128 * 5 + 10);
        EXPECT_EQ(*std::max_element(out.begin(), out.end()), 4084);
        EXPECT_EQ(*std::min_element(out.begin(), out.end()), stopped);
    }
}

TEST(FmLfo, StoppingHoldsTheCounterAtZeroAndStartingCountsFromZero)
{
    CoreDriver driver = amProbe(3);
    driver.write(0x22, 0x0E);  // 8 samples a step
    const std::vector<std::int32_t> first = driver.render(700);
    driver.write(0x22, 0x06);  // stopped: back at counter 0 at once, and held there
    for (std::int32_t value : driver.render(300))
        ASSERT_EQ(value, crestOutput(publishedAm(0, 3)));
    driver.write(0x22, 0x0E);
    EXPECT_EQ(driver.render(700), first);
}

TEST(FmLfo, OperatorsWithoutAmIgnoreTheLfo)
{
    CoreDriver driver;
    driver.setUpChannel(0, OperatorSetup{});
    driver.write(0xB4, 0xF7);
    driver.keyOnFrozenAtCrest(0, 0x1);
    driver.write(0x22, 0x0F);
    for (std::int32_t value : driver.render(1000))
        ASSERT_EQ(value, 4084);
}

TEST(FmLfo, PmPeaksShiftThePitchByThePublishedOffsets)
{
    // LFO frequency 0 (108 samples a step): the PM phase is at its positive peak for
    // counter 28-35 and at its negative peak for 92-99. The windows keep a step clear
    // of either edge whenever the first step comes.
    const int n = 108;
    const unsigned block = 5;
    const unsigned fnumber = 1023;
    const double plain = frequencyOfIncrement(((2 * fnumber) << block) >> 2);
    for (unsigned pms : {1u, 3u, 5u, 7u}) {
        SCOPED_TRACE(pms);
        CoreDriver driver;
        driver.setUpChannel(0, OperatorSetup{});
        driver.write(0xB4, static_cast<std::uint8_t>(0xC0 | pms));
        driver.writeFrequency(0, block, fnumber);
        driver.key(0, 0x1);
        driver.write(0x22, 0x08);
        const std::vector<std::int32_t> out = driver.render(100 * n);
        const auto windowFrequency = [&](int fromStep, int toStep) {
            return measureFrequency(std::vector<std::int32_t>(out.begin() + fromStep * n, out.begin() + toStep * n));
        };
        // Published offset at the peak: ((F7 >> a) + (F7 >> b)) << max(0, PMS - 5) >> 2.
        const unsigned f7 = fnumber >> 4;
        const unsigned a[8] = {7, 7, 7, 1, 0, 0, 0, 0};
        const unsigned b[8] = {7, 2, 7, 2, 7, 1, 1, 1};
        const unsigned offset = (((f7 >> a[pms]) + (f7 >> b[pms])) << (pms > 5 ? pms - 5 : 0)) >> 2;
        const double up = frequencyOfIncrement(((2 * fnumber + offset) << block) >> 2);
        const double down = frequencyOfIncrement(((2 * fnumber - offset) << block) >> 2);
        EXPECT_NEAR(windowFrequency(30, 35), up, plain * 1e-4);
        EXPECT_NEAR(windowFrequency(94, 99), down, plain * 1e-4);
        EXPECT_NEAR(windowFrequency(62, 65), plain, plain * 1e-4);  // the zero crossing of the wave
    }
}
}  // namespace
}  // namespace chip::test
