#pragma once

#include <vector>
#include "instrument/instrument_sequence_base_unit.hpp"
#include "instrument/sequence_iterator_interface.hpp"

/// What the arpeggio, vibrato, tremolo and note-slide effects share: they read as
/// absolute sequences, start from their first unit at a key on, step at a key off
/// exactly as on a tick, and can be ended. Until the first move they stand on the
/// unit their kind starts from without a key on.
class EffectIterator : public SequenceIteratorInterface<InstrumentSequenceBaseUnit>
{
public:
    explicit EffectIterator(int newPosition);

    int getSequenceType() const override;
    int front() override;
    int release() override;
    int end() override;

protected:
    bool started;

    /// Back to the state of construction, standing on `initialPosition`.
    void restartAt(int initialPosition);

    /// The unit at the position, or the end unit (data -1) off the list.
    InstrumentSequenceBaseUnit unitAt(const std::vector<InstrumentSequenceBaseUnit>& units) const;
};
