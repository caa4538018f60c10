#include "playback/tick_counter.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
/// x truncated toward zero, saturated to the range of int so that an absurd tick rate
/// cannot make the conversion undefined.
std::int64_t truncateSaturated(float x)
{
    constexpr float limit = 2147483648.0f;  // 2^31, exactly representable
    if (!(x > -limit)) return std::numeric_limits<int>::min();
    if (!(x < limit)) return std::numeric_limits<int>::max();
    return static_cast<std::int64_t>(x);
}

int saturateToInt(std::int64_t value)
{
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

TickCounter::TickCounter()
    : isPlaying(false), tempo(150), tickRate(60), groovePosition(-1), speed(6), restTicks(0), tickDifference(0.0f),
      fraction(0.0f), committedFraction(0.0f)
{
    groove.reserve(grooveCapacity);
}

void TickCounter::setTickRate(int rate)
{
    if (rate <= 0) return;
    tickRate = rate;
    updateTickDifference();
}

void TickCounter::setTempo(int newTempo)
{
    if (newTempo <= 0) return;
    tempo = newTempo;
    updateTickDifference();
    updateRestTickToNextStep();
}

void TickCounter::setSpeed(int newSpeed)
{
    if (newSpeed <= 0) return;
    speed = newSpeed;
    updateTickDifference();
    updateRestTickToNextStep();
}

void TickCounter::setGroove(const std::vector<int>& ticks)
{
    if (ticks.empty()) return;
    // Into the storage the counter has: no allocation up to its capacity.
    groove.assign(ticks.begin(), ticks.end());
    if (groovePosition != -1) groovePosition = 0;
}

void TickCounter::setGrooveState(int state)
{
    switch (state) {
    case 0:
        if (groove.empty()) return;
        groovePosition = 0;
        // The step under way keeps groove[0] ticks and the next reload takes groove[0]
        // again. An entry of 0 or less lasts one tick, as in a reload.
        if (isPlaying) restTicks = (groove.front() > 0 ? groove.front() : 1) - 1;
        fraction = 0.0f;
        committedFraction = 0.0f;
        break;
    case 1:
        if (groove.empty()) return;
        groovePosition = 0;
        updateRestTickToNextStep();
        fraction = 0.0f;
        committedFraction = 0.0f;
        break;
    case 2:
        groovePosition = -1;
        updateRestTickToNextStep();
        break;
    default:
        break;
    }
}

void TickCounter::resetCount()
{
    restTicks = 0;
    fraction = 0.0f;
    committedFraction = 0.0f;
}

int TickCounter::advance()
{
    committedFraction = fraction;
    if (!isPlaying) return -1;
    if (restTicks > 0) return restTicks--;
    updateRestTickToNextStep();
    return 0;
}

void TickCounter::updateTickDifference()
{
    // Single precision, left to right: stored step lengths depend on its rounding
    // (tempo 125 gives 1.1999998, so the carried fraction reaches 1.0 a reload late).
    const float fourTempo = static_cast<float>(static_cast<std::int64_t>(tempo) * 4);
    tickDifference =
        static_cast<float>(tickRate) * 10.0f * static_cast<float>(speed) / fourTempo - static_cast<float>(speed);
}

void TickCounter::updateRestTickToNextStep()
{
    if (groovePosition == -1) {
        const float x = committedFraction + tickDifference;
        const std::int64_t whole = truncateSaturated(x);
        restTicks = saturateToInt(speed + whole);
        fraction = x - static_cast<float>(whole);  // keeps the sign of x
    } else {
        // The setters keep the groove non-empty whenever groove mode is on.
        restTicks = groove[static_cast<std::size_t>(groovePosition)];
        groovePosition = (groovePosition + 1) % static_cast<int>(groove.size());
    }
    if (restTicks <= 0) restTicks = 1;
    if (isPlaying) --restTicks;
}
