/*
 * Turns a slide's speed and semitones into a list of per-tick increments and walks it once. A
 * restart rebuilds the list in the storage reserved at construction, and next moves through it
 * until the position becomes -1.
 */
#include "playback/note_slide_effect_iterator.hpp"

namespace
{
// A hexadecimal digit's slowest slide.
constexpr std::size_t maxSpeed = 15;

void buildSlide(std::vector<InstrumentSequenceBaseUnit>& units, int speed, int semitones)
{
    const int total = semitones * 32;
    units.clear();
    if (speed <= 0) {
        units.emplace_back(total);
        return;
    }
    units.reserve(static_cast<std::size_t>(speed) + 1);
    int sum = 0;
    for (int i = 0; i <= speed; ++i) {
        // Taking each step from the running total keeps rounding from piling up: 1 semitone at
        // speed 3 gives 0, 10, 11, 11, which sum to 32.
        const int increment = total * i / speed - sum;
        units.emplace_back(increment);
        sum += increment;
    }
}
}  // namespace

NoteSlideEffectIterator::NoteSlideEffectIterator(int speed, int semitones) : EffectIterator(0)
{
    units.reserve(maxSpeed + 1);
    restart(speed, semitones);
}

NoteSlideEffectIterator::NoteSlideEffectIterator() : NoteSlideEffectIterator(0, 1) {}

void NoteSlideEffectIterator::restart(int speed, int semitones)
{
    buildSlide(units, speed, semitones);
    restartAt(0);
}

InstrumentSequenceBaseUnit NoteSlideEffectIterator::getCurrentUnit() const { return unitAt(units); }

int NoteSlideEffectIterator::next()
{
    // Runs once: an ended slide stays ended.
    if (!started || position == -1) {
        // The first call reports the starting position without advancing, so the first unit is not
        // skipped.
        started = true;
        return position;
    }
    ++position;
    if (position >= static_cast<int>(units.size())) position = -1;
    return position;
}
