/*
 * Supplies the overwriting paste: the write step passes a test on the pasted text to
 * writeChosenCells, which skips the cells that fail it.
 */
#include "controller/paste_overwrite_copied_data_to_pattern_command.hpp"

#include "model/song.hpp"
#include "model/step.hpp"

PasteOverwriteCopiedDataToPatternCommand::PasteOverwriteCopiedDataToPatternCommand(std::weak_ptr<Module> module,
                                                                                   int songNumber, int beginTrack,
                                                                                   int beginColumn, int orderNumber,
                                                                                   int beginStepNumber,
                                                                                   const CellBlock& cells)
    : PatternPasteCommand(CommandId::PASTE_OVERWRITE_COPIED_DATA_TO_PATTERN, std::move(module), songNumber, beginTrack,
                          beginColumn, orderNumber, beginStepNumber, cells)
{}

void PasteOverwriteCopiedDataToPatternCommand::write(Song& target, const CellBlock& block, CellPosition start,
                                                     int startOrder, int startStep) const
{
    // The step goes unused because the cell beneath has no say. Over a volume of 100, the text
    // "-1" leaves 100 in place, while "0" replaces it, since zero is a value and not an empty
    // cell.
    const auto fromFullCell = [](const Step&, int column, const std::string& text) {
        return !isEmptyCellText(column, text);
    };
    writeChosenCells(target, block, start, startOrder, startStep, fromFullCell);
}
