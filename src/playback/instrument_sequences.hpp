#pragma once

#include "instrument/instruments_manager.hpp"
#include "instrument/sequence_id.hpp"
#include "instrument/sequence_iterator_slot.hpp"

// How a channel takes up the sequences of its instrument. Both run on the audio
// thread and allocate nothing: a slot's iterator restarts in place.

/// Walks the instrument's sequence `id` from its start when the instrument plays it,
/// and empties the slot otherwise. The sequence comes from the instrument's own manager.
template <class Unit>
void followInstrumentSequence(const AbstractInstrument& instrument, SequenceId id, SequenceIteratorSlot<Unit>& slot)
{
    const InstrumentsManager::SequenceSlot sequence = InstrumentsManager::getSequenceSlot(instrument, id);
    if (sequence.enabled)
        instrument.getOwner()->getSequenceIterator(id, sequence.number, slot);
    else
        slot.reset();
}

/// Empties the slot when the instrument no longer plays its sequence `id`.
template <class Unit>
void dropDisabledSequence(const AbstractInstrument& instrument, SequenceId id, SequenceIteratorSlot<Unit>& slot)
{
    if (!InstrumentsManager::getSequenceSlot(instrument, id).enabled) slot.reset();
}
