#include "adpcm_a_encoder.hpp"

#include "chip/adpcm_a_decoder.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace drumrom
{
namespace
{
constexpr int nibbleCount = 16;
constexpr std::int64_t unreachable = std::numeric_limits<std::int64_t>::max();

// Decodes `nibble` on `decoder`; false when the accumulator would wrap. |delta| is always
// between 2 and 2910, so a wrap shows as the value moving against the nibble's sign.
bool decodeWithoutWrap(chip::AdpcmADecoder& decoder, std::uint8_t nibble)
{
    const int before = decoder.value();
    const int after = decoder.decode(nibble);
    return (nibble & 0x08) ? after < before : after > before;
}

std::int64_t squaredError(const chip::AdpcmADecoder& decoder, int target)
{
    const std::int64_t error = decoder.value() - target;
    return error * error;
}

// The smallest error the next nibble can reach from `decoder`'s state.
std::int64_t bestNextError(const chip::AdpcmADecoder& decoder, int target)
{
    std::int64_t best = unreachable;
    for (int nibble = 0; nibble < nibbleCount; ++nibble) {
        chip::AdpcmADecoder next = decoder;
        if (decodeWithoutWrap(next, static_cast<std::uint8_t>(nibble))) {
            best = std::min(best, squaredError(next, target));
        }
    }
    return best;
}
}  // namespace

std::vector<std::uint8_t> AdpcmAEncoder::encode(const std::vector<int>& samples)
{
    std::vector<std::uint8_t> nibbles;
    nibbles.reserve(samples.size());
    chip::AdpcmADecoder decoder;
    decoder.reset();

    // Each nibble is judged by its own error plus the best error the following nibble can
    // reach from the state it leaves: a purely greedy choice starves or blows up the step
    // size before transients. (A full beam search over decoder states gained only about
    // 1 dB on these sounds at twenty times the cost.)
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int64_t bestCost = unreachable;
        std::uint8_t bestNibble = 0;
        for (int candidate = 0; candidate < nibbleCount; ++candidate) {
            chip::AdpcmADecoder next = decoder;
            if (!decodeWithoutWrap(next, static_cast<std::uint8_t>(candidate))) {
                continue;
            }
            const std::int64_t following = i + 1 < samples.size() ? bestNextError(next, samples[i + 1]) : 0;
            if (following == unreachable) {
                continue;
            }
            const std::int64_t cost = squaredError(next, samples[i]) + following;
            if (cost < bestCost) {
                bestCost = cost;
                bestNibble = static_cast<std::uint8_t>(candidate);
            }
        }
        decoder.decode(bestNibble);
        nibbles.push_back(bestNibble);
    }
    return nibbles;
}

std::vector<std::uint8_t> AdpcmAEncoder::pack(const std::vector<std::uint8_t>& nibbles)
{
    std::vector<std::uint8_t> bytes((nibbles.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < nibbles.size(); ++i) {
        const int shift = (i % 2 == 0) ? 4 : 0;
        bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] | ((nibbles[i] & 0x0F) << shift));
    }
    return bytes;
}
}  // namespace drumrom
