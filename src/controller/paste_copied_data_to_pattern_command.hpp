#pragma once

#include <memory>
#include "controller/pattern_paste_command.hpp"

/// Pastes a block of cells as it is: empty cells of the block empty the cells
/// beneath them.
class PasteCopiedDataToPatternCommand final : public PatternPasteCommand
{
public:
    /// Refused as a PatternPasteCommand refuses.
    PasteCopiedDataToPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn,
                                    int orderNumber, int beginStepNumber, const CellBlock& cells);

private:
    void write(Song& target, const CellBlock& block, CellPosition start, int startOrder, int startStep) const override;
};
