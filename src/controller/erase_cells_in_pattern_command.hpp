#pragma once

#include <memory>
#include "controller/selection_command.hpp"

/// Empties every cell of a selection: notes, instruments, volumes and effect values
/// become -1, effect ids "--".
class EraseCellsInPatternCommand final : public SelectionCommand
{
public:
    /// The corners are included; refused as a SelectionCommand refuses.
    EraseCellsInPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn, int order,
                               int beginStep, int endTrack, int endColumn, int endStep);

private:
    void rewrite(Song& target, const CellSelection& cells, const CellBlock& saved) const override;
};
