#include "audio/audio_stream_rtaudio.hpp"

#include <RtAudio.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr unsigned int kChannels = 2;
constexpr unsigned int kBufferCount = 2;
const char* const kStreamName = "HalvorQuintet";  // the client name on JACK

int audioCallback(void* outputBuffer, void*, unsigned int frames, double, RtAudioStreamStatus, void* userData)
{
    static_cast<AudioStream*>(userData)->generate(static_cast<int16_t*>(outputBuffer), frames);
    return 0;
}

/// The compiled API whose display name is `name`, compared byte for byte.
RtAudio::Api compiledApiNamed(const QString& name, RtAudio::Api otherwise)
{
    const std::string wanted = name.toStdString();
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    for (RtAudio::Api api : apis) {
        if (RtAudio::getApiDisplayName(api) == wanted) return api;
    }
    return otherwise;
}

/// One pass over the devices of an API. Every probe may cost a connection to the audio
/// server (on JACK a client of its own each time), so the default output device comes
/// from the same pass: the first device RtAudio flags as the default output, else device
/// 0, as RtAudio's own answer goes.
class DeviceScan
{
public:
    explicit DeviceScan(RtAudio& audio)
    {
        const unsigned int count = audio.getDeviceCount();
        for (unsigned int id = 0; id < count; ++id) {
            try {
                devices.emplace_back(id, audio.getDeviceInfo(id));
            } catch (const RtAudioError&) {  // vanished since it was counted
            }
        }
        const auto flagged = std::find_if(devices.begin(), devices.end(),
                                          [](const Device& device) { return device.second.isDefaultOutput; });
        if (flagged != devices.end()) defaultOutput = flagged->first;
    }

    QStringList stereoOutputNames() const
    {
        QStringList names;
        for (const Device& device : devices) {
            if (isStereoOutput(device)) names.append(QString::fromStdString(device.second.name));
        }
        return names;
    }

    /// Empty when the API has no devices.
    QString defaultOutputName() const
    {
        for (const Device& device : devices) {
            if (device.first == defaultOutput) return QString::fromStdString(device.second.name);
        }
        return QString();
    }

    /// The first stereo output device of that name, compared as UTF-8 bytes, else the
    /// default output device.
    unsigned int outputIdNamed(const QString& name) const
    {
        const std::string wanted = name.toStdString();
        for (const Device& device : devices) {
            if (isStereoOutput(device) && device.second.name == wanted) return device.first;
        }
        return defaultOutput;
    }

private:
    using Device = std::pair<unsigned int, RtAudio::DeviceInfo>;
    std::vector<Device> devices;
    unsigned int defaultOutput = 0;

    static bool isStereoOutput(const Device& device) { return device.second.outputChannels > 1; }
};

/// RtAudio for a backend that is not the current one. An unknown name asks for the
/// dummy API, which RtAudio replaces by its own choice.
std::unique_ptr<RtAudio> temporaryRtAudio(const QString& backend)
{
    try {
        return std::make_unique<RtAudio>(compiledApiNamed(backend, RtAudio::RTAUDIO_DUMMY));
    } catch (const RtAudioError& error) {
        error.printMessage();
        return nullptr;
    }
}

void closeStreamOf(RtAudio& audio)
{
    if (!audio.isStreamOpen()) return;
    try {
        audio.closeStream();
    } catch (const RtAudioError& error) {
        error.printMessage();
    }
}
}  // namespace

AudioStreamRtAudio::AudioStreamRtAudio(QObject* parent) : AudioStream(parent), rtAudio(std::make_unique<RtAudio>()) {}

AudioStreamRtAudio::~AudioStreamRtAudio() { rtAudio.reset(); }

void AudioStreamRtAudio::setBackend(const QString& backend)
{
    rtAudio = std::make_unique<RtAudio>(compiledApiNamed(backend, RtAudio::UNSPECIFIED));
}

bool AudioStreamRtAudio::initialize(uint32_t rate, uint32_t duration, uint32_t tickFrequency, const QString& backend,
                                    const QString& device, QString* errorText)
{
    closeStreamOf(*rtAudio);
    setBackend(backend);

    RtAudio::StreamParameters output;
    output.deviceId = DeviceScan(*rtAudio).outputIdNamed(device);
    output.nChannels = kChannels;
    output.firstChannel = 0;

    RtAudio::StreamOptions options;
    options.flags = RTAUDIO_SCHEDULE_REALTIME;
    options.numberOfBuffers = kBufferCount;
    options.streamName = kStreamName;
    options.priority = 0;

    // RtAudio may change the count; the tick count does not depend on it.
    unsigned int bufferFrames = static_cast<uint32_t>(rate * duration / 1000u);
    uint32_t effectiveRate = rate;
    bool isOpened = false;
    try {
        rtAudio->openStream(&output, nullptr, RTAUDIO_SINT16, rate, &bufferFrames, &audioCallback, this, &options,
                            nullptr);
        isOpened = true;
        effectiveRate = rtAudio->getStreamSampleRate();
        if (errorText) errorText->clear();
    } catch (const RtAudioError& error) {
        error.printMessage();
        if (errorText) *errorText = QString::fromStdString(error.getMessage());
    }

    AudioStream::initialize(effectiveRate, duration, tickFrequency, backend, device, errorText);
    return isOpened;
}

void AudioStreamRtAudio::shutdown() { closeStreamOf(*rtAudio); }

QStringList AudioStreamRtAudio::getAvailableBackends() const
{
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    QStringList names;
    for (RtAudio::Api api : apis)
        names.append(QString::fromStdString(RtAudio::getApiDisplayName(api)));
    return names;
}

QString AudioStreamRtAudio::getCurrentBackend() const
{
    return QString::fromStdString(RtAudio::getApiDisplayName(rtAudio->getCurrentApi()));
}

QStringList AudioStreamRtAudio::getAvailableDevices() const { return DeviceScan(*rtAudio).stereoOutputNames(); }

QStringList AudioStreamRtAudio::getAvailableDevices(const QString& backend) const
{
    const std::unique_ptr<RtAudio> audio = temporaryRtAudio(backend);
    return audio ? DeviceScan(*audio).stereoOutputNames() : QStringList();
}

QString AudioStreamRtAudio::getDefaultOutputDevice() const { return DeviceScan(*rtAudio).defaultOutputName(); }

QString AudioStreamRtAudio::getDefaultOutputDevice(const QString& backend) const
{
    const std::unique_ptr<RtAudio> audio = temporaryRtAudio(backend);
    return audio ? DeviceScan(*audio).defaultOutputName() : QString();
}

bool AudioStreamRtAudio::start()
{
    AudioStream::start();
    if (!rtAudio->isStreamOpen()) {
        AudioStream::stop();
        return false;
    }
    if (rtAudio->isStreamRunning()) return true;
    try {
        rtAudio->startStream();
        return true;
    } catch (const RtAudioError& error) {
        error.printMessage();
        AudioStream::stop();
        return false;
    }
}

void AudioStreamRtAudio::stop()
{
    AudioStream::stop();
    if (!rtAudio->isStreamRunning()) return;
    try {
        rtAudio->stopStream();
    } catch (const RtAudioError& error) {
        error.printMessage();
    }
}
