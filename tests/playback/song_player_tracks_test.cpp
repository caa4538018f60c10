// How the song player reads each track: notes, volumes, instruments, the routed
// effects, the delayed events between steps, the FM look-ahead and the direct
// register writes, checked on the register trace of the chip.

#include <gtest/gtest.h>

#include <functional>

#include "song_player_test_support.hpp"

namespace
{
using namespace player_test;

// Lies below the tick numbers that the loops count from 0, so a comparison with it fails on each
// tick.
constexpr int noTick = -1;

/// The first of the ticks (0 = the step tick) after which `isKeyedOn` holds.
int firstTickWhere(Rig& rig, int count, const std::function<bool(Rig&, const Writes&)>& holds)
{
    // Drops what was written before the first tick, so that the first call of holds sees the
    // writes of the step tick alone.
    rig.take();
    for (int i = 0; i < count; ++i) {
        rig.tick();
        // The record is emptied on each tick even when the predicate looks only at the
        // controller's state, so writes never pile up from one tick to the next.
        if (holds(rig, rig.take())) return i;
    }
    return noTick;
}

// Register 0x10 strikes the drums whose bits are set while bit 7 is clear, and silences them when
// bit 7 is set. For channel 0, the value 0x01 counts as a strike and 0x81 does not.
bool rhythmStruck(const Writes& writes, int channel)
{
    for (const Write& write : writes)
        if (write.address == 0x10 && (write.value & 0x80) == 0 && (write.value >> channel & 1)) return true;
    return false;
}

// One delayed note: the track it stands on, the type of the instrument it names, the value given
// to 0G, and the tick on which the note has to start, 0 being the step tick.
struct DelayCase
{
    const char* name;
    int track;
    InstrumentType instrument;
    int delay;
    int expectedTick;
};

class SongPlayerNoteDelay : public ::testing::TestWithParam<DelayCase>
{};

// Six ticks cover exactly the first step at the default speed, so a note that slipped into a later
// step would come back as noTick and fail the comparison.
TEST_P(SongPlayerNoteDelay, KeysTheNoteOnWhenTheDelayRunsOut)
{
    const DelayCase& c = GetParam();
    Rig rig(1, 4);
    rig.instrument(1, c.instrument);
    rig.note(c.track, 0, 0, 48, 1);
    rig.effect(c.track, 0, 0, 1, "0G", c.delay);
    rig.player->playFromStart();

    // FM, SSG and ADPCM are asked for their key state, which may stay on for many ticks; this
    // works because the search stops at the first tick that matches. The drums have no such query
    // here and are recognised by their strike in the register trace.
    const int keyedAt = firstTickWhere(rig, 6, [&c](Rig& r, const Writes& writes) {
        switch (c.track) {
        case fm1:
            return r.opna->isKeyOnFM(0);
        case ssg1:
            return r.opna->isKeyOnSSG(0);
        case adpcmTrackNumber:
            return r.opna->isKeyOnADPCM();
        default:
            return rhythmStruck(writes, 0);
        }
    });
    EXPECT_EQ(keyedAt, c.expectedTick);
}

// The delay has to be shorter than the step to count. With six ticks a step, a delay of 2 starts
// the note on tick 2, while a delay of 6 has no tick left in the step and starts it on tick 0, as
// a delay of 0 does.
const DelayCase delayCases[] = {
    {"FMTwoTicks", fm1, InstrumentType::FM, 2, 2},
    {"FMAsLongAsTheStepPlaysAtOnce", fm1, InstrumentType::FM, 6, 0},
    {"FMZero", fm1, InstrumentType::FM, 0, 0},
    {"SSGZeroPlaysAtOnce", ssg1, InstrumentType::SSG, 0, 0},
    {"SSGThreeTicks", ssg1, InstrumentType::SSG, 3, 3},
    {"RhythmZeroPlaysAtOnce", bassDrum, InstrumentType::FM, 0, 0},
    {"RhythmTwoTicks", bassDrum, InstrumentType::FM, 2, 2},
    {"ADPCMZeroPlaysAtOnce", adpcmTrackNumber, InstrumentType::ADPCM, 0, 0},
    {"ADPCMOneTick", adpcmTrackNumber, InstrumentType::ADPCM, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongPlayerNoteDelay, ::testing::ValuesIn(delayCases),
                         [](const ::testing::TestParamInfo<DelayCase>& testInfo) { return testInfo.param.name; });

// The delay holds back the whole step, not just the key-on. With 0G at 2, the pan and the direct
// register write must be missing from ticks 0 and 1 and turn up on tick 2.
TEST(SongPlayerTracks, DelayedStepAppliesItsEffectsAndWritesWithTheNote)
{
    Rig rig(1, 4);
    rig.fmInstrument(0);
    rig.note(fm1, 0, 0, 48, 0);
    rig.effect(fm1, 0, 0, 0, "0G", 2);
    rig.effect(fm1, 0, 0, 1, "08", 1);
    rig.effect(fm1, 0, 0, 2, "0X", 0x22);
    rig.effect(fm1, 0, 0, 3, "0Z", 0x0B);
    rig.player->playFromStart();

    const std::vector<Writes> perTick = rig.tickWrites(3);
    // 0xB4 holds the output bits of the first FM channel, so a write to it shows that the pan was
    // sent.
    auto panWrites = [](const Writes& writes) {
        int count = 0;
        for (const Write& write : writes)
            count += write.address == 0xB4 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(panWrites(perTick[0]), 0);
    EXPECT_EQ(panWrites(perTick[1]), 0);
    EXPECT_GE(panWrites(perTick[2]), 1);
    EXPECT_FALSE(contains(perTick[0], {0x22, 0x0B}));
    ASSERT_FALSE(perTick[2].empty());
    // The direct write closes the tick, after the pan and the key-on of the delayed note.
    EXPECT_EQ(perTick[2].back(), (Write{0x22, 0x0B}));
    // The value 0xF0 keys on all four operators, in the high digit, of channel 0, in the low bits.
    EXPECT_EQ(keyWritesOf(perTick[2], 0).back(), (Write{0x28, 0xF0}));
}

struct EventCase
{
    const char* name;
    std::function<void(Rig&)> prepare;
    Write sign;        // the write that shows the event
    int expectedTick;  // the only plain tick that holds it, noTick for none
};

class SongPlayerDelayedEvents : public ::testing::TestWithParam<EventCase>
{};

TEST_P(SongPlayerDelayedEvents, FireOnceWhenTheirCountRunsOut)
{
    const EventCase& c = GetParam();
    Rig rig(1, 4);
    c.prepare(rig);
    rig.player->playFromStart();
    const std::vector<Writes> perTick = rig.tickWrites(6);
    // Tick 0 is left out because the note's own writes can equal the sign there: a drum note
    // writes 0x01 to 0x10 on its step tick, just as its second strike does. On the other ticks one
    // comparison checks both that the event comes and that it does not come twice.
    for (int tick = 1; tick < 6; ++tick)
        EXPECT_EQ(contains(perTick[tick], c.sign), tick == c.expectedTick) << tick;
}

// Each sign is the exact register write, address first. The expected ticks follow from the count
// in the effect, which starts at the step tick, so a cut with 3 falls on tick 3.
const EventCase eventCases[] = {
    {"NoteCutKeysOff",
     [](Rig& r) {
         r.note(fm1, 0, 0, 48);
         r.effect(fm1, 0, 0, 0, "0S", 3);
     },
     {0x28, 0x00},
     3},
    // A drum has nothing to cut: it is struck again.
    {"NoteCutStrikesTheDrumAgain",
     [](Rig& r) {
         r.note(bassDrum, 0, 0, 0);
         r.effect(bassDrum, 0, 0, 0, "0S", 3);
     },
     {0x10, 0x01},
     3},
    {"EnvelopeResetKeysOff",
     [](Rig& r) {
         r.note(fm1, 0, 0, 48);
         r.effect(fm1, 0, 0, 0, "ES", 2);
     },
     {0x28, 0x00},
     2},
    // Level 5 with both outputs on.
    {"VolumeDelayOnRhythm",
     [](Rig& r) {
         r.note(bassDrum, 0, 0, 0);
         // The count is the digit in the effect's id, here two ticks, and the effect's value is
         // the new volume.
         r.effect(bassDrum, 0, 0, 0, "M2", 0x05);
     },
     {0x18, 0xC5},
     2},
    {"VolumeDelayOfNoTicksIsIgnoredOnRhythm",
     [](Rig& r) {
         r.note(bassDrum, 0, 0, 0);
         r.effect(bassDrum, 0, 0, 0, "M0", 0x05);
     },
     {0x18, 0xC5},
     noTick},
    // The new note keys the old one off on its step tick (2); the cut never comes.
    {"NewNoteEndsTheCountsOfTheOldOne",
     [](Rig& r) {
         // At speed 2 the second step starts on tick 2, one tick before the cut would fall due on
         // tick 3. A count that survived the new note would show up as a second key-off on tick 3.
         r.song().setSpeed(2);
         r.note(fm1, 0, 0, 48);
         r.effect(fm1, 0, 0, 0, "0S", 3);
         r.note(fm1, 0, 1, 50);
     },
     {0x28, 0x00},
     2},
    {"CountsRunAcrossStepsWithoutNote",
     [](Rig& r) {
         // The second step starts on tick 2 without a note, so the count of 3 goes on and ends on
         // tick 3, inside that step.
         r.song().setSpeed(2);
         r.note(fm1, 0, 0, 48);
         r.effect(fm1, 0, 0, 0, "0S", 3);
     },
     {0x28, 0x00},
     3},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongPlayerDelayedEvents, ::testing::ValuesIn(eventCases),
                         [](const ::testing::TestParamInfo<EventCase>& testInfo) { return testInfo.param.name; });

// The value 0x13 repeats the note every three ticks and makes it one volume step louder each time.
// The expected levels come from a second rig that sets the same volumes directly, so the test
// needs no level table of its own.
TEST(SongPlayerTracks, RetriggerRepeatsTheNoteUntilTheNextStep)
{
    Rig rig(1, 4);
    // Eight ticks a step leave room for repeats on ticks 3 and 6. The next would fall on tick 9,
    // but the second step starts on tick 8 and ends the effect.
    rig.song().setSpeed(8);
    rig.fmInstrument(0);
    rig.note(fm1, 0, 0, 48, 0, 0x10);
    rig.effect(fm1, 0, 0, 0, "0K", 0x13);
    rig.player->playFromStart();
    const std::vector<Writes> perTick = rig.tickWrites(16);

    // The same levels reached by volume steps: 0x0F, then 0x0E (one step louder each).
    Rig stepped(1, 4);
    // At speed 1 each tick is a step tick, so levels[1] holds the writes for volume 0x0F and
    // levels[2] those for 0x0E.
    stepped.song().setSpeed(1);
    stepped.fmInstrument(0);
    stepped.note(fm1, 0, 0, 48, 0, 0x10);
    stepped.step(fm1, 0, 1).setVolume(0x0F);
    stepped.step(fm1, 0, 2).setVolume(0x0E);
    stepped.player->playFromStart();
    const std::vector<Writes> levels = stepped.tickWrites(3);
    // Registers 0x40 to 0x4F hold the total levels of the operators in the first bank, which is
    // where an FM volume ends up.
    auto levelsOf = [](const Writes& writes) {
        Writes selected;
        for (const Write& write : writes)
            if (write.address >= 0x40 && write.address <= 0x4F) selected.push_back(write);
        return selected;
    };
    // Without this check two empty lists would compare equal below and the test would pass without
    // having seen a level.
    ASSERT_FALSE(levelsOf(levels[1]).empty());

    for (int tick = 1; tick < 16; ++tick) {
        SCOPED_TRACE(tick);
        const bool retriggers = tick == 3 || tick == 6;
        // A repeat keys the channel off before keying it on, since the envelope starts anew only
        // on a fresh key-on. On the other ticks the key register must not be touched for this
        // channel.
        EXPECT_EQ(keyWritesOf(perTick[tick], 0), retriggers ? (Writes{{0x28, 0x00}, {0x28, 0xF0}}) : Writes{});
    }
    EXPECT_EQ(levelsOf(perTick[3]), levelsOf(levels[1]));
    EXPECT_EQ(levelsOf(perTick[6]), levelsOf(levels[2]));
}

/// The writes of the given registers on each tick of a rig that plays one step.
std::vector<Writes> writesOfOneStep(int track, int note, const std::function<void(Rig&)>& prepare, int ticks,
                                    std::uint32_t first, std::uint32_t last)
{
    Rig rig(1, 4);
    rig.instrument(0, track == adpcmTrackNumber ? InstrumentType::ADPCM : InstrumentType::FM);
    rig.note(track, 0, 0, note, 0);
    // Runs after the note is set, so a case can add effects to it or overwrite it; a null function
    // leaves the plain note.
    if (prepare) prepare(rig);
    rig.player->playFromStart();
    rig.take();
    std::vector<Writes> perTick;
    for (int i = 0; i < ticks; ++i) {
        rig.tick();
        perTick.push_back(rig.takeOf(first, last));
    }
    return perTick;
}

TEST(SongPlayerTracks, TransposeDelayMovesThePitchAfterItsCount)
{
    // FM: 0x93 is one tick, three semitones down.
    const auto transposed = writesOfOneStep(
        fm1, 48, [](Rig& r) { r.effect(fm1, 0, 0, 0, "0T", 0x93); }, 2, 0xA0, 0xA4);
    // Note 45 is 48 - 3, played without an effect. Its pitch registers on the step tick must equal
    // those that the transposed note writes on tick 1.
    const auto lower = writesOfOneStep(fm1, 45, nullptr, 1, 0xA0, 0xA4);
    ASSERT_FALSE(lower[0].empty());
    EXPECT_EQ(transposed[1], lower[0]);

    // The ADPCM channel takes the semitones from the count digit: one down.
    const auto adpcm = writesOfOneStep(
        adpcmTrackNumber, 48, [](Rig& r) { r.effect(adpcmTrackNumber, 0, 0, 0, "0T", 0x93); }, 2, 0x109, 0x10A);
    // Note 47 is 48 - 1. Registers 0x109 and 0x10A hold the two bytes of the ADPCM playback rate,
    // so they carry the pitch as 0xA0 and 0xA4 do for the first FM channel.
    const auto adpcmLower = writesOfOneStep(adpcmTrackNumber, 47, nullptr, 1, 0x109, 0x10A);
    ASSERT_FALSE(adpcmLower[0].empty());
    EXPECT_EQ(adpcm[1], adpcmLower[0]);
}

// Two ways to fill a song that must give the same register trace. A null reference stands for the
// plain note, which is how the cases show that an input is ignored.
struct SameTraceCase
{
    const char* name;
    int track;
    std::function<void(Rig&)> played;
    std::function<void(Rig&)> reference;
};

class SongPlayerSameTrace : public ::testing::TestWithParam<SameTraceCase>
{};

TEST_P(SongPlayerSameTrace, PlaysLikeItsReference)
{
    const SameTraceCase& c = GetParam();
    auto trace = [&c](const std::function<void(Rig&)>& prepare) {
        Rig rig(1, 4);
        // Both runs get the same three instruments, so a case can name a fitting one, one of the
        // wrong type, such as 0 on an SSG track, or an empty slot, such as 9.
        rig.fmInstrument(0);
        rig.instrument(1, InstrumentType::SSG);
        rig.instrument(2, InstrumentType::ADPCM);
        rig.note(c.track, 0, 0, 48, -1, -1);
        if (prepare) prepare(rig);
        rig.player->playFromStart();
        rig.take();
        // The third step starts on tick 12, so ticks 12 and 13 are included and a difference that
        // only appears there is still caught.
        rig.ticks(14);  // three steps
        return rig.take();
    };
    const Writes played = trace(c.played);
    EXPECT_EQ(played, trace(c.reference));
}

// The ignored values lie just past the accepted range where there is one: volume 128 on FM, 16 on
// SSG and 32 on a drum are each one above the highest valid volume.
const SameTraceCase sameTraceCases[] = {
    {"OnlyTheLaterOfTwoVolumeSlides", fm1,
     [](Rig& r) {
         r.step(fm1, 0, 0).setInstrumentNumber(0);
         r.effect(fm1, 0, 0, 0, "0A", 0x20);
         r.effect(fm1, 0, 0, 2, "0A", 0x03);
     },
     [](Rig& r) {
         r.step(fm1, 0, 0).setInstrumentNumber(0);
         r.effect(fm1, 0, 0, 2, "0A", 0x03);
     }},
    {"OperatorFiveIsIgnored", fm1, [](Rig& r) { r.effect(fm1, 0, 0, 0, "T5", 0x10); }, nullptr},
    {"AttackRateAbove1FIsIgnored", fm1, [](Rig& r) { r.effect(fm1, 0, 0, 0, "A1", 0x20); }, nullptr},
    {"FeedbackAbove7IsIgnored", fm1, [](Rig& r) { r.effect(fm1, 0, 0, 0, "FB", 8); }, nullptr},
    {"PanAbove3IsIgnored", fm1, [](Rig& r) { r.effect(fm1, 0, 0, 0, "08", 4); }, nullptr},
    {"VolumeSlideWithBothDigitsIsIgnored", ssg1, [](Rig& r) { r.effect(ssg1, 0, 0, 0, "0A", 0x21); }, nullptr},
    {"FMVolumeOfTheLimitIsIgnored", fm1, [](Rig& r) { r.step(fm1, 0, 0).setVolume(128); }, nullptr},
    {"SSGVolumeOfTheLimitIsIgnored", ssg1, [](Rig& r) { r.step(ssg1, 0, 0).setVolume(16); }, nullptr},
    {"RhythmVolumeOfTheLimitIsIgnored", bassDrum, [](Rig& r) { r.step(bassDrum, 0, 0).setVolume(32); }, nullptr},
    {"EmptyInstrumentSlotOnADPCMIsIgnored", adpcmTrackNumber,
     [](Rig& r) { r.step(adpcmTrackNumber, 0, 0).setInstrumentNumber(9); }, nullptr},
    {"FMInstrumentOnSSGIsIgnored", ssg1, [](Rig& r) { r.step(ssg1, 0, 0).setInstrumentNumber(0); }, nullptr},
    {"RegisterValueAloneWritesNothing", fm1, [](Rig& r) { r.effect(fm1, 0, 0, 0, "0Z", 0xF1); }, nullptr},
    {"RegisterAddressAloneWritesNothing", fm1, [](Rig& r) { r.effect(fm1, 0, 0, 0, "0X", 0x28); }, nullptr},
    {"RegisterAddressAndValueInTwoStepsWriteNothing", fm1,
     [](Rig& r) {
         // Address and value are only paired within one step; an address left over from the step
         // before must not be completed by this value.
         r.effect(fm1, 0, 0, 0, "0X", 0x28);
         r.effect(fm1, 0, 1, 0, "0Z", 0xF1);
     },
     nullptr},
    {"SecondBankAddressAbove6BIsDropped", fm1,
     [](Rig& r) {
         r.effect(fm1, 0, 0, 0, "0Y", 0x6C);
         r.effect(fm1, 0, 0, 1, "0Z", 0x05);
     },
     nullptr},
    {"EchoNoteReplaysTheNoteItNames", fm1,
     [](Rig& r) {
         r.note(fm1, 0, 0, 50);
         r.note(fm1, 0, 1, 52);
         // Echo numbers count back from the latest note: -3 is the last one and -4 the one before
         // it. After 50 and 52, -4 therefore plays 50.
         r.note(fm1, 0, 2, -4);
     },
     [](Rig& r) {
         r.note(fm1, 0, 0, 50);
         r.note(fm1, 0, 1, 52);
         r.note(fm1, 0, 2, 50);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongPlayerSameTrace, ::testing::ValuesIn(sameTraceCases),
                         [](const ::testing::TestParamInfo<SameTraceCase>& testInfo) { return testInfo.param.name; });

// The effects are put in the step from column 0 on, in the order given here; appended lists the
// writes they must add, in order.
struct RegisterCase
{
    const char* name;
    std::vector<std::pair<std::string, int>> effects;
    Writes appended;
};

class SongPlayerDirectWrites : public ::testing::TestWithParam<RegisterCase>
{};

// The effects stand on an SSG track between an FM note and a drum note. Their writes must still
// follow those of the drum, so they are sent after the whole step has been read, not when their
// own track is reached.
TEST_P(SongPlayerDirectWrites, AreSentLastInTheStepTheyStandIn)
{
    const RegisterCase& c = GetParam();
    auto stepTickWrites = [](const std::vector<std::pair<std::string, int>>& effects) {
        Rig rig(1, 4);
        rig.note(fm1, 0, 0, 48);
        rig.note(bassDrum, 0, 0, 0);
        for (std::size_t column = 0; column < effects.size(); ++column)
            rig.effect(ssg1, 0, 0, static_cast<int>(column), effects[column].first, effects[column].second);
        rig.player->playFromStart();
        rig.take();
        rig.tick();
        return rig.take();
    };
    Writes expected = stepTickWrites({});
    // The rhythm keys come first, then the direct writes.
    ASSERT_EQ(expected.back(), (Write{0x10, 0x01}));
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    // Compares the whole trace of the tick, so the effects may neither change nor reorder the
    // other writes.
    EXPECT_EQ(stepTickWrites(c.effects), expected);
}

// 0Y selects the second bank, which the trace shows as 0x100 added to the address: 0x28 becomes
// 0x128. Of two addresses in a row the later replaces the earlier, so the value 0x02 goes to 0x31
// and nothing goes to 0x30.
const RegisterCase registerCases[] = {
    {"FirstBank", {{"0X", 0x28}, {"0Z", 0xF1}}, {{0x28, 0xF1}}},
    {"SecondBank", {{"0Y", 0x28}, {"0Z", 0x05}}, {{0x128, 0x05}}},
    {"HighestAddress", {{"0X", 0x6B}, {"0Z", 0x00}}, {{0x6B, 0x00}}},
    {"TwoPairsInOrder", {{"0X", 0x30}, {"0Z", 0x01}, {"0Y", 0x31}, {"0Z", 0x02}}, {{0x30, 0x01}, {0x131, 0x02}}},
    {"AnAddressWithoutValueIsSkipped", {{"0X", 0x30}, {"0X", 0x31}, {"0Z", 0x02}}, {{0x31, 0x02}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongPlayerDirectWrites, ::testing::ValuesIn(registerCases),
                         [](const ::testing::TestParamInfo<RegisterCase>& testInfo) { return testInfo.param.name; });

// Registers 0x80 to 0x8F hold the release rate together with the sustain level of the operators in
// the first bank.
bool writesReleaseRates(const Writes& writes)
{
    for (const Write& write : writes)
        if (write.address >= 0x80 && write.address <= 0x8F) return true;
    return false;
}

TEST(SongPlayerTracks, StepWithoutInstrumentRestoresTheReleaseRatesAfterAnEnvelopeReset)
{
    for (const bool namesAnSSGInstrument : {false, true}) {
        SCOPED_TRACE(namesAnSSGInstrument);
        Rig rig(1, 4);
        rig.fmInstrument(0);
        rig.instruments->setInstrumentFMEnvelopeResetEnabled(0, FMOperatorTarget::ALL, true);
        rig.instrument(1, InstrumentType::SSG);
        rig.note(fm1, 0, 0, 48, 0);
        rig.effect(fm1, 0, 0, 0, "ES", 2);
        // The second step has no note. With -1 it names no instrument and the rates come back;
        // with 1 it names an SSG instrument on an FM track, and they stay as the reset left them.
        rig.step(fm1, 0, 1).setInstrumentNumber(namesAnSSGInstrument ? 1 : -1);
        rig.player->playFromStart();

        // Seven ticks take in the step tick of the second step, number 6, where the rates are
        // restored or not.
        const std::vector<Writes> perTick = rig.tickWrites(7);
        // The reset keys off with the release rates at their maximum.
        EXPECT_TRUE(contains(perTick[2], {0x28, 0x00}));
        EXPECT_TRUE(writesReleaseRates(perTick[2]));
        EXPECT_EQ(writesReleaseRates(perTick[6]), !namesAnSSGInstrument);
    }
}

// nextStep fills the second step of the first FM track, and cutsTheEnvelope tells whether the
// player must react to it one tick ahead.
struct LookAheadCase
{
    const char* name;
    std::function<void(Rig&)> nextStep;
    bool cutsTheEnvelope;
};

class SongPlayerLookAhead : public ::testing::TestWithParam<LookAheadCase>
{};

TEST_P(SongPlayerLookAhead, CutsTheEnvelopeOnTheLastTickBeforeANewNote)
{
    const LookAheadCase& c = GetParam();
    Rig rig(1, 4);
    rig.fmInstrument(0);
    // Both rigs of cases, cut or not, enable the envelope reset on the instrument, so the outcome
    // depends on the next step alone.
    rig.instruments->setInstrumentFMEnvelopeResetEnabled(0, FMOperatorTarget::ALL, true);
    rig.note(fm1, 0, 0, 48, 0);
    c.nextStep(rig);
    rig.player->playFromStart();

    const std::vector<Writes> perTick = rig.tickWrites(6);
    // The step tick is skipped because the first note keys on there; from tick 1 to 4 the
    // look-ahead must stay quiet.
    for (int tick = 1; tick < 5; ++tick)
        EXPECT_TRUE(keyWritesOf(perTick[tick], 0).empty()) << tick;
    // A cut is a key-off together with new release rates, both on tick 5, the last one before the
    // second step starts on tick 6.
    EXPECT_EQ(contains(perTick[5], {0x28, 0x00}), c.cutsTheEnvelope);
    EXPECT_EQ(writesReleaseRates(perTick[5]), c.cutsTheEnvelope);
}

const LookAheadCase lookAheadCases[] = {
    {"NewNote", [](Rig& r) { r.note(fm1, 0, 1, 50); }, true},
    {"EchoNote", [](Rig& r) { r.note(fm1, 0, 1, -3); }, true},
    {"NewNoteWithTonePortamento",
     [](Rig& r) {
         r.note(fm1, 0, 1, 50);
         // With a portamento running the note glides on from the old one, so its envelope must not
         // be cut. The value 0x00 in the next case switches the glide off and makes the note start
         // anew.
         r.effect(fm1, 0, 1, 0, "03", 0x10);
     },
     false},
    {"NewNoteEndingTonePortamento",
     [](Rig& r) {
         r.note(fm1, 0, 1, 50);
         r.effect(fm1, 0, 1, 0, "03", 0x00);
     },
     true},
    {"DelayedNewNote",
     [](Rig& r) {
         r.note(fm1, 0, 1, 50);
         // The note would sound two ticks into the step, on tick 8, so a cut on tick 5 would come
         // too early.
         r.effect(fm1, 0, 1, 3, "0G", 2);
     },
     false},
    {"KeyOff", [](Rig& r) { r.note(fm1, 0, 1, -2); }, false},
    {"NoNote", [](Rig&) {}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongPlayerLookAhead, ::testing::ValuesIn(lookAheadCases),
                         [](const ::testing::TestParamInfo<LookAheadCase>& testInfo) { return testInfo.param.name; });

TEST(SongPlayerTracks, NotesKeyOffAndEchoOnEverySource)
{
    Rig rig(1, 4);
    // One tick a step, so the three ticks below play the note, the key-off and the echo in turn.
    rig.song().setSpeed(1);
    rig.instrument(1, InstrumentType::ADPCM);
    for (int track : {fm1, ssg1, adpcmTrackNumber}) {
        rig.note(track, 0, 0, 50, track == adpcmTrackNumber ? 1 : -1);
        rig.note(track, 0, 1, -2);
        rig.note(track, 0, 2, -3);
    }
    rig.note(bassDrum, 0, 0, 0);
    rig.note(bassDrum, 0, 1, -2);
    // The drum is struck for an echo number too, even one that counts further back than the single
    // note played before it.
    rig.note(bassDrum, 0, 2, -6);
    rig.player->playFromStart();

    rig.tick();
    EXPECT_TRUE(rig.opna->isKeyOnFM(0));
    EXPECT_TRUE(rig.opna->isKeyOnSSG(0));
    EXPECT_TRUE(rig.opna->isKeyOnADPCM());
    // Removes the writes of the first tick, so the next look at the record sees the key-off tick
    // alone.
    rig.take();
    rig.tick();
    EXPECT_FALSE(rig.opna->isKeyOnFM(0));
    EXPECT_FALSE(rig.opna->isKeyOnSSG(0));
    EXPECT_FALSE(rig.opna->isKeyOnADPCM());
    // The drum's key-off is 0x80, the silencing bit, with 0x01 for the bass drum.
    EXPECT_TRUE(contains(rig.take(), {0x10, 0x81}));
    rig.tick();
    EXPECT_TRUE(rig.opna->isKeyOnFM(0));
    EXPECT_TRUE(rig.opna->isKeyOnSSG(0));
    EXPECT_TRUE(rig.opna->isKeyOnADPCM());
    // Shows that the echo brought back the pitch of the first step, not merely some key-on.
    EXPECT_EQ(noteToKeyNumber(rig.opna->getLastNoteSSG(0)), 50);
    EXPECT_TRUE(rhythmStruck(rig.take(), 0));
}
}  // namespace
