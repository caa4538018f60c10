// Jam channel allocation: which channel each key gets, which sounding key gives
// way, and the note of each jam key.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "playback/jam_manager.hpp"

namespace
{
constexpr SoundSource fm = SoundSource::FM;
constexpr SoundSource ssg = SoundSource::SSG;
constexpr SoundSource adpcm = SoundSource::ADPCM;
constexpr int midiKey = static_cast<int>(JamKey::MIDI_KEY);

// Table rows name keys by number. The cast checks no range, so key(-1) reaches jamKeyToNote as a
// bad value for its throw test.
JamKey key(int k) { return static_cast<JamKey>(k); }

/// One action of a table row and what it must answer: the channel played and,
/// for a key on, the key (or -1) to key off first with its channel; for a key off
/// the channel freed (-1 when nothing sounded).
struct Action
{
    enum Kind
    {
        ON,
        OFF,
        RESET_POLY,
        RESET_MONO
    } kind;
    int key = 0;
    SoundSource source = fm;
    int callerChannel = 0;
    // Tells MIDI keys apart, since they share one JamKey value; the rows for other keys leave it
    // at 60.
    int keyNumber = 0;
    int expectedChannel = -1;
    int expectedOffKey = -1;
    int expectedOffChannel = -1;
};

// callerChannel comes last because it matters in the monophonic rows: on(1, ssg, 2, 0, 2, 2) asks
// from channel 2, expects channel 2, and expects key 0 to be keyed off there first.
Action on(int k, SoundSource source, int channel, int offKey = -1, int offChannel = -1, int callerChannel = 0)
{
    return {Action::ON, k, source, callerChannel, 60, channel, offKey, offChannel};
}
// Any displaced key would be another MIDI key, so its channel is enough; a negative one expects no
// key off.
Action midiOn(int note, SoundSource source, int channel, int offChannel = -1)
{
    return {Action::ON, midiKey, source, 0, note, channel, offChannel < 0 ? -1 : midiKey, offChannel};
}
Action off(int k, int channel, int keyNumber = 60) { return {Action::OFF, k, fm, 0, keyNumber, channel}; }
Action resetPoly() { return {Action::RESET_POLY}; }
Action resetMono() { return {Action::RESET_MONO}; }

struct AllocationCase
{
    const char* name;
    std::vector<Action> actions;
};

class JamAllocation : public ::testing::TestWithParam<AllocationCase>
{};

// Replays one row on one JamManager and keeps its own record of sounding channels beside it, so a
// row fails on a wrong answer and also when a key lands on a channel that was not freed.
TEST_P(JamAllocation, GivesChannelsAndTakesOverTheOldest)
{
    JamManager jam;
    // What sounds on the chip, by source and channel, as a caller would drive it.
    std::set<std::pair<SoundSource, int>> sounding;
    int index = 0;
    for (const Action& action : GetParam().actions) {
        SCOPED_TRACE("action " + std::to_string(index++));
        switch (action.kind) {
        case Action::ON: {
            const std::vector<JamKeyInfo> result =
                jam.keyOn(key(action.key), action.callerChannel, action.source, action.keyNumber);
            ASSERT_FALSE(result.empty());
            EXPECT_EQ(result[0].channelInSource, action.expectedChannel);
            EXPECT_EQ(result[0].source, action.source);
            if (action.expectedOffKey < 0) {
                EXPECT_EQ(result.size(), 1u);
            } else {
                ASSERT_EQ(result.size(), 2u);
                EXPECT_EQ(static_cast<int>(result[1].key), action.expectedOffKey);
                EXPECT_EQ(result[1].channelInSource, action.expectedOffChannel);
                // The displaced channel leaves the record before the new key enters it. When key 6
                // takes FM channel 0 from key 0, the insert below would otherwise find {FM, 0}
                // still present and fail.
                sounding.erase({result[1].source, result[1].channelInSource});
            }
            EXPECT_TRUE(sounding.insert({action.source, result[0].channelInSource}).second)
                << "two keys on one channel";
            break;
        }
        case Action::OFF: {
            const JamKeyInfo released = jam.keyOff(key(action.key), action.keyNumber);
            EXPECT_EQ(released.channelInSource, action.expectedChannel);
            if (released.channelInSource >= 0) sounding.erase({released.source, released.channelInSource});
            break;
        }
        case Action::RESET_POLY:
        case Action::RESET_MONO:
            // The mode is set before reset(). The record is not cleared, because the rows expect
            // held keys to keep their channels across a reset.
            jam.setPolyphonic(action.kind == Action::RESET_POLY);
            jam.reset();
            break;
        }
    }
}

// Channel numbers follow from the order of the actions. In MonophonicTakesOverTheKeyOnItsChannel
// keys 0 and 1 hold FM channels 0 and 1 when the mode changes; key 2 then plays on the caller's
// channel 1 and pushes out key 1, while key 0 sounds on until its own release. In
// ResetKeepsHeldChannelsOutOfThePolyphonicQueue the reset leaves channels 2 to 5 to give out, so
// key 6 has to take channel 0 from key 0, the oldest.
const AllocationCase allocationCases[] = {
    {"SeventhFMKeyTakesTheOldestChannel",
     {on(0, fm, 0), on(1, fm, 1), on(2, fm, 2), on(3, fm, 3), on(4, fm, 4), on(5, fm, 5), on(6, fm, 0, 0, 0)}},
    {"ReleasedChannelIsGivenOutFirst", {on(5, fm, 0), off(5, 0), on(7, fm, 0), on(8, fm, 1), off(7, 0), on(9, fm, 0)}},
    {"SameKeyAgainRekeysItsChannel", {on(3, ssg, 0), on(4, ssg, 1), on(3, ssg, 0, 3, 0)}},
    {"SameKeyAgainWhenEveryChannelIsTaken",
     {on(0, ssg, 0), on(1, ssg, 1), on(2, ssg, 2), on(1, ssg, 1, 1, 1), off(1, 1), off(1, -1)}},
    {"SourcesHaveTheirOwnChannels",
     {on(0, fm, 0), on(1, ssg, 0), on(2, adpcm, 0), on(3, adpcm, 0, 2, 0), on(4, fm, 1)}},
    {"TwoMidiKeysOfOneNoteTakeTwoChannels",
     {midiOn(60, fm, 0), midiOn(60, fm, 1), off(midiKey, 0, 60), off(midiKey, 1, 60), off(midiKey, -1, 60)}},
    {"MidiKeysAreReleasedByNote", {midiOn(60, ssg, 0), midiOn(62, ssg, 1), off(midiKey, 1, 62), off(midiKey, 0, 60)}},
    {"ReleasingAKeyNeverPressed", {on(0, fm, 0), off(9, -1), on(1, fm, 1)}},
    {"MonophonicPlaysOnTheCallersChannel",
     {resetMono(), on(0, ssg, 2, -1, -1, 2), on(1, ssg, 2, 0, 2, 2), off(1, 2), on(4, ssg, 1, -1, -1, 1)}},
    {"ResetKeepsHeldChannelsOutOfThePolyphonicQueue",
     {on(0, fm, 0), on(1, fm, 1), resetPoly(), on(2, fm, 2), on(3, fm, 3), on(4, fm, 4), on(5, fm, 5),
      on(6, fm, 0, 0, 0), off(1, 1), on(7, fm, 1)}},
    {"HeldKeyKeepsTheMonophonicToken",
     {on(0, ssg, 0), resetMono(), on(1, ssg, 0, 0, 0, 0), off(1, 0), on(2, ssg, 1, -1, -1, 1)}},
    {"MonophonicTakesOverTheKeyOnItsChannel",
     {on(0, fm, 0), on(1, fm, 1), resetMono(), on(2, fm, 1, 1, 1, 1), off(0, 0), on(3, fm, 1, 2, 1, 1), off(3, 1),
      on(4, fm, 4, -1, -1, 4)}},
    {"BackToPolyphonicAfterMonophonic",
     {resetMono(), on(0, fm, 3, -1, -1, 3), resetPoly(), on(1, fm, 0), off(0, 3), on(2, fm, 3)}},
};

// gtest builds the test names from the row names, so a new row needs a unique name of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, JamAllocation, ::testing::ValuesIn(allocationCases),
                         [](const ::testing::TestParamInfo<AllocationCase>& testInfo) { return testInfo.param.name; });

TEST(JamManager, StartsInPolyphonicJamModeAndRefusesRhythm)
{
    JamManager jam;
    EXPECT_TRUE(jam.isJamMode());
    EXPECT_TRUE(jam.isPolyphonic());
    jam.setJamMode(false);
    EXPECT_FALSE(jam.isJamMode());
    EXPECT_THROW(jam.keyOn(JamKey::LOW_C, 0, SoundSource::RHYTHM, 0), std::out_of_range);
}

TEST(JamKeyToNote, MapsBothRowsOfTheKeyboard)
{
    struct Case
    {
        int key;
        int octave;
        int note;
    };
    // Keys 0 to 14 count up from the base octave, and key 15 starts over one octave higher, so 12
    // and 15 give the same pitch. Key 29 is 14 above key 15: octave 4 + 1 + 1, note 2.
    const Case cases[] = {{0, 4, 0},  {11, 4, 11}, {12, 5, 0},  {14, 5, 2}, {15, 5, 0}, {16, 5, 1},
                          {17, 5, 2}, {18, 5, 3},  {26, 5, 11}, {27, 6, 0}, {29, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const NotePitch pitch = jamKeyToNote(4, key(c.key));
        EXPECT_EQ(pitch.octave, c.octave);
        EXPECT_EQ(pitch.note, c.note);
        EXPECT_EQ(pitch.fine, 0);
        EXPECT_TRUE(pitch.needsNormalizing);
    }
    EXPECT_THROW(jamKeyToNote(4, JamKey::MIDI_KEY), std::invalid_argument);
    EXPECT_THROW(jamKeyToNote(4, key(-1)), std::invalid_argument);
}

TEST(JamKeyToNote, MidiKeysPlayTheirOwnNote)
{
    // 62 is 5 * 12 + 2; the base octave 1 has no part in it.
    const NotePitch midi = jamKeyInfoToNote({JamKey::MIDI_KEY, 0, SoundSource::FM, 62}, 1);
    EXPECT_EQ(midi.octave, 5);
    EXPECT_EQ(midi.note, 2);
    // For a keyboard key the roles swap: base octave 1 counts and the 62 is ignored.
    const NotePitch keyboard = jamKeyInfoToNote({JamKey::HIGH_CS, 0, SoundSource::FM, 62}, 1);
    EXPECT_EQ(keyboard.octave, 2);
    EXPECT_EQ(keyboard.note, 1);
}
}  // namespace
