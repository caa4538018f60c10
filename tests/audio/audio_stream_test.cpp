#include "audio/audio_stream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include "helpers/deviceless_stream.hpp"

namespace
{
constexpr int tickEntry = -1;  // a tick in a call log; any other entry is a sample callback's frames
constexpr int16_t untouched = 0x7777;

/// Records the callbacks in the order they come. Each sample callback fills its frames
/// with its own number, so the test sees where in the buffer every piece went. The tick
/// callback returns the number of the tick, and can be made to wait inside a tick.
struct CallLog
{
    std::vector<int> calls;
    int ticks = 0;
    int16_t pieces = 0;

    std::mutex gateMutex;
    std::condition_variable gateChanged;
    bool holdsTicks = false;
    bool isInsideTick = false;

    static int tick(void* payload)
    {
        auto* log = static_cast<CallLog*>(payload);
        log->calls.push_back(tickEntry);
        std::unique_lock<std::mutex> lock(log->gateMutex);
        log->isInsideTick = true;
        log->gateChanged.notify_all();
        log->gateChanged.wait(lock, [log] { return !log->holdsTicks; });
        log->isInsideTick = false;
        return ++log->ticks;
    }

    static void samples(int16_t* output, size_t frames, void* payload)
    {
        auto* log = static_cast<CallLog*>(payload);
        log->calls.push_back(static_cast<int>(frames));
        std::fill_n(output, 2 * frames, ++log->pieces);
    }

    void holdTicks()
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        holdsTicks = true;
    }
    void waitUntilInsideTick()
    {
        std::unique_lock<std::mutex> lock(gateMutex);
        ASSERT_TRUE(gateChanged.wait_for(lock, std::chrono::seconds(20), [this] { return isInsideTick; }));
    }
    void releaseTicks()
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        holdsTicks = false;
        gateChanged.notify_all();
    }

    /// The calls made since the last look.
    std::vector<int> take() { return std::exchange(calls, {}); }
};

/// One device request; the buffer starts with a value no callback writes.
std::vector<int16_t> request(AudioStream& stream, uint32_t frames)
{
    std::vector<int16_t> buffer(2 * frames, untouched);
    stream.generate(buffer.data(), frames);
    return buffer;
}

bool isSilent(const std::vector<int16_t>& buffer)
{
    return std::all_of(buffer.begin(), buffer.end(), [](int16_t sample) { return sample == 0; });
}

class AudioStreamTest : public ::testing::Test
{
protected:
    DevicelessStream stream;
    CallLog log;

    void connect(uint32_t rate, uint32_t tickFrequency)
    {
        stream.setTickFunction(&CallLog::tick, &log);
        stream.setGenerateFunction(&CallLog::samples, &log);
        ASSERT_TRUE(stream.initialize(rate, 40, tickFrequency, {}, {}));
    }
};

struct SlicingCase
{
    const char* name;
    uint32_t rate;
    uint32_t tickFrequency;
    std::vector<uint32_t> requests;
    std::vector<std::vector<int>> callsPerRequest;
};

// NOLINTNEXTLINE(readability-identifier-naming): GoogleTest prints a value through this name.
void PrintTo(const SlicingCase& slicing, std::ostream* out) { *out << slicing.name; }

class AudioStreamSlicingTest : public AudioStreamTest, public ::testing::WithParamInterface<SlicingCase>
{};

TEST_P(AudioStreamSlicingTest, TicksBeforeTheFramesOfEachTickCountedAcrossRequests)
{
    const SlicingCase& slicing = GetParam();
    connect(slicing.rate, slicing.tickFrequency);
    stream.start();
    for (size_t i = 0; i < slicing.requests.size(); ++i) {
        const std::vector<int16_t> buffer = request(stream, slicing.requests[i]);
        EXPECT_EQ(log.take(), slicing.callsPerRequest[i]) << "request " << i;
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), untouched), 0) << "request " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AudioStreamSlicingTest,
    ::testing::Values(
        // 735 frames a tick, device buffers of 512.
        SlicingCase{"BuffersShorterThanATick",
                    44100,
                    60,
                    {512, 512, 512},
                    {{tickEntry, 512}, {223, tickEntry, 289}, {446, tickEntry, 66}}},
        SlicingCase{"TicksOnRequestBoundaries", 48000, 60, {800, 800}, {{tickEntry, 800}, {tickEntry, 800}}},
        // 689 frames: a long buffer holds several ticks, none of more than a tick's frames.
        SlicingCase{"BufferOfSeveralTicks",
                    44100,
                    64,
                    {2000, 100},
                    {{tickEntry, 689, tickEntry, 689, tickEntry, 622}, {67, tickEntry, 33}}},
        SlicingCase{"EmptyRequestCallsNothing", 44100, 60, {0, 1, 0}, {{}, {tickEntry, 1}, {}}},
        // 0 Hz is held at 1 Hz and a tick at one frame, so neither divides by zero nor
        // loops forever.
        SlicingCase{"ZeroTickFrequency", 100, 0, {150}, {{tickEntry, 100, tickEntry, 50}}},
        SlicingCase{"TickFrequencyAboveTheRate", 2, 60, {3}, {{tickEntry, 1, tickEntry, 1, tickEntry, 1}}}),
    [](const ::testing::TestParamInfo<SlicingCase>& testInfo) { return testInfo.param.name; });

TEST_F(AudioStreamTest, PiecesLandWhereTheyBelongInTheBuffer)
{
    connect(44100, 60);
    stream.start();
    request(stream, 512);
    const std::vector<int16_t> buffer = request(stream, 512);  // 223 frames, a tick, 289
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 2 * 223, [](int16_t s) { return s == 2; }));
    EXPECT_TRUE(std::all_of(buffer.begin() + 2 * 223, buffer.end(), [](int16_t s) { return s == 3; }));
}

TEST_F(AudioStreamTest, SilenceWithoutTicksUntilStartedWithBothCallbacks)
{
    // Neither callback set, though started.
    stream.initialize(44100, 40, 60, {}, {});
    stream.start();
    EXPECT_TRUE(isSilent(request(stream, 512)));

    // Only one of them set.
    stream.setTickFunction(&CallLog::tick, &log);
    EXPECT_TRUE(isSilent(request(stream, 512)));
    stream.setTickFunction(nullptr, nullptr);
    stream.setGenerateFunction(&CallLog::samples, &log);
    EXPECT_TRUE(isSilent(request(stream, 512)));
    EXPECT_TRUE(log.take().empty());

    // Both, but never started; then started and stopped again.
    connect(44100, 60);
    EXPECT_TRUE(isSilent(request(stream, 512)));
    stream.start();
    stream.stop();
    EXPECT_TRUE(isSilent(request(stream, 512)));
    EXPECT_TRUE(log.take().empty());

    // Nothing above counted frames: the first request after the first start ticks first.
    stream.start();
    request(stream, 10);
    EXPECT_EQ(log.take(), (std::vector<int>{tickEntry, 10}));
}

TEST_F(AudioStreamTest, RequestMeetingABusyLockIsSilenceAndTheCountGoesOn)
{
    connect(44100, 60);
    stream.start();

    // A request that is inside its tick holds the lock, as a running tick or mix does.
    log.holdTicks();
    std::vector<int16_t> first;
    std::thread audioThread([&] { first = request(stream, 512); });
    log.waitUntilInsideTick();

    const std::vector<int16_t> busy = request(stream, 300);
    EXPECT_TRUE(isSilent(busy));

    log.releaseTicks();
    audioThread.join();
    EXPECT_EQ(log.take(), (std::vector<int>{tickEntry, 512}));

    // The silent request used up no frames of the tick.
    request(stream, 512);
    EXPECT_EQ(log.take(), (std::vector<int>{223, tickEntry, 289}));
}

TEST_F(AudioStreamTest, RestartsAndNewTickLengthsKeepTheFramesLeftInTheTick)
{
    connect(44100, 60);
    stream.start();
    request(stream, 512);
    log.take();

    // Initialising again leaves the stream stopped but keeps the 223 frames still due.
    connect(44100, 60);
    EXPECT_TRUE(isSilent(request(stream, 512)));
    stream.start();
    request(stream, 300);
    EXPECT_EQ(log.take(), (std::vector<int>{223, tickEntry, 77}));

    // 658 frames of the 735-frame tick are left; the new length counts from the next tick.
    stream.setTickFrequency(441);  // 100 frames a tick
    request(stream, 858);
    EXPECT_EQ(log.take(), (std::vector<int>{658, tickEntry, 100, tickEntry, 100}));
    EXPECT_EQ(stream.getOutputRate(), 44100u);
}

// A tick's length in frames is rarely whole (22050 / 60 = 367.5): the fraction is
// carried, so tick n always starts at frame n × rate / tick frequency, rounded down,
// and a song lasts as long at every rate.
TEST_F(AudioStreamTest, TickStartsCarryTheFractionOfAFrame)
{
    for (uint32_t tickFrequency : {60u, 59u}) {
        for (uint32_t rate : {22050u, 32000u, 44100u, 48000u}) {
            connect(rate, tickFrequency);
            stream.start();
            // A fresh stream: no frames of an earlier tick are left over.
            std::vector<uint64_t> tickStarts;
            uint64_t frame = 0;
            for (int i = 0; i < 600; ++i) {
                request(stream, 333);
                for (int call : log.take()) {
                    if (call == tickEntry)
                        tickStarts.push_back(frame);
                    else
                        frame += static_cast<uint64_t>(call);
                }
            }
            ASSERT_GT(tickStarts.size(), 3u * tickFrequency);
            const uint64_t origin = tickStarts.front();
            for (std::size_t n = 0; n < tickStarts.size(); ++n) {
                ASSERT_EQ(tickStarts[n] - origin, n * rate / tickFrequency)
                    << "tick " << n << " at " << rate << " Hz, " << tickFrequency << " ticks a second";
            }
            // Finish the tick in progress so that the next rate starts on a tick.
            stream.stop();
            log.take();
        }
    }
}

TEST(AudioStreamFramesPerTickTest, IsTheWholeFramesOfATick)
{
    struct Case
    {
        uint32_t rate, tickFrequency, frames;
    };
    for (const Case& c : std::vector<Case>{{44100, 60, 735},
                                           {48000, 60, 800},
                                           {44100, 64, 689},  // ticks at 64.006 Hz
                                           {55467, 511, 108},
                                           {44100, 0, 44100},
                                           {100, 511, 1},
                                           {0, 60, 1}}) {
        EXPECT_EQ(AudioStream::framesPerTick(c.rate, c.tickFrequency), c.frames)
            << c.rate << " Hz at " << c.tickFrequency << " ticks a second";
    }
}

/// Collects the notification thread's emissions. Made before the stream it listens to,
/// so that it outlives the stream's notification thread.
class EmissionLog
{
public:
    void listenTo(AudioStream& stream)
    {
        QObject::connect(
            &stream, &AudioStream::streamInterrupted, &stream, [this](int state) { record(state); },
            Qt::DirectConnection);
    }

    void holdAtFirst() { holdsFirst = true; }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdsFirst = false;
        changed.notify_all();
    }

    /// Waits (as a guard against a hang only) until `count` emissions have come.
    std::vector<int> waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return states.size() >= count; });
        return states;
    }

    std::vector<int> received()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return states;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> states;
    bool holdsFirst = false;

    void record(int state)
    {
        std::unique_lock<std::mutex> lock(mutex);
        states.push_back(state);
        changed.notify_all();
        changed.wait(lock, [this] { return !holdsFirst; });
    }
};

TEST_F(AudioStreamTest, NotifiesOncePerTickWithTheTickResult)
{
    EmissionLog emissions;
    auto counted = std::make_unique<DevicelessStream>();
    emissions.listenTo(*counted);
    counted->setTickFunction(&CallLog::tick, &log);
    counted->setGenerateFunction(&CallLog::samples, &log);
    counted->initialize(44100, 40, 60, {}, {});
    counted->start();
    for (int i = 0; i < 10; ++i)
        request(*counted, 512);  // 5120 frames: 7 ticks
    ASSERT_EQ(log.ticks, 7);

    const std::vector<int> states = emissions.waitFor(7);
    ASSERT_EQ(states.size(), 7u);
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));
    EXPECT_EQ(states.back(), 7);

    counted.reset();  // joins the notification thread: no emission can still be on its way
    EXPECT_EQ(emissions.received().size(), 7u);
}

TEST_F(AudioStreamTest, LateEmissionsCarryTheLatestResult)
{
    EmissionLog emissions;
    auto counted = std::make_unique<DevicelessStream>();
    emissions.listenTo(*counted);
    emissions.holdAtFirst();
    counted->setTickFunction(&CallLog::tick, &log);
    counted->setGenerateFunction(&CallLog::samples, &log);
    counted->initialize(48000, 40, 60, {}, {});
    counted->start();

    request(*counted, 800);
    ASSERT_EQ(emissions.waitFor(1), std::vector<int>{1});  // the notifier now waits inside it
    request(*counted, 4 * 800);                            // four more ticks meanwhile
    emissions.release();

    EXPECT_EQ(emissions.waitFor(5), (std::vector<int>{1, 5, 5, 5, 5}));
}

TEST(AudioStreamLifetimeTest, StreamThatNeverTickedEndsItsNotifier)
{
    // Would hang in the destructor if the notification thread were not woken.
    auto stream = std::make_unique<DevicelessStream>();
    stream->initialize(44100, 40, 60, {}, {});
    stream->start();
    stream.reset();
    SUCCEED();
}
}  // namespace
