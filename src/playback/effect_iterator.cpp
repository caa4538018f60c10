/*
 * Holds the moves the effect iterators share: front, restartAt and end set the position together
 * with started, the flag a derived next() can read to tell its first move from later ones.
 */
#include "playback/effect_iterator.hpp"

#include "instrument/sequence_type.hpp"

EffectIterator::EffectIterator(int newPosition) : SequenceIteratorInterface(newPosition), started(false) {}

int EffectIterator::getSequenceType() const
{
    // Data are offsets from the note last keyed on.
    return ABSOLUTE_SEQUENCE;
}

int EffectIterator::front()
{
    started = true;
    position = 0;
    return position;
}

int EffectIterator::release() { return next(); }

void EffectIterator::restartAt(int initialPosition)
{
    started = false;
    position = initialPosition;
}

int EffectIterator::end()
{
    started = false;
    position = -1;
    return position;
}

InstrumentSequenceBaseUnit EffectIterator::unitAt(const std::vector<InstrumentSequenceBaseUnit>& units) const
{
    // Position -1, as end() leaves it, is caught here before the cast to an unsigned index.
    if (position < 0 || position >= static_cast<int>(units.size())) return InstrumentSequenceBaseUnit(-1);
    return units[static_cast<std::size_t>(position)];
}
