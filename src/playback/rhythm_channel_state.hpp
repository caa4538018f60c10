#pragma once

#include <cstdint>

/// One of the six built-in drums: its level, its outputs and its mute flag.
struct RhythmChannelState
{
    int volume = 31;
    int temporaryVolume = -1;
    std::uint8_t pan = 3;
    bool isMute = false;
};
