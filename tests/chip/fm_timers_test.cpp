// Timers counted in blocks against the same timers clocked sample by sample.

#include "chip/fm_timers.hpp"

#include <gtest/gtest.h>

namespace chip::test
{
namespace
{
struct TimerCase
{
    unsigned na;
    unsigned nb;
    unsigned block;
};

// Blocks shorter than a period, around one, and spanning many overflows; periods of
// one sample (NA 1023, NB 255) and the longest ones.
constexpr TimerCase timerCases[] = {
    {0, 0, 1},       {1000, 250, 7}, {1023, 255, 64},  {1023, 255, 3}, {512, 128, 511},
    {512, 128, 513}, {0, 0, 5000},   {900, 200, 1024}, {17, 3, 4097},
};

TEST(FmTimers, AdvancingInBlocksMatchesSampleBySample)
{
    for (const TimerCase& c : timerCases) {
        SCOPED_TRACE(::testing::Message() << "NA " << c.na << " NB " << c.nb << " block " << c.block);
        FmTimers blocks;
        FmTimers samples;
        for (FmTimers* timers : {&blocks, &samples}) {
            timers->setTimerAHigh(static_cast<std::uint8_t>(c.na >> 2));
            timers->setTimerALow(static_cast<std::uint8_t>(c.na & 3));
            timers->setTimerB(static_cast<std::uint8_t>(c.nb));
            timers->setControl(0x0F);  // both running, both flags enabled
        }
        for (int round = 0; round < 40; ++round) {
            blocks.advance(c.block);
            for (unsigned i = 0; i < c.block; ++i)
                samples.clock();
            ASSERT_EQ(blocks.flags(), samples.flags()) << "round " << round;
            // Clearing the flags lets the next overflow show where each counter stands.
            blocks.clearFlags(FmTimers::flagA | FmTimers::flagB);
            samples.clearFlags(FmTimers::flagA | FmTimers::flagB);
        }
        // Stopping a timer holds it in blocks too.
        blocks.setControl(0x0C);
        blocks.advance(100000);
        EXPECT_EQ(blocks.flags(), 0);
    }
}
}  // namespace
}  // namespace chip::test
