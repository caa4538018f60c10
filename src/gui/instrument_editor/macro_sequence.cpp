/*
 * Applies the editing rules of a sequence to its columns, loops and release, and reports what
 * changed. Lookups rely on the order of the loop list: an enclosing loop stands before its inner
 * loops, so the last match is the innermost. Clicks and edge moves find a loop by index, change it
 * and restore that order. An index is valid only until the next change of the list.
 */
#include "gui/instrument_editor/macro_sequence.hpp"

#include <algorithm>

void MacroSequence::insertLoop(const MacroLoop& loop)
{
    auto at = std::find_if(loops.begin(), loops.end(), [&](const MacroLoop& l) { return l.begin > loop.begin; });
    loops.insert(at, loop);
}

// The sorting allows the walk to stop at the first loop that begins after the column. With loops
// 0-7 and 2-5, column 3 gives index 1 and column 6 gives index 0.
int MacroSequence::findLoopIndex(int col) const
{
    int found = -1;
    for (int i = 0; i < static_cast<int>(loops.size()) && loops[i].begin <= col; ++i) {
        if (loops[i].end >= col) found = i;
    }
    return found;
}

bool MacroSequence::encloses(int outer, int inner) const
{
    const MacroLoop& o = loops[outer];
    const MacroLoop& i = loops[inner];
    // For two loops of the same extent the earlier one counts as the outer, so they never enclose
    // each other.
    return outer != inner && o.begin <= i.begin && i.end <= o.end && (outer < inner || o.begin < i.begin);
}

// Walks backwards because enclosing loops stand earlier in the list; the first hit is the nearest
// one.
int MacroSequence::parentOf(int index) const
{
    for (int j = index - 1; j >= 0; --j) {
        if (encloses(j, index)) return j;
    }
    return -1;
}

void MacroSequence::removeLoopWithInner(int index)
{
    const MacroLoop removed = loops[index];
    std::vector<MacroLoop> kept;
    for (int j = 0; j < static_cast<int>(loops.size()); ++j) {
        // Only later loops are tested for lying inside, so an enclosing loop is kept even if its
        // extent is the same. Removing 2-5 from 0-7, 2-5, 3-4 leaves 0-7.
        if (j == index || (j > index && removed.begin <= loops[j].begin && loops[j].end <= removed.end)) continue;
        kept.push_back(loops[j]);
    }
    loops = std::move(kept);
}

void MacroSequence::truncate(int count)
{
    columns.resize(static_cast<std::size_t>(count));
    for (auto it = loops.begin(); it != loops.end();) {
        if (it->begin >= count) {
            it = loops.erase(it);
        } else {
            // With count 5 a loop 2-6 becomes 2-4.
            if (it->end >= count) it->end = count - 1;
            ++it;
        }
    }
    if (release.getBegin() >= count) release.reset();
}

// A left click adds a one-column loop or raises the count of the innermost loop there; a right
// click lowers it and, at 1, removes the loop. A right click outside any loop gives NONE.
MacroLoopEdit MacroSequence::clickLoopStrip(int col, bool left)
{
    MacroLoopEdit edit;
    const int index = findLoopIndex(col);
    if (index < 0) {
        if (!left) return edit;
        edit.kind = MacroLoopEdit::ADDED;
        edit.loop = {col, col, 1};
        insertLoop(edit.loop);
        return edit;
    }
    MacroLoop& loop = loops[index];
    // Copied before any change, since removing the loop leaves the reference dangling.
    edit.prevBegin = loop.begin;
    edit.prevEnd = loop.end;
    if (left) {
        ++loop.times;
    } else if (loop.times <= 1) {
        edit.kind = MacroLoopEdit::REMOVED;
        removeLoopWithInner(index);
        return edit;
    } else {
        --loop.times;
    }
    edit.kind = MacroLoopEdit::CHANGED;
    edit.loop = loop;
    return edit;
}

int MacroSequence::loopWithEdgeAt(int col, bool beginEdge) const
{
    int found = -1;
    for (int i = 0; i < static_cast<int>(loops.size()); ++i) {
        if ((beginEdge ? loops[i].begin : loops[i].end) == col) found = i;
    }
    return found;
}

// Works in stages: rule out no move and a crossed edge, collect the limits, clamp the edge, step
// off an extent equal to the parent's or an inner loop's, then put the loop back in order. Edges
// meeting on one column are allowed.
MacroLoopEdit MacroSequence::moveLoopEdge(int index, bool beginEdge, int col)
{
    MacroLoopEdit edit;
    const MacroLoop old = loops[index];
    edit.prevBegin = old.begin;
    edit.prevEnd = old.end;
    if (col < 0 || col == (beginEdge ? old.begin : old.end)) return edit;
    if ((beginEdge && col > old.end) || (!beginEdge && col < old.begin)) {
        edit.kind = MacroLoopEdit::REMOVED;
        removeLoopWithInner(index);
        return edit;
    }

    // Limits: the enclosing loop (never its exact extent), the siblings beside the loop,
    // and the loops inside it, which an edge may reach but not cut.
    const int parent = parentOf(index);
    int lowest = parent < 0 ? 0 : loops[parent].begin;
    int highest = parent < 0 ? length() - 1 : loops[parent].end;
    // Starting from the opposite edges lets a loop without inner loops shrink to a single column.
    int innerBegin = old.end;
    int innerEnd = old.begin;
    for (int j = 0; j < static_cast<int>(loops.size()); ++j) {
        if (j == index || parentOf(j) != parent) {
            if (j != index && encloses(index, j)) {
                innerBegin = std::min(innerBegin, loops[j].begin);
                innerEnd = std::max(innerEnd, loops[j].end);
            }
            continue;
        }
        // Siblings 1-2 and 4-6: dragging the begin of the second to 0 stops at 3, right after the
        // first.
        if (loops[j].end < old.begin) lowest = std::max(lowest, loops[j].end + 1);
        if (loops[j].begin > old.end) highest = std::min(highest, loops[j].begin - 1);
    }

    MacroLoop moved = old;
    if (beginEdge) {
        moved.begin = std::clamp(col, lowest, innerBegin);
    } else {
        moved.end = std::clamp(col, innerEnd, highest);
    }
    // Inside a parent 0-7, dragging the begin of 2-7 to 0 gives 1-7, so the two stay distinct.
    if (parent >= 0 && moved.begin == loops[parent].begin && moved.end == loops[parent].end) {
        if (beginEdge) {
            ++moved.begin;
        } else {
            --moved.end;
        }
    }
    for (int j = 0; j < static_cast<int>(loops.size()); ++j) {
        // The same rule inwards: 0-7 around 3-7 with its begin dragged to 5 is clamped to 3, then
        // steps out to 2.
        if (encloses(index, j) && loops[j].begin == moved.begin && loops[j].end == moved.end) {
            if (beginEdge) {
                --moved.begin;
            } else {
                ++moved.end;
            }
        }
    }
    // Clamping and stepping back may end at the old extent; NONE then tells the widget that
    // nothing moved.
    if (moved.begin > moved.end || (moved.begin == old.begin && moved.end == old.end)) return edit;

    // Taken out first so that the search below does not meet the old entry.
    loops.erase(loops.begin() + index);
    // Back into sorted place: after the loops of a smaller begin and after enclosing
    // loops of the same begin, before inner loops of the same begin.
    auto at = std::find_if(loops.begin(), loops.end(), [&](const MacroLoop& l) {
        return l.begin > moved.begin || (l.begin == moved.begin && l.end <= moved.end);
    });
    loops.insert(at, moved);
    edit.kind = MacroLoopEdit::CHANGED;
    edit.loop = moved;
    return edit;
}

// A left click sets a release or pulls its begin to the left. At or after the begin it can only
// change the type, so moving the begin to the right takes a right click first, which resets the
// release.
bool MacroSequence::clickReleaseStrip(int col, bool left, bool multipleRelease)
{
    const int begin = release.getBegin();
    if (!left) {
        if (col < begin) return false;
        release.reset();
        return true;
    }
    if (release.getType() == NO_RELEASE || begin == -1) {
        release = InstrumentSequenceRelease(FIXED_RELEASE, col);
    } else if (col < begin) {
        release.setBegin(col);
    } else if (multipleRelease) {
        // Cycles through the type values 1, 2, 3 and back to 1, keeping the begin.
        release.setType(release.getType() % 3 + 1);
    } else {
        return false;
    }
    return true;
}
