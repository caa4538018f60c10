/*
 * Tracks which loops playback is inside and turns a played position into the next one. On each
 * step checkLoopEnd comes first, to repeat or leave loops, and then pushLoopsAt enters those that
 * begin at the new position, which needs a root on the stack.
 */
#include "instrument/instrument_sequence_loop_stack.hpp"

#include "instrument/retired_instruments.hpp"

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

void InstrumentSequenceLoopStack::popTo(std::size_t depth)
{
    while (entries.size() > depth) {
        if (retired) retired->drop(entries.back().loop);
        entries.pop_back();
    }
}

void InstrumentSequenceLoopStack::restart(const std::shared_ptr<const InstrumentSequenceLoop>& root)
{
    popTo(0);
    entries.push_back({root, 1, true});
}

void InstrumentSequenceLoopStack::clear() { popTo(0); }

int InstrumentSequenceLoopStack::checkLoopEnd(int pos)
{
    while (entries.size() > 1) {
        Entry& innermost = entries.back();
        if (pos != innermost.loop->getEnd()) break;
        if (innermost.infinite) return innermost.loop->getBegin();
        // The count includes the pass just played: with times 3 it falls to 2, 1, then 0, so the
        // loop jumps back twice and is then left.
        if (--innermost.remainingCount > 0) return innermost.loop->getBegin();
        popTo(entries.size() - 1);  // the enclosing loop may end here too
    }
    return pos + 1;
}

void InstrumentSequenceLoopStack::pushLoopsAt(int pos)
{
    // Several loops may share a begin, so each turn looks one level deeper. After a jump back the
    // repeating loop is already innermost, and only loops inside it are entered again, with full
    // counts.
    for (;;) {
        const auto& inner = entries.back().loop->getInnerLoops();
        auto found = inner.find(pos);
        if (found == inner.end()) return;
        const int times = found->second->getTimes();
        entries.push_back({found->second, times, times == 1});
    }
}

void InstrumentSequenceLoopStack::reset() { popTo(1); }
