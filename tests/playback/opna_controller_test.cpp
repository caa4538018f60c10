// Structure of the controller: initialisation, reset, the deferred writes, mute,
// tick dispatch and the output history.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "opna_test_support.hpp"

namespace
{
using namespace opna_test;

// Checks the controller as a whole through a recorded register trace: construction and reset, song
// modes, mutes, writes held back until updateRegisterStates, tick dispatch, the output history and
// calls passed on to the chip. This table is the ordered trace that both construction and reset
// must produce, with addresses from 0x100 up meaning the second port. Most tests start from a
// RecordedController, which has already discarded that trace. The history tests rely on the model
// numbering its samples, so a misplaced frame shows as a wrong value.
const Writes initialisationWrites = {
    {0x29, 0x80},  {0x27, 0x00}, {0xB4, 0xC0}, {0xB5, 0xC0},  {0xB6, 0xC0},  {0x1B4, 0xC0}, {0x1B5, 0xC0},
    {0x1B6, 0xC0}, {0x07, 0xFF}, {0x06, 0x00}, {0x11, 0x3F},  {0x18, 0xDF},  {0x19, 0xDF},  {0x1A, 0xDF},
    {0x1B, 0xDF},  {0x1C, 0xDF}, {0x1D, 0xDF}, {0x100, 0xA1}, {0x10C, 0xFF}, {0x10D, 0x1F},
};

TEST(OPNAControllerStructure, ConstructionAndResetWriteTheInitialisationTrace)
{
    auto probe = std::make_shared<ModelProbe>();
    // Built by hand because RecordedController clears the writes made during construction, which
    // are the ones compared here.
    OPNAController controller(makeRecordingChip(probe));
    EXPECT_EQ(probe->writes.all(), initialisationWrites);

    probe->writes.clear();
    // Resets are counted relative to this point, so it does not matter how many the construction
    // made.
    const int resetsBefore = probe->resetCount();
    controller.reset();
    EXPECT_EQ(probe->resetCount(), resetsBefore + 1);
    EXPECT_EQ(probe->writes.all(), initialisationWrites);
    EXPECT_EQ(controller.getDRAMSize(), dramSize);
}

TEST(OPNAControllerStructure, ModeSelectsChannelThreeSpecialModeAndOperatorTracks)
{
    RecordedController opna;
    Instruments instruments;
    auto instrument = instruments.fm(0);

    opna->setMode(SongType::FM3CH_EXPANDED);
    // 0x40 sets bit 6 of 0x27, which puts channel 3 in its special mode with a pitch for each
    // operator.
    EXPECT_EQ(opna.takeOf(0x27), (Writes{{0x27, 0x40}}));
    EXPECT_EQ(opna->getMode(), SongType::FM3CH_EXPANDED);

    // Tracks 2, 6, 7, 8 drive operators 1 to 4 of channel 3: each keys its own bit.
    for (int track : {2, 6, 7, 8})
        opna->setInstrumentFM(track, instrument);
    opna.take();
    opna->keyOnFM(6, note(4, 0));
    // The low digit 2 names channel 3 and the high digit holds the operator bits. Track 6 drives
    // operator 2, so bit 5 is set: 0x22.
    EXPECT_EQ(opna.takeOf(0x28), (Writes{{0x28, 0x22}}));
    opna->keyOnFM(8, note(4, 0));
    // Register 0x28 takes all four operator bits at once, so the key of operator 2 must be
    // repeated when operator 4 joins: 0x20 + 0x80 + 2 = 0xA2.
    EXPECT_EQ(opna.takeOf(0x28), (Writes{{0x28, 0xA2}}));

    opna->setMode(SongType::STANDARD);
    EXPECT_EQ(opna.takeOf(0x27), (Writes{{0x27, 0x00}}));
}

TEST(OPNAControllerStructure, StandardModeLeavesTheOperatorTracksAlone)
{
    RecordedController opna(SongType::FM3CH_EXPANDED);
    Instruments instruments;
    opna->setInstrumentFM(7, instruments.fm(0));
    opna->keyOnFM(7, note(4, 0));
    // Stops the test if the note did not start, so a failure below can be blamed on the mode
    // change.
    ASSERT_TRUE(opna->isKeyOnFM(7));

    opna->setMode(SongType::STANDARD);
    EXPECT_TRUE(opna->isKeyOnFM(7));  // not one of the six tracks of a standard song
    EXPECT_FALSE(opna->isKeyOnFM(2));
}

TEST(OPNAControllerStructure, UnknownModeThrowsAfterTheChannelPart)
{
    RecordedController opna;
    // The inner try checks the message and throws again, because EXPECT_THROW itself looks only at
    // the type.
    EXPECT_THROW(
        {
            try {
                opna->setMode(static_cast<SongType>(5));
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "Invalid SongType.");
                throw;
            }
        },
        std::invalid_argument);
    const Writes writes = opna.take();
    // Must stop the test when it fails, since back() needs a write to look at. Eight writes reach
    // 0x1B6, as in the first eight entries of initialisationWrites.
    ASSERT_GE(writes.size(), 8u);
    EXPECT_EQ(writes.back(), (Write{0x1B6, 0xC0}));
    // The failed call does not fall back to the earlier mode, so a later call that depends on the
    // mode throws as well.
    EXPECT_THROW(opna->updateInstrumentFM(0), std::invalid_argument);
}

TEST(OPNAControllerStructure, MutesSurviveReset)
{
    RecordedController opna;
    opna->setMuteState(SoundSource::FM, 1, true);
    opna->setMuteState(SoundSource::SSG, 2, true);
    opna->setMuteState(SoundSource::RHYTHM, 5, true);
    opna->setMuteState(SoundSource::ADPCM, 0, true);
    opna->reset();
    // The mode change sets the FM channels up again, so the mutes have to outlast this too, not
    // just the reset.
    opna->setMode(SongType::FM3CH_EXPANDED);
    EXPECT_TRUE(opna->isMute(SoundSource::FM, 1));
    EXPECT_TRUE(opna->isMute(SoundSource::SSG, 2));
    EXPECT_TRUE(opna->isMute(SoundSource::RHYTHM, 5));
    // ADPCM has a single channel: the mute was set with number 0 and is read back with 3.
    EXPECT_TRUE(opna->isMute(SoundSource::ADPCM, 3));
    EXPECT_FALSE(opna->isMute(SoundSource::FM, 0));
    EXPECT_TRUE(opna->isMuteFM(1));
    EXPECT_TRUE(opna->isMuteSSG(2));
    EXPECT_TRUE(opna->isMuteRhythm(5));
    EXPECT_TRUE(opna->isMuteADPCM());
}

TEST(OPNAControllerStructure, MutingSilencesTheChannelAtOnce)
{
    RecordedController opna;
    opna->setMuteState(SoundSource::SSG, 1, true);
    // Muting writes 0 to the level register without waiting for a tick or a key off.
    EXPECT_EQ(opna.take(), (Writes{{0x09, 0}}));
    opna->setMuteState(SoundSource::ADPCM, 0, true);
    EXPECT_EQ(opna.take(), (Writes{{0x10B, 0}}));
    // Unmuting writes nothing; the next note restores the sound.
    opna->setMuteState(SoundSource::SSG, 1, false);
    opna->setMuteState(SoundSource::ADPCM, 0, false);
    opna->setMuteState(SoundSource::RHYTHM, 0, false);
    EXPECT_TRUE(opna.take().empty());
}

TEST(OPNAControllerStructure, MutingARhythmChannelFlushesThePendingKeysAtOnce)
{
    RecordedController opna;
    opna->keyOnRhythm(0);
    opna->setMuteState(SoundSource::RHYTHM, 2, true);
    // The pending key on goes out first as bit 0. Muting channel 2 then adds its key off: 0x80
    // marks a key off and 0x04 is the channel's bit.
    EXPECT_EQ(opna.take(), (Writes{{0x10, 0x01}, {0x10, 0x84}}));
    // The flush also emptied the pending keys, so they are not sent twice.
    opna->updateRegisterStates();
    EXPECT_TRUE(opna.take().empty());
}

TEST(OPNAControllerStructure, QueuedWritesFollowTheRhythmKeys)
{
    RecordedController opna;
    opna->queueRegisterWrite(0x22, 0x0B);
    opna->keyOffRhythm(1);
    opna->queueRegisterWrite(0x1B4, 0x1C0);  // only the low 8 bits are written
    opna->keyOnRhythm(3);
    EXPECT_TRUE(opna.take().empty());
    opna->updateRegisterStates();
    // Key ons come before key offs whatever the order of the calls: 0x08 for channel 3, then 0x82
    // for channel 1. The queued writes follow in the order they were queued.
    EXPECT_EQ(opna.take(), (Writes{{0x10, 0x08}, {0x10, 0x82}, {0x22, 0x0B}, {0x1B4, 0xC0}}));
    opna->updateRegisterStates();
    EXPECT_TRUE(opna.take().empty());
}

TEST(OPNAControllerStructure, ResetDropsQueuedWritesAndPendingKeys)
{
    RecordedController opna;
    opna->queueRegisterWrite(0x22, 0x0B);
    opna->keyOnRhythm(0);
    opna->reset();
    // Discards the initialisation trace of the reset, so that anything found later must have been
    // pending before it.
    opna.take();
    opna->updateRegisterStates();
    EXPECT_TRUE(opna.take().empty());
}

TEST(OPNAControllerStructure, UnknownSourcesAreRefusedOrIgnored)
{
    RecordedController opna;
    EXPECT_THROW(
        {
            try {
                opna->isMute(static_cast<SoundSource>(3), 0);
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "Invalid sound source");
                throw;
            }
        },
        std::invalid_argument);
    // Reading an unknown source throws, but setting a mute on one is silently ignored, and so is
    // ticking one. Rhythm has no sequences to tick.
    opna->setMuteState(static_cast<SoundSource>(16), 0, true);
    for (int n = 0; n < 6; ++n)
        opna->tickEvent(SoundSource::RHYTHM, n);
    opna->tickEvent(static_cast<SoundSource>(3), 0);
    EXPECT_TRUE(opna.take().empty());
}

// The output history is the last 1024 frames in time order. The recording model
// renders left samples 0, 1, 2, ... (right negated), and the levels pass them
// unscaled, so each frame tells its own position in the output.
void expectHistoryEndsAt(OPNAController& controller, int lastFrame)
{
    std::array<std::int16_t, OPNAController::historySamples> history{};
    controller.getOutputHistory(history.data());
    for (int i = 0; i < static_cast<int>(OPNAController::historyFrames); ++i) {
        // The last slot, 1023, holds lastFrame and slot 0 holds the frame 1023 before it. With
        // lastFrame 699 slot 0 would be frame -324, so the first 324 slots must be zeros.
        const int frame = lastFrame - (static_cast<int>(OPNAController::historyFrames) - 1 - i);
        const int expected = frame < 0 ? 0 : frame;
        ASSERT_EQ(history[2 * i], expected) << i;
        ASSERT_EQ(history[2 * i + 1], -expected) << i;
    }
}

TEST(OPNAControllerHistory, StartsAndResetsToZeros)
{
    RecordedController opna;
    std::array<std::int16_t, OPNAController::historySamples> history;
    // Filled with a value other than 0, so the zeros must come from the call.
    history.fill(7);
    opna->getOutputHistory(history.data());
    for (std::int16_t sample : history)
        ASSERT_EQ(sample, 0);

    std::vector<std::int16_t> buffer(2 * 300);
    opna->mixSamples(buffer.data(), 300);
    opna->reset();
    history.fill(7);
    opna->getOutputHistory(history.data());
    for (std::int16_t sample : history)
        ASSERT_EQ(sample, 0);

    // The ring was emptied as well: the next output follows zeros, not old frames.
    opna.probe->nextFMSample = 1000;
    opna->mixSamples(buffer.data(), 10);
    opna->getOutputHistory(history.data());
    EXPECT_EQ(history[2 * 1013], 0);
    EXPECT_EQ(history[2 * 1014], 1000);
    EXPECT_EQ(history[2 * 1023], 1009);
}

TEST(OPNAControllerHistory, KeepsTheLast1024FramesInOrderAcrossTheRingsEnd)
{
    RecordedController opna;
    std::vector<std::int16_t> buffer(2 * 3000);

    opna->mixSamples(buffer.data(), 700);
    EXPECT_EQ(buffer[2 * 699], 699);
    expectHistoryEndsAt(*opna.controller, 699);

    // Frames 700 to 1023 fill the ring to its end and the other 376 go to its start, so reading
    // must begin in the middle of the ring.
    opna->mixSamples(buffer.data(), 700);  // wraps the ring
    expectHistoryEndsAt(*opna.controller, 1399);

    // More than the ring holds in one call: frames 1400 to 4399 are rendered and 3376 to 4399 must
    // remain.
    opna->mixSamples(buffer.data(), 3000);  // only the last 1024 of these
    expectHistoryEndsAt(*opna.controller, 4399);
}

TEST(OPNAControllerHistory, MixingNothingKeepsTheRing)
{
    RecordedController opna;
    std::vector<std::int16_t> buffer(2 * 100);
    opna->mixSamples(buffer.data(), 100);
    // A mix of 0 frames must neither move the write position nor clear anything.
    opna->mixSamples(buffer.data(), 0);
    expectHistoryEndsAt(*opna.controller, 99);
}

TEST(OPNAControllerForwarders, ReachTheChip)
{
    RecordedController opna;
    opna->setRate(44100);
    EXPECT_EQ(opna->getRate(), 44100);
    // A rate of 0 is not kept as such: the getter then reports the rate that takes its place.
    opna->setRate(0);
    EXPECT_EQ(opna->getRate(), 110933);
    opna->setDuration(25);
    EXPECT_EQ(opna->getDuration(), 25);
    EXPECT_EQ(opna->getRealChipInterface(), 0);
    EXPECT_FALSE(opna->hasConnectedToRealChip());
    EXPECT_EQ(opna->getADPCMMemorySize(), 0x40000u);
}
}  // namespace
