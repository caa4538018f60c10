#pragma once

#include <QString>
#include <vector>
#include "instrument/instrument_sequence_loop.hpp"
#include "instrument/instrument_sequence_release.hpp"

/// One column of a sequence editor: the value as a row index, the sub-data (-1 when
/// unused) and the text drawn in its cell.
struct SequenceData
{
    int row = 0;
    int subdata = -1;
    QString text;

    bool operator==(const SequenceData& other) const
    {
        return row == other.row && subdata == other.subdata && text == other.text;
    }
};

/// A loop of an editor's own copy: columns begin to end inclusive; times 1 is endless.
struct MacroLoop
{
    int begin = 0;
    int end = 0;
    int times = 1;

    InstrumentSequenceLoop toLoop() const { return InstrumentSequenceLoop(begin, end, times); }
    bool operator==(const MacroLoop& other) const
    {
        return begin == other.begin && end == other.end && times == other.times;
    }
};

/// What an editing rule did, so that the widget knows what to announce.
struct MacroLoopEdit
{
    enum Kind
    {
        NONE,
        ADDED,
        CHANGED,
        REMOVED
    };
    Kind kind = NONE;
    int prevBegin = -1;  ///< the loop before the edit (CHANGED, REMOVED)
    int prevEnd = -1;
    MacroLoop loop;  ///< the loop after the edit (ADDED, CHANGED)
};

/// The columns, loops and release a sequence editor shows, with the editing rules that
/// work on them alone. The loop list is kept sorted by begin, an enclosing loop before
/// the loops inside it; loops nest or lie side by side, never overlap partly.
class MacroSequence
{
public:
    std::vector<SequenceData> columns;
    std::vector<MacroLoop> loops;
    InstrumentSequenceRelease release;

    int length() const { return static_cast<int>(columns.size()); }

    /// Inserts after every loop whose begin is smaller or equal (an enclosing loop of
    /// the same begin is inserted first, so it stays first).
    void insertLoop(const MacroLoop& loop);
    /// The innermost loop spanning the column, or -1.
    int findLoopIndex(int col) const;
    /// The innermost loop that encloses loop `index`, or -1.
    int parentOf(int index) const;
    /// Removes loop `index` and every loop inside it.
    void removeLoopWithInner(int index);
    /// Drops columns from `count` on; loops beginning there go, loops ending there
    /// shrink, a release beginning there is reset.
    void truncate(int count);

    /// A click on the loop strip over column `col` with the left (true) or right button.
    MacroLoopEdit clickLoopStrip(int col, bool left);
    /// Moves the begin (or end) edge of loop `index` to column `col`. An edge moved past
    /// the other edge removes the loop (with its inner loops). Otherwise the edge stops
    /// before a sibling, inside its enclosing loop and outside its inner loops.
    MacroLoopEdit moveLoopEdge(int index, bool beginEdge, int col);
    /// The loop whose begin (or end) edge lies at column `col`; the innermost when
    /// several do. -1 when none.
    int loopWithEdgeAt(int col, bool beginEdge) const;

    /// A click on the release strip over column `col`. True when the release changed.
    bool clickReleaseStrip(int col, bool left, bool multipleRelease);

private:
    bool encloses(int outer, int inner) const;
};
