#pragma once

// An audio stream without a device: whoever calls generate is its audio thread, as a
// device's callback thread would be. Streams are wired to a controller as the main
// window wires the real one.

#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"

/// The tick callback runs the controller's tick, the sample callback its mix.
inline void connectToController(AudioStream& stream, HalvorQuintet& core)
{
    stream.setTickFunction([](void* payload) { return static_cast<HalvorQuintet*>(payload)->onStreamTick(); }, &core);
    stream.setGenerateFunction(
        [](int16_t* output, size_t frames, void* payload) {
            static_cast<HalvorQuintet*>(payload)->renderStreamSamples(output, frames);
        },
        &core);
}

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

    /// Ticks and mixes the controller, at the rate and 60 ticks a second; started.
    void playThrough(HalvorQuintet& core, uint32_t rate)
    {
        connectToController(*this, core);
        initialize(rate, 40, 60, {}, {});
        start();
    }
};
