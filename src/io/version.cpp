/*
 * Packs three version parts into one comparable number, or joins them as dotted decimal text.
 */
#include "io/version.hpp"

#include <stdexcept>

namespace
{
uint32_t packBcd(uint8_t v)
{
    if (v > 99) throw std::out_of_range("[Version::uitobcd] Argument error: out of range");
    // Tens fill the high nibble, units the low: 12 gives 1 * 16 + 2 = 0x12, so 1.6.12 packs to
    // 0x010612.
    return static_cast<uint32_t>((v / 10) * 16 + v % 10);
}
}  // namespace

uint32_t Version::uitobcd(uint8_t major, uint8_t minor, uint8_t revision)
{
    uint32_t packedMajor = packBcd(major);
    uint32_t packedMinor = packBcd(minor);
    uint32_t packedRevision = packBcd(revision);
    return (packedMajor << 16) | (packedMinor << 8) | packedRevision;
}

std::string Version::toString(uint32_t major, uint32_t minor, uint32_t revision)
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}
