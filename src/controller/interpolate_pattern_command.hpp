#pragma once

#include <memory>
#include "controller/selection_command.hpp"

/// Fills the steps between the first and the last row of a selection with values on
/// a straight line between the two, column by column: notes between two real notes,
/// instruments, volumes and effect values between two values, truncated toward the
/// first row's value; an effect id that both ends share is copied to every row.
/// A column whose ends do not qualify is left as it is.
class InterpolatePatternCommand final : public SelectionCommand
{
public:
    /// The corners are included; refused as a SelectionCommand refuses.
    InterpolatePatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn, int order,
                              int beginStep, int endTrack, int endColumn, int endStep);

private:
    void rewrite(Song& target, const CellSelection& cells, const CellBlock& saved) const override;
};
