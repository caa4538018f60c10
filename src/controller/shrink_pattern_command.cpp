/*
 * Halves a selection by rewriting its rows from the block `before`: the even rows fill the top and
 * the rest is emptied.
 */
#include "controller/shrink_pattern_command.hpp"

#include "model/song.hpp"

ShrinkPatternCommand::ShrinkPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack,
                                           int beginColumn, int order, int beginStep, int endTrack, int endColumn,
                                           int endStep)
    : SelectionCommand(CommandId::SHRINK_PATTERN, std::move(module), songNumber, beginTrack, beginColumn, order,
                       beginStep, endTrack, endColumn, endStep)
{}

void ShrinkPatternCommand::rewrite(Song& target, const CellSelection& cells, const CellBlock& before) const
{
    // Rounded up so that an odd count keeps its last row: of 5 rows, 0, 2 and 4 move to 0, 1 and
    // 2. Index 2k therefore stays below cells.rows.
    const int keptRows = (cells.rows + 1) / 2;
    for (int k = 0; k < cells.rows; ++k) {
        const int step = cells.beginStep + k;
        if (k < keptRows)
            writeCellRow(target, before[static_cast<std::size_t>(2 * k)], cells.begin, cells.order, step);
        else
            emptyCellRow(target, cells.width, cells.begin, cells.order, step);
    }
}
