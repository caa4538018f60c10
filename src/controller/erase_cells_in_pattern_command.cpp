#include "controller/erase_cells_in_pattern_command.hpp"

#include "model/song.hpp"

EraseCellsInPatternCommand::EraseCellsInPatternCommand(std::weak_ptr<Module> module, int song, int beginTrack,
                                                       int beginColumn, int order, int beginStep, int endTrack,
                                                       int endColumn, int endStep)
    : SelectionCommand(CommandId::ERASE_CELLS_IN_PATTERN, std::move(module), song, beginTrack, beginColumn, order,
                       beginStep, endTrack, endColumn, endStep)
{}

void EraseCellsInPatternCommand::rewrite(Song& song, const CellSelection& selection, const CellBlock&) const
{
    for (int r = 0; r < selection.rows; ++r)
        emptyCellRow(song, selection.width, selection.begin, selection.order, selection.beginStep + r);
}
