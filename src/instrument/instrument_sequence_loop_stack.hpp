#pragma once

#include <memory>
#include <vector>
#include "instrument/instrument_sequence_loop.hpp"

class RetiredInstruments;

/// The loops an iterator is inside, outermost (the root) first, with the passes
/// each still has to play. It only grows and shrinks at the innermost end, and
/// keeps its capacity, so stepping a sequence on the audio thread does not
/// allocate once the deepest nesting has been reached. With a retirement, a loop
/// node it leaves as the node's last holder (an edit took it out of the sequence
/// meanwhile) is kept there rather than destroyed, so stepping frees nothing either.
class InstrumentSequenceLoopStack
{
public:
    /// Without a root until restart.
    InstrumentSequenceLoopStack();
    explicit InstrumentSequenceLoopStack(std::shared_ptr<const InstrumentSequenceLoop> root);

    void retireInto(RetiredInstruments* retirement) { retired = retirement; }

    /// Holds only `root`, keeping the storage.
    void restart(const std::shared_ptr<const InstrumentSequenceLoop>& root);
    /// Holds nothing, not even a root, until the next restart.
    void clear();

    /// After playing position `pos`: the position to play next, jumping back to
    /// the begin of a loop that still repeats.
    int checkLoopEnd(int pos);
    /// Enters every loop that begins at `pos` inside the innermost stacked loop.
    void pushLoopsAt(int pos);
    /// Leaves every loop but the root.
    void reset();

    std::size_t size() const { return entries.size(); }

private:
    struct Entry
    {
        std::shared_ptr<const InstrumentSequenceLoop> loop;
        int remainingCount;
        bool infinite;
    };
    std::vector<Entry> entries;
    RetiredInstruments* retired = nullptr;

    /// Leaves the innermost entries down to `depth` of them.
    void popTo(std::size_t depth);
};
