#pragma once

#include <cstdint>

// The four sound sources of the YM2608. The values are single bits so that a
// set of sources fits in one integer (static_cast to int32_t and combine).
enum class SoundSource : int32_t
{
    FM = 1,
    SSG = 2,
    RHYTHM = 4,
    ADPCM = 8
};
