/*
 * Turns a rate and a tick frequency into whole-frame tick lengths.
 */
#include "audio/tick_frame_counter.hpp"

#include <algorithm>

void TickFrameCounter::reset(std::uint32_t newRate, std::uint32_t newTickFrequency)
{
    rate = newRate;
    tickFrequency = std::max<std::uint32_t>(newTickFrequency, 1);
    remainder = 0;
}

std::uint64_t TickFrameCounter::next()
{
    remainder += rate;
    // Rate 100 at 60 Hz gives 1, 2, 2 frames, then repeats.
    const std::uint64_t frames = remainder / tickFrequency;
    remainder %= tickFrequency;
    return std::max<std::uint64_t>(frames, 1);
}
