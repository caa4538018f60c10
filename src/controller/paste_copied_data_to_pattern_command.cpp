#include "controller/paste_copied_data_to_pattern_command.hpp"

#include "model/song.hpp"

PasteCopiedDataToPatternCommand::PasteCopiedDataToPatternCommand(std::weak_ptr<Module> module, int song, int beginTrack,
                                                                 int beginColumn, int order, int beginStep,
                                                                 const CellBlock& cells)
    : PatternPasteCommand(CommandId::PASTE_COPIED_DATA_TO_PATTERN, std::move(module), song, beginTrack, beginColumn,
                          order, beginStep, cells)
{}

void PasteCopiedDataToPatternCommand::write(Song& song, const CellBlock& block, CellPosition begin, int order,
                                            int beginStep) const
{
    writeCellStrings(song, block, begin.track, begin.column, order, beginStep);
}
