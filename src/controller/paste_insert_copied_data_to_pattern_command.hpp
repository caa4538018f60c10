#pragma once

#include <memory>
#include "controller/pattern_paste_command.hpp"

/// Pastes a block of cells by pushing the cells beneath it down: within the block's
/// columns the steps from the first pasted one to the end of the first track's
/// played length move down by the block's rows, and what passes that end is dropped.
/// The cells outside the block's columns do not move.
class PasteInsertCopiedDataToPatternCommand final : public PatternPasteCommand
{
public:
    /// Refused as a PatternPasteCommand refuses, and with std::out_of_range for a block
    /// that begins at or past the first track's played length.
    PasteInsertCopiedDataToPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn,
                                          int orderNumber, int beginStepNumber, const CellBlock& cells);

private:
    void write(Song& target, const CellBlock& block, CellPosition start, int startOrder, int startStep) const override;
};
