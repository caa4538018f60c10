/*
 * Turns the audio device's requests for frames into a steady run of ticks and sound. Each request
 * walks through generate, which runs the tick callback whenever the current tick has no frames
 * left and has the sample callback fill the stretch up to the next boundary. Tick results cross to
 * a second thread through an atomic and a semaphore, and are emitted as a signal there. One mutex
 * guards the callbacks and the tick length.
 */
#include "audio/audio_stream.hpp"

#include <algorithm>

AudioStream::AudioStream(QObject* parent) : QObject(parent)
{
    // Started last, once every field it reads is in place.
    notifierThread = std::thread(&AudioStream::runTickNotifier, this);
}

AudioStream::~AudioStream()
{
    // Set before the release, so the notifier, once woken, finds the flag and returns; otherwise
    // it could wait again and the join would never end.
    isQuitting.store(true);
    tickSemaphore.release();
    notifierThread.join();
}

void AudioStream::setTickFunction(TickFunction function, void* payload)
{
    // generate holds this lock for a whole request, so it never sees a new function with an old
    // payload.
    std::lock_guard<chip::ProbedMutex> lock(mutex);
    tickFunction = function;
    tickPayload = payload;
}

void AudioStream::setGenerateFunction(GenerateFunction function, void* payload)
{
    std::lock_guard<chip::ProbedMutex> lock(mutex);
    generateFunction = function;
    generatePayload = payload;
}

bool AudioStream::initialize(uint32_t newRate, uint32_t, uint32_t newTickFrequency, const QString&, const QString&,
                             QString*)
{
    isStarted.store(false);
    this->rate.store(newRate);
    std::lock_guard<chip::ProbedMutex> lock(mutex);
    this->tickFrequency = newTickFrequency;
    tickFrames.reset(newRate, newTickFrequency);
    return true;
}

bool AudioStream::initializeOnFirstAvailable(uint32_t newRate, uint32_t duration, uint32_t newTickFrequency,
                                             QString* errorText)
{
    QStringList reasons;
    for (const QString& backend : getAvailableBackends()) {
        QString reason;
        if (initialize(newRate, duration, newTickFrequency, backend, getDefaultOutputDevice(backend), &reason)) {
            if (errorText) errorText->clear();
            return true;
        }
        reasons.append(reason);
    }
    if (errorText) *errorText = reasons.isEmpty() ? tr("No audio interface is available.") : reasons.join("; ");
    return false;
}

bool AudioStream::start()
{
    std::lock_guard<chip::ProbedMutex> lock(mutex);
    isStarted.store(true);
    return true;
}

void AudioStream::stop()
{
    // Waits out a request in progress, so no callback is still running once this returns.
    std::lock_guard<chip::ProbedMutex> lock(mutex);
    isStarted.store(false);
}

void AudioStream::setTickFrequency(uint32_t newTickFrequency)
{
    std::lock_guard<chip::ProbedMutex> lock(mutex);
    this->tickFrequency = newTickFrequency;
    tickFrames.reset(rate.load(), newTickFrequency);
}

uint32_t AudioStream::framesPerTick(uint32_t rate, uint32_t tickFrequency)
{
    return std::max<uint32_t>(1, rate / std::max<uint32_t>(1, tickFrequency));
}

void AudioStream::generate(int16_t* output, uint32_t frames) noexcept
{
    const chip::CallbackProbe::Scope callback;
    std::unique_lock<chip::ProbedMutex> lock(mutex, std::try_to_lock);
    // Silent requests leave restSamples alone: the tick resumes where it paused.
    if (!lock.owns_lock() || !generateFunction || !tickFunction || !isStarted.load()) {
        std::fill_n(output, 2 * static_cast<size_t>(frames), int16_t{0});
        return;
    }

    while (frames > 0) {
        // With ticks of 735 frames, a first request of 512 leaves 223; the next plays those, then
        // ticks and plays 289.
        if (restSamples == 0) {
            restSamples = tickFrames.next();
            onTick();
        }
        const auto piece = static_cast<uint32_t>(std::min<uint64_t>(restSamples, frames));
        restSamples -= piece;
        frames -= piece;
        generateFunction(output, piece, generatePayload);
        output += 2 * static_cast<size_t>(piece);
    }
}

void AudioStream::onTick()
{
    // Sequentially consistent: the result is visible before the notifier can wake.
    lastTickResult.store(tickFunction(tickPayload));
    tickSemaphore.release();
}

void AudioStream::runTickNotifier()
{
    for (;;) {
        tickSemaphore.acquire();
        // Checked before emitting, so ticks still queued at shutdown are dropped.
        if (isQuitting.load()) return;
        emit streamInterrupted(lastTickResult.load());
    }
}
