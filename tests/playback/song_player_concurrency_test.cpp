// The playback lock: a GUI-like thread edits the module, changes instruments,
// jams, mutes, starts and stops while an audio-like thread ticks and mixes. Run
// under ThreadSanitizer this shows that every shared access is ordered.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "playback/jam_manager.hpp"
#include "song_player_test_support.hpp"

namespace
{
using namespace player_test;

constexpr int audioTicks = 1200;
constexpr int guiRoundCount = 100;
constexpr std::size_t framesPerTick = 32;  // short renders keep the test quick

TEST(SongPlayerConcurrency, GuiThreadEditsAndJamsWhileTheAudioThreadTicks)
{
    const auto controller = std::make_shared<OPNAController>(0, 7987200, 44100, 40);
    Rig rig(3, 8, SongType::STANDARD, controller);
    rig.song().setSpeed(2);
    rig.fmInstrument(0);
    rig.instrument(1, InstrumentType::SSG);
    rig.instrument(2, InstrumentType::ADPCM);
    for (int order = 0; order < 3; ++order) {
        for (int step = 0; step < 8; step += 2) {
            rig.note(fm1, order, step, 48 + step, 0, 0x10);
            rig.note(ssg1, order, step, 60 - step, 1, 12);
            rig.note(bassDrum, order, step, 0);
            rig.note(adpcmTrackNumber, order, step, 60, 2);
        }
        rig.effect(fm2, order, 3, 0, "04", 0x24);
        rig.effect(ssg2, order, 5, 0, "0G", 1);
    }
    rig.player->playFromStart();

    // Each side runs until both have done their share, so neither finishes unseen.
    std::atomic<bool> audioDone{false};
    std::atomic<int> guiRounds{0};
    std::atomic<int> stepTicks{0};
    std::thread audio([&] {
        std::array<std::int16_t, 2 * framesPerTick> frames{};
        for (int tick = 0; tick < audioTicks || guiRounds.load() < guiRoundCount; ++tick) {
            if (rig.player->onStreamTick() == 0) ++stepTicks;
            controller->mixSamples(frames.data(), framesPerTick);
        }
        audioDone = true;
    });

    JamManager jam;
    std::array<std::int16_t, OPNAController::historySamples> history{};
    int round = 0;
    while (!audioDone) {
        ++round;
        {
            // Pattern and order edits.
            auto lock = rig.player->lockPlayback();
            Song& song = rig.song();
            const int order = round % static_cast<int>(song.getOrderSize());
            song.getTrack(fm1).getPatternFromOrder(order).getStep(round % 8).setNoteNumber(36 + round % 48);
            if (round % 7 == 0 && song.canAddNewOrder()) song.insertOrderBelow(0);
            if (round % 7 == 3 && song.getOrderSize() > 2) song.deleteOrder(1);
            const std::size_t size = round % 11 == 0 ? 4 : 8;
            song.setDefaultPatternSize(size);
            rig.player->fitPlayingStepToPatternSize(static_cast<int>(size));
        }
        {
            // Instrument edits and their controller updates.
            auto lock = rig.player->lockPlayback();
            rig.instruments->setEnvelopeFMParameter(0, FMEnvelopeParameter::FB, round % 8);
            controller->updateInstrumentFM(0);
            if (round % 13 == 0) {
                rig.instruments->createInstrument(0, InstrumentType::FM, "replaced");
                controller->updateInstrumentFM(0);
            }
        }
        {
            // A jam note on and off.
            auto lock = rig.player->lockPlayback();
            const std::vector<JamKeyInfo> keys = jam.keyOn(JamKey::LOW_A, 0, SoundSource::SSG, 0);
            if (keys.size() > 1) controller->keyOffSSG(keys[1].channelInSource, true);
            controller->keyOnSSG(keys[0].channelInSource, jamKeyToNote(4, JamKey::LOW_A), true);
        }
        {
            auto lock = rig.player->lockPlayback();
            const JamKeyInfo released = jam.keyOff(JamKey::LOW_A, 0);
            if (released.channelInSource >= 0) controller->keyOffSSG(released.channelInSource, true);
            controller->setMuteState(SoundSource::RHYTHM, 0, round % 2 == 0);
            rig.tickCounter->setTickRate(round % 2 == 0 ? 60 : 50);
        }
        if (round % 40 == 0) rig.player->stopPlayback();
        if (round % 40 == 20) rig.player->playSong(round % 2);
        if (round % 40 == 30) rig.player->playStep(0, 1);
        if (round % 40 == 35) rig.player->playPattern(0);
        // Display reads take no lock.
        (void)rig.player->getPlayingOrderNumber();
        (void)rig.player->isPlaySong();
        controller->getOutputHistory(history.data());
        guiRounds = round;
        std::this_thread::yield();
    }
    audio.join();
    EXPECT_GE(round, guiRoundCount);
    EXPECT_GT(stepTicks.load(), 0);

    // The module came through whole: every order's patterns hold their steps, the
    // last edits are there, and the player still plays it from the start.
    Song& song = rig.song();
    ASSERT_GE(song.getOrderSize(), 2u);
    const std::size_t size = round % 11 == 0 ? 4 : 8;
    for (int order = 0; order < static_cast<int>(song.getOrderSize()); ++order) {
        EXPECT_EQ(song.getPatternSizeFromOrder(order), size) << "order " << order;
    }
    const int lastOrder = round % static_cast<int>(song.getOrderSize());
    if (round % 7 != 0 && round % 7 != 3) {  // the last round moved no orders
        EXPECT_EQ(song.getTrack(fm1).getPatternFromOrder(lastOrder).getStep(round % 8).getNoteNumber(),
                  36 + round % 48);
    }
    EXPECT_EQ(rig.instruments->getEnvelopeFMParameter(0, FMEnvelopeParameter::FB), round % 8);
    rig.player->stopPlayback();
    rig.player->playFromStart();
    rig.ticks(5);  // speed 2: step 2 is read on the fifth tick
    EXPECT_EQ(rig.position(), (Position{0, 2}));
}
}  // namespace

namespace
{
using namespace player_test;

// A tick never waits for the playback lock: while the GUI thread holds it, the tick
// returns at once with the last result, and the next tick makes the missed one up;
// a start forgets the ticks missed before it.
TEST(SongPlayerConcurrency, ATickWhileTheLockIsHeldReturnsAtOnceAndIsMadeUpLater)
{
    Rig rig(1, 16);
    rig.song().setSpeed(1);  // every tick a step tick
    rig.player->playFromStart();
    ASSERT_EQ(rig.tick(), 0);
    ASSERT_EQ(rig.position(), (Position{0, 0}));

    auto tickElsewhere = [&] {
        int result = -2;
        std::thread audio([&] { result = rig.player->onStreamTick(); });
        audio.join();
        return result;
    };
    {
        auto lock = rig.player->lockPlayback();
        EXPECT_EQ(tickElsewhere(), 0);  // the last result again
        EXPECT_EQ(tickElsewhere(), 0);
        EXPECT_EQ(rig.position(), (Position{0, 0}));
    }
    // One missed tick is made up with each tick.
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{0, 2}));
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{0, 4}));
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{0, 5}));

    {
        auto lock = rig.player->lockPlayback();
        tickElsewhere();
    }
    rig.player->playFromStart();
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{0, 0}));
    rig.tick();
    EXPECT_EQ(rig.position(), (Position{0, 1}));
}
}  // namespace
