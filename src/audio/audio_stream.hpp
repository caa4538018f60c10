#pragma once

#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "audio/tick_frame_counter.hpp"
#include "chip/probed_mutex.hpp"

/// The clock of playback and the sink of the chip's sound. The audio device asks for
/// buffers of interleaved signed 16-bit stereo frames on its own thread; the stream cuts
/// every request at tick boundaries, calls the tick callback at the start of each tick
/// and the sample callback for the frames of each piece. Ticks are counted in frames
/// across requests, so their rate does not depend on the device's buffer size, and
/// the fraction of a frame that a tick's length leaves is carried to the next tick, so
/// the tempo does not depend on the output rate either.
///
/// Once per tick the stream releases a semaphore that its own notification thread waits
/// on; that thread emits streamInterrupted, so the audio thread never does more
/// signalling work than one release.
class AudioStream : public QObject
{
    Q_OBJECT

public:
    /// Writes `frames` stereo frames (2 x frames samples) at `output`.
    using GenerateFunction = void (*)(int16_t* output, size_t frames, void* payload);
    /// Runs one tick; its result is handed on with streamInterrupted.
    using TickFunction = int (*)(void* payload);

    explicit AudioStream(QObject* parent = nullptr);
    /// Ends and joins the notification thread, also when no tick ever happened.
    ~AudioStream() override;

    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    void setTickFunction(TickFunction function, void* payload);
    void setGenerateFunction(GenerateFunction function, void* payload);

    /// Leaves the stream stopped at the given rate. The base part uses neither the
    /// duration (ms) nor the backend and device, which belong to the device layer.
    virtual bool initialize(uint32_t newRate, uint32_t duration, uint32_t newTickFrequency, const QString& backend,
                            const QString& device, QString* errorText = nullptr);
    /// Opens the default output device of each backend in turn and keeps the first that
    /// opens (a fresh set-up knows no better choice). When none opens, the stream is left
    /// on the last backend tried and the error text names every backend with its reason,
    /// separated by "; ".
    bool initializeOnFirstAvailable(uint32_t newRate, uint32_t duration, uint32_t newTickFrequency,
                                    QString* errorText = nullptr);
    /// Closes the device stream when one is open; afterwards no callback runs.
    virtual void shutdown() = 0;
    virtual QStringList getAvailableBackends() const = 0;
    virtual QString getCurrentBackend() const = 0;
    virtual QStringList getAvailableDevices() const = 0;
    virtual QStringList getAvailableDevices(const QString& backend) const = 0;
    virtual QString getDefaultOutputDevice() const = 0;
    virtual QString getDefaultOutputDevice(const QString& backend) const = 0;
    /// Lets the callbacks run. Returns whether the stream now runs.
    virtual bool start();
    /// From here on requests are silence and make no ticks.
    virtual void stop();

    /// Takes effect from the next tick; the frames left in the current one are kept.
    void setTickFrequency(uint32_t newTickFrequency);
    /// The rate the stream really runs at, which may differ from the one asked for.
    uint32_t getOutputRate() const { return rate.load(); }

    /// Fills one request of the audio device: 2 x frames samples at `output`. Called on
    /// the audio thread; never waits for the lock (a busy lock gives silence), never
    /// allocates and never throws.
    void generate(int16_t* output, uint32_t frames) noexcept;

    /// Whole frames in one tick (the stream itself carries the fraction). A tick
    /// frequency of 0 would divide by zero and a tick of no frames would never end a
    /// request, so both are held at the nearest sound value: 0 Hz counts as 1 Hz, and a
    /// tick is at least one frame long.
    static uint32_t framesPerTick(uint32_t rate, uint32_t tickFrequency);

signals:
    /// Once per tick, on the notification thread, with the latest tick result (a late
    /// emission carries the newest result, not that of its own tick).
    void streamInterrupted(int state);
    /// On the GUI thread, when the device stream stopped by itself (the audio server went
    /// away or the device failed); the stream is then stopped and stays so until it is
    /// initialised again.
    void deviceLost(const QString& reason);

protected:
    /// As stop, but without the lock, so on any thread (the audio thread too) and never
    /// waiting: for the device layer when its device has failed.
    void halt() noexcept { isStarted.store(false); }

private:
    std::atomic<uint32_t> rate{0};
    uint32_t tickFrequency = 0;
    TickFrameCounter tickFrames;
    uint64_t restSamples = 0;  // survives initialize and restarts: the tick count goes on
    chip::ProbedMutex mutex;   // the audio thread only ever try-locks it
    GenerateFunction generateFunction = nullptr;
    void* generatePayload = nullptr;
    TickFunction tickFunction = nullptr;
    void* tickPayload = nullptr;
    std::atomic<int> lastTickResult{-1};
    std::atomic<bool> isStarted{false};
    std::atomic<bool> isQuitting{false};
    QSemaphore tickSemaphore;
    std::thread notifierThread;

    void onTick();
    void runTickNotifier();
};
