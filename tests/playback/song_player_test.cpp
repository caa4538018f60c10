// The song player's cycle: starts, the tick results, positions through the song,
// the global effects and stopping.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "song_player_test_support.hpp"

namespace
{
using namespace player_test;

// A tick returns 0 when it reads a step, otherwise the number of ticks left until the next one.
TEST(SongPlayerCycle, FirstTickReadsTheStartAndStepsFollowTheTempo)
{
    Rig rig(1, 64);
    rig.player->playFromStart();
    EXPECT_TRUE(rig.player->isPlaySong());

    std::vector<int> results;
    std::vector<Position> seen;
    for (int i = 0; i < 8; ++i) {
        results.push_back(rig.tick());
        seen.push_back(rig.position());
    }
    // Tempo 150, speed 6, 60 Hz: six ticks a step.
    EXPECT_EQ(results, (std::vector<int>{0, 5, 4, 3, 2, 1, 0, 5}));
    EXPECT_EQ(seen.front(), (Position{0, 0}));
    // The sixth tick returns 1 and still belongs to step 0; the seventh returns 0 and moves on.
    EXPECT_EQ(seen[5], (Position{0, 0}));
    EXPECT_EQ(seen[6], (Position{0, 1}));
}

// One row: a song, a way to start it, and the positions that follow. prepare may be null, but
// start is called unchecked and must be set.
struct PositionCase
{
    const char* name;
    int orders;
    std::function<void(Rig&)> prepare;
    std::function<void(SongPlayer&)> start;
    std::vector<Position> expected;  // after each step tick; (-1, -1) once stopped
};

constexpr Position stoppedPosition{-1, -1};

void playFromStart(SongPlayer& player) { player.playFromStart(); }

class SongPlayerPositions : public ::testing::TestWithParam<PositionCase>
{};

// At speed 1 a tick is a step, so the number of expected positions is also the number of ticks
// run.
TEST_P(SongPlayerPositions, FollowTheSongAndItsPositionEffects)
{
    const PositionCase& c = GetParam();
    Rig rig(c.orders, 2);
    rig.song().setSpeed(1);  // every tick a step tick
    if (c.prepare) c.prepare(rig);
    c.start(*rig.player);
    EXPECT_EQ(rig.positions(static_cast<int>(c.expected.size())), c.expected);
}

// Orders have two steps unless a row resizes them. An effect acts when the following step is due:
// a song end on (1, 0) still reports that step, and the tick after it stops. A start at (0, 9)
// lies past the two steps and begins at (1, 0).
const PositionCase positionCases[] = {
    {"LastStepOfTheLastOrderGoesOnAtTheStart",
     2,
     nullptr,
     playFromStart,
     {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}},
    {"SongEndStopsAtTheNextStepTick",
     2,
     [](Rig& r) { r.effect(fm1, 1, 0, 0, "0C", 0); },
     playFromStart,
     {{0, 0}, {0, 1}, {1, 0}, stoppedPosition, stoppedPosition}},
    {"SongEndIsIgnoredInPatternLoop",
     2,
     [](Rig& r) { r.effect(fm1, 1, 1, 0, "0C", 0); },
     [](SongPlayer& p) { p.playPattern(1); },
     {{1, 0}, {1, 1}, {1, 0}, {1, 1}}},
    {"JumpToAMissingOrderIsIgnored",
     3,
     [](Rig& r) { r.effect(fm1, 0, 1, 0, "0B", 3); },
     playFromStart,
     {{0, 0}, {0, 1}, {1, 0}}},
    {"JumpGoesToStepZeroOfTheOrder",
     3,
     [](Rig& r) { r.effect(fm1, 0, 0, 0, "0B", 2); },
     playFromStart,
     {{0, 0}, {2, 0}, {2, 1}, {0, 0}}},
    {"BreakBeyondTheNextPatternIsIgnored",
     2,
     [](Rig& r) {
         // Step 3 is the last of order 0. The next order has 8 steps, so step 10 does not exist
         // there and playback goes to (1, 0) as usual.
         r.setOrderSize(0, 4);
         r.setOrderSize(1, 8);
         r.effect(ssg1, 0, 3, 0, "0D", 10);
     },
     playFromStart,
     {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}}},
    {"BreakOnTheLastOrderGoesToTheFirst",
     2,
     [](Rig& r) {
         // Order 0 must be longer than the default two steps, or the break to step 4 would be
         // dropped instead of wrapping to (0, 4).
         r.setOrderSize(0, 8);
         r.effect(adpcmTrackNumber, 1, 0, 0, "0D", 4);
     },
     [](SongPlayer& p) { p.playSong(1); },
     {{1, 0}, {0, 4}, {0, 5}}},
    {"LaterTrackJumpWins",
     3,
     [](Rig& r) {
         // Tracks are read in ascending order, so the jump on fm2 replaces the one on fm1.
         r.effect(fm1, 0, 0, 0, "0B", 1);
         r.effect(fm2, 0, 0, 0, "0B", 2);
     },
     playFromStart,
     {{0, 0}, {2, 0}}},
    {"BreakAfterJumpWins",
     3,
     [](Rig& r) {
         // The drum track is read after fm1, and its break discards the jump to order 2: the song
         // continues with the next order, 1, at step 1.
         r.effect(fm1, 0, 0, 0, "0B", 2);
         r.effect(bassDrum, 0, 0, 0, "0D", 1);
     },
     playFromStart,
     {{0, 0}, {1, 1}}},
    {"PatternLoopStaysOnItsOrder",
     3,
     [](Rig& r) { r.effect(fm1, 1, 1, 0, "0B", 0); },
     [](SongPlayer& p) { p.playPattern(1); },
     {{1, 0}, {1, 1}, {1, 0}, {1, 1}}},
    {"PlayFromPositionStartsThere", 2, nullptr, [](SongPlayer& p) { p.playFromPosition(1, 1); }, {{1, 1}, {0, 0}}},
    {"StartBeyondThePatternBeginsAtTheNextOrder",
     2,
     nullptr,
     [](SongPlayer& p) { p.playFromPosition(0, 9); },
     {{1, 0}, {1, 1}}},
    {"StartOnAMissingOrderBeginsAtTheStart", 2, nullptr, [](SongPlayer& p) { p.playSong(7); }, {{0, 0}, {0, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongPlayerPositions, ::testing::ValuesIn(positionCases),
                         [](const ::testing::TestParamInfo<PositionCase>& testInfo) { return testInfo.param.name; });

TEST(SongPlayerCycle, EditsWhilePlayingKeepThePositionValid)
{
    Rig rig(3, 4);
    rig.song().setSpeed(1);
    rig.player->playSong(2);
    rig.ticks(3);
    ASSERT_EQ(rig.position(), (Position{2, 2}));

    {
        auto lock = rig.player->lockPlayback();
        // Removes the order being played. Orders 0 and 1 remain, so the position (2, 2) no longer
        // exists and the next tick restarts at (0, 0).
        rig.song().deleteOrder(2);
    }
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{0, 0}));

    rig.ticks(2);
    {
        // A shorter pattern under the playing step: the step moves to its end and
        // the song goes on from there.
        auto lock = rig.player->lockPlayback();
        rig.song().setDefaultPatternSize(2);
        // Resizing the pattern does not by itself move the playing step in this sequence; the fit
        // follows under the same lock, so no tick can come between the two.
        rig.player->fitPlayingStepToPatternSize(2);
    }
    // The fit has moved step 2 to step 1 at once, without a tick. As step 1 is now the last one,
    // the next tick enters order 1.
    EXPECT_EQ(rig.position(), (Position{0, 1}));
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{1, 0}));
}

TEST(SongPlayerCycle, StopSilencesAndStoppedTicksStillRunJamNotes)
{
    Rig rig(1, 4);
    rig.player->playFromStart();
    rig.ticks(2);
    const int resetsBefore = rig.probe->resetCount();
    rig.player->stopPlayback();
    // Stopping resets the chip exactly once.
    EXPECT_EQ(rig.probe->resetCount(), resetsBefore + 1);
    EXPECT_EQ(rig.position(), stoppedPosition);
    EXPECT_FALSE(rig.player->isPlaySong());

    // A jam note with a vibrato: its pitch moves on every tick while stopped.
    rig.opna->setInstrumentFM(fm1, rig.fmInstrument(0));
    rig.opna->setVibratoEffectFM(fm1, 1, 8);
    rig.opna->keyOnFM(fm1, noteNumberToNote(57), true);
    // Discards the writes of the key on, so that only pitch writes made by ticks are counted.
    rig.take();
    std::vector<int> results;
    int ticksWithPitchWrites = 0;
    for (int i = 0; i < 4; ++i) {
        results.push_back(rig.tick());
        if (!rig.takeOf(0xA0, 0xA4).empty()) ++ticksWithPitchWrites;
    }
    EXPECT_EQ(results, (std::vector<int>{-1, -1, -1, -1}));
    // The first tick after a jam key on only clears its skip mark.
    EXPECT_EQ(ticksWithPitchWrites, 3);
}

TEST(SongPlayerCycle, SingleStepReadsOneStepAndKeepsTheChipForTheNext)
{
    Rig rig(1, 4);
    // 0x40 is a tempo, 64, since values from 0x20 up are tempos. It sits on the step played first
    // and must still be in force when step 2 is played.
    rig.effect(fm1, 0, 1, 0, "0F", 0x40);
    rig.note(fm1, 0, 1, 48);
    rig.note(fm1, 0, 2, 50);
    // Lies before the played step, so only the restore can bring it to the chip.
    rig.effect(fm1, 0, 0, 0, "08", 1);
    rig.player->setChannelRetrieving(true);

    rig.take();
    rig.player->playStep(0, 1);
    EXPECT_TRUE(contains(rig.take(), {0xB4, 0x40}));  // the pan before the step, restored
    EXPECT_TRUE(rig.player->isPlayingStep());
    EXPECT_FALSE(rig.player->isPlaySong());
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{0, 1}));
    EXPECT_TRUE(rig.opna->isKeyOnFM(fm1));
    EXPECT_EQ(rig.tickCounter->getTempo(), 0x40);

    // Later step ticks read nothing more.
    rig.ticks(30);
    EXPECT_EQ(rig.position(), (Position{0, 1}));

    // No reset and no second restore of the pan before the start.
    const int resetsBefore = rig.probe->resetCount();
    rig.take();
    rig.player->playStep(0, 2);
    EXPECT_EQ(rig.probe->resetCount(), resetsBefore);
    EXPECT_TRUE(rig.take().empty());
    EXPECT_EQ(rig.tickCounter->getTempo(), 0x40);
    // The start makes the next tick a step tick, however far the previous step had run.
    EXPECT_EQ(rig.tick(), 0);
    EXPECT_EQ(rig.position(), (Position{0, 2}));
    EXPECT_EQ(noteToKeyNumber(rig.opna->getLastNoteFM(fm1)), 50);

    rig.player->stopPlayback();
    EXPECT_FALSE(rig.player->isPlayingStep());
}

// One row: timing effects, the counter state they must lead to, and the results of the first
// ticks, which show how long the steps last.
struct TimingCase
{
    const char* name;
    std::function<void(Rig&)> prepare;
    int expectedSpeed;
    int expectedTempo;
    bool expectedGroove;
    std::vector<int> expectedResults;  // of the first ticks
};

class SongPlayerTiming : public ::testing::TestWithParam<TimingCase>
{};

TEST_P(SongPlayerTiming, SpeedTempoAndGrooveEffectsRetimeTheirOwnStep)
{
    const TimingCase& c = GetParam();
    Rig rig(1, 8);
    rig.module->addGroove();  // groove 1: {6, 6}
    // Unequal lengths let the results show which groove entry a step uses: 2 ticks give 0, 1 and 3
    // ticks give 0, 2, 1.
    rig.module->setGroove(1, {2, 3});
    c.prepare(rig);
    rig.player->playFromStart();

    std::vector<int> results;
    // The counter is checked only after these ticks, since the effects take hold when their step
    // is read.
    for (std::size_t i = 0; i < c.expectedResults.size(); ++i)
        results.push_back(rig.tick());
    EXPECT_EQ(results, c.expectedResults);
    EXPECT_EQ(rig.tickCounter->getSpeed(), c.expectedSpeed);
    EXPECT_EQ(rig.tickCounter->getTempo(), c.expectedTempo);
    EXPECT_EQ(rig.tickCounter->isUsedGroove(), c.expectedGroove);
}

// At 60 Hz a step lasts speed × 150 / tempo ticks: 0x20 is tempo 32, 6 × 150 / 32 is about 28, so
// 27 remain after the first tick. 0x1F is still a speed, 31, which leaves 30.
const TimingCase timingCases[] = {
    {"SpeedUpTo1F", [](Rig& r) { r.effect(fm1, 0, 0, 0, "0F", 0x03); }, 3, 150, false, {0, 2, 1, 0}},
    {"LargestSpeed", [](Rig& r) { r.effect(fm1, 0, 0, 0, "0F", 0x1F); }, 31, 150, false, {0, 30}},
    {"TempoFrom20", [](Rig& r) { r.effect(fm1, 0, 0, 0, "0F", 0x20); }, 6, 32, false, {0, 27}},
    {"SpeedZeroIsOne", [](Rig& r) { r.effect(fm1, 0, 0, 0, "0F", 0x00); }, 1, 150, false, {0, 0, 0}},
    {"LaterOfSpeedAndTempoWins",
     [](Rig& r) {
         // The two do not combine: ssg1 is read after fm1, so only its tempo 0x96, which is 150,
         // is applied, and the speed stays at 6 rather than 3.
         r.effect(fm1, 0, 0, 0, "0F", 0x03);
         r.effect(ssg1, 0, 0, 0, "0F", 0x96);
     },
     6,
     0x96,
     false,
     {0, 5}},
    {"GrooveEffect", [](Rig& r) { r.effect(fm1, 0, 0, 0, "0O", 1); }, 6, 150, true, {0, 1, 0, 2, 1, 0}},
    {"MissingGrooveIsIgnored", [](Rig& r) { r.effect(fm1, 0, 0, 0, "0O", 2); }, 6, 150, false, {0, 5}},
    {"TempoInForceChangesNothing",
     [](Rig& r) {
         // Asking for the tempo already in force keeps the song's speed 3, so steps still last 3
         // ticks.
         r.song().setSpeed(3);
         r.effect(fm1, 0, 0, 0, "0F", 150);
     },
     3,
     150,
     false,
     {0, 2, 1, 0}},
    {"TempoInGrooveModeSwitchesToTempo",
     [](Rig& r) {
         // Passing false selects groove mode. Step 0 takes 2 ticks from groove 1; the tempo on
         // step 1 equals the current one, yet it ends groove mode, and that same step already
         // lasts 6 ticks.
         r.song().toggleTempoOrGroove(false);
         r.song().setGroove(1);
         r.effect(fm1, 0, 1, 0, "0F", 150);
     },
     6,
     150,
     false,
     {0, 1, 0, 5}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongPlayerTiming, ::testing::ValuesIn(timingCases),
                         [](const ::testing::TestParamInfo<TimingCase>& testInfo) { return testInfo.param.name; });

TEST(SongPlayerBinding, SetSongBindsTheLayoutAndRefusesUnknownSongs)
{
    Rig rig(1, 4);
    rig.module->addSong(SongType::FM3CH_EXPANDED, "expanded");
    Song& expanded = rig.module->getSong(1);
    expanded.setSpeed(1);
    // Track 3 of the expanded song is the second operator of FM channel 3.
    expanded.getTrack(3).getPatternFromOrder(0).getStep(0).setNoteNumber(48);

    {
        // Controller mode and song layout have to change together; holding the lock across both
        // calls keeps a tick from running with only one of them changed.
        auto lock = rig.player->lockPlayback();
        rig.opna->setMode(SongType::FM3CH_EXPANDED);
        rig.player->setSong(rig.module, 1);
    }
    rig.player->playFromStart();
    rig.tick();
    // The expanded layout sends track 3 to FM channel 6 of the controller, so the key on shows up
    // there.
    EXPECT_TRUE(rig.opna->isKeyOnFM(6));

    // The refused call must leave the former binding intact: the next tick goes on in the expanded
    // song at (0, 1).
    EXPECT_THROW(rig.player->setSong(rig.module, 5), std::out_of_range);
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{0, 1}));
}

TEST(SongPlayerBinding, TicksWithoutAModuleDoNothing)
{
    Rig rig(1, 4);
    rig.player->playFromStart();
    // Releasing the rig's pointer is enough to end the module, so the player does not keep it
    // alive. Ticks then return -1, and a new start leaves the position at stopped.
    rig.module.reset();
    EXPECT_EQ(rig.tick(), -1);
    rig.player->playFromStart();
    EXPECT_EQ(rig.position(), stoppedPosition);
}
}  // namespace
