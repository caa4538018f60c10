#pragma once

#include <cstdint>
#include <vector>
#include "io/byte_buffer.hpp"
#include "io/gd3_tag.hpp"

namespace io
{
// Appends a complete VGM 1.71 file: the 256-byte header, the logged command
// data unchanged, the end command and, when asked, the GD3 tag. The low four
// bits of `target` choose the FM chip (1 YM2608, 2 YM2612, 4 YM2203, 8 YM2610,
// 0 none); 0x10 or 0x20 sends the SSG to a separate AY8910 or YM2149.
void buildVgmImage(ByteBuffer& out, uint32_t target, const std::vector<uint8_t>& data, uint32_t clock, uint32_t rate,
                   bool loopEnabled, uint32_t loopPosition, uint32_t loopSamples, uint32_t totalSamples,
                   bool gd3Enabled, const GD3Tag& tag);

// The value of the header's YM2610 clock field for a target: 0 unless the FM chip is
// the YM2610B (8), which VGM readers tell from the YM2610 by bit 31.
uint32_t ym2610ClockField(int target, uint32_t clock);
}  // namespace io
