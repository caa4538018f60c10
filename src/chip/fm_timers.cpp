/*
 * Applies control writes to the timers and moves them over many samples by arithmetic; several
 * overflows in one batch raise a flag just once.
 */
#include "chip/fm_timers.hpp"

namespace chip
{
void FmTimers::reset() { *this = FmTimers(); }

void FmTimers::setControl(std::uint8_t value)
{
    const bool loadA = value & 0x01;
    const bool loadB = value & 0x02;
    // Starting a timer loads its value; a timer already running keeps counting.
    if (loadA && !runA) counterA = valueA;
    if (loadB && !runB) counterB = valueB;
    runA = loadA;
    runB = loadB;
    enableA = value & 0x04;
    enableB = value & 0x08;
    if (value & 0x10) flags_ &= static_cast<std::uint8_t>(~flagA);
    if (value & 0x20) flags_ &= static_cast<std::uint8_t>(~flagB);
}

bool FmTimers::count(unsigned& counter, unsigned reload, unsigned top, unsigned steps)
{
    // With reload 1020, counter 1022, top 1024 and 7 steps, 2 reach the overflow and the other 5
    // leave 1021.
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
    // The enable test comes last, so a timer whose flag is disabled still counts.
    if (runA && count(counterA, valueA, 1024, n) && enableA) raise(flagA);
    const unsigned prescaled = prescalerB + n;
    prescalerB = prescaled & 15;
    if (runB && count(counterB, valueB, 256, prescaled >> 4) && enableB) raise(flagB);
}

void FmTimers::setFlagMask(std::uint8_t newMask)
{
    mask = newMask & (flagA | flagB);
    // raise() filters only new flags, so those already set are dropped here.
    flags_ &= static_cast<std::uint8_t>(~mask);
}
}  // namespace chip
