#include "chip/linear_resampler.hpp"

#include <algorithm>

namespace chip
{
AbstractResampler::Channels LinearResampler::interpolate(ConstChannels src, std::size_t n, std::size_t srcCount)
{
    Channels out = outputChannels();
    n = std::min(n, BUFFER_SIZE);
    srcCount = std::min(srcCount, BUFFER_SIZE);
    if (srcCount == 0) {
        for (std::int32_t* channel : out)
            std::fill_n(channel, n, 0);
        return out;
    }
    const std::size_t last = srcCount - 1;

    for (std::size_t c = 0; c < 2; ++c) {
        const std::int32_t* in = src[c];
        std::int32_t* dest = out[c];
        for (std::size_t i = 0; i < n; ++i) {
            // Single precision throughout: the output must match what earlier
            // versions rendered.
            const float x = static_cast<float>(i) * rateRatio;
            const std::size_t k = static_cast<std::size_t>(x);
            const float f = x - static_cast<float>(k);
            if (k >= last) {
                // The block edge: the sample after the last rendered one does not
                // exist yet, so the last rendered sample is held rather than reading
                // whatever an earlier block left behind.
                dest[i] = in[last];
                continue;
            }
            const std::int32_t a = in[k];
            if (f == 0.0f) {
                dest[i] = a;
            } else {
                const float step = static_cast<float>(static_cast<std::int64_t>(in[k + 1]) - a);
                dest[i] = static_cast<std::int32_t>(f * step + static_cast<float>(a));
            }
        }
    }
    return out;
}
}  // namespace chip
