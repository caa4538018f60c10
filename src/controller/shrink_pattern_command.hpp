#pragma once

#include <memory>
#include "controller/selection_command.hpp"

/// Packs every second row of a selection together: row 2k moves to row k, and the
/// rows of the second half become empty.
class ShrinkPatternCommand final : public SelectionCommand
{
public:
    /// The corners are included; refused as a SelectionCommand refuses.
    ShrinkPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn, int order,
                         int beginStep, int endTrack, int endColumn, int endStep);

private:
    void rewrite(Song& target, const CellSelection& cells, const CellBlock& before) const override;
};
