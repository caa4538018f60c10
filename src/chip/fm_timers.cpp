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

void FmTimers::setFlagMask(std::uint8_t mask)
{
    mask_ = mask & (flagA | flagB);
    flags_ &= static_cast<std::uint8_t>(~mask_);
}
}  // namespace chip
