#include "audio/audio_stream_rtaudio.hpp"

#include <QCoreApplication>
#include <QRegularExpression>
#include <RtAudio.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

/// RtAudio's error callback carries no user data: it reaches the one stream whose device
/// stream is open (the program opens one at a time).
struct RtAudioErrorRoute
{
    static std::atomic<AudioStreamRtAudio*> receiver;
    static constexpr const char* pulseWriteFailure = "RtApiPulse::callbackEvent: audio write error";

    static void onError(RtAudioError::Type type, const std::string& message)
    {
        // Warnings (an underrun, a late buffer) leave the stream running, all but one:
        // RtAudio reports a PulseAudio server that went away only as a warning about a
        // failed write, and then calls for the next buffer at once, round after round.
        const bool isWarning = type == RtAudioError::WARNING || type == RtAudioError::DEBUG_WARNING;
        if (isWarning && message.rfind(pulseWriteFailure, 0) != 0) return;
        if (AudioStreamRtAudio* stream = receiver.load()) stream->noteDeviceFailure(message);
    }

    static void release(AudioStreamRtAudio* stream) { receiver.compare_exchange_strong(stream, nullptr); }
};

std::atomic<AudioStreamRtAudio*> RtAudioErrorRoute::receiver{nullptr};

namespace
{
constexpr unsigned int channels = 2;
constexpr unsigned int bufferCount = 2;
const char* const jackClientName = "HalvorQuintet";  // the client name on JACK
constexpr int deviceWatchMs = 200;
constexpr int rtAudioCloseWaitMs = 10000;

// ALSA without a card and libjack without a server write pages of complaints to stderr
// while RtAudio merely asks them for devices; the error text says what went wrong instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void quietJack(const char*) {}

std::unique_ptr<RtAudio> makeQuietRtAudioOf(RtAudio::Api api)
{
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(&quietAlsa);
        jack_set_error_function(&quietJack);
        jack_set_info_function(&quietJack);
    });
    auto audio = std::make_unique<RtAudio>(api);
    audio->showWarnings(false);
    return audio;
}

/// RtAudio for an API, or RtAudio's own choice for UNSPECIFIED and the dummy API: the
/// first compiled API that has a device, else the last one. The choice is made here, as
/// RtAudio makes it, because RtAudio's constructor would probe every API with its
/// warnings on.
std::unique_ptr<RtAudio> makeQuietRtAudio(RtAudio::Api api)
{
    if (api != RtAudio::UNSPECIFIED && api != RtAudio::RTAUDIO_DUMMY) return makeQuietRtAudioOf(api);
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    std::unique_ptr<RtAudio> audio;
    for (RtAudio::Api candidate : apis) {
        if (candidate == RtAudio::RTAUDIO_DUMMY) continue;
        audio = makeQuietRtAudioOf(candidate);
        if (audio->getDeviceCount() > 0) break;
    }
    return audio ? std::move(audio) : makeQuietRtAudioOf(RtAudio::UNSPECIFIED);
}

/// Why a backend that lists no device cannot play, in the user's words.
QString noDeviceReason(RtAudio::Api api)
{
    switch (api) {
    case RtAudio::UNIX_JACK:
        return AudioStreamRtAudio::tr("no server running");
    case RtAudio::LINUX_PULSE:
        return AudioStreamRtAudio::tr("no server");
    case RtAudio::LINUX_ALSA:
    case RtAudio::LINUX_OSS:
        return AudioStreamRtAudio::tr("no sound card");
    default:
        return AudioStreamRtAudio::tr("no output device");
    }
}

/// The rate to open a device at when it does not offer `rate`: its preferred rate, else
/// the nearest rate it lists. 0 when it offers `rate` or names no other.
uint32_t rateOfferedInstead(const RtAudio::DeviceInfo& info, uint32_t rate)
{
    const std::vector<unsigned int>& rates = info.sampleRates;
    const auto offers = [&rates](unsigned int r) { return std::find(rates.begin(), rates.end(), r) != rates.end(); };
    if (offers(rate)) return 0;
    const unsigned int preferred = info.preferredSampleRate;
    if (preferred != 0 && preferred != rate && (rates.empty() || offers(preferred))) return preferred;
    if (rates.empty()) return 0;
    const auto distance = [rate](unsigned int r) { return r > rate ? r - rate : rate - r; };
    return *std::min_element(rates.begin(), rates.end(),
                             [&](unsigned int a, unsigned int b) { return distance(a) < distance(b); });
}

int audioCallback(void* outputBuffer, void*, unsigned int frames, double, RtAudioStreamStatus, void* userData)
{
    auto* stream = static_cast<AudioStreamRtAudio*>(userData);
    stream->generate(static_cast<int16_t*>(outputBuffer), frames);
    stream->noteDeviceCall();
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

    bool isEmpty() const { return devices.empty(); }

    const RtAudio::DeviceInfo* infoOf(unsigned int id) const
    {
        for (const Device& device : devices) {
            if (device.first == id) return &device.second;
        }
        return nullptr;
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
        return makeQuietRtAudio(compiledApiNamed(backend, RtAudio::RTAUDIO_DUMMY));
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

AudioStreamRtAudio::AudioStreamRtAudio(QObject* parent)
    : AudioStream(parent), rtAudio(makeQuietRtAudio(RtAudio::UNSPECIFIED))
{
    deviceWatch.setInterval(deviceWatchMs);
    connect(&deviceWatch, &QTimer::timeout, this, &AudioStreamRtAudio::checkDevice);
}

AudioStreamRtAudio::~AudioStreamRtAudio()
{
    RtAudioErrorRoute::release(this);
    closeDeviceStream();
    rtAudio.reset();
}

void AudioStreamRtAudio::setBackend(const QString& backend)
{
    RtAudioErrorRoute::release(this);
    closeDeviceStream();
    rtAudio = makeQuietRtAudio(compiledApiNamed(backend, RtAudio::UNSPECIFIED));
}

void AudioStreamRtAudio::closeDeviceStream()
{
    // When the JACK server shuts the client down, RtAudio closes the stream on a thread of
    // its own if it finds the stream running, and a second close beside it frees the
    // client twice. The server stops calling its clients before it shuts them down: a
    // running stream is closed here only once it has been called since we looked, and
    // otherwise left to RtAudio's thread. One that neither is called nor closes within the
    // limit stays open (its memory taken) rather than be closed twice.
    if (rtAudio->isStreamRunning() && rtAudio->getCurrentApi() == RtAudio::UNIX_JACK) {
        const uint64_t callsBefore = deviceCalls.load();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(rtAudioCloseWaitMs);
        while (deviceCalls.load() == callsBefore) {
            if (!rtAudio->isStreamOpen()) return;  // closed by RtAudio's thread
            if (std::chrono::steady_clock::now() > deadline) {
                static_cast<void>(rtAudio.release());
                rtAudio = makeQuietRtAudio(RtAudio::UNIX_JACK);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    closeStreamOf(*rtAudio);
}

bool AudioStreamRtAudio::initialize(uint32_t newRate, uint32_t duration, uint32_t newTickFrequency,
                                    const QString& backend, const QString& device, QString* errorText)
{
    deviceWatch.stop();
    setBackend(backend);
    hasDeviceFailed.store(false);

    const DeviceScan devices(*rtAudio);
    uint32_t effectiveRate = newRate;
    bool isOpened = false;
    QString reason;
    if (devices.isEmpty()) {
        // Nothing to open: RtAudio would only say that device 0 is invalid.
        reason = noDeviceReason(rtAudio->getCurrentApi());
    } else {
        const unsigned int deviceId = devices.outputIdNamed(device);
        isOpened = openStreamAt(newRate, deviceId, duration, &reason);
        const RtAudio::DeviceInfo* info = devices.infoOf(deviceId);
        const uint32_t offered = info ? rateOfferedInstead(*info, newRate) : 0;
        if (!isOpened && offered != 0) isOpened = openStreamAt(offered, deviceId, duration, nullptr);
        if (isOpened) effectiveRate = rtAudio->getStreamSampleRate();
    }
    if (errorText) *errorText = isOpened ? QString() : QString("%1: %2").arg(getCurrentBackend(), reason);

    AudioStream::initialize(effectiveRate, duration, newTickFrequency, backend, device, errorText);
    return isOpened;
}

bool AudioStreamRtAudio::openStreamAt(uint32_t newRate, unsigned int deviceId, uint32_t duration, QString* errorText)
{
    RtAudio::StreamParameters output;
    output.deviceId = deviceId;
    output.nChannels = channels;
    output.firstChannel = 0;

    RtAudio::StreamOptions options;
    options.flags = RTAUDIO_SCHEDULE_REALTIME;
    options.numberOfBuffers = bufferCount;
    options.streamName = jackClientName;
    options.priority = 0;

    // RtAudio may change the count; the tick count does not depend on it.
    unsigned int bufferFrames = static_cast<uint32_t>(newRate * duration / 1000u);
    try {
        rtAudio->openStream(&output, nullptr, RTAUDIO_SINT16, newRate, &bufferFrames, &audioCallback, this, &options,
                            &RtAudioErrorRoute::onError);
        RtAudioErrorRoute::receiver.store(this);
        return true;
    } catch (const RtAudioError& error) {
        if (errorText) *errorText = QString::fromStdString(error.getMessage());
        return false;
    }
}

void AudioStreamRtAudio::noteDeviceFailure(const std::string& message) noexcept
{
    // May run on the audio thread: never wait for the GUI thread; the text is a courtesy.
    std::unique_lock<std::mutex> lock(failureMutex, std::try_to_lock);
    if (lock.owns_lock()) {
        try {
            failureText = QString::fromStdString(message);
        } catch (...) {  // the failure itself is still noted below
        }
    }
    hasDeviceFailed.store(true);
    // The device layer goes on calling (on PulseAudio as fast as it can) until the GUI
    // thread closes it: from the next call on, silence and no ticks.
    AudioStream::halt();
}

void AudioStreamRtAudio::checkDevice()
{
    QString reason;
    if (hasDeviceFailed.load()) {
        std::lock_guard<std::mutex> lock(failureMutex);
        // "RtApiPulse::callbackEvent: audio write error, ...": the backend is named anyway.
        static const QRegularExpression place("^RtApi\\w+::\\w+(\\(\\))?: ");
        reason = QString(failureText).remove(place);
    } else if (!rtAudio->isStreamOpen()) {
        reason = tr("the server closed the stream");
    } else {
        return;
    }
    deviceWatch.stop();
    AudioStream::stop();
    // A failed device may still call round after round: closing joins its thread.
    RtAudioErrorRoute::release(this);
    closeDeviceStream();
    emit deviceLost(QString("%1: %2").arg(getCurrentBackend(), reason));
}

void AudioStreamRtAudio::shutdown()
{
    deviceWatch.stop();
    RtAudioErrorRoute::release(this);
    closeDeviceStream();
}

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
    if (!rtAudio->isStreamRunning()) {
        try {
            rtAudio->startStream();
        } catch (const RtAudioError& error) {
            error.printMessage();
        }
    }
    // With the error callback in place RtAudio reports a failed start there, not by throwing
    // (a server that went away while the stream was stopped refuses it, for instance).
    if (hasDeviceFailed.load()) {
        checkDevice();
        return false;
    }
    if (!rtAudio->isStreamRunning()) {
        AudioStream::stop();
        return false;
    }
    // Only an event loop can hear of a lost device; a program without one has no one to tell.
    if (QCoreApplication::instance()) deviceWatch.start();
    return true;
}

void AudioStreamRtAudio::stop()
{
    deviceWatch.stop();
    AudioStream::stop();
    if (!rtAudio->isStreamRunning()) return;
    try {
        rtAudio->stopStream();
    } catch (const RtAudioError& error) {
        error.printMessage();
    }
}
