/*
 * Pairs a song type with the descriptors of its tracks.
 */
#pragma once

#include <vector>

#include "model/song_type.hpp"
#include "model/track_descriptor.hpp"

struct SongLayout
{
    SongType type = SongType::STANDARD;
    // In track order.
    std::vector<TrackDescriptor> tracks;
};
