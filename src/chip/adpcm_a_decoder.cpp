#include "chip/adpcm_a_decoder.hpp"

#include <array>

namespace chip
{
namespace
{
// Step sizes: roughly 16 x 1.1^i, as published for the chip.
constexpr std::array<std::int16_t, AdpcmADecoder::stepIndexCount> stepSizes{
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,   45,   50,   55,   60,  66,  73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209,  230,  253,  279,  307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};

// How the step index moves for each magnitude: small nibbles shrink the step, large grow it.
constexpr std::array<int, 8> stepIndexMoves{-1, -1, -1, -1, 2, 5, 7, 9};

constexpr int accumulatorBits = 12;
constexpr int accumulatorRange = 1 << accumulatorBits;
}  // namespace

std::int16_t AdpcmADecoder::decode(std::uint8_t nibble)
{
    const int magnitude = nibble & 0x07;
    const int step = stepSizes[static_cast<std::size_t>(stepIndex_)];
    // (2m + 1) x step / 8, truncated, then signed: the die builds the same value from
    // step, step/2, step/4 and step/8.
    int delta = (2 * magnitude + 1) * step / 8;
    if (nibble & 0x08) {
        delta = -delta;
    }
    // The 12-bit accumulator wraps instead of saturating; an encoder must keep clear of it.
    int sum = (accumulator + delta) & (accumulatorRange - 1);
    if (sum >= accumulatorRange / 2) {
        sum -= accumulatorRange;
    }
    accumulator = static_cast<std::int16_t>(sum);

    stepIndex_ += stepIndexMoves[static_cast<std::size_t>(magnitude)];
    if (stepIndex_ < 0) {
        stepIndex_ = 0;
    } else if (stepIndex_ >= stepIndexCount) {
        stepIndex_ = stepIndexCount - 1;
    }
    return accumulator;
}
}  // namespace chip
