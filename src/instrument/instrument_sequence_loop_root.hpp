#pragma once

#include "instrument/instrument_sequence_loop.hpp"

/// The root of a sequence's loop tree: spans the whole sequence and never repeats.
/// Its inner loops are the sequence's outermost loops.
class InstrumentSequenceLoopRoot : public InstrumentSequenceLoop
{
public:
    explicit InstrumentSequenceLoopRoot(int newEnd = 0) : InstrumentSequenceLoop(0, newEnd, 1) {}
    explicit InstrumentSequenceLoopRoot(const InstrumentSequenceLoop& loop) : InstrumentSequenceLoop(loop) {}
};
