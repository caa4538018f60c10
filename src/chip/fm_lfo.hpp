#pragma once

#include <cstdint>

namespace chip
{
/// The FM block's low-frequency oscillator: a 7-bit counter stepped every N FM samples
/// (N by the frequency field), read as a triangle for amplitude modulation and as a
/// stepped 32-phase wave for phase modulation.
class FmLfo
{
public:
    void reset();

    // 0x22: ---- EFFF  enable, frequency (0-7). Disabled, the counter sits at 0.
    void setControl(std::uint8_t value);

    /// Advances one FM sample. Returns true when the counter changed since the last
    /// call (by stepping, or by being stopped or restarted through the register).
    bool step()
    {
        if (enabled && ++samples >= samplesPerStep) {
            samples = 0;
            counter_ = (counter_ + 1) & 0x7F;
            changed = true;
        }
        const bool wasChanged = changed;
        changed = false;
        return wasChanged;
    }

    /// How many calls of step() from the next one on return false (at most `limit`).
    unsigned quietSteps(unsigned limit) const
    {
        if (!enabled) return limit;
        const unsigned quiet = samples + 1 >= samplesPerStep ? 0 : samplesPerStep - samples - 1;
        return quiet < limit ? quiet : limit;
    }
    /// Takes `steps` calls of step() that quietSteps() said return false.
    void skipQuiet(unsigned steps)
    {
        if (enabled) samples += steps;
    }

    unsigned counter() const { return counter_; }
    /// Twice the AM triangle 63 -> 0 -> 63 over one LFO cycle: 0-126 attenuation units
    /// before the AMS shift.
    unsigned amDepth() const
    {
        const unsigned triangle = (counter_ & 0x40) ? (counter_ & 0x3F) : 63 - (counter_ & 0x3F);
        return triangle << 1;
    }
    /// The 5-bit phase-modulation phase: it moves every fourth counter step.
    unsigned pmPhase() const { return counter_ >> 2; }

private:
    bool enabled = false;
    bool changed = true;
    unsigned samplesPerStep = 108;
    unsigned samples = 0;
    unsigned counter_ = 0;
};
}  // namespace chip
