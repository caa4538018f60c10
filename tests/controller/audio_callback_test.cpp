// The audio callback neither allocates nor waits: a thread of the test asks the audio
// stream for buffers, as a device does, while the busy song plays through a real
// controller over our emulation core, and (in half of the cases) the test's own
// thread edits the song and an instrument as a user at the window would. Every heap
// call and every lock that found its mutex held inside the stream's callback is
// counted; after the first tick there must be none. Counts, not times: the test
// passes under any load.

#include "helpers/heap_call_hook.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "audio/audio_stream.hpp"
#include "chip/callback_probe.hpp"
#include "controller_test_support.hpp"
#include "helpers/busy_song.hpp"

namespace
{
using controller_test::Access;

class DevicelessStream final : public AudioStream
{
public:
    void shutdown() override {}
    QStringList getAvailableBackends() const override { return {}; }
    QString getCurrentBackend() const override { return {}; }
    QStringList getAvailableDevices() const override { return {}; }
    QStringList getAvailableDevices(const QString&) const override { return {}; }
    QString getDefaultOutputDevice() const override { return {}; }
    QString getDefaultOutputDevice(const QString&) const override { return {}; }
};

int tickOf(void* core) { return static_cast<HalvorQuintet*>(core)->onStreamTick(); }
void samplesOf(int16_t* output, size_t frames, void* core)
{
    static_cast<HalvorQuintet*>(core)->renderStreamSamples(output, frames);
}

constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kFrames = 128;  // 800 frames a tick at 60 Hz: six or seven callbacks a tick
// The whole song (2 orders of 64 steps at 3 ticks a step) and some more.
constexpr int kCallbacks = 3200;
constexpr int kWarmUpCallbacks = 16;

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
        config->setSampleRate(kRate);
        core = controller_test::makeQuietController(config);
        busy_song::build(*core, Access::module(*core));
        stream.setTickFunction(&tickOf, core.get());
        stream.setGenerateFunction(&samplesOf, core.get());
        stream.initialize(kRate, 40, 60, {}, {});
        stream.start();
    }

    void TearDown() override
    {
        chip::CallbackProbe::stopCounting();
        stream.stop();
    }

    /// Edits as the window makes them: typing, whole-pattern changes, bursts of undo
    /// and redo, and instrument edits that reach the chip.
    void editRound(int round)
    {
        const int track = round % 19;
        const int order = round % busy_song::kOrders;
        NotePitch pitch;
        pitch.octave = 2 + round % 4;
        pitch.note = round % 12;
        core->setStepNote(0, track, order, round % busy_song::kPatternSize, pitch, false, false);
        core->transposeNoteInPattern(0, 0, order, 0, 18, busy_song::kPatternSize - 1, round % 2 == 0 ? 1 : -1);
        core->eraseSelectedCells(0, 0, 0, order, 0, 18, 10, busy_song::kPatternSize - 1);
        for (int i = 0; i < 40; ++i)
            core->undo();
        for (int i = 0; i < 40; ++i)
            core->redo();
        core->undo();  // the erase
        core->setEnvelopeFMParameter(0, FMEnvelopeParameter::FB, round % 8);
    }
};

TEST_P(AudioCallbackTest, NoHeapCallAndNoLockWaitAfterTheFirstTick)
{
    core->playFromStart();
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::array<int16_t, 2 * kFrames> buffer{};
        for (int i = 0; i < kWarmUpCallbacks; ++i)
            stream.generate(buffer.data(), kFrames);
        chip::CallbackProbe::startCounting();
        for (int i = 0; i < kCallbacks; ++i)
            stream.generate(buffer.data(), kFrames);
        chip::CallbackProbe::stopCounting();
        done = true;
    });
    int rounds = 0;
    if (GetParam().edits) {
        while (!done.load())
            editRound(rounds++);
    }
    audio.join();

    const chip::CallbackProbe::Counts counts = chip::CallbackProbe::counts();
    EXPECT_EQ(counts.callbacks, static_cast<std::uint64_t>(kCallbacks));
    EXPECT_EQ(counts.heapCalls, 0u);
    EXPECT_EQ(counts.lockWaits, 0u);
    // The song went on through the edits, and they all came through.
    EXPECT_TRUE(core->isPlaySong());
    EXPECT_GE(core->getPlayingOrderNumber(), 0);
    if (GetParam().edits) {
        EXPECT_GT(rounds, 0);
        EXPECT_EQ(Access::instruments(*core).getEnvelopeFMParameter(0, FMEnvelopeParameter::FB), (rounds - 1) % 8);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEmulators, AudioCallbackTest,
                         ::testing::Values(CallbackCase{0, false}, CallbackCase{0, true}, CallbackCase{1, false},
                                           CallbackCase{1, true}),
                         caseName);
}  // namespace
