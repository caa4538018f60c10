#pragma once

#include <cstdint>

namespace chip
{
/// The rhythm voices' ADPCM-A decoder: a 12-bit two's-complement accumulator that
/// wraps (no saturation) and a 49-entry step table walked by the nibble magnitude.
/// The drum image generator encodes against this same class, so the image decodes
/// here exactly as it was auditioned.
class AdpcmADecoder
{
public:
    static constexpr int stepIndexCount = 49;

    /// Key-on state: accumulator 0, step index 0.
    void reset()
    {
        accumulator = 0;
        stepIndex_ = 0;
    }

    /// Decodes one nibble (bit 3 sign, bits 2-0 magnitude) and returns the new value.
    std::int16_t decode(std::uint8_t nibble);

    /// The decoded value in -2048 .. 2047.
    std::int16_t value() const { return accumulator; }
    int stepIndex() const { return stepIndex_; }

private:
    std::int16_t accumulator = 0;
    int stepIndex_ = 0;
};
}  // namespace chip
