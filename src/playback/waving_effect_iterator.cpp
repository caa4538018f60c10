#include "playback/waving_effect_iterator.hpp"

#include <algorithm>

namespace
{
// A hexadecimal digit's longest quarter wave.
constexpr std::size_t maxPeriod = 15;

void buildTriangle(std::vector<InstrumentSequenceBaseUnit>& units, int period, int depth)
{
    // Callers pass digits of 1 to 15; anything below 1 would leave no wave to cycle.
    period = std::max(period, 1);
    units.clear();
    units.reserve(4 * static_cast<std::size_t>(period));
    for (int i = 0; i <= period; ++i)
        units.emplace_back(i * depth);
    for (int i = period - 1; i >= 1; --i)
        units.emplace_back(i * depth);
    const std::size_t halfWave = units.size();
    for (std::size_t i = 0; i < halfWave; ++i)
        units.emplace_back(-units[i].data);
}
}  // namespace

WavingEffectIterator::WavingEffectIterator(int period, int depth) : EffectIterator(0)
{
    units.reserve(4 * maxPeriod);
    restart(period, depth);
}

WavingEffectIterator::WavingEffectIterator() : WavingEffectIterator(1, 1) {}

void WavingEffectIterator::restart(int period, int depth)
{
    buildTriangle(units, period, depth);
    // Stands on the last unit, so that without a key on the wave begins at 0 on the
    // tick after the first.
    restartAt(static_cast<int>(units.size()) - 1);
}

InstrumentSequenceBaseUnit WavingEffectIterator::getCurrentUnit() const { return unitAt(units); }

int WavingEffectIterator::next()
{
    if (!started) {
        started = true;
        return position;
    }
    position = (position + 1) % static_cast<int>(units.size());
    return position;
}
