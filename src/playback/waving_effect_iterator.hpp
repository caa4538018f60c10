#pragma once

#include <memory>
#include <vector>
#include "playback/effect_iterator.hpp"

/// Vibrato and tremolo (xy): a triangle wave of the given depth whose quarter lasts
/// `period` ticks, repeated for as long as the note sounds. The units are offsets
/// (1/32 semitone for a vibrato, volume steps for a tremolo).
class WavingEffectIterator final : public EffectIterator
{
public:
    /// Both at least 1: the channels build no iterator for a zero digit.
    WavingEffectIterator(int period, int depth);

    InstrumentSequenceBaseUnit getCurrentUnit() const override;
    int next() override;

    /// The current unit as an offset; an ended wave (data -1, "no value") adds nothing.
    int currentOffset() const { return position == -1 ? 0 : getCurrentUnit().data; }

private:
    std::vector<InstrumentSequenceBaseUnit> units;
};

/// The offset of a channel's vibrato or tremolo slot, 0 when empty.
inline int waveOffset(const std::unique_ptr<WavingEffectIterator>& wave) { return wave ? wave->currentOffset() : 0; }
