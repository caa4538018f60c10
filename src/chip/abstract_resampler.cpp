#include "chip/abstract_resampler.hpp"

#include <algorithm>

namespace chip
{
AbstractResampler::AbstractResampler()
    : srcRate(0), destRate(0), maxDuration(0),
      rateRatio(0.0f), destBuf{std::make_unique<Buffer>(), std::make_unique<Buffer>()},  // zero-filled
      whole(0), phase(0), history{}
{}

void AbstractResampler::init(int sourceRate, int destinationRate, std::uint64_t duration)
{
    srcRate = sourceRate;
    destRate = destinationRate;
    maxDuration = duration;
    updateRateRatio();
    restart();
}

void AbstractResampler::setDestinationRate(int destinationRate)
{
    destRate = destinationRate;
    updateRateRatio();
    phase = 0;
}

void AbstractResampler::setMaxDuration(std::uint64_t duration) { maxDuration = duration; }

void AbstractResampler::restart()
{
    whole = 0;
    phase = 0;
    history = {};
}

void AbstractResampler::updateRateRatio()
{
    // A destination of 0 never reaches here from the chip, which substitutes its
    // internal rate; a ratio of 0 keeps a stray one from dividing by zero.
    rateRatio = destRate > 0 ? static_cast<float>(srcRate) / static_cast<float>(destRate) : 0.0f;
}

std::size_t AbstractResampler::sourceCountFor(std::size_t n) const
{
    if (n == 0 || destRate <= 0 || srcRate < 0) return 0;
    const std::int64_t reach = phase + static_cast<std::int64_t>(n - 1) * srcRate;
    const std::int64_t last = whole + reach / destRate;  // index of the sample under the last output
    const std::int64_t needed = last + (reach % destRate != 0 ? 2 : 1);
    return static_cast<std::size_t>(std::max<std::int64_t>(needed, 0));
}

void AbstractResampler::advance(ConstChannels src, std::size_t n, std::size_t srcCount)
{
    if (destRate > 0 && srcRate >= 0) {
        const std::int64_t reach = phase + static_cast<std::int64_t>(n) * srcRate;
        whole += reach / destRate - static_cast<std::int64_t>(srcCount);
        phase = reach % destRate;
        // A block shorter than asked for cannot leave the position further back than
        // the history reaches: the missing samples are given up.
        whole = std::max<std::int64_t>(whole, -static_cast<std::int64_t>(historySize));
    }
    for (std::size_t c = 0; c < 2; ++c) {
        auto& kept = history[c];
        // Shift in the last samples of this block, oldest first.
        for (std::size_t i = 0; i < srcCount && i < historySize; ++i) {
            std::rotate(kept.begin(), kept.begin() + 1, kept.end());
            kept[historySize - 1] = src[c][srcCount - std::min(srcCount, historySize) + i];
        }
    }
}
}  // namespace chip
