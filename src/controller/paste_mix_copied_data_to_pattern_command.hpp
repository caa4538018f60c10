#pragma once

#include <memory>
#include "controller/pattern_paste_command.hpp"

/// Pastes a block of cells into the empty cells only: a cell of the block that is not
/// empty fills the cell beneath it when that one is empty (a key off or an echo
/// note counts as a note). Each cell is judged alone, so an effect may take a pasted
/// id over its own value, or a pasted value under its own id.
class PasteMixCopiedDataToPatternCommand final : public PatternPasteCommand
{
public:
    /// Refused as a PatternPasteCommand refuses.
    PasteMixCopiedDataToPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn,
                                       int orderNumber, int beginStepNumber, const CellBlock& cells);

private:
    void write(Song& target, const CellBlock& block, CellPosition start, int startOrder, int startStep) const override;
};
