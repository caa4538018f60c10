#pragma once

#include <cstdint>
#include <vector>

namespace drumrom
{
/// Closed-loop ADPCM-A encoder: every nibble is chosen by running the chip's own
/// decoder, so the image decodes exactly to what was judged here.
class AdpcmAEncoder
{
public:
    /// Encodes `samples` (12-bit scale, inside +-2047) starting from the decoder's key-on
    /// state. Returns one nibble per sample. Never picks a nibble that would wrap the
    /// decoder's accumulator.
    static std::vector<std::uint8_t> encode(const std::vector<int>& samples);

    /// Packs nibbles two to a byte, high nibble first.
    static std::vector<std::uint8_t> pack(const std::vector<std::uint8_t>& nibbles);
};
}  // namespace drumrom
