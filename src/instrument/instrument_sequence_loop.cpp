/*
 * Keeps loops as a tree, each node stored in its parent's map under its begin. addLoop walks down
 * to the innermost loop that can hold the new one, while removeLoop and changeLoop use findLoop to
 * reach a node and the map that owns it. moveBegin and moveEnd trim the subtree when an extent
 * shrinks. Nodes are shared pointers, so a plain copy of a loop shares everything below it;
 * deepCopy does not.
 */
#include "instrument/instrument_sequence_loop.hpp"

#include <iterator>

InstrumentSequenceLoop::InstrumentSequenceLoop(int newBegin, int newEnd, int newTimes)
    : begin(newBegin), end(newEnd), times(newTimes)
{}

// Takes over only the extent and times: loops nested inside the argument are not added. The extent
// is not compared with this loop's own, so the caller has to pass one that lies within it.
bool InstrumentSequenceLoop::addLoop(const InstrumentSequenceLoop& loop)
{
    const int b = loop.begin;
    const int e = loop.end;
    for (auto& [innerBegin, inner] : innerLoops) {
        if (innerBegin == b) {
            if (inner->end == e) {
                inner->times = loop.times;
                return true;
            }
            return e < inner->end ? inner->addLoop(loop) : false;
        }
        // With a loop 2 to 6 present, 3 to 5 goes down into it, 7 to 9 can be its sibling, and 5
        // to 8 or 0 to 3 is refused.
        bool overlaps = (innerBegin < b && b <= inner->end) || (b < innerBegin && innerBegin <= e);
        if (overlaps) {
            // Only a loop wholly inside this one may go further down; a loop that
            // would swallow an existing loop of another begin is refused, so that
            // outer loops must be added before the loops they hold.
            return innerBegin < b && e <= inner->end ? inner->addLoop(loop) : false;
        }
    }
    innerLoops.emplace(b, std::make_shared<InstrumentSequenceLoop>(b, e, loop.times));
    return true;
}

std::pair<InstrumentSequenceLoop*, InstrumentSequenceLoop::InnerLoops*> InstrumentSequenceLoop::findLoop(int loopBegin,
                                                                                                         int loopEnd)
{
    for (auto& [innerBegin, inner] : innerLoops) {
        if (innerBegin == loopBegin) {
            if (inner->end == loopEnd) return {inner.get(), &innerLoops};
            return loopEnd < inner->end ? inner->findLoop(loopBegin, loopEnd) : std::make_pair(nullptr, nullptr);
        }
        if (innerBegin < loopBegin) {
            if (inner->end >= loopEnd) return inner->findLoop(loopBegin, loopEnd);
            if (inner->end < loopBegin) continue;
        }
        // Either this loop begins after the wanted one, and so do all later siblings, or it covers
        // the wanted begin but ends too early to hold the loop.
        break;
    }
    return {nullptr, nullptr};
}

void InstrumentSequenceLoop::removeLoop(int loopBegin, int loopEnd)
{
    auto [loop, parentMap] = findLoop(loopBegin, loopEnd);
    if (loop) parentMap->erase(loopBegin);
}

bool InstrumentSequenceLoop::changeLoop(int loopBegin, int loopEnd, const InstrumentSequenceLoop& loop)
{
    auto [target, parentMap] = findLoop(loopBegin, loopEnd);
    if (!target) return false;

    if (loop.begin != loopBegin) {
        // This second holder keeps target valid through the erase. The node is stored anew because
        // its key has to equal its begin.
        auto node = parentMap->at(loopBegin);
        target->moveBegin(loop.begin);
        parentMap->erase(loopBegin);
        (*parentMap)[loop.begin] = node;
    }
    if (loop.end != loopEnd) target->moveEnd(loop.end);
    if (loop.times != target->times) target->times = loop.times;
    return true;
}

void InstrumentSequenceLoop::clearLoops() { innerLoops.clear(); }

void InstrumentSequenceLoop::moveBegin(int newBegin)
{
    // With inner loops 1 to 2 and 4 to 6, a newBegin of 5 drops the first and shortens the second
    // to 5 to 6.
    if (newBegin > begin && !innerLoops.empty()) {
        auto first = innerLoops.begin();
        while (first != innerLoops.end() && first->second->end < newBegin)
            ++first;
        if (first == innerLoops.end()) {
            innerLoops.clear();
        } else {
            auto node = first->second;
            innerLoops.erase(innerLoops.begin(), first);
            if (node->begin < newBegin) {
                // Erased under the old key before moveBegin changes it. The new key is free, since
                // the next sibling begins after this node's end, which is at least newBegin.
                innerLoops.erase(node->begin);
                node->moveBegin(newBegin);
                innerLoops[newBegin] = node;
            }
        }
    }
    begin = newBegin;
}

void InstrumentSequenceLoop::moveEnd(int newEnd)
{
    // Siblings do not overlap, so only the last one left can reach past newEnd. With 1 to 3 and 5
    // to 8, a newEnd of 6 gives 5 to 6, and 4 drops the second and leaves the first alone.
    if (newEnd < end && !innerLoops.empty()) {
        auto last = innerLoops.end();
        while (last != innerLoops.begin() && std::prev(last)->second->begin > newEnd)
            --last;
        if (last == innerLoops.begin()) {
            innerLoops.clear();
        } else {
            auto& kept = std::prev(last)->second;
            if (newEnd < kept->end) kept->moveEnd(newEnd);
            innerLoops.erase(last, innerLoops.end());
        }
    }
    end = newEnd;
}

std::vector<InstrumentSequenceLoop> InstrumentSequenceLoop::getAllNestedLoops() const
{
    std::vector<InstrumentSequenceLoop> loops;
    for (const auto& entry : innerLoops) {
        loops.push_back(*entry.second);
        auto nested = entry.second->getAllNestedLoops();
        loops.insert(loops.end(), nested.begin(), nested.end());
    }
    return loops;
}

InstrumentSequenceLoop InstrumentSequenceLoop::deepCopy() const
{
    InstrumentSequenceLoop copy(begin, end, times);
    for (const auto& [key, inner] : innerLoops)
        copy.innerLoops.emplace(key, std::make_shared<InstrumentSequenceLoop>(inner->deepCopy()));
    return copy;
}

bool InstrumentSequenceLoop::operator==(const InstrumentSequenceLoop& other) const
{
    if (begin != other.begin || end != other.end || times != other.times) return false;
    if (innerLoops.size() != other.innerLoops.size()) return false;
    // The sizes match, so b cannot run out before a.
    for (auto a = innerLoops.begin(), b = other.innerLoops.begin(); a != innerLoops.end(); ++a, ++b) {
        if (!(*a->second == *b->second)) return false;
    }
    return true;
}
