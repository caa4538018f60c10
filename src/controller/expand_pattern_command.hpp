#pragma once

#include <memory>
#include "controller/selection_command.hpp"

/// Spreads the rows of a selection apart: row k moves to row 2k and the rows between
/// become empty; the rows pushed past the end of the selection come back only with
/// the undo.
class ExpandPatternCommand final : public SelectionCommand
{
public:
    /// The corners are included; refused as a SelectionCommand refuses.
    ExpandPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn, int order,
                         int beginStep, int endTrack, int endColumn, int endStep);

private:
    void rewrite(Song& target, const CellSelection& cells, const CellBlock& before) const override;
};
