// The pattern sizes a step tick reads stand for the plain ticks that follow it, and no
// longer than an edit allows: an edit under the playback lock counts on the next tick,
// an effect typed in place on the next step.

#include "song_player_test_support.hpp"

namespace
{
using namespace player_test;

// Six ticks a step: the first tick reads step 0, every sixth one the next step.
constexpr int ticksPerStep = 6;

TEST(SongPlayerPatternSizes, EditsCountOnTheNextTickUnderTheLockAndOnTheNextStepInPlace)
{
    Rig rig(2, 8);
    rig.player->playFromStart();
    rig.ticks(1 + 5 * ticksPerStep + 2);  // two plain ticks into step 5
    ASSERT_EQ(rig.position(), (Position{0, 5}));
    {
        auto lock = rig.player->lockPlayback();
        rig.setOrderSize(0, 4);
    }
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{1, 0}));

    // The tick count goes on: three ticks on, the step tick reads (1, 0); two steps later
    // (1, 2) begins.
    rig.ticks(3 + 2 * ticksPerStep);
    ASSERT_EQ(rig.position(), (Position{1, 2}));
    rig.effect(fm1, 1, 0, 0, "0D", 0);  // a pattern break above the playing step
    rig.ticks(ticksPerStep - 1);
    EXPECT_EQ(rig.position(), (Position{1, 2}));
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{0, 0}));
}
}  // namespace
