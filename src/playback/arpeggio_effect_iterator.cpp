#include "playback/arpeggio_effect_iterator.hpp"

namespace
{
// Data 48 stands for the played note itself.
const InstrumentSequenceBaseUnit baseNoteUnit(48);
constexpr int noteCount = 3;
}  // namespace

ArpeggioEffectIterator::ArpeggioEffectIterator(int second, int third)
    // Stands on the last note, so that without a key on the first tick plays the
    // third note and then goes round from the played note.
    : EffectIterator(noteCount - 1), secondNote(second + 48), thirdNote(third + 48)
{}

ArpeggioEffectIterator::ArpeggioEffectIterator() : ArpeggioEffectIterator(0, 0) {}

void ArpeggioEffectIterator::restart(int second, int third)
{
    secondNote = InstrumentSequenceBaseUnit(second + 48);
    thirdNote = InstrumentSequenceBaseUnit(third + 48);
    restartAt(noteCount - 1);
}

InstrumentSequenceBaseUnit ArpeggioEffectIterator::getCurrentUnit() const
{
    switch (position) {
    case 0:
        return baseNoteUnit;
    case 1:
        return secondNote;
    case 2:
        return thirdNote;
    default:
        return InstrumentSequenceBaseUnit(-1);
    }
}

int ArpeggioEffectIterator::next()
{
    if (!started) {
        started = true;
        return position;
    }
    position = (position + 1) % noteCount;
    return position;
}
