#pragma once

#include <vector>
#include "playback/effect_iterator.hpp"

/// Note slide up or down (xy): moves the pitch by a number of semitones over
/// `speed` ticks, then stops on the target. The units are per-tick increments in
/// 1/32 semitone whose running sum reaches the whole slide exactly.
class NoteSlideEffectIterator final : public EffectIterator
{
public:
    /// speed 0 applies the whole slide on the first reading; semitones is signed.
    NoteSlideEffectIterator(int speed, int semitones);
    /// Speed 0 and one semitone, until restarted.
    NoteSlideEffectIterator();

    /// As if made again with these digits; speeds up to 15 fit the storage made at
    /// construction.
    void restart(int speed, int semitones);

    InstrumentSequenceBaseUnit getCurrentUnit() const override;
    int next() override;

private:
    std::vector<InstrumentSequenceBaseUnit> units;
};
