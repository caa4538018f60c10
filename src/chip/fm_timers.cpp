#include "chip/fm_timers.hpp"

namespace chip
{
void FmTimers::reset() { *this = FmTimers(); }

void FmTimers::setControl(std::uint8_t value)
{
    const bool loadA = value & 0x01;
    const bool loadB = value & 0x02;
    // Starting a timer loads its value; a timer already running keeps counting.
    if (loadA && !runA_) counterA_ = valueA_;
    if (loadB && !runB_) counterB_ = valueB_;
    runA_ = loadA;
    runB_ = loadB;
    enableA_ = value & 0x04;
    enableB_ = value & 0x08;
    if (value & 0x10) flags_ &= static_cast<std::uint8_t>(~flagA);
    if (value & 0x20) flags_ &= static_cast<std::uint8_t>(~flagB);
}

bool FmTimers::count(unsigned& counter, unsigned reload, unsigned top, unsigned steps)
{
    const unsigned toOverflow = top - counter;
    if (steps < toOverflow) {
        counter += steps;
        return false;
    }
    // Each overflow reloads, so the counter then cycles through reload .. top - 1.
    counter = reload + (steps - toOverflow) % (top - reload);
    return true;
}

void FmTimers::advance(unsigned n)
{
    if (runA_ && count(counterA_, valueA_, 1024, n) && enableA_) raise(flagA);
    const unsigned prescaled = prescalerB_ + n;
    prescalerB_ = prescaled & 15;
    if (runB_ && count(counterB_, valueB_, 256, prescaled >> 4) && enableB_) raise(flagB);
}

void FmTimers::setFlagMask(std::uint8_t mask)
{
    mask_ = mask & (flagA | flagB);
    flags_ &= static_cast<std::uint8_t>(~mask_);
}
}  // namespace chip
