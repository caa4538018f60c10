#include "chip/abstract_resampler.hpp"

namespace chip
{
AbstractResampler::AbstractResampler()
    : srcRate(0), destRate(0), maxDuration(0),
      rateRatio(0.0f), destBuf{std::make_unique<Buffer>(), std::make_unique<Buffer>()}  // zero-filled
{}

void AbstractResampler::init(int source, int destination, std::uint64_t duration)
{
    srcRate = source;
    destRate = destination;
    maxDuration = duration;
    updateRateRatio();
}

void AbstractResampler::setDestinationRate(int destination)
{
    destRate = destination;
    updateRateRatio();
}

void AbstractResampler::setMaxDuration(std::uint64_t duration) { maxDuration = duration; }

void AbstractResampler::updateRateRatio()
{
    // A destination of 0 never reaches here from the chip, which substitutes its
    // internal rate; a ratio of 0 keeps a stray one from dividing by zero.
    rateRatio = destRate != 0 ? static_cast<float>(srcRate) / static_cast<float>(destRate) : 0.0f;
}
}  // namespace chip
