#pragma once

#include "gui/widgets/pattern_cell.hpp"

/// A rectangle of cells in one order: columns from the top-left corner's track and
/// column to the bottom-right's, read track by track, over the steps between them.
class PatternSelection
{
public:
    bool exists() const { return topLeft_.track >= 0 && topLeft_.order >= 0; }
    const PatternCell& topLeft() const { return topLeft_; }
    const PatternCell& bottomRight() const { return bottomRight_; }
    void clear();
    /// The rectangle spanned by a start and an end cell, in the end cell's order; a
    /// start step below the end order's last step is clamped to it.
    void set(const PatternCell& start, const PatternCell& end, int lastStepOfEndOrder);
    bool contains(int track, int column, int order, int step) const;

private:
    PatternCell topLeft_;
    PatternCell bottomRight_;
};
