#pragma once

#include "chip/adpcm_a_decoder.hpp"
#include "chip/drum_rom.hpp"

#include <cstdint>
#include <vector>

namespace enginetest
{
/// Left and right samples of a render, one entry per FM sample.
struct StereoOutput
{
    std::vector<int> left, right;
};

/// Clocks an engine that adds to a stereo pair (rhythm, ADPCM-B) from silence.
template <typename Engine>
StereoOutput renderStereo(Engine& engine, int samples)
{
    StereoOutput out;
    for (int i = 0; i < samples; ++i) {
        std::int32_t left = 0;
        std::int32_t right = 0;
        engine.clock(left, right);
        out.left.push_back(left);
        out.right.push_back(right);
    }
    return out;
}

/// The values a rhythm voice decodes from the drum image, one per nibble.
inline std::vector<int> decodeDrumRegion(int voice)
{
    const chip::DrumRom::Region& region = chip::DrumRom::regions[static_cast<std::size_t>(voice)];
    chip::AdpcmADecoder decoder;
    decoder.reset();
    std::vector<int> values;
    for (int address = region.start; address <= region.end; ++address) {
        const std::uint8_t byte = chip::DrumRom::image()[static_cast<std::size_t>(address)];
        values.push_back(decoder.decode(byte >> 4));
        values.push_back(decoder.decode(byte & 0x0F));
    }
    return values;
}
}  // namespace enginetest
