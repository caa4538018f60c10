#pragma once

#include "playback/effect_iterator.hpp"

/// The arpeggio effect (xy): cycles through the played note, the note x semitones
/// above it and the note y semitones above it, one per tick. Units are note offsets
/// centred on 48.
class ArpeggioEffectIterator final : public EffectIterator
{
public:
    ArpeggioEffectIterator(int second, int third);
    /// The played note three times, until restarted.
    ArpeggioEffectIterator();

    /// As if made again with these offsets.
    void restart(int second, int third);

    InstrumentSequenceBaseUnit getCurrentUnit() const override;
    int next() override;

private:
    InstrumentSequenceBaseUnit secondNote;
    InstrumentSequenceBaseUnit thirdNote;
};
