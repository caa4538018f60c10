#include "audio/tick_frame_counter.hpp"

#include <algorithm>

void TickFrameCounter::reset(std::uint32_t rate, std::uint32_t tickFrequency)
{
    rate_ = rate;
    tickFrequency_ = std::max<std::uint32_t>(tickFrequency, 1);
    remainder_ = 0;
}

std::uint64_t TickFrameCounter::next()
{
    remainder_ += rate_;
    const std::uint64_t frames = remainder_ / tickFrequency_;
    remainder_ %= tickFrequency_;
    return std::max<std::uint64_t>(frames, 1);
}
