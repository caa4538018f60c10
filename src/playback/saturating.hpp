#pragma once

#include <algorithm>

/// Adds to a per-tick accumulator (a volume or note slide sum, a transpose, a
/// portamento) without overflow: a slide left running for days must not wrap.
/// The limit lies far beyond anything audible, so clamping never changes a sound.
inline void saturatingAdd(int& accumulator, int delta)
{
    constexpr long long limit = 1LL << 24;
    accumulator = static_cast<int>(std::clamp(static_cast<long long>(accumulator) + delta, -limit, limit));
}
