#include "io/adpcm_codec.hpp"

#include <algorithm>
#include <cstdlib>

namespace io
{
namespace
{
// The adaptation of the step by the magnitude of the last code, in 64ths.
constexpr int stepFactor[8] = {57, 57, 57, 57, 77, 102, 128, 153};
constexpr int stepMin = 127, stepMax = 24576;
constexpr uint8_t signBit = 0x08, magnitudeMask = 0x07;

class CodecState
{
public:
    // The code that best moves the prediction towards `sample`, applied.
    uint8_t encode(int16_t sample)
    {
        // Only the upper 13 bits count, as in the chip's converter.
        const int target = static_cast<int16_t>(sample & ~7);
        const int difference = target - predictor;
        const int magnitude = std::min(7, 4 * std::abs(difference) / step);
        const uint8_t code = static_cast<uint8_t>(magnitude | (difference < 0 ? signBit : 0));
        apply(code);
        return code;
    }

    // Moves the prediction by one code and returns the new prediction.
    int16_t apply(uint8_t code)
    {
        const int magnitude = code & magnitudeMask;
        const int delta = ((2 * magnitude + 1) * step) / 8;
        predictor = std::clamp(predictor + ((code & signBit) ? -delta : delta), -32768, 32767);
        step = std::clamp((step * stepFactor[magnitude]) / 64, stepMin, stepMax);
        return static_cast<int16_t>(predictor);
    }

private:
    int predictor = 0;
    int step = stepMin;
};
}  // namespace

std::vector<uint8_t> encodeADPCMB(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> data((samples.size() + 1) / 2, 0);
    CodecState state;
    for (size_t i = 0; i < samples.size(); ++i) {
        const uint8_t code = state.encode(samples[i]);
        data[i / 2] |= static_cast<uint8_t>((i % 2 == 0) ? code << 4 : code);
    }
    return data;
}

std::vector<int16_t> decodeADPCMB(const std::vector<uint8_t>& data)
{
    std::vector<int16_t> samples;
    samples.reserve(data.size() * 2);
    CodecState state;
    for (uint8_t byte : data) {
        samples.push_back(state.apply(byte >> 4));
        samples.push_back(state.apply(byte & 0x0F));
    }
    return samples;
}
}  // namespace io
