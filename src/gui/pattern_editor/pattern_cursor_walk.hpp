#pragma once

#include <vector>
#include "gui/pattern_editor/pattern_size_cache.hpp"
#include "gui/widgets/pattern_cell.hpp"

/// How the cursor walks through the columns of the shown tracks and the rows of the
/// song, and the distances between two cells. Reads the effect columns shown per track
/// and the pattern sizes; changes nothing.
class PatternCursorWalk
{
public:
    struct Column
    {
        int track = 0;
        int column = 0;
    };

    /// extraEffectColumns: per shown track, the effect columns shown minus one.
    PatternCursorWalk(const std::vector<int>& extraEffectColumns, const PatternSizeCache& newSizes);

    static int columnCountFor(int extraEffectColumns) { return 5 + 2 * extraEffectColumns; }
    int trackCount() const { return static_cast<int>(extra.size()); }
    /// std::out_of_range for a track outside the shown ones.
    int columnCount(int track) const;
    int lastColumn(int track) const { return columnCount(track) - 1; }
    /// The column counted over all shown tracks from the first one.
    int columnIndex(int track, int column) const;
    int lastColumnIndex() const;
    /// Columns from the first cell to the second; with allColumns every track counts 11.
    int columnDistance(int track1, int column1, int track2, int column2, bool allColumns) const;
    /// n columns to the right (left when negative). At the ends the walk wraps to the
    /// other end with warp, else it stops on the first or last column.
    Column moveColumns(Column from, int n, bool warp) const;

    /// n steps down (up when negative). Past the end of a pattern the walk goes on in
    /// the next order (after the last to order 0) with warpAcrossOrders, else it wraps
    /// inside the same pattern.
    PatternRow moveSteps(PatternRow from, int n, bool warpAcrossOrders) const;
    /// Steps from the first row to the second, counting the patterns in between.
    int stepDistance(PatternRow from, PatternRow to) const;
    /// The row n steps away, counted through the orders; -1/-1 once it leaves the song.
    PatternRow rowAfterSteps(PatternRow from, int n) const;
    /// The move to the previous / next step on the first highlight (interval), as a
    /// signed step count for moveSteps.
    int previousHighlightMove(PatternRow from, int interval) const;
    int nextHighlightMove(PatternRow from, int interval) const;

private:
    const std::vector<int>& extra;
    const PatternSizeCache& sizes;
};
