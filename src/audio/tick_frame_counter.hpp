#pragma once

#include <cstdint>

/// Lengths of successive ticks in whole output frames, with the remainder of the
/// division carried from tick to tick: n ticks always take n × rate ÷ tick frequency
/// frames, rounded down once, so the tempo does not depend on the output rate.
class TickFrameCounter
{
public:
    TickFrameCounter() = default;
    /// A tick frequency of 0 counts as 1 Hz.
    TickFrameCounter(std::uint32_t newRate, std::uint32_t newTickFrequency) { reset(newRate, newTickFrequency); }

    /// Starts counting again at these figures, with no remainder.
    void reset(std::uint32_t newRate, std::uint32_t newTickFrequency);

    /// The frames of the next tick. A tick is at least one frame long, even when the
    /// tick frequency exceeds the rate.
    std::uint64_t next();

private:
    std::uint64_t rate = 0;
    std::uint64_t tickFrequency = 1;
    std::uint64_t remainder = 0;
};
