#pragma once

#include <memory>
#include "controller/pattern_paste_command.hpp"

/// Pastes the cells of a block that are not empty over whatever lies beneath them;
/// empty cells of the block leave the cells beneath them alone.
class PasteOverwriteCopiedDataToPatternCommand final : public PatternPasteCommand
{
public:
    /// Refused as a PatternPasteCommand refuses.
    PasteOverwriteCopiedDataToPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack,
                                             int beginColumn, int orderNumber, int beginStepNumber,
                                             const CellBlock& cells);

private:
    void write(Song& target, const CellBlock& block, CellPosition start, int startOrder, int startStep) const override;
};
