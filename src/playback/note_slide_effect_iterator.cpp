#include "playback/note_slide_effect_iterator.hpp"

namespace
{
std::vector<InstrumentSequenceBaseUnit> buildSlide(int speed, int semitones)
{
    const int total = semitones * 32;
    if (speed <= 0) return {InstrumentSequenceBaseUnit(total)};

    std::vector<InstrumentSequenceBaseUnit> units;
    units.reserve(static_cast<std::size_t>(speed) + 1);
    int sum = 0;
    for (int i = 0; i <= speed; ++i) {
        const int increment = total * i / speed - sum;
        units.emplace_back(increment);
        sum += increment;
    }
    return units;
}
}  // namespace

NoteSlideEffectIterator::NoteSlideEffectIterator(int speed, int semitones)
    : EffectIterator(0), units(buildSlide(speed, semitones))
{}

InstrumentSequenceBaseUnit NoteSlideEffectIterator::getCurrentUnit() const { return unitAt(units); }

int NoteSlideEffectIterator::next()
{
    // Runs once: an ended slide stays ended.
    if (!started || position == -1) {
        started = true;
        return position;
    }
    ++position;
    if (position >= static_cast<int>(units.size())) position = -1;
    return position;
}
