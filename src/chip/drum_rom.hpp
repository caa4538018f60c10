#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace chip
{
/// Our own drum sounds for the six rhythm voices, ADPCM-A encoded into one 8 KiB image
/// laid out like the chip's internal ROM: each voice owns the same byte range there, so
/// lengths and stop points match. The image is made at build time by tools/drum_rom.
class DrumRom
{
public:
    static constexpr std::size_t size = 8192;
    static constexpr int voiceCount = 6;

    /// One voice's bytes; `end` is inclusive. Half-rate voices take one nibble every
    /// second rhythm step (master clock / 864 instead of / 432).
    struct Region
    {
        std::uint16_t start;
        std::uint16_t end;
        bool halfRate;
        const char* name;
    };

    /// Voice order of the key-on bits: BD, SD, TOP, HH, TOM, RIM.
    static constexpr std::array<Region, voiceCount> regions{{
        {0x0000, 0x01BF, false, "bass drum"},
        {0x01C0, 0x043F, false, "snare drum"},
        {0x0440, 0x1B7F, false, "top cymbal"},
        {0x1B80, 0x1CFF, false, "hi-hat"},
        {0x1D00, 0x1F7F, true, "tom"},
        {0x1F80, 0x1FFF, true, "rim shot"},
    }};

    static const std::array<std::uint8_t, size>& image();
};
}  // namespace chip
