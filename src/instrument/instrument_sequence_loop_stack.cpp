#include "instrument/instrument_sequence_loop_stack.hpp"

namespace
{
// Nesting deeper than this grows the stack once, then keeps the room.
constexpr std::size_t reservedDepth = 8;
}  // namespace

InstrumentSequenceLoopStack::InstrumentSequenceLoopStack() { entries.reserve(reservedDepth); }

InstrumentSequenceLoopStack::InstrumentSequenceLoopStack(std::shared_ptr<const InstrumentSequenceLoop> root)
    : InstrumentSequenceLoopStack()
{
    // The root is never counted down or popped.
    entries.push_back({std::move(root), 1, true});
}

void InstrumentSequenceLoopStack::restart(const std::shared_ptr<const InstrumentSequenceLoop>& root)
{
    entries.clear();
    entries.push_back({root, 1, true});
}

int InstrumentSequenceLoopStack::checkLoopEnd(int pos)
{
    while (entries.size() > 1) {
        Entry& innermost = entries.back();
        if (pos != innermost.loop->getEnd()) break;
        if (innermost.infinite) return innermost.loop->getBegin();
        if (--innermost.remainingCount > 0) return innermost.loop->getBegin();
        entries.pop_back();  // the enclosing loop may end here too
    }
    return pos + 1;
}

void InstrumentSequenceLoopStack::pushLoopsAt(int pos)
{
    for (;;) {
        const auto& inner = entries.back().loop->getInnerLoops();
        auto found = inner.find(pos);
        if (found == inner.end()) return;
        const int times = found->second->getTimes();
        entries.push_back({found->second, times, times == 1});
    }
}

void InstrumentSequenceLoopStack::reset() { entries.erase(entries.begin() + 1, entries.end()); }
