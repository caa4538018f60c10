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

/// One more than the highest step volume of a track of the source: FM 128, SSG 16,
/// rhythm 32, ADPCM 256. A value that is no source takes no volume (0).
constexpr int stepVolumeLimit(SoundSource source)
{
    switch (source) {
    case SoundSource::FM:
        return 128;
    case SoundSource::SSG:
        return 16;
    case SoundSource::RHYTHM:
        return 32;
    case SoundSource::ADPCM:
        return 256;
    }
    return 0;
}
