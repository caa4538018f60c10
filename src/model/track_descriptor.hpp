#pragma once

#include <cstdint>

#include "model/sound_source.hpp"

// Which channel a track drives. The number equals the track's index in its song.
struct TrackDescriptor
{
    int32_t number = 0;
    SoundSource source = SoundSource::FM;
    // FM 0 to 8 (6 to 8 only in the FM3ch expanded layout), SSG 0 to 2,
    // rhythm 0 to 5, ADPCM 0.
    int32_t channelInSource = 0;
};

inline bool operator==(const TrackDescriptor& a, const TrackDescriptor& b)
{
    return a.number == b.number && a.source == b.source && a.channelInSource == b.channelInSource;
}

inline bool operator!=(const TrackDescriptor& a, const TrackDescriptor& b) { return !(a == b); }
