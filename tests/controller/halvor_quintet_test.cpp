// Construction, song selection, the new module, configuration changes and the
// audio-thread entries of the controller.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controller/controller_test_support.hpp"

namespace
{
using namespace controller_test;

// One row of the emulator table: a configured number and the exact text the constructor must print
// for it, newlines included.
struct EmulatorCase
{
    int choice;
    const char* expectedLines;
};

class ControllerEmulatorChoice : public ::testing::TestWithParam<EmulatorCase>
{};

TEST_P(ControllerEmulatorChoice, ReportsTheEmulatorItUses)
{
    // The choice must be in the configuration before the controller is built, because the line is
    // printed during construction. Capturing starts just before that and the whole text is
    // compared, so any further output on stderr fails the case.
    auto config = std::make_shared<Configuration>();
    config->setEmulator(GetParam().choice);
    ::testing::internal::CaptureStderr();
    HalvorQuintet core(config);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().expectedLines);
}

// Choice 7 stands for a number the controller doesn't know. It must not throw: the warning comes
// first, then the same line that choice 0 gives.
INSTANTIATE_TEST_SUITE_P(Choices, ControllerEmulatorChoice,
                         ::testing::Values(EmulatorCase{0, "Using emulator: HQ-OPNA block core\n"},
                                           EmulatorCase{1, "Using emulator: HQ-OPNA sample-step core\n"},
                                           EmulatorCase{7, "Unknown emulator choice. Using the default.\n"
                                                           "Using emulator: HQ-OPNA block core\n"}));

TEST(ControllerConstruction, StartsWithTheDefaultEditingStateAndNoMuteBits)
{
    auto config = std::make_shared<Configuration>();
    // The starting volume of 127 checked below is the one expected with this flag set; the test
    // makes no statement about the flag being off.
    config->setReverseFMVolumeOrder(true);
    ::testing::internal::CaptureStderr();
    HalvorQuintet core(config);
    ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(core.getCurrentOctave(), 4);
    EXPECT_EQ(core.getCurrentVolume(), 127);
    EXPECT_EQ(core.getCurrentInstrumentNumber(), -1);
    EXPECT_EQ(core.getCurrentSongNumber(), 0);
    EXPECT_EQ(core.getMarkerOrder(), -1);
    EXPECT_EQ(core.getMarkerStep(), -1);
    EXPECT_TRUE(core.isFollowPlay());
    EXPECT_TRUE(core.isJamMode());
    EXPECT_FALSE(core.isPlaySong());
    // A freshly built controller has no mute entries yet, so asking even for track 0 throws
    // instead of answering false. The entries appear once a song's layout has been taken over, as
    // the life-cycle tests check.
    EXPECT_TRUE(Access::muteState(core).empty());
    EXPECT_THROW(core.isMute(0), std::out_of_range);
    EXPECT_EQ(core.getCurrentTrackDescriptor(), (TrackDescriptor{0, SoundSource::FM, 0}));
}

TEST(ControllerConstruction, RefusesAConfigurationThatIsGone)
{
    // A default-constructed weak pointer is expired from the start, so locking it yields null. The
    // constructor must turn that into an exception rather than run on without settings.
    std::weak_ptr<Configuration> gone;
    EXPECT_THROW(HalvorQuintet core(gone), std::invalid_argument);
}

using ControllerLifeCycle = ControllerTest;

TEST_F(ControllerLifeCycle, MuteBitsFollowTheLayoutOfTheSelectedSong)
{
    // Entries per sound source for a standard song, 16 in all. The maps are compared as a whole,
    // so a source that is missing or added fails as well as a wrong count.
    const std::unordered_map<SoundSource, std::size_t> standard{
        {SoundSource::FM, 6}, {SoundSource::SSG, 3}, {SoundSource::RHYTHM, 6}, {SoundSource::ADPCM, 1}};
    bool anyMuted = false;
    EXPECT_EQ(muteSizes(*core, &anyMuted), standard);
    EXPECT_FALSE(anyMuted);

    selectExpandedSong();
    auto expanded = standard;
    // The expanded layout gives the four operators of one FM channel a track each, so three tracks
    // are added and 6 becomes 9. The other sources keep their sizes.
    expanded[SoundSource::FM] = 9;
    EXPECT_EQ(muteSizes(*core), expanded);

    // Both mutes are set while the larger layout is active. Going back to song 0 must drop them,
    // not carry them over to whatever track now has the same number.
    core->setTrackMuteState(5, true);  // the fourth operator's track
    core->setTrackMuteState(10, true);
    core->setCurrentSongNumber(0);
    anyMuted = false;
    EXPECT_EQ(muteSizes(*core, &anyMuted), standard);
    EXPECT_FALSE(anyMuted);
    // The chip keeps mute switches of its own, apart from the controller's entries. Were only the
    // entries cleared, a channel would stay silent while the controller reports it as audible.
    for (int channel = 0; channel < 6; ++channel)
        EXPECT_FALSE(opna().isMute(SoundSource::FM, channel));
}

TEST_F(ControllerLifeCycle, SelectingASongResetsTheCursorAndMarkerButKeepsTheEditingChoices)
{
    // The added song gets number 1, behind the one the module starts with.
    module().addSong(SongType::STANDARD, "second");
    core->setCurrentTrack(3);
    core->setCurrentOrderNumber(0);
    core->setCurrentStepNumber(12);
    core->setMarker(0, 4);
    // Instrument, octave and follow flag are moved away from their construction values of -1, 4
    // and true, so a selection that reset them would show up below.
    core->setCurrentInstrument(7);
    core->setCurrentOctave(2);
    core->setCurrentVolume(40);
    core->setFollowPlay(false);

    // Selecting a song resets what points into the old song, namely track, step and marker, since
    // those positions may not exist in the new one. What the user enters notes with is left alone.
    core->setCurrentSongNumber(1);
    EXPECT_EQ(core->getCurrentSongNumber(), 1);
    EXPECT_EQ(core->getCurrentTrackDescriptor().number, 0);
    EXPECT_EQ(core->getCurrentStepNumber(), 0);
    EXPECT_EQ(core->getMarkerOrder(), -1);
    EXPECT_EQ(core->getMarkerStep(), -1);
    EXPECT_EQ(core->getCurrentInstrumentNumber(), 7);
    EXPECT_EQ(core->getCurrentOctave(), 2);
    EXPECT_EQ(core->getCurrentVolume(), 40);
    EXPECT_FALSE(core->isFollowPlay());
}

TEST_F(ControllerLifeCycle, SelectingASongLoadsItsTiming)
{
    module().setGroove(0, {3, 5});
    // The flag after the name decides the timing: false makes the song run on the groove, here
    // number 0, and true on its tempo and speed. The returned numbers are used for the selection,
    // so the test doesn't depend on them.
    const int grooved = module().addSong(1, SongType::STANDARD, "grooved", false, 150, 0, 6, 64);
    const int tempo = module().addSong(2, SongType::STANDARD, "tempo", true, 120, 0, 3, 64);

    core->setCurrentSongNumber(grooved);
    EXPECT_TRUE(core->getCurrentGrooveEnabled());

    // The groove song was selected first, so this also shows that the groove is switched off again
    // and not just left at its initial state.
    core->setCurrentSongNumber(tempo);
    EXPECT_FALSE(core->getCurrentGrooveEnabled());
    EXPECT_EQ(core->getCurrentTempo(), 120);
    EXPECT_EQ(core->getCurrentSpeed(), 3);
}

TEST_F(ControllerLifeCycle, ANewModuleStartsFromNothing)
{
    // Everything up to the call of makeNewModule leaves something behind that the new module must
    // not inherit: an instrument, a title, a second song with the larger layout, a mute, history
    // entries and running playback.
    instruments().createInstrument(3, InstrumentType::SSG, "lead");
    core->setCurrentInstrument(3);
    module().setTitle("old");
    module().addSong(SongType::FM3CH_EXPANDED, "second");
    core->setCurrentSongNumber(1);
    core->setTrackMuteState(0, true);
    Access::invoke(*core, std::make_unique<SetNoteCommand>(Access::moduleReference(*core), 0, 0, 40));
    Access::invoke(*core, std::make_unique<SetNoteCommand>(Access::moduleReference(*core), 0, 1, 41));
    // Two commands and one undo leave one entry on each side of the history, so the two zero
    // counts at the end both prove something.
    core->undo();
    core->playFromStart();
    ticks(3);

    core->makeNewModule();
    EXPECT_FALSE(core->isPlaySong());
    EXPECT_EQ(core->getPlayingOrderNumber(), -1);
    EXPECT_EQ(core->getCurrentInstrumentNumber(), -1);
    EXPECT_TRUE(core->getInstrumentIndices().empty());
    EXPECT_EQ(module().getTitle(), "");
    EXPECT_EQ(module().getSongCount(), 1u);
    EXPECT_EQ(core->getCurrentSongNumber(), 0);
    // Song 1 had nine FM entries, so six here shows that the mute state was rebuilt for the new
    // module's song and not merely cleared.
    EXPECT_EQ(muteSizes(*core)[SoundSource::FM], 6u);
    EXPECT_FALSE(core->isMute(0));
    EXPECT_FALSE(opna().isMute(SoundSource::FM, 0));
    EXPECT_EQ(Access::history(*core).getUndoCount(), 0u);
    EXPECT_EQ(Access::history(*core).getRedoCount(), 0u);
}

TEST_F(ControllerLifeCycle, UndoAndRedoRunTheRecordedCommands)
{
    Access::invoke(*core, std::make_unique<SetNoteCommand>(Access::moduleReference(*core), 2, 4, 50));
    EXPECT_EQ(step(2, 0, 4).getNoteNumber(), 50);
    core->undo();
    EXPECT_EQ(step(2, 0, 4).getNoteNumber(), -1);
    core->redo();
    EXPECT_EQ(step(2, 0, 4).getNoteNumber(), 50);
    // With the history emptied, undo has nothing to take back. It must do nothing quietly, and the
    // note stays at 50 instead of returning to -1, the value of a step without a note.
    core->clearCommandHistory();
    core->undo();
    EXPECT_EQ(step(2, 0, 4).getNoteNumber(), 50);
}

TEST_F(ControllerLifeCycle, UndoCountFollowsTheHistoryAndStaysWhenADigitMerges)
{
    EXPECT_EQ(core->getUndoCount(), 0u);
    core->setPatternToOrder(0, 0, 0, 1, false);
    EXPECT_EQ(core->getUndoCount(), 1u);
    // The digits are hexadecimal: 1 and then 10 give 1 * 16 + 10 = 0x1A. The merged entry still
    // counts as one, so the single undo further down brings the count to zero.
    core->setPatternToOrder(0, 0, 0, 10, true);  // the second digit joins the first
    EXPECT_EQ(core->getUndoCount(), 1u);
    EXPECT_EQ(core->getOrderData(0, 0).at(0).patternNumber, 0x1A);
    EXPECT_THROW(core->deleteOrder(0, 0), std::logic_error);  // refused: nothing recorded
    EXPECT_EQ(core->getUndoCount(), 1u);
    core->undo();
    EXPECT_EQ(core->getUndoCount(), 0u);
    core->redo();
    EXPECT_EQ(core->getUndoCount(), 1u);
    core->clearCommandHistory();
    EXPECT_EQ(core->getUndoCount(), 0u);
}

TEST_F(ControllerLifeCycle, AChangedConfigurationReachesTheEngine)
{
    config->setSampleRate(48000);
    config->setBufferLength(80);
    // The flag is set to the opposite of what the manager holds now, so the equality below can't
    // come from a value that was never passed on.
    config->setOverwriteUnusedUnedited(!instruments().getOverwriteUnusedUnedited());
    const bool reuseFlag = config->getOverwriteUnusedUnedited();
    config->setEmulator(0);

    core->changeConfiguration(config);
    EXPECT_EQ(opna().getRate(), 48000);
    EXPECT_EQ(opna().getDuration(), 80);
    EXPECT_EQ(instruments().getOverwriteUnusedUnedited(), reuseFlag);
}

/// The loudest sample of a short stretch of a held FM jam note.
int renderPeak(HalvorQuintet& core)
{
    // The jam note sounds with the current instrument, so the caller has to create and select an
    // FM instrument first.
    core.jamKeyOn(JamKey::LOW_A, true);
    // The buffer holds 4096 frames of two samples each, and the render call takes the number of
    // frames, hence the division by two.
    std::vector<std::int16_t> buffer(2 * 4096);
    core.renderStreamSamples(buffer.data(), buffer.size() / 2);
    core.jamKeyOff(JamKey::LOW_A);
    // Without this the release of the note could reach into the next measurement, and the peaks of
    // successive calls couldn't be compared.
    core.killSound();
    int peak = 0;
    // Samples are widened to int before the sign is dropped, because the magnitude of -32768
    // doesn't fit into 16 bits.
    for (std::int16_t sample : buffer)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

TEST_F(ControllerLifeCycle, TheConfiguredFMLevelAppliesOnlyToAModuleWithoutAMixerOfItsOwn)
{
    instruments().createInstrument(0, InstrumentType::FM, "fm");
    core->setCurrentInstrument(0);
    const int unchanged = renderPeak(*core);
    // The later checks are relative to this peak. If it were silent, the near check would hold for
    // 0 against 0 and prove nothing.
    ASSERT_GT(unchanged, 1000);

    config->setMixerVolumeFM(-40.0);
    // With mixer type 2 the module brings its own levels, so the configured -40 must have no
    // effect. The tolerance is a twentieth of the first peak: for 2000 it is 100.
    module().setMixerType(2);
    core->changeConfiguration(config);
    EXPECT_NEAR(renderPeak(*core), unchanged, unchanged / 20);

    // Type 0 leaves the level to the configuration. The type is set before changeConfiguration in
    // both halves, so that the call already sees it.
    module().setMixerType(0);
    core->changeConfiguration(config);
    EXPECT_LT(renderPeak(*core), unchanged / 20);
}

// ---- Follow mode ----
// At tempo 150, speed 6 and 60 ticks per second a step lasts six ticks.

using ControllerFollowMode = ControllerTest;

TEST_F(ControllerFollowMode, StepTicksMoveTheCursorToThePlayingPositionAndPlainTicksDoNot)
{
    core->playFromStart();
    // The tick function returns 0 when the tick read a step and a positive count for the ticks in
    // between. The first tick after the start reads step 0.
    EXPECT_EQ(core->onStreamTick(), 0);
    EXPECT_EQ(core->getCurrentStepNumber(), 0);

    // Step 40 is far from the playing position, so a plain tick that moved the cursor would be
    // noticed. After five of them the next tick reads step 1 and pulls the cursor there.
    core->setCurrentStepNumber(40);
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(core->onStreamTick(), 0);
    EXPECT_EQ(core->getCurrentStepNumber(), 40);

    EXPECT_EQ(core->onStreamTick(), 0);
    EXPECT_EQ(core->getCurrentOrderNumber(), 0);
    EXPECT_EQ(core->getCurrentStepNumber(), 1);
}

TEST_F(ControllerFollowMode, OffLeavesTheCursorAndTurningItOnJumpsToThePlayingPosition)
{
    core->setFollowPlay(false);
    core->setCurrentStepNumber(30);
    core->playFromStart();
    EXPECT_EQ(core->getCurrentStepNumber(), 30);
    // Steps are read on ticks 1, 7 and 13, so step 2 is playing when follow mode is turned on. The
    // jump then happens at once, without another tick.
    ticks(13);  // steps 0, 1 and 2 read
    EXPECT_EQ(core->getCurrentStepNumber(), 30);

    core->setFollowPlay(true);
    EXPECT_EQ(core->getCurrentStepNumber(), 2);
}

TEST_F(ControllerFollowMode, SingleStepPlayNeverMovesTheCursor)
{
    core->setCurrentStepNumber(5);
    core->playStep();
    core->setCurrentStepNumber(9);
    // Twenty ticks span more than three steps, which would be enough to move the cursor in normal
    // playback even though follow mode was never turned off here.
    ticks(20);
    EXPECT_EQ(core->getCurrentStepNumber(), 9);
}

TEST_F(ControllerFollowMode, TheStepTickThatEndsTheSongLeavesTheCursor)
{
    // This effect on step 0 ends the song when the next step is due. Tick 1 reads step 0, five
    // plain ticks follow, and the seventh tick finds the end.
    step(0, 0, 0).setEffectId(0, "0C");
    step(0, 0, 0).setEffectValue(0, 0);
    core->playFromStart();
    ticks(1);
    core->setCurrentStepNumber(30);
    ticks(5);
    // The ending tick also returns 0, like a tick that read a step, but there is no playing
    // position any more. Following it would send the cursor to order -1.
    EXPECT_EQ(core->onStreamTick(), 0);
    EXPECT_EQ(core->getPlayingOrderNumber(), -1);
    EXPECT_EQ(core->getCurrentStepNumber(), 30);
}

TEST_F(ControllerFollowMode, RenderingAfterTicksGivesSound)
{
    instruments().createInstrument(0, InstrumentType::FM, "fm");
    step(0, 0, 0).setNoteNumber(57);
    step(0, 0, 0).setInstrumentNumber(0);
    core->playFromStart();
    std::vector<std::int16_t> buffer(2 * 735);
    int peak = 0;
    // Tick and render alternate as they do in a stream: the tick sets the registers for the note,
    // the render call turns them into samples. The peak is gathered over all six ticks of the
    // step.
    for (int tick = 0; tick < 6; ++tick) {
        core->onStreamTick();
        core->renderStreamSamples(buffer.data(), buffer.size() / 2);
        for (std::int16_t sample : buffer)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(peak, 1000);
}
}  // namespace
