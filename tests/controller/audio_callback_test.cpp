// The audio callback neither allocates nor waits: a thread of the test asks the audio
// stream for buffers, as a device does, while the busy song plays through a real
// controller over our emulation core, and (in half of the cases) the test's own thread
// uses the window as a player would: it edits the song and undoes and redoes, plays
// jam notes, edits an FM envelope and an SSG sequence, makes and undoes an instrument
// while its note sounds, opens a module and switches to another song. Both songs switch
// between grooves of different lengths with groove effects. Every heap call
// and every lock that found its mutex held inside the stream's callback is counted;
// after the first tick there must be none, through every new module and song. Counts,
// not times: the test passes under any load.

#include "helpers/heap_call_hook.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "audio/audio_stream_rtaudio.hpp"
#include "audio/jack_server_test.hpp"

#include "chip/callback_probe.hpp"
#include "controller_test_support.hpp"
#include "helpers/busy_song.hpp"
#include "helpers/controller_stream.hpp"
#include "helpers/deviceless_stream.hpp"
#include "io/byte_buffer.hpp"

namespace
{
using controller_test::Access;

constexpr std::uint32_t outputRate = 48000;
constexpr std::uint32_t frames = 128;  // 800 frames a tick at 60 Hz: six or seven callbacks a tick
// The whole song (2 orders of 64 steps at 3 ticks a step) and some more.
constexpr int callbackCount = 3200;
constexpr int warmUpCallbacks = 16;
constexpr int maxWarmUpCallbacks = 1'000'000;
// The user's rounds; some open the module again, some switch songs.
constexpr int editRounds = 8;

/// Groove effects on several steps of the first track, in place of its last effect
/// column: each names a groove other than the one before, longer or shorter. The
/// first comes after the song's first step, so that the counted ticks take it.
void addGrooveSteps(Song& song)
{
    struct GrooveStep
    {
        int order;
        int step;
        int groove;
    };
    static const GrooveStep steps[] = {{0, 4, 1}, {0, 13, 2}, {0, 30, 3}, {0, 41, 1}, {0, 57, 3},
                                       {1, 6, 2}, {1, 22, 0}, {1, 35, 3}, {1, 50, 2}};
    for (const GrooveStep& at : steps) {
        Step& step = song.getTrack(0).getPatternFromOrder(at.order).getStep(at.step);
        step.setEffectId(Step::effectColumnCount - 1, "0O");
        step.setEffectValue(Step::effectColumnCount - 1, at.groove);
    }
}

/// Adds a second busy song, in the standard layout, grooves and groove effects in both
/// songs, and keeps the module as a file holds it, to be opened again while it plays.
ByteBuffer twoSongModule(HalvorQuintet& core)
{
    core.addSong(SongType::STANDARD, "second");
    busy_song::fill(Access::module(core).getSong(1), SongType::STANDARD);
    core.setGrooves({{3, 3}, {2, 4}, {3, 2, 4, 3, 2}, {4, 2, 3, 3, 2, 4, 2, 3, 3, 4, 2}});
    addGrooveSteps(Access::module(core).getSong(0));
    addGrooveSteps(Access::module(core).getSong(1));
    ByteBuffer file;
    core.saveModule(file);
    return file;
}

/// What the user does in one round while the song plays. Every third round opens the
/// module again and every fourth switches to the other song; both start it again.
/// Gives what the round did: 1 a module opened, 2 a song switched, 0 neither.
int userRound(HalvorQuintet& core, int round, const ByteBuffer& file)
{
    busy_song::editRound(core, round, false);
    busy_song::playAlongRound(core, round);
    if (round % 3 == 2) {
        core.loadModule(file);
        core.playFromStart();
        return 1;
    }
    if (round % 4 == 3) {
        core.setCurrentSongNumber(1 - core.getCurrentSongNumber());
        core.playFromStart();
        return 2;
    }
    return 0;
}

struct RoundCounts
{
    int rounds = 0;
    int modulesOpened = 0;
    int songsSwitched = 0;

    void add(int what)
    {
        ++rounds;
        if (what == 1) ++modulesOpened;
        if (what == 2) ++songsSwitched;
    }
};

struct CallbackCase
{
    int emulator;
    bool edits;
};

std::string caseName(const ::testing::TestParamInfo<CallbackCase>& info)
{
    return std::string(info.param.emulator == 0 ? "BlockCore" : "SampleStepCore") +
           (info.param.edits ? "WhileEdited" : "Alone");
}

class AudioCallbackTest : public ::testing::TestWithParam<CallbackCase>
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::unique_ptr<HalvorQuintet> core;
    DevicelessStream stream;
    ByteBuffer file;

    void SetUp() override
    {
        config->setEmulator(GetParam().emulator);
        config->setSampleRate(outputRate);
        core = controller_test::makeQuietController(config);
        busy_song::build(*core, Access::module(*core));
        file = twoSongModule(*core);
        playThrough(stream, *core, outputRate);
    }

    void TearDown() override
    {
        chip::CallbackProbe::stopCounting();
        stream.stop();
    }
};

TEST_P(AudioCallbackTest, NoHeapCallAndNoLockWaitAfterTheFirstTick)
{
    core->playFromStart();
    std::atomic<bool> counting{false};
    std::atomic<bool> editsDone{!GetParam().edits};
    bool warmedUp = false;
    std::thread audio([&] {
        std::array<int16_t, 2 * frames> buffer{};
        // Until the song has left its first step: the first tick (which may allocate)
        // must have run before counting starts.
        for (int i = 0; i < warmUpCallbacks || (core->getPlayingStepNumber() < 1 && i < maxWarmUpCallbacks); ++i)
            stream.generate(buffer.data(), frames);
        warmedUp = core->getPlayingStepNumber() >= 1;
        chip::CallbackProbe::startCounting();
        counting = true;
        // Through all of the user's rounds, however long they take on a loaded machine.
        for (int i = 0; i < callbackCount || !editsDone.load(); ++i)
            stream.generate(buffer.data(), frames);
        chip::CallbackProbe::stopCounting();
    });
    RoundCounts done;
    if (GetParam().edits) {
        while (!counting.load())
            std::this_thread::yield();
        for (int round = 0; round < editRounds; ++round)
            done.add(userRound(*core, round, file));
        editsDone = true;
    }
    audio.join();

    ASSERT_TRUE(warmedUp) << "the song never left its first step";
    const chip::CallbackProbe::Counts counts = chip::CallbackProbe::counts();
    EXPECT_GE(counts.callbacks, static_cast<std::uint64_t>(callbackCount));
    EXPECT_EQ(counts.heapCalls, 0u);
    EXPECT_EQ(counts.lockWaits, 0u);
    // The song went on through the edits, and they all came through.
    EXPECT_TRUE(core->isPlaySong());
    EXPECT_GE(core->getPlayingOrderNumber(), 0);
    // Played through alone, the song has read its groove effects.
    if (!GetParam().edits) {
        EXPECT_TRUE(core->getCurrentGrooveEnabled());
    } else {
        EXPECT_EQ(done.rounds, editRounds);
        EXPECT_GT(done.modulesOpened, 1);
        EXPECT_GT(done.songsSwitched, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEmulators, AudioCallbackTest,
                         ::testing::Values(CallbackCase{0, false}, CallbackCase{0, true}, CallbackCase{1, false},
                                           CallbackCase{1, true}),
                         caseName);

/// A module open leaves the audio thread no chip work of its own: the resets of the open
/// and the new module's set-up writes reach the chip before its song can play, not in
/// the first callback after it (nor with every module opened while one plays).
TEST(ModuleOpenTest, TheChipIsResetAndSetUpBeforeTheNewSongReachesTheAudioThread)
{
    auto probe = std::make_shared<opna_test::ModelProbe>();
    auto core =
        controller_test::makeQuietController(std::make_shared<Configuration>(), opna_test::makeRecordingChip(probe));
    ByteBuffer file;
    core->saveModule(file);
    for (bool playing : {false, true}) {
        if (playing) core->playFromStart();
        // Read through the probe, everything queued so far is sent first.
        const int resets = probe->resetCount();
        probe->writes.clear();
        core->loadModule(file);
        // Read as they stand: what reached the model without a mix.
        EXPECT_GT(probe->resets, resets) << (playing ? "while playing" : "stopped");
        const opna_test::Writes& sent = static_cast<const opna_test::Writes&>(probe->writes);
        EXPECT_NE(std::find(sent.begin(), sent.end(), opna_test::Write{0x29, 0x80}), sent.end())
            << (playing ? "while playing" : "stopped");
    }
}

/// The same over a real device: the JACK server of the test command calls the stream
/// at its own rate and period, while the test's thread edits.
class AudioCallbackOnJackTest : public JackServerTest
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::unique_ptr<HalvorQuintet> core;
    std::unique_ptr<AudioStreamRtAudio> stream;
    ByteBuffer file;

    void SetUp() override
    {
        JackServerTest::SetUp();
        if (!hasServer()) return;
        RtAudio jack(RtAudio::UNIX_JACK);
        const unsigned int rate = jack.getDeviceInfo(jack.getDefaultOutputDevice()).preferredSampleRate;
        ASSERT_GT(rate, 0u);
        config->setSampleRate(rate);
        core = controller_test::makeQuietController(config);
        busy_song::build(*core, Access::module(*core));
        file = twoSongModule(*core);
        stream = std::make_unique<AudioStreamRtAudio>();
        connectToController(*stream, *core);
        QString error;
        ASSERT_TRUE(stream->initialize(rate, 40, 60, "Jack", "", &error)) << error.toStdString();
    }

    void TearDown() override
    {
        chip::CallbackProbe::stopCounting();
        if (stream) stream->shutdown();
        stream.reset();
    }
};

/// Waits for `done`; the limit only guards against a hang.
template <class Done>
bool waitUntil(Done done)
{
    const auto started = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(30)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(AudioCallbackOnJackTest, NoHeapCallAndNoLockWaitWhileEdited)
{
    constexpr std::uint64_t countedCallbacks = 150;
    core->playFromStart();
    ASSERT_TRUE(stream->start());
    ASSERT_TRUE(waitUntil([&] { return core->getPlayingStepNumber() >= 2; }));
    chip::CallbackProbe::startCounting();
    RoundCounts done;
    for (int round = 0; round < editRounds; ++round)
        done.add(userRound(*core, round, file));
    // The server's cycles go on while the last round's song plays.
    const std::uint64_t afterRounds = chip::CallbackProbe::counts().callbacks;
    ASSERT_TRUE(waitUntil([&] {
        const std::uint64_t callbacks = chip::CallbackProbe::counts().callbacks;
        return callbacks >= countedCallbacks && callbacks >= afterRounds + 20;
    }));
    chip::CallbackProbe::stopCounting();
    stream->stop();

    const chip::CallbackProbe::Counts counts = chip::CallbackProbe::counts();
    EXPECT_EQ(counts.heapCalls, 0u);
    EXPECT_EQ(counts.lockWaits, 0u);
    EXPECT_TRUE(core->isPlaySong());
    EXPECT_GT(done.modulesOpened, 1);
    EXPECT_GT(done.songsSwitched, 0);
}
}  // namespace
