#include "chip/drum_rom.hpp"

namespace chip
{
const std::array<std::uint8_t, DrumRom::size>& DrumRom::image()
{
    // Written at build time by tools/drum_rom: exactly `size` comma-separated bytes.
    static constexpr std::array<std::uint8_t, size> bytes{{
#include "chip/drum_rom_image.inc"
    }};
    return bytes;
}
}  // namespace chip
