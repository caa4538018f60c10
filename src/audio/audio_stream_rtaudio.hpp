#pragma once

#include "audio/audio_stream.hpp"

#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class RtAudio;

/// The audio stream on a device reached through RtAudio. Backends are RtAudio's APIs
/// and devices RtAudio's devices, both named by RtAudio's own (UTF-8) names. Failures of
/// RtAudio come back as a false result or an empty answer; no exception leaves here.
class AudioStreamRtAudio : public AudioStream
{
    Q_OBJECT

public:
    /// Starts on RtAudio's own choice of API.
    explicit AudioStreamRtAudio(QObject* parent = nullptr);
    /// Closes an open device stream before the notification thread is joined.
    ~AudioStreamRtAudio() override;

    /// Switches to the compiled API of that display name (case-sensitive), or to
    /// RtAudio's own choice when no API has it. Replacing the RtAudio object closes
    /// any device stream it had open.
    void setBackend(const QString& backend);

    /// Opens a 16-bit stereo output stream on the named backend and device (the
    /// default output device when no device of two or more output channels has the
    /// name) with a buffer of rate x duration / 1000 frames. A device that does not
    /// offer the rate (a JACK server runs at its own rate only) is opened at its
    /// preferred rate, else the nearest rate it lists; getOutputRate tells which.
    /// Returns whether it opened; on failure the error text names the backend and the
    /// reason ("Jack: no server running", or RtAudio's message) and the stream still
    /// counts ticks at the requested rate. Either way the stream is left stopped.
    bool initialize(uint32_t newRate, uint32_t duration, uint32_t newTickFrequency, const QString& backend,
                    const QString& device, QString* errorText = nullptr) override;
    void shutdown() override;
    QStringList getAvailableBackends() const override;
    QString getCurrentBackend() const override;
    /// Devices with more than one output channel, in RtAudio's order.
    QStringList getAvailableDevices() const override;
    QStringList getAvailableDevices(const QString& backend) const override;
    /// Empty when the backend has no devices.
    QString getDefaultOutputDevice() const override;
    QString getDefaultOutputDevice(const QString& backend) const override;
    /// Returns false, leaving the stream stopped, when no device stream is open (for
    /// instance after a failed initialize) or the device refuses to start.
    bool start() override;
    void stop() override;

    /// Counts a call of the device for a buffer (on the audio thread).
    void noteDeviceCall() noexcept { deviceCalls.fetch_add(1, std::memory_order_relaxed); }

private:
    std::unique_ptr<RtAudio> rtAudio;  // never empty
    // RtAudio closes a JACK stream on its own thread when the server goes away, and
    // reports other failures of a running stream through its error callback, which may
    // run on the audio thread; the GUI thread looks at both while the stream runs.
    QTimer deviceWatch;
    std::atomic<bool> hasDeviceFailed{false};
    std::mutex failureMutex;  // the reporting side only ever try-locks it
    QString failureText;
    std::atomic<uint64_t> deviceCalls{0};

    bool openStreamAt(uint32_t newRate, unsigned int deviceId, uint32_t duration, QString* errorText);
    /// Closes an open device stream; a JACK stream that RtAudio may be closing on its own
    /// thread is left to RtAudio.
    void closeDeviceStream();
    void checkDevice();
    void noteDeviceFailure(const std::string& message) noexcept;
    friend struct RtAudioErrorRoute;
};
