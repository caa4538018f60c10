#include "playback/song_length_estimator.hpp"

#include "model/module.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{
/// A module whose first song has `orders` orders of 64 empty steps, at tempo 150,
/// speed 6 and 60 Hz: a step is a tenth of a second.
class SongLengthTest : public ::testing::Test
{
protected:
    Module module;

    Song& song() { return module.getSong(0); }

    void makeOrders(int orders)
    {
        for (int order = 1; order < orders; ++order)
            song().insertOrderBelow(order - 1);
        ASSERT_EQ(song().getOrderSize(), static_cast<std::size_t>(orders));
    }

    void putEffect(int track, int order, int step, const std::string& id, int value, int column = 0)
    {
        Step& cell = song().getTrack(track).getPatternFromOrder(order).getStep(step);
        cell.setEffectId(column, id);
        cell.setEffectValue(column, value);
    }

    std::pair<std::int64_t, std::int64_t> steps()
    {
        std::int64_t intro = -1;
        std::int64_t loop = -1;
        SongLengthEstimator(module, 0).totalStepCount(intro, loop);
        return {intro, loop};
    }

    double seconds() { return SongLengthEstimator(module, 0).approximateLengthBySecond(); }
};

using Steps = std::pair<std::int64_t, std::int64_t>;
}  // namespace

TEST_F(SongLengthTest, PlainSongLoopsWhole)
{
    EXPECT_EQ(steps(), (Steps{0, 64}));
    EXPECT_DOUBLE_EQ(seconds(), 6.4);
}

TEST_F(SongLengthTest, PositionJumpMakesAnIntro)
{
    makeOrders(3);
    putEffect(0, 2, 63, "0B", 1);
    EXPECT_EQ(steps(), (Steps{64, 128}));
    EXPECT_DOUBLE_EQ(seconds(), 19.2);
}

TEST_F(SongLengthTest, SongEndLeavesNoLoop)
{
    makeOrders(3);
    // The effect means the same on a track of every sound source.
    for (SoundSource source : {SoundSource::FM, SoundSource::SSG, SoundSource::RHYTHM, SoundSource::ADPCM}) {
        int track = -1;
        for (const TrackDescriptor& descriptor : song().getTrackDescriptors()) {
            if (descriptor.source == source && track < 0) track = descriptor.number;
        }
        ASSERT_GE(track, 0);
        putEffect(track, 1, 63, "0C", 0);
        EXPECT_EQ(steps(), (Steps{128, 0})) << "track " << track;
        EXPECT_DOUBLE_EQ(seconds(), 12.8) << "track " << track;
        putEffect(track, 1, 63, "", -1);
        EXPECT_EQ(steps(), (Steps{0, 192})) << "track " << track;
    }
}

TEST_F(SongLengthTest, PatternBreakStartsTheNextOrderLate)
{
    makeOrders(2);
    putEffect(0, 0, 63, "0D", 16);
    EXPECT_EQ(steps(), (Steps{0, 112}));
    EXPECT_DOUBLE_EQ(seconds(), 11.2);

    // A break to a step the next order does not have is ignored.
    putEffect(0, 0, 63, "0D", 64);
    EXPECT_EQ(steps(), (Steps{0, 128}));
}

TEST_F(SongLengthTest, LaterPositionEffectsOverrideEarlierOnes)
{
    makeOrders(3);
    // A jump to order 2, then a break: as in playback the break, read last, wins and
    // order 1 starts at step 10.
    putEffect(0, 0, 63, "0B", 2, 0);
    putEffect(0, 0, 63, "0D", 10, 1);
    EXPECT_EQ(steps(), (Steps{0, 182}));  // 64 + 54 + 64, then order 0 again

    // A jump read after the break starts the order at step 0.
    putEffect(1, 0, 63, "0B", 2);
    EXPECT_EQ(steps(), (Steps{0, 128}));
    // A later jump to a missing order replaces that jump and is dropped: the break stands.
    putEffect(2, 0, 63, "0B", 7);
    EXPECT_EQ(steps(), (Steps{0, 182}));
}

// Playback lets the effect read last win: a song end followed by a jump loops, a jump
// followed by a song end ends.
TEST_F(SongLengthTest, ASongEndAndAJumpOnOneStep)
{
    makeOrders(2);
    putEffect(0, 1, 63, "0C", 0);
    putEffect(1, 1, 63, "0B", 0);
    EXPECT_EQ(steps(), (Steps{0, 128}));
    EXPECT_DOUBLE_EQ(seconds(), 12.8);

    putEffect(0, 1, 63, "0B", 0);
    putEffect(1, 1, 63, "0C", 0);
    EXPECT_EQ(steps(), (Steps{128, 0}));
    EXPECT_DOUBLE_EQ(seconds(), 12.8);
}

TEST_F(SongLengthTest, SpeedTempoAndGrooveChangeTheDuration)
{
    struct Case
    {
        const char* name;
        std::string id;
        int value;
        double expected;
    };
    const Case cases[] = {
        {"speed 3", "0F", 3, 3.2},         {"equal speed, never a tempo", "0F", 6, 6.4},
        {"tempo 75", "0F", 75, 12.8},      {"speed 0 plays as 1", "0F", 0, 64.0 / 60.0},
        {"groove 0 {6, 6}", "0O", 0, 6.4}, {"missing groove", "0O", 3, 6.4},
    };
    for (const Case& c : cases) {
        Module fresh;
        module = fresh;
        putEffect(0, 0, 0, c.id, c.value);
        EXPECT_NEAR(seconds(), c.expected, 1e-9) << c.name;
    }
}

TEST_F(SongLengthTest, GrooveWinsOverSpeedOnTheSameStep)
{
    module.setGroove(0, {2, 4});
    putEffect(0, 0, 0, "0F", 12);
    putEffect(1, 0, 0, "0O", 0);
    EXPECT_DOUBLE_EQ(seconds(), 192.0 / 60.0);  // 32 × (2 + 4) ticks
}

TEST_F(SongLengthTest, GrooveSongs)
{
    song().toggleTempoOrGroove(false);
    EXPECT_DOUBLE_EQ(seconds(), 6.4);  // the default groove {6, 6}: 384 ticks

    module.setGroove(0, {2, 2});
    EXPECT_DOUBLE_EQ(seconds(), 128.0 / 60.0);
    // A speed effect leaves groove mode, as in playback, even when it equals the speed.
    putEffect(0, 0, 0, "0F", 6);
    EXPECT_DOUBLE_EQ(seconds(), 6.4);
}

TEST_F(SongLengthTest, SongWithAGrooveNumberThatDoesNotExist)
{
    song().setGroove(4);
    EXPECT_DOUBLE_EQ(seconds(), 6.4);  // timed by tempo: the groove is never needed
    song().toggleTempoOrGroove(false);
    EXPECT_DOUBLE_EQ(seconds(), 6.4);  // falls back to tempo and speed
}
