#pragma once

#include <cstdint>
#include "model/sound_source.hpp"
#include "playback/jam_key.hpp"

/// A sounding jam key: which key, on which channel of which sound source.
struct JamKeyInfo
{
    JamKey key = JamKey::LOW_C;
    /// FM 0 to 5, SSG 0 to 2, ADPCM 0; -1 in a key-off answer that found no key.
    int32_t channelInSource = -1;
    SoundSource source = SoundSource::FM;
    /// The note number of a MIDI key; for the other keys whatever the caller gave.
    int32_t keyNumber = 0;
};
