#pragma once

#include <cstdint>
#include <vector>
#include "io/byte_buffer.hpp"
#include "io/s98_tag.hpp"

namespace io
{
// Appends a complete S98 v3 file: the 128-byte header with its device list, the
// logged dump unchanged, the end mark and, when asked, the tag block. The low
// four bits of `target` choose the FM chip (1 YM2608, 2 YM2612, 4 YM2203, 0
// none); 0x10 or 0x20 sends the SSG to a separate AY-3-8910 or YM2149.
void buildS98Image(ByteBuffer& out, uint32_t target, const std::vector<uint8_t>& dump, uint32_t clock,
                   uint32_t syncRate, bool loopEnabled, uint32_t loopPosition, bool tagEnabled, const S98Tag& tag);
}  // namespace io
