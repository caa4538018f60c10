#pragma once

#include <cstdint>

namespace chip
{
/// Timers A and B of the FM block and their two status flags. Timer A counts FM
/// samples (10 bits), timer B counts every 16th FM sample of a free-running prescaler
/// (8 bits); both reload on overflow and run on.
class FmTimers
{
public:
    static constexpr std::uint8_t flagA = 0x01;
    static constexpr std::uint8_t flagB = 0x02;

    void reset();

    // 0x24: NA bits 9-2, 0x25: ---- --AA  NA bits 1-0
    void setTimerAHigh(std::uint8_t value) { valueA = (valueA & 0x003) | (static_cast<unsigned>(value) << 2); }
    void setTimerALow(std::uint8_t value) { valueA = (valueA & 0x3FC) | (value & 3u); }
    // 0x26: NB
    void setTimerB(std::uint8_t value) { valueB = value; }
    // 0x27 bits 5-0: --RR EELL  reset flag B/A (strobe), enable flag B/A, load (run) B/A
    void setControl(std::uint8_t value);

    /// One FM sample. Returns true when timer A overflowed (CSM keys on with it, whether
    /// or not its flag is enabled).
    bool clock()
    {
        bool overflowA = false;
        if (runA && ++counterA >= 1024) {
            counterA = valueA;
            overflowA = true;
            if (enableA) raise(flagA);
        }
        prescalerB = (prescalerB + 1) & 15;
        if (prescalerB == 0 && runB && ++counterB >= 256) {
            counterB = valueB;
            if (enableB) raise(flagB);
        }
        return overflowA;
    }

    /// n FM samples at once, as n calls of clock() leave the timers and flags.
    void advance(unsigned n);

    std::uint8_t flags() const { return flags_; }
    void clearFlags(std::uint8_t cleared) { flags_ &= static_cast<std::uint8_t>(~cleared); }
    /// Flags in the mask are held at 0 and never set (register 0x110 bits 1-0).
    void setFlagMask(std::uint8_t newMask);

private:
    void raise(std::uint8_t flag) { flags_ |= flag & static_cast<std::uint8_t>(~mask); }
    /// Counts a running timer on by `steps`; returns whether it overflowed on the way.
    static bool count(unsigned& counter, unsigned reload, unsigned top, unsigned steps);

    unsigned valueA = 0;
    unsigned valueB = 0;
    unsigned counterA = 0;
    unsigned counterB = 0;
    unsigned prescalerB = 0;
    bool runA = false;
    bool runB = false;
    bool enableA = false;
    bool enableB = false;
    std::uint8_t flags_ = 0;
    std::uint8_t mask = 0;
};
}  // namespace chip
