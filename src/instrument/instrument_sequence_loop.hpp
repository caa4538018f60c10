#pragma once

#include <map>
#include <memory>
#include <vector>

/// A stretch of a sequence (units begin to end, inclusive) that repeats: times 1
/// means forever, N >= 2 means N passes in all. Loops nest: every inner loop lies
/// inside its parent, siblings do not overlap, and each inner loop is keyed by
/// its begin.
class InstrumentSequenceLoop
{
public:
    using InnerLoops = std::map<int, std::shared_ptr<InstrumentSequenceLoop>>;

    InstrumentSequenceLoop(int newBegin, int newEnd, int newTimes);

    int getBegin() const { return begin; }
    int getEnd() const { return end; }
    int getTimes() const { return times; }
    void setTimes(int newTimes) { times = newTimes; }
    bool isInfinite() const { return times == 1; }
    const InnerLoops& getInnerLoops() const { return innerLoops; }
    bool hasInnerLoops() const { return !innerLoops.empty(); }

    /// Places the loop in this subtree. True when placed, or when a loop with the
    /// same extent took the new times; false (and nothing changes) for a partial
    /// overlap, for a loop that would enclose a loop of another begin, or that
    /// shares a begin with a loop and ends later.
    bool addLoop(const InstrumentSequenceLoop& loop);
    /// Removes the loop with exactly this extent, with every loop inside it.
    void removeLoop(int loopBegin, int loopEnd);
    /// Gives the loop with exactly this extent the extent and times of `loop`;
    /// false when there is none.
    bool changeLoop(int loopBegin, int loopEnd, const InstrumentSequenceLoop& loop);
    void clearLoops();

    /// Move an edge, shortening or dropping inner loops that no longer fit.
    void moveBegin(int newBegin);
    void moveEnd(int newEnd);

    /// Copies of every loop below this one, a loop before the loops inside it,
    /// siblings in ascending begin. The copies share their own inner nodes.
    std::vector<InstrumentSequenceLoop> getAllNestedLoops() const;
    /// A copy whose whole subtree is new nodes.
    InstrumentSequenceLoop deepCopy() const;

    /// Same extent and times, and equal nested loops.
    bool operator==(const InstrumentSequenceLoop& other) const;
    bool operator!=(const InstrumentSequenceLoop& other) const { return !(*this == other); }

private:
    int begin;
    int end;
    int times;
    InnerLoops innerLoops;

    // The node in this subtree with exactly this extent, and the map that holds it.
    std::pair<InstrumentSequenceLoop*, InnerLoops*> findLoop(int loopBegin, int loopEnd);
};
