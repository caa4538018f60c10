#pragma once

#include <vector>
#include "playback/effect_iterator.hpp"
#include "playback/effect_slot.hpp"

/// Vibrato and tremolo (xy): a triangle wave of the given depth whose quarter lasts
/// `period` ticks, repeated for as long as the note sounds. The units are offsets
/// (1/32 semitone for a vibrato, volume steps for a tremolo).
class WavingEffectIterator final : public EffectIterator
{
public:
    /// Both at least 1: the channels build no iterator for a zero digit.
    WavingEffectIterator(int period, int depth);
    /// Period and depth 1, until restarted.
    WavingEffectIterator();

    /// As if made again with these digits; digits up to 15 fit the storage made at
    /// construction.
    void restart(int period, int depth);

    InstrumentSequenceBaseUnit getCurrentUnit() const override;
    int next() override;

    /// The current unit as an offset; an ended wave (data -1, "no value") adds nothing.
    int currentOffset() const { return position == -1 ? 0 : getCurrentUnit().data; }

private:
    std::vector<InstrumentSequenceBaseUnit> units;
};

/// The offset of a channel's vibrato or tremolo slot, 0 when off.
inline int waveOffset(const EffectSlot<WavingEffectIterator>& wave) { return wave ? wave->currentOffset() : 0; }
