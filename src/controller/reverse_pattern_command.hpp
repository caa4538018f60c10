#pragma once

#include <memory>
#include "controller/selection_command.hpp"

/// Turns the rows of a selection upside down; every cell moves with its row.
class ReversePatternCommand final : public SelectionCommand
{
public:
    /// The corners are included; refused as a SelectionCommand refuses.
    ReversePatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn, int order,
                          int beginStep, int endTrack, int endColumn, int endStep);

private:
    void rewrite(Song& target, const CellSelection& cells, const CellBlock& before) const override;
};
