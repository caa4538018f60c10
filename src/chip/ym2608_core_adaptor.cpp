/*
 * Owns the core between start and stop, and renders SSG output from it or zeros when there is
 * none. The output mask is stored here, so it outlives each core.
 */
#include "chip/ym2608_core_adaptor.hpp"

#include <algorithm>

namespace chip
{
int Ym2608CoreAdaptor::start(int clock, int& ssgRate, int dramSize)
{
    ssgRate = Ym2608Core::ssgRate(clock);
    // The old core is freed before the new one allocates its memory; a failed start therefore
    // leaves none.
    stop();
    core_ = Ym2608Core::create(clock, dramSize);
    if (core_) core_->setOutputMask(outputMask);
    return core_ ? Ym2608Core::fmRate(clock) : 0;
}

void Ym2608CoreAdaptor::stop() { core_.reset(); }

void Ym2608CoreAdaptor::mixSSG(std::int32_t* left, std::int32_t* right, int n)
{
    if (n <= 0) return;
    if (core_)
        core_->renderSsg(left, right, n);
    else
        silence(left, right, n);
}

void Ym2608CoreAdaptor::setOutputMask(std::uint32_t mask)
{
    outputMask = mask;
    if (core_) core_->setOutputMask(mask);
}

void Ym2608CoreAdaptor::silence(std::int32_t* left, std::int32_t* right, int n)
{
    std::fill_n(left, n, 0);
    std::fill_n(right, n, 0);
}
}  // namespace chip
