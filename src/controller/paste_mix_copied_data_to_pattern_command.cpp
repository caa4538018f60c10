/*
 * Supplies the mixing paste: the write step passes a test to writeChosenCells, which writes just
 * the cells that pass it.
 */
#include "controller/paste_mix_copied_data_to_pattern_command.hpp"

#include "model/song.hpp"
#include "model/step.hpp"

PasteMixCopiedDataToPatternCommand::PasteMixCopiedDataToPatternCommand(std::weak_ptr<Module> module, int songNumber,
                                                                       int beginTrack, int beginColumn, int orderNumber,
                                                                       int beginStepNumber, const CellBlock& cells)
    : PatternPasteCommand(CommandId::PASTE_MIX_COPIED_DATA_TO_PATTERN, std::move(module), songNumber, beginTrack,
                          beginColumn, orderNumber, beginStepNumber, cells)
{}

void PasteMixCopiedDataToPatternCommand::write(Song& target, const CellBlock& block, CellPosition start, int startOrder,
                                               int startStep) const
{
    // Both sides are tested: the text "40" fills a note cell holding -1 but leaves one holding 60,
    // and the text "-1" is skipped whatever lies beneath.
    const auto intoEmptyCell = [](const Step& step, int column, const std::string& text) {
        return !isEmptyCellText(column, text) && isEmptyCell(step, column);
    };
    writeChosenCells(target, block, start, startOrder, startStep, intoEmptyCell);
}
