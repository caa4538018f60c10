// The audio callback neither allocates nor waits: a thread of the test asks the audio
// stream for buffers, as a device does, while the busy song plays through a real
// controller over our emulation core, and (in half of the cases) the test's own thread
// edits the song as a user at the window would. Every heap call and every lock that
// found its mutex held inside the stream's callback is counted; after the first tick
// there must be none. Counts, not times: the test passes under any load.

#include "helpers/heap_call_hook.hpp"

#include <gtest/gtest.h>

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

namespace
{
using controller_test::Access;

constexpr std::uint32_t outputRate = 48000;
constexpr std::uint32_t frames = 128;  // 800 frames a tick at 60 Hz: six or seven callbacks a tick
// The whole song (2 orders of 64 steps at 3 ticks a step) and some more.
constexpr int callbackCount = 3200;
constexpr int warmUpCallbacks = 16;
constexpr int maxWarmUpCallbacks = 1'000'000;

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

    void SetUp() override
    {
        config->setEmulator(GetParam().emulator);
        config->setSampleRate(outputRate);
        core = controller_test::makeQuietController(config);
        busy_song::build(*core, Access::module(*core));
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
    std::atomic<bool> done{false};
    bool warmedUp = false;
    std::thread audio([&] {
        std::array<int16_t, 2 * frames> buffer{};
        // Until the song has left its first step: the edits below may hold the playback
        // lock through many callbacks on a loaded machine, and the first tick (which
        // may allocate) must have run before counting starts.
        for (int i = 0; i < warmUpCallbacks || (core->getPlayingStepNumber() < 1 && i < maxWarmUpCallbacks); ++i)
            stream.generate(buffer.data(), frames);
        warmedUp = core->getPlayingStepNumber() >= 1;
        chip::CallbackProbe::startCounting();
        for (int i = 0; i < callbackCount; ++i)
            stream.generate(buffer.data(), frames);
        chip::CallbackProbe::stopCounting();
        done = true;
    });
    int rounds = 0;
    if (GetParam().edits) {
        while (!done.load())
            busy_song::editRound(*core, rounds++, false);
    }
    audio.join();

    ASSERT_TRUE(warmedUp) << "the song never left its first step";
    const chip::CallbackProbe::Counts counts = chip::CallbackProbe::counts();
    EXPECT_EQ(counts.callbacks, static_cast<std::uint64_t>(callbackCount));
    EXPECT_EQ(counts.heapCalls, 0u);
    EXPECT_EQ(counts.lockWaits, 0u);
    // The song went on through the edits, and they all came through.
    EXPECT_TRUE(core->isPlaySong());
    EXPECT_GE(core->getPlayingOrderNumber(), 0);
    if (GetParam().edits) {
        EXPECT_GT(rounds, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEmulators, AudioCallbackTest,
                         ::testing::Values(CallbackCase{0, false}, CallbackCase{0, true}, CallbackCase{1, false},
                                           CallbackCase{1, true}),
                         caseName);

/// The same over a real device: the JACK server of the test command calls the stream
/// at its own rate and period, while the test's thread edits.
class AudioCallbackOnJackTest : public JackServerTest
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::unique_ptr<HalvorQuintet> core;
    std::unique_ptr<AudioStreamRtAudio> stream;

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
    int round = 0;
    ASSERT_TRUE(waitUntil([&] {
        busy_song::editRound(*core, round++, false);
        return chip::CallbackProbe::counts().callbacks >= countedCallbacks;
    }));
    chip::CallbackProbe::stopCounting();
    stream->stop();

    const chip::CallbackProbe::Counts counts = chip::CallbackProbe::counts();
    EXPECT_EQ(counts.heapCalls, 0u);
    EXPECT_EQ(counts.lockWaits, 0u);
    EXPECT_TRUE(core->isPlaySong());
}
}  // namespace
