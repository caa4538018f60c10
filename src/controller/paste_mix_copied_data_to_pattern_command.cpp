#include "controller/paste_mix_copied_data_to_pattern_command.hpp"

#include "model/song.hpp"
#include "model/step.hpp"

PasteMixCopiedDataToPatternCommand::PasteMixCopiedDataToPatternCommand(std::weak_ptr<Module> module, int song,
                                                                       int beginTrack, int beginColumn, int order,
                                                                       int beginStep, const CellBlock& cells)
    : PatternPasteCommand(CommandId::PASTE_MIX_COPIED_DATA_TO_PATTERN, std::move(module), song, beginTrack, beginColumn,
                          order, beginStep, cells)
{}

void PasteMixCopiedDataToPatternCommand::write(Song& song, const CellBlock& block, CellPosition begin, int order,
                                               int beginStep) const
{
    const auto intoEmptyCell = [](const Step& step, int column, const std::string& text) {
        return !isEmptyCellText(column, text) && isEmptyCell(step, column);
    };
    writeChosenCells(song, block, begin, order, beginStep, intoEmptyCell);
}
