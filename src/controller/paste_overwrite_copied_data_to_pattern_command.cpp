#include "controller/paste_overwrite_copied_data_to_pattern_command.hpp"

#include "model/song.hpp"
#include "model/step.hpp"

PasteOverwriteCopiedDataToPatternCommand::PasteOverwriteCopiedDataToPatternCommand(std::weak_ptr<Module> module,
                                                                                   int song, int beginTrack,
                                                                                   int beginColumn, int order,
                                                                                   int beginStep,
                                                                                   const CellBlock& cells)
    : PatternPasteCommand(CommandId::PASTE_OVERWRITE_COPIED_DATA_TO_PATTERN, std::move(module), song, beginTrack,
                          beginColumn, order, beginStep, cells)
{}

void PasteOverwriteCopiedDataToPatternCommand::write(Song& song, const CellBlock& block, CellPosition begin, int order,
                                                     int beginStep) const
{
    const auto fromFullCell = [](const Step&, int column, const std::string& text) {
        return !isEmptyCellText(column, text);
    };
    writeChosenCells(song, block, begin, order, beginStep, fromFullCell);
}
