#include "chip/linear_resampler.hpp"

#include <algorithm>

namespace chip
{
AbstractResampler::Channels LinearResampler::interpolate(ConstChannels src, std::size_t n, std::size_t srcCount)
{
    Channels out = outputChannels();
    n = std::min(n, bufferSize);
    srcCount = std::min(srcCount, bufferSize);
    const auto count = static_cast<std::int64_t>(srcCount);
    const float denominator = static_cast<float>(std::max(destRate, 1));

    // Earlier blocks below index 0; past the rendered samples the last one is held,
    // so nothing an earlier render left in the buffer is read.
    const auto source = [&](std::size_t c, std::int64_t k) {
        if (k < 0) return history[c][static_cast<std::size_t>(static_cast<std::int64_t>(historySize) + k)];
        if (k < count) return src[c][k];
        return srcCount > 0 ? src[c][srcCount - 1] : history[c][historySize - 1];
    };
    // Each output moves the position by srcRate / destRate source samples: the whole
    // part at once, the remainder carried in the phase. Both sides share the position.
    const bool stepped = destRate > 0 && srcRate >= 0;
    const std::int64_t wholeStep = stepped ? srcRate / destRate : 0;
    const std::int64_t phaseStep = stepped ? srcRate % destRate : srcRate;
    std::int64_t k = whole;
    std::int64_t ph = phase;
    for (std::size_t i = 0; i < n; ++i) {
        if (ph == 0) {
            out[0][i] = source(0, k);
            out[1][i] = source(1, k);
        } else {
            // Single precision: the interpolation's precision is part of the output, which
            // exports and their checksums compare sample for sample.
            const float f = static_cast<float>(ph) / denominator;
            for (std::size_t c = 0; c < 2; ++c) {
                const std::int32_t a = source(c, k);
                const float step = static_cast<float>(static_cast<std::int64_t>(source(c, k + 1)) - a);
                out[c][i] = static_cast<std::int32_t>(f * step + static_cast<float>(a));
            }
        }
        ph += phaseStep;
        k += wholeStep;
        if (stepped && ph >= destRate) {
            ph -= destRate;
            ++k;
        }
    }
    advance(src, n, srcCount);
    return out;
}
}  // namespace chip
