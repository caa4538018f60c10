/*
 * Blanks the selected rectangle row by row. The saved block that rewrite receives goes unused,
 * because the result does not depend on what the cells held.
 */
#include "controller/erase_cells_in_pattern_command.hpp"

#include "model/song.hpp"

EraseCellsInPatternCommand::EraseCellsInPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack,
                                                       int beginColumn, int order, int beginStep, int endTrack,
                                                       int endColumn, int endStep)
    : SelectionCommand(CommandId::ERASE_CELLS_IN_PATTERN, std::move(module), songNumber, beginTrack, beginColumn, order,
                       beginStep, endTrack, endColumn, endStep)
{}

void EraseCellsInPatternCommand::rewrite(Song& target, const CellSelection& cells, const CellBlock&) const
{
    // Rows count from the first selected step: beginStep 8 with 3 rows empties steps 8, 9 and 10.
    for (int r = 0; r < cells.rows; ++r)
        emptyCellRow(target, cells.width, cells.begin, cells.order, cells.beginStep + r);
}
