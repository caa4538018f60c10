#pragma once

// An audio stream wired to a controller as the main window wires the real one.

#include <cstdint>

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

/// Connected, initialised at the rate and 60 ticks a second, and started.
inline void playThrough(AudioStream& stream, HalvorQuintet& core, std::uint32_t rate)
{
    connectToController(stream, core);
    stream.initialize(rate, 40, 60, {}, {});
    stream.start();
}
