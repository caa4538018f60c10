#include "audio/audio_stream_rtaudio.hpp"

#include "audio/jack_server_test.hpp"
#include "audio/no_sound_interfaces.hpp"
#include "audio/private_jack_server.hpp"
#include "audio/private_pulse_server.hpp"
#include "audio/process_cpu_ticks.hpp"
#include "audio/scoped_environment.hpp"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <iostream>
#include <numeric>
#include <streambuf>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr uint32_t serverRate = 44100;  // the rate the test command gives the server
constexpr int tickEntry = -1;

/// Records the callbacks on the audio thread. The log is only read after the stream
/// has been stopped: stopping takes the stream's lock, under which every callback runs.
struct DeviceLog
{
    std::vector<int> calls;
    std::atomic<uint64_t> frames{0};
    int ticks = 0;

    DeviceLog() { calls.reserve(1 << 16); }

    static int tick(void* payload)
    {
        auto* log = static_cast<DeviceLog*>(payload);
        log->calls.push_back(tickEntry);
        return ++log->ticks;
    }

    static void samples(int16_t* output, size_t frames, void* payload)
    {
        auto* log = static_cast<DeviceLog*>(payload);
        log->calls.push_back(static_cast<int>(frames));
        std::fill_n(output, 2 * frames, int16_t{0});
        log->frames += frames;
    }
};

class EmissionCounter
{
public:
    void listenTo(AudioStream& stream)
    {
        QObject::connect(
            &stream, &AudioStream::streamInterrupted, &stream,
            [this](int state) {
                std::lock_guard<std::mutex> lock(mutex);
                states.push_back(state);
                changed.notify_all();
            },
            Qt::DirectConnection);
    }

    /// The wait only guards against a hang.
    std::vector<int> waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return states.size() >= count; });
        return states;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> states;
};

/// Whether `open` (an initialize on JACK) succeeds, asked again for up to ten seconds
/// while it fails: a server busy with the clients of the tests before, a server that has
/// only just started, or a loaded machine, turns a new client away for a moment.
template <class Open>
bool openedOnJack(Open open)
{
    bool opened = open();
    for (int attempt = 0; attempt < 40 && !opened; ++attempt) {
        usleep(250000);
        opened = open();
    }
    return opened;
}

class AudioStreamRtAudioTest : public JackServerTest
{
protected:
    using JackServerTest::JackServerTest;

    EmissionCounter emissions;  // outlives the stream's notification thread
    DeviceLog log;
    std::unique_ptr<AudioStreamRtAudio> stream;

    void SetUp() override
    {
        JackServerTest::SetUp();
        if (!hasServer()) return;
        stream = std::make_unique<AudioStreamRtAudio>();
        stream->setTickFunction(&DeviceLog::tick, &log);
        stream->setGenerateFunction(&DeviceLog::samples, &log);
        emissions.listenTo(*stream);
    }

    void TearDown() override
    {
        if (stream) stream->shutdown();
        stream.reset();
    }

    /// Waits until the sample callback has had `frames` frames in all; the limit only
    /// guards against a hang.
    void waitForFrames(uint64_t frames)
    {
        const auto started = Clock::now();
        while (log.frames.load() < frames && Clock::now() - started < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GE(log.frames.load(), frames);
    }

    /// Starts the stream, lets it run until `frames` frames are played in all and stops
    /// it. Returns the seconds it ran.
    double runFor(uint64_t frames)
    {
        const auto started = Clock::now();
        EXPECT_TRUE(stream->start());
        waitForFrames(frames);
        stream->stop();
        return std::chrono::duration<double>(Clock::now() - started).count();
    }

    /// Ticks fall every 735 frames of everything played, the first one before any frame.
    void expectTicksCountedByFrames() const
    {
        EXPECT_EQ(static_cast<uint64_t>(log.ticks), (log.frames.load() + 734) / 735) << log.frames.load() << " frames";
    }
};

TEST_F(AudioStreamRtAudioTest, TicksAndSamplesFollowTheServersClock)
{
    QString error = "stale";
    // No device has this name, so the stream opens the default output device.
    ASSERT_TRUE(openedOnJack([&] { return stream->initialize(serverRate, 40, 60, "Jack", "no such device", &error); }))
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(stream->getCurrentBackend(), "Jack");
    EXPECT_EQ(stream->getOutputRate(), serverRate);

    const double seconds = runFor(serverRate / 2);
    const uint64_t frames = log.frames.load();

    // Sliced by frames: a tick first, then at most one tick's frames per sample call,
    // exactly 735 frames between two ticks.
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.front(), tickEntry);
    int sinceTick = 0;
    for (size_t i = 1; i < log.calls.size(); ++i) {
        if (log.calls[i] == tickEntry) {
            EXPECT_EQ(sinceTick, 735) << "before call " << i;
            sinceTick = 0;
        } else {
            EXPECT_GT(log.calls[i], 0);
            sinceTick += log.calls[i];
        }
    }
    expectTicksCountedByFrames();

    // Ticks come at 60 Hz of the server's clock, not of a clock of the stream's own: the
    // frames cannot come faster than the server plays them. A loaded machine only slows
    // them, so wall time bounds them from one side.
    const double framesPerSecond = static_cast<double>(frames) / seconds;
    EXPECT_LT(framesPerSecond, serverRate * 4.0);

    // One emission per tick; the last carries the last result.
    const std::vector<int> states = emissions.waitFor(static_cast<size_t>(log.ticks));
    ASSERT_EQ(states.size(), static_cast<size_t>(log.ticks));
    EXPECT_EQ(states.back(), log.ticks);
}

TEST_F(AudioStreamRtAudioTest, FailedOpenNamesTheBackendAndItsReasonAndStartFailsQuietly)
{
    QString error;
    {
        const ScopedEnvironment noServer("JACK_DEFAULT_SERVER", NoSoundInterfaces::absentJackServer());
        EXPECT_FALSE(stream->initialize(48000, 40, 60, "Jack", "", &error));
    }
    EXPECT_EQ(error, "Jack: no server running");
    EXPECT_EQ(stream->getOutputRate(), 48000u);

    EXPECT_FALSE(stream->start());
    std::vector<int16_t> buffer(2 * 512, 0x7777);
    stream->generate(buffer.data(), 512);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(log.calls.empty());

    // Ticks are still counted from the requested rate: 800 frames at 48000 Hz.
    stream->AudioStream::start();
    buffer.assign(2 * 1600, 0);
    stream->generate(buffer.data(), 1600);
    EXPECT_EQ(log.calls, (std::vector<int>{tickEntry, 800, tickEntry, 800}));
    stream->AudioStream::stop();
    log.calls.clear();

    // The stream can be opened again after a failure.
    ASSERT_TRUE(openedOnJack([&] { return stream->initialize(serverRate, 40, 60, "Jack", "", &error); }))
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    runFor(2048);
    EXPECT_GE(log.frames.load(), 2048u);
}

TEST_F(AudioStreamRtAudioTest, ARateTheServerDoesNotRunAtOpensAtTheServersRate)
{
    // JACK cannot resample: asked for 48000 Hz, the stream runs at the server's 44100 Hz,
    // and its ticks are counted from the rate it runs at (735 frames).
    QString error = "stale";
    ASSERT_TRUE(openedOnJack([&] { return stream->initialize(48000, 40, 60, "Jack", "", &error); }))
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(stream->getOutputRate(), serverRate);
    runFor(4096);
    expectTicksCountedByFrames();
}

/// The test command's second server, at 48000 Hz, where a fresh set-up's 44100 Hz is refused.
class AudioStreamOn48kServerTest : public AudioStreamRtAudioTest
{
protected:
    AudioStreamOn48kServerTest() : AudioStreamRtAudioTest("HQ_JACK_48K_SERVER") {}
};

TEST_F(AudioStreamOn48kServerTest, TheConfiguredRateFallsBackToTheServersAndTicksFollowIt)
{
    QString error = "stale";
    ASSERT_TRUE(openedOnJack([&] { return stream->initializeOnFirstAvailable(44100, 40, 60, &error); }))
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(stream->getCurrentBackend(), "Jack");
    EXPECT_EQ(stream->getOutputRate(), 48000u);

    runFor(8000);
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.front(), tickEntry);
    EXPECT_EQ(static_cast<uint64_t>(log.ticks), (log.frames.load() + 799) / 800) << log.frames.load() << " frames";
}

TEST_F(AudioStreamRtAudioTest, ListsTheBackendsAndTheirStereoDevices)
{
    const QStringList backends = stream->getAvailableBackends();
    EXPECT_TRUE(backends.contains("Jack"));

    const QStringList devices = askJack([&] { return stream->getAvailableDevices("Jack"); });
    const QString defaultDevice = askJack([&] { return stream->getDefaultOutputDevice("Jack"); });
    ASSERT_FALSE(devices.isEmpty());
    EXPECT_TRUE(devices.contains(defaultDevice)) << defaultDevice.toStdString();

    // The device named exactly opens, and the lists of the current backend agree.
    QString error;
    ASSERT_TRUE(openedOnJack([&] { return stream->initialize(serverRate, 40, 60, "Jack", devices.front(), &error); }))
        << error.toStdString();
    EXPECT_EQ(askJack([&] { return stream->getAvailableDevices(); }), devices);
    EXPECT_EQ(askJack([&] { return stream->getDefaultOutputDevice(); }), defaultDevice);

    // Names compare case-sensitively; an unknown one leaves the choice to RtAudio, which
    // takes the first API that has devices: the running JACK server.
    stream->setBackend("jack");
    EXPECT_EQ(stream->getCurrentBackend(), "Jack");
    EXPECT_EQ(askJack([&] { return stream->getAvailableDevices("no such backend"); }), devices);
}

TEST_F(AudioStreamRtAudioTest, ReopeningARunningStreamClosesItAndKeepsTheTickCount)
{
    QString error;
    ASSERT_TRUE(openedOnJack([&] { return stream->initialize(serverRate, 40, 60, "Jack", "", &error); }))
        << error.toStdString();
    ASSERT_TRUE(stream->start());
    waitForFrames(1024);

    // Opened again while running: the old device stream is closed and the new one is
    // left stopped, so the callbacks have stopped by the time it returns.
    ASSERT_TRUE(openedOnJack([&] { return stream->initialize(serverRate, 20, 60, "Jack", "", &error); }))
        << error.toStdString();
    const uint64_t framesWhenReopened = log.frames.load();
    expectTicksCountedByFrames();

    // The frames left in the tick carry over into the new stream.
    runFor(framesWhenReopened + 2048);
    expectTicksCountedByFrames();
}
/// Runs the event loop until `done` answers true or `limit` has passed; what `done` says.
template <class Done>
bool processUntil(const Done& done, std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto started = Clock::now();
    while (!done() && Clock::now() - started < limit) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Not on the shared servers: this test stops a server of its own under the running stream.
TEST(AudioStreamServerLossTest, AServerThatGoesAwayIsReportedAndTheStreamOpensAgainOnceItAnswers)
{
#ifdef HQ_JACK_UNDER_TSAN
    GTEST_SKIP() << "libjack and RtAudio are not built for ThreadSanitizer";
#endif
    if (!PrivateJackServer::isAvailable()) GTEST_SKIP() << "jackd and jack_wait are not installed";
    int argc = 1;
    char name[] = "test_audio";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);  // the stream hears of a lost device in the event loop

    PrivateJackServer server(44100);
    HQ_START_PRIVATE_JACK_SERVER(server);
    const ScopedEnvironment useServer("JACK_DEFAULT_SERVER", server.serverName());
    DeviceLog log;
    AudioStreamRtAudio stream;
    stream.setTickFunction(&DeviceLog::tick, &log);
    stream.setGenerateFunction(&DeviceLog::samples, &log);
    std::vector<QString> losses;
    QObject::connect(&stream, &AudioStream::deviceLost, [&](const QString& reason) { losses.push_back(reason); });

    QString error;
    ASSERT_TRUE(openedOnJack([&] { return stream.initialize(44100, 40, 60, "Jack", "", &error); }))
        << error.toStdString();
    ASSERT_TRUE(stream.start());
    ASSERT_TRUE(processUntil([&] { return log.frames.load() >= 2048; }));

    server.stop();
    ASSERT_TRUE(processUntil([&] { return !losses.empty(); }));
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_TRUE(losses.front().startsWith("Jack: ")) << losses.front().toStdString();
    EXPECT_FALSE(stream.start());  // nothing to start until it is opened again
    EXPECT_FALSE(stream.initialize(44100, 40, 60, "Jack", "", &error));
    EXPECT_EQ(error, "Jack: no server running");

    HQ_START_PRIVATE_JACK_SERVER(server);
    const uint64_t framesBefore = log.frames.load();
    ASSERT_TRUE(openedOnJack([&] { return stream.initialize(44100, 40, 60, "Jack", "", &error); }))
        << error.toStdString();
    ASSERT_TRUE(stream.start());
    EXPECT_TRUE(processUntil([&] { return log.frames.load() >= framesBefore + 2048; }));
    stream.stop();
    stream.shutdown();
    EXPECT_EQ(losses.size(), 1u);
}

// RtAudio reports a PulseAudio server that went away only as a warning about each write,
// and asks for the next buffer at once: unless the stream takes the warning for a lost
// device and closes, the song races on in silence on a busy core.
TEST(AudioStreamServerLossTest, APulseServerThatGoesAwayIsReportedTheStreamIdlesAndOpensAgainOnceOneAnswers)
{
#ifdef HQ_JACK_UNDER_TSAN
    GTEST_SKIP() << "libpulse and RtAudio are not built for ThreadSanitizer";
#endif
    if (!PrivatePulseServer::isAvailable()) GTEST_SKIP() << "pulseaudio is not installed";
    int argc = 1;
    char name[] = "test_audio";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);  // the stream hears of a lost device in the event loop

    PrivatePulseServer server;
    HQ_START_PRIVATE_PULSE_SERVER(server);
    const ScopedEnvironment usePulse("PULSE_SERVER", server.address());
    const ScopedEnvironment noJack("JACK_DEFAULT_SERVER", NoSoundInterfaces::absentJackServer());
    DeviceLog log;
    AudioStreamRtAudio stream;
    stream.setTickFunction(&DeviceLog::tick, &log);
    stream.setGenerateFunction(&DeviceLog::samples, &log);
    std::vector<QString> losses;
    QObject::connect(&stream, &AudioStream::deviceLost, [&](const QString& reason) { losses.push_back(reason); });

    QString error;
    ASSERT_TRUE(stream.initialize(44100, 40, 60, "Pulse", "", &error)) << error.toStdString();
    EXPECT_EQ(stream.getCurrentBackend(), "Pulse");
    ASSERT_TRUE(stream.start());
    ASSERT_TRUE(processUntil([&] { return log.frames.load() >= 4096; }));

    server.stop();
    const auto ended = Clock::now();
    ASSERT_TRUE(processUntil([&] { return !losses.empty(); }));
    const double secondsToReport = std::chrono::duration<double>(Clock::now() - ended).count();
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_TRUE(losses.front().startsWith("Pulse: audio write error")) << losses.front().toStdString();
    std::printf("lost device reported %.3f s after the server ended\n", secondsToReport);

    // From here on nothing runs: no ticks, no frames, and the process idles (a busy loop
    // takes a whole core; idle is a few ticks in two seconds).
    const uint64_t framesAtLoss = log.frames.load();
    const int ticksAtLoss = log.ticks;
    const CpuUse cpu = cpuUseDuring([] { processUntil([] { return false; }, std::chrono::seconds(2)); });
    ASSERT_GE(cpu.ticks, 0);
    std::printf("CPU after the loss: %ld ticks in %.2f s (%.1f %% of one core)\n", cpu.ticks, cpu.seconds,
                100.0 * cpu.coreShare);
    EXPECT_LT(cpu.coreShare, 0.10) << cpu.ticks << " ticks in " << cpu.seconds << " s";
    EXPECT_EQ(log.frames.load(), framesAtLoss);
    EXPECT_EQ(log.ticks, ticksAtLoss);

    EXPECT_FALSE(stream.start());  // nothing to start until it is opened again
    EXPECT_FALSE(stream.initialize(44100, 40, 60, "Pulse", "", &error));
    EXPECT_TRUE(error.startsWith("Pulse: ")) << error.toStdString();

    HQ_START_PRIVATE_PULSE_SERVER(server);
    ASSERT_TRUE(stream.initialize(44100, 40, 60, "Pulse", "", &error)) << error.toStdString();
    ASSERT_TRUE(stream.start());
    EXPECT_TRUE(processUntil([&] { return log.frames.load() >= framesAtLoss + 4096; }));
    stream.stop();
    stream.shutdown();
    EXPECT_EQ(losses.size(), 1u);
}

/// Ends the test program when a step has not come back within the limit, so that a hang
/// fails the run instead of holding it until the runner gives up.
class HangGuard
{
public:
    HangGuard(std::chrono::seconds limit, const char* newStep) : step(newStep)
    {
        watcher = std::thread([this, limit] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!finished.wait_for(lock, limit, [this] { return isDone; })) {
                std::fprintf(stderr, "%s did not come back within %lld s\n", step,
                             static_cast<long long>(limit.count()));
                std::abort();
            }
        });
    }
    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            isDone = true;
        }
        finished.notify_all();
        watcher.join();
    }

    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    const char* step;
    std::mutex mutex;
    std::condition_variable finished;
    bool isDone = false;
    std::thread watcher;
};

/// Tells when RtAudio starts closing a JACK stream on a thread of its own: it says so on
/// std::cerr as it starts the thread, which is still at work then.
class RtAudioCloseNotice : public std::streambuf
{
public:
    RtAudioCloseNotice() : original(std::cerr.rdbuf(this)) {}
    ~RtAudioCloseNotice() override { std::cerr.rdbuf(original); }

    RtAudioCloseNotice(const RtAudioCloseNotice&) = delete;
    RtAudioCloseNotice& operator=(const RtAudioCloseNotice&) = delete;

    bool isSeen() const { return seen.load(); }

protected:
    int overflow(int c) override { return original->sputc(static_cast<char>(c)); }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        if (std::string_view(text, static_cast<size_t>(count)).find("shutting down this client") !=
            std::string_view::npos)
            seen.store(true);
        return original->sputn(text, count);
    }

private:
    std::streambuf* original;
    std::atomic<bool> seen{false};
};

// When the server shuts its clients down, RtAudio closes a running JACK stream on a thread
// of its own: a stream closed (and destroyed) at that moment must not be closed a second
// time beside it, which crashes or deadlocks in libjack.
TEST(AudioStreamServerLossTest, AStreamClosedWhileItsServerShutsDownIsClosedOnce)
{
#ifdef HQ_JACK_UNDER_TSAN
    GTEST_SKIP() << "libjack and RtAudio are not built for ThreadSanitizer";
#endif
    if (!PrivateJackServer::isAvailable()) GTEST_SKIP() << "jackd and jack_wait are not installed";
    PrivateJackServer server(44100);
    const ScopedEnvironment useServer("JACK_DEFAULT_SERVER", server.serverName());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        HQ_START_PRIVATE_JACK_SERVER(server);
        const RtAudioCloseNotice notice;
        DeviceLog log;
        auto stream = std::make_unique<AudioStreamRtAudio>();
        stream->setTickFunction(&DeviceLog::tick, &log);
        stream->setGenerateFunction(&DeviceLog::samples, &log);
        QString error;
        ASSERT_TRUE(openedOnJack([&] { return stream->initialize(44100, 40, 60, "Jack", "", &error); }))
            << error.toStdString();
        ASSERT_TRUE(stream->start());
        const auto opened = Clock::now();
        while (log.frames.load() < 2048 && Clock::now() - opened < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GE(log.frames.load(), 2048u);

        // The stream is closed the moment RtAudio starts its own thread to close it.
        std::thread stopper([&server] { server.stop(); });
        const auto stopped = Clock::now();
        while (!notice.isSeen() && Clock::now() - stopped < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        EXPECT_TRUE(notice.isSeen());
        {
            const HangGuard guard(std::chrono::seconds(120), "closing the stream");
            stream->shutdown();
            stream.reset();
        }
        stopper.join();
    }
}

}  // namespace
