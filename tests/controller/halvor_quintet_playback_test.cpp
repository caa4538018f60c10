// Playback starts, the row marker, track muting and jam notes.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "controller/controller_test_support.hpp"

namespace
{
using namespace controller_test;

// ---- Starts ----

struct StartCase
{
    const char* name;
    std::function<void(HalvorQuintet&)> start;
    // Follow mode decides whether the start moves the cursor. The playing position is expected
    // separately, because without follow mode the two differ.
    bool follow;
    int expectedOrder;  // the cursor right after the start
    int expectedStep;
    int playedOrder;  // the first step read
    int playedStep;
};

class ControllerStart : public ControllerTest, public ::testing::WithParamInterface<StartCase>
{};

TEST_P(ControllerStart, StartsWhereAskedAndMovesTheCursorInFollowMode)
{
    const StartCase& c = GetParam();
    // Adds a second order, so that order 1 exists. With the cursor at order 1, step 9, a start at
    // the song's beginning, at the order's beginning and at the cursor all give different
    // positions.
    song().insertOrderBelow(0);
    core->setFollowPlay(c.follow);
    core->setCurrentOrderNumber(1);
    core->setCurrentStepNumber(9);

    c.start(*core);
    EXPECT_EQ(core->getCurrentOrderNumber(), c.expectedOrder);
    EXPECT_EQ(core->getCurrentStepNumber(), c.expectedStep);
    // The start only sets the position. The first tick reads the step, so the playing order and
    // step are checked after it.
    core->onStreamTick();
    EXPECT_EQ(core->getPlayingOrderNumber(), c.playedOrder);
    EXPECT_EQ(core->getPlayingStepNumber(), c.playedStep);
    EXPECT_TRUE(core->isPlaySong());
}

// playSong and playPattern begin at step 0 of the cursor's order, playFromStart at order 0, and
// playFromCursor at the cursor's own step. The two cases without follow mode expect the cursor
// still at order 1, step 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerStart,
    ::testing::Values(
        StartCase{"SongFollowing", [](HalvorQuintet& core) { core.playSong(); }, true, 1, 0, 1, 0},
        StartCase{"SongNotFollowing", [](HalvorQuintet& core) { core.playSong(); }, false, 1, 9, 1, 0},
        StartCase{"FromStartFollowing", [](HalvorQuintet& core) { core.playFromStart(); }, true, 0, 0, 0, 0},
        StartCase{"FromStartNotFollowing", [](HalvorQuintet& core) { core.playFromStart(); }, false, 1, 9, 0, 0},
        StartCase{"PatternFollowing", [](HalvorQuintet& core) { core.playPattern(); }, true, 1, 0, 1, 0},
        StartCase{"FromCursor", [](HalvorQuintet& core) { core.playFromCursor(); }, true, 1, 9, 1, 9}),
    [](const ::testing::TestParamInfo<StartCase>& testInfo) { return testInfo.param.name; });

TEST_F(ControllerTest, StoppingEndsPlaybackAndTheJamNotesSpreadAgain)
{
    core->playFromStart();
    // During playback jam notes do not spread over free channels; stopping brings that back.
    EXPECT_FALSE(Access::jam(*core).isPolyphonic());
    core->stopPlayback();
    EXPECT_FALSE(core->isPlaySong());
    EXPECT_EQ(core->getPlayingOrderNumber(), -1);
    // A tick while stopped answers -1 and does not start anything.
    EXPECT_EQ(core->onStreamTick(), -1);
    EXPECT_TRUE(Access::jam(*core).isPolyphonic());
}

// ---- Marker ----

struct MarkerCase
{
    const char* name;
    int order;
    int step;
    bool plays;
};

class ControllerMarker : public ControllerTest, public ::testing::WithParamInterface<MarkerCase>
{};

// One order whose shortest pattern ends at step 7: a pattern break there on the
// second track cuts the order to eight steps.
TEST_P(ControllerMarker, PlaysFromTheMarkerOnlyWhenItLiesInsideTheSong)
{
    const MarkerCase& c = GetParam();
    step(1, 0, 7).setEffectId(0, "0D");
    step(1, 0, 7).setEffectValue(0, 0);
    // The case with order -1 sets no marker at all, which is how the refusal without a marker is
    // tested.
    if (c.order >= 0) core->setMarker(c.order, c.step);
    // Step 20 is neither the marker nor a step inside the shortened order, so a start that moved
    // the cursor would show in the check below.
    core->setCurrentStepNumber(20);

    EXPECT_EQ(core->playFromMarker(), c.plays);
    EXPECT_EQ(core->isPlaySong(), c.plays);
    EXPECT_EQ(core->getCurrentStepNumber(), 20);
    if (c.plays) {
        core->onStreamTick();
        EXPECT_EQ(core->getPlayingStepNumber(), c.step);
    }
}

// The break leaves steps 0 to 7 in order 0, so step 7 is the last marker that plays and step 8 the
// first that is refused. Order 1 does not exist in this song.
INSTANTIATE_TEST_SUITE_P(Cases, ControllerMarker,
                         ::testing::Values(MarkerCase{"None", -1, -1, false},
                                           MarkerCase{"BehindLastOrder", 1, 0, false},
                                           MarkerCase{"BehindShortestPattern", 0, 8, false},
                                           MarkerCase{"LastStepOfShortestPattern", 0, 7, true},
                                           MarkerCase{"FirstStep", 0, 0, true}),
                         [](const ::testing::TestParamInfo<MarkerCase>& testInfo) { return testInfo.param.name; });

TEST_F(ControllerTest, SettingTheMarkerTwiceAtOnePlaceClearsIt)
{
    core->setMarker(0, 3);
    // A marker set at another step of the same order moves there. Only a repeat of both order and
    // step clears it, which resets both numbers to -1.
    core->setMarker(0, 5);
    EXPECT_EQ(core->getMarkerStep(), 5);
    core->setMarker(0, 5);
    EXPECT_EQ(core->getMarkerOrder(), -1);
    EXPECT_EQ(core->getMarkerStep(), -1);
}

// ---- Muting ----

TEST_F(ControllerTest, AMuteBitReachesTheChipOnlyWhilePlaying)
{
    const int ssgTrack = 7;  // SSG channel 1 in the standard layout
    core->setTrackMuteState(ssgTrack, true);
    EXPECT_TRUE(core->isMute(ssgTrack));
    // While stopped the mute is only remembered by the controller, so the chip's channel stays
    // open for jam notes.
    EXPECT_FALSE(opna().isMute(SoundSource::SSG, 1));

    core->playFromStart();
    EXPECT_TRUE(opna().isMute(SoundSource::SSG, 1));
    // During playback a changed bit goes to the chip at once, without a new start.
    core->setTrackMuteState(0, true);
    EXPECT_TRUE(opna().isMute(SoundSource::FM, 0));

    core->stopPlayback();
    EXPECT_FALSE(opna().isMute(SoundSource::SSG, 1));
    EXPECT_FALSE(opna().isMute(SoundSource::FM, 0));
    // Stopping opens the chip's channels but keeps the remembered bits, so the next start can
    // apply them again.
    EXPECT_TRUE(core->isMute(ssgTrack));
    EXPECT_TRUE(core->isMute(0));
    EXPECT_THROW(core->isMute(16), std::out_of_range);
}

using ControllerMuteRegisters = RecordedControllerTest;

// Stopping unmutes every channel (so jam notes sound); a start sets the mutes again.
// The audio thread ticks all the while: were the start and its mutes two holds of
// the playback lock, a tick between them would key on the muted track.
TEST_F(ControllerMuteRegisters, AMutedTrackNeverKeysOnWhileStartsAndStopsRace)
{
    makeCarrierInstrument(0);
    // Speed 1 makes a step last one tick, so a tick right after a start reads a new note at once
    // and gives the race many chances to show.
    song().setSpeed(1);
    for (int s = 0; s < 64; ++s) {
        step(0, 0, s).setNoteNumber(48 + s % 12);
        step(0, 0, s).setInstrumentNumber(0);
        // The second track plays the same notes unmuted. It proves at the end that the ticks
        // really played, since a run without any key-on would pass the mute check for nothing.
        step(1, 0, s).setNoteNumber(48 + s % 12);
        step(1, 0, s).setInstrumentNumber(0);
    }
    core->setTrackMuteState(0, true);

    std::atomic<bool> done{false};
    std::thread audio([&] {
        while (!done)
            core->onStreamTick();
    });
    // Each of the four kinds of start runs 250 times, so none of them may set the mutes in a
    // separate step.
    for (int i = 0; i < 1000; ++i) {
        switch (i % 4) {
        case 0:
            core->playFromStart();
            break;
        case 1:
            core->playSong();
            break;
        case 2:
            core->playPattern();
            break;
        default:
            core->playFromCursor();
            break;
        }
        // Gives the audio thread a chance to tick between the start and the stop.
        std::this_thread::yield();
        core->stopPlayback();
    }
    done = true;
    // The recorded writes are read only after the join, when no other thread can add to them.
    audio.join();

    int keyOnsOfTheOtherTrack = 0;
    for (int value : takeValues(0x28)) {
        // A key-on has at least one operator bit in the high four bits; a value without them is a
        // key-off, which the muted track may well receive. The low three bits are the channel, 0
        // for the muted track and 1 for the other.
        const bool keyOn = (value & 0xF0) != 0;
        EXPECT_FALSE(keyOn && (value & 0x07) == 0) << "the muted track keyed on: " << std::hex << value;
        if (keyOn && (value & 0x07) == 1) ++keyOnsOfTheOtherTrack;
    }
    EXPECT_GT(keyOnsOfTheOtherTrack, 0);  // the ticks did play
}

TEST_F(ControllerTest, StepPlayAppliesTheMuteBitsButLeavesTheJamChannels)
{
    core->setTrackMuteState(9, true);  // rhythm channel 0
    // Playing a single step sends the mutes like a full start, but it does not count as playing
    // the song and leaves the jam notes polyphonic.
    core->playStep();
    EXPECT_TRUE(core->isMute(9));
    EXPECT_TRUE(opna().isMute(SoundSource::RHYTHM, 0));
    EXPECT_TRUE(Access::jam(*core).isPolyphonic());
    EXPECT_FALSE(core->isPlaySong());
}

// ---- Jam ----

TEST_F(ControllerTest, TogglingJamModeSpreadsNotesOnlyInJamModeWhileStopped)
{
    // Jam mode is on at first, so this first toggle switches it off.
    core->toggleJamMode();
    EXPECT_FALSE(core->isJamMode());
    EXPECT_FALSE(Access::jam(*core).isPolyphonic());
    core->toggleJamMode();
    EXPECT_TRUE(core->isJamMode());
    EXPECT_TRUE(Access::jam(*core).isPolyphonic());

    core->playFromStart();
    core->toggleJamMode();
    // The second toggle brings jam mode back, but the song is playing, so the notes must not
    // spread until it stops.
    core->toggleJamMode();
    EXPECT_TRUE(core->isJamMode());
    EXPECT_FALSE(Access::jam(*core).isPolyphonic());
}

TEST_F(ControllerTest, AJamKeyDuringSingleStepPlayStopsThePlayer)
{
    core->playStep();
    ticks(2);
    core->jamKeyOn(JamKey::LOW_C, false);
    // The single step is ended by the key itself, with no call to stop: the playing position is
    // gone and the next tick does nothing.
    EXPECT_EQ(core->getPlayingOrderNumber(), -1);
    EXPECT_EQ(core->onStreamTick(), -1);
}

struct JamNoteCase
{
    int octave;
    JamKey key;
    int expectedOctave;
    int expectedNote;
};

class ControllerJamNote : public ControllerTest, public ::testing::WithParamInterface<JamNoteCase>
{};

TEST_P(ControllerJamNote, PlaysTheKeysNoteInTheCurrentOctaveWithinTheChipsRange)
{
    const JamNoteCase& c = GetParam();
    core->setCurrentOctave(c.octave);
    core->jamKeyOn(c.key, false);
    // Nothing else sounds, so the note lands on FM channel 0.
    const NotePitch played = opna().getLastNoteFM(0);
    EXPECT_EQ(played.octave, c.expectedOctave);
    EXPECT_EQ(played.note, c.expectedNote);
}

// The limit applies to the whole note and not to the octave alone. Octave 7 with HIGH_HIGH_D would
// be octave 9, note 2, and becomes the highest note, 7 and 11. Octave -2 with LOW_D becomes the
// lowest, 0 and 0, rather than D of octave 0.
INSTANTIATE_TEST_SUITE_P(Cases, ControllerJamNote,
                         ::testing::Values(JamNoteCase{4, JamKey::LOW_A, 4, 9}, JamNoteCase{4, JamKey::HIGH_CS, 5, 1},
                                           JamNoteCase{4, JamKey::HIGH_HIGH_D, 6, 2},
                                           JamNoteCase{7, JamKey::HIGH_HIGH_D, 7, 11},
                                           JamNoteCase{-2, JamKey::LOW_D, 0, 0}));

TEST_F(ControllerTest, AMidiKeyPlaysItsOwnNoteAndAnUnknownKeyIsRefused)
{
    // MIDI key 61 is 5 * 12 + 1, hence octave 5, note 1. The key carries its octave itself.
    core->jamKeyOnByMidi(61, false);
    EXPECT_EQ(opna().getLastNoteFM(0).octave, 5);
    EXPECT_EQ(opna().getLastNoteFM(0).note, 1);
    EXPECT_TRUE(opna().isKeyOnFM(0));
    core->jamKeyOffByMidi(61);
    EXPECT_FALSE(opna().isKeyOnFM(0));

    // MIDI_KEY names no note of its own, so it cannot be played through the call that takes only a
    // key.
    EXPECT_THROW(core->jamKeyOn(JamKey::MIDI_KEY, false), std::invalid_argument);
}

TEST_F(ControllerTest, AnInstrumentEditorPreviewPlaysOnATrackOfItsSource)
{
    instruments().createInstrument(2, InstrumentType::SSG, "ssg");
    auto ssg = instruments().getInstrumentSharedPtr(2);
    core->setCurrentTrack(0);  // FM
    // The requested source decides the channel, not the FM track under the cursor.
    core->jamKeyOnWithInstrument(JamKey::LOW_C, SoundSource::SSG, false, ssg);
    EXPECT_TRUE(opna().isKeyOnSSG(0));
    EXPECT_FALSE(opna().isKeyOnFM(0));
    core->jamKeyOffWithSoundSource(JamKey::LOW_C, SoundSource::SSG);
    EXPECT_FALSE(opna().isKeyOnSSG(0));

    core->setCurrentTrack(8);  // SSG channel 2 itself
    // Without an instrument the note is still keyed on.
    core->jamKeyOnByMidiWithInstrument(60, SoundSource::SSG, false, nullptr);
    EXPECT_TRUE(opna().isKeyOnSSG(0));  // polyphonic: the first free channel
    core->jamKeyOffByMidiWithSoundSource(60, SoundSource::SSG);
    EXPECT_FALSE(opna().isKeyOnSSG(0));
}

using ControllerJamRegisters = RecordedControllerTest;

TEST_F(ControllerJamRegisters, ANoteOnTheSplitThirdChannelKeysAllFourOperatorTracks)
{
    selectExpandedSong();
    makeCarrierInstrument(0);
    core->jamKeyOn(JamKey::LOW_C, false);  // channel 0
    core->jamKeyOn(JamKey::LOW_D, false);  // channel 1
    takeWrites();

    core->jamKeyOn(JamKey::LOW_E, false);  // channel 2: operator tracks 2, 6, 7 and 8
    // The operator tracks are keyed one after another and each write repeats the operators already
    // on: 0x1, 0x3, 0x7, 0xF in the high four bits, with 2 for the third channel. The release
    // removes them in the same order, operator 1 first: 0xE, 0xC, 0x8, 0x0.
    EXPECT_EQ(takeValues(0x28), (std::vector<int>{0x12, 0x32, 0x72, 0xF2}));

    core->jamKeyOff(JamKey::LOW_E);
    EXPECT_EQ(takeValues(0x28), (std::vector<int>{0xE2, 0xC2, 0x82, 0x02}));
}

TEST_F(ControllerJamRegisters, ANoteOnAnOperatorTrackKeysThatOperatorAlone)
{
    selectExpandedSong();
    makeCarrierInstrument(0);
    core->toggleJamMode();     // monophonic: the note takes the cursor track's channel
    core->setCurrentTrack(3);  // channel 6, the second operator
    takeWrites();

    core->jamKeyOn(JamKey::LOW_C, false);
    // 0x2 in the high four bits is the second operator alone, and 2 below it the third channel.
    EXPECT_EQ(takeValues(0x28), (std::vector<int>{0x22}));
    core->jamKeyOff(JamKey::LOW_C);
    EXPECT_EQ(takeValues(0x28), (std::vector<int>{0x02}));
}

TEST_F(ControllerJamRegisters, ANoteBeyondTheFreeChannelsTakesTheOldestOnesChannel)
{
    makeCarrierInstrument(0);
    // Six keys take the six FM channels in order, so LOW_C on channel 0 is the oldest note when
    // the seventh arrives.
    const JamKey keys[] = {JamKey::LOW_C, JamKey::LOW_D, JamKey::LOW_E, JamKey::LOW_F, JamKey::LOW_G, JamKey::LOW_A};
    for (JamKey key : keys)
        core->jamKeyOn(key, false);
    takeWrites();

    core->jamKeyOn(JamKey::LOW_B, false);
    // Channel 0 (register code 0) is keyed off, then on again with the new note.
    EXPECT_EQ(takeValues(0x28), (std::vector<int>{0x00, 0xF0}));
    core->jamKeyOff(JamKey::LOW_C);  // no longer sounding
    EXPECT_TRUE(takeWrites().empty());
}

struct FMVolumeCase
{
    bool reversed;
    int volume;
    // The level expected in the chip's registers, where 0 is loudest and 127 quietest.
    int sent;
};

class ControllerJamFMVolume : public RecordedControllerTest, public ::testing::WithParamInterface<FMVolumeCase>
{};

TEST_P(ControllerJamFMVolume, SendsTheCurrentVolumeInTheConfiguredOrder)
{
    const FMVolumeCase& c = GetParam();
    config->setReverseFMVolumeOrder(c.reversed);
    // The volume order has to reach the controller before the key-on, which converts the volume
    // when it sends it.
    core->changeConfiguration(config);
    makeCarrierInstrument(0);
    core->setCurrentVolume(c.volume);
    takeWrites();

    core->jamKeyOn(JamKey::LOW_C, true);
    // The last level written to each operator of the first channel (0x40, 0x44,
    // 0x48, 0x4C): the instrument is given before the volume.
    std::map<std::uint32_t, int> levels;
    // The two low address bits select the channel, so a remainder of 0 keeps the first one. The
    // map overwrites earlier values, leaving the last level per operator.
    for (const opna_test::Write& write : takeWrites(0x40, 0x4F))
        if ((write.address & 3) == 0) levels[write.address] = write.value;
    ASSERT_EQ(levels.size(), 4u);
    for (const auto& [address, level] : levels)
        EXPECT_EQ(level, c.sent) << std::hex << address;
}

// Volumes are limited to 127 first. Reversed, 100 gives 127 - 100 = 27 and 200 gives 127 - 127 =
// 0; otherwise 200 gives 127 and 30 passes unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ControllerJamFMVolume,
                         ::testing::Values(FMVolumeCase{true, 100, 27}, FMVolumeCase{true, 200, 0},
                                           FMVolumeCase{false, 200, 127}, FMVolumeCase{false, 30, 30}));

TEST_F(ControllerJamRegisters, ARhythmNoteKeysItsDrumWithTheVolumeLimited)
{
    core->setCurrentTrack(11);  // rhythm channel 2
    // 50 is above the five-bit maximum of 31 for a drum's level, so 31 is expected.
    core->setCurrentVolume(50);
    core->jamKeyOn(JamKey::LOW_C, true);
    const opna_test::Writes writes = takeWrites(0x10, 0x1D);
    ASSERT_EQ(writes.size(), 2u);
    // Drum levels start at 0x18, so 0x1A belongs to rhythm channel 2. The level comes before the
    // key-on, so that the drum sounds with it from the start.
    EXPECT_EQ(writes[0].address, 0x1Au);
    EXPECT_EQ(writes[0].value & 0x1F, 31);
    // Bit 2 starts the drum of channel 2. Bit 7, set in the 0x84 below, turns the same write into
    // a stop.
    EXPECT_EQ(writes[1], (opna_test::Write{0x10, 0x04}));
    // The jam manager holds no entry for a rhythm note, so its own key-off finds no channel. The
    // release below still has to stop the drum without one.
    EXPECT_FALSE(Access::jam(*core).keyOff(JamKey::LOW_C, 0).channelInSource >= 0);

    core->jamKeyOff(JamKey::LOW_C);
    EXPECT_EQ(takeValues(0x10), (std::vector<int>{0x84}));
}

TEST_F(ControllerJamRegisters, AnInstrumentOfAnotherSourceIsNotGivenToTheChannel)
{
    instruments().createInstrument(4, InstrumentType::SSG, "ssg");
    // The source is FM but the instrument is an SSG one. It must be passed over, as its properties
    // do not fit an FM channel, while the key-on still goes out.
    core->jamKeyOnWithInstrument(JamKey::LOW_C, SoundSource::FM, false, instruments().getInstrumentSharedPtr(4));
    // No operator register of channel 1 was written, yet the note keyed on.
    EXPECT_TRUE(takeWrites(0x30, 0x9F).empty());
    EXPECT_TRUE(opna().isKeyOnFM(0));
}

TEST_F(ControllerJamRegisters, ReleasingAKeyThatDoesNotSoundWritesNothing)
{
    // No key was pressed before, so both kinds of release have to find nothing and leave the chip
    // alone.
    core->jamKeyOff(JamKey::LOW_G);
    core->jamKeyOffByMidi(40);
    EXPECT_TRUE(takeWrites().empty());
}

// The audio thread ticks and renders while the GUI thread plays jam notes, mutes
// and edits the instrument that sounds.
TEST_F(ControllerTest, JamAndEditsDuringPlaybackKeepTheAudioThreadSafe)
{
    instruments().createInstrument(0, InstrumentType::FM, "fm");
    core->setCurrentInstrument(0);
    for (int s = 0; s < 64; s += 2) {
        step(0, 0, s).setNoteNumber(48 + s % 12);
        step(0, 0, s).setInstrumentNumber(0);
    }
    core->playFromStart();

    std::atomic<bool> done{false};
    std::thread audio([&] {
        // Room for 64 stereo frames, two values each, matching the count passed to the render
        // call.
        std::vector<std::int16_t> buffer(2 * 64);
        while (!done) {
            core->onStreamTick();
            core->renderStreamSamples(buffer.data(), 64);
        }
    });
    // The jam note and the song's first track both use instrument 0, so the edits below change an
    // envelope that the audio thread may be playing.
    const int envelope = instruments().getInstrumentFMEnvelope(0);
    for (int i = 0; i < 200; ++i) {
        core->jamKeyOn(JamKey::LOW_C, true);
        // The remainder keeps the level within 0 to 127 over the 200 rounds.
        core->setEnvelopeFMParameter(envelope, FMEnvelopeParameter::TL1, i % 128);
        core->setTrackMuteState(1, i % 2 == 0);
        core->jamKeyOff(JamKey::LOW_C);
        (void)core->getCurrentStepNumber();
    }
    done = true;
    // The audio thread uses the controller until it has ended, so it is joined before playback is
    // stopped and the fixture goes away.
    audio.join();
    core->stopPlayback();
    EXPECT_FALSE(core->isPlaySong());
}
}  // namespace
