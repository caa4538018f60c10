#pragma once

#include <cstdint>

enum class SongType : int32_t
{
    // 16 tracks: FM 1-6, SSG 1-3, six rhythm tracks, ADPCM.
    STANDARD = 0,
    // 19 tracks: the third FM channel is split into one track per operator.
    FM3CH_EXPANDED = 1
};
