#include "instrument/instrument_sequence_loop_stack.hpp"

InstrumentSequenceLoopStack::InstrumentSequenceLoopStack(std::shared_ptr<const InstrumentSequenceLoop> root)
{
    entries.reserve(4);
    // The root is never counted down or popped.
    entries.push_back({std::move(root), 1, true});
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
