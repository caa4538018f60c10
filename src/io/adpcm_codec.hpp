#pragma once

#include <cstdint>
#include <vector>

// The YM2608's ADPCM-B coding: 4-bit codes, two to a byte, the earlier sample
// in the high nibble. Each code is a sign (bit 3, set when the signal falls)
// and a magnitude 0 to 7 that scales an adaptive step. The encoder and the
// decoder track the same predictor and step, both starting afresh for every
// sequence, so decoding what was encoded gives the encoder's own prediction.
// Neither can fail: every value is clamped into its range.
namespace io
{
// n samples give (n + 1) / 2 bytes. With an odd n the last sample's code goes
// into the high nibble of the last byte, whose low nibble is 0; a caller that
// wants whole pairs passes an even count.
std::vector<uint8_t> encodeADPCMB(const std::vector<int16_t>& samples);
// Two samples per byte, the high nibble's first.
std::vector<int16_t> decodeADPCMB(const std::vector<uint8_t>& data);
}  // namespace io
