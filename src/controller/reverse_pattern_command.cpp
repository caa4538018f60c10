/*
 * Mirrors the rows of a selection; the base class supplies the saved block and the undo.
 */
#include "controller/reverse_pattern_command.hpp"

#include "model/song.hpp"

ReversePatternCommand::ReversePatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack,
                                             int beginColumn, int order, int beginStep, int endTrack, int endColumn,
                                             int endStep)
    : SelectionCommand(CommandId::REVERSE_PATTERN, std::move(module), songNumber, beginTrack, beginColumn, order,
                       beginStep, endTrack, endColumn, endStep)
{}

void ReversePatternCommand::rewrite(Song& target, const CellSelection& cells, const CellBlock& before) const
{
    for (int k = 0; k < cells.rows; ++k) {
        // Taken from the saved block, because in the song the upper rows are already overwritten
        // when the lower ones need them. With 4 rows, row 0 gets row 3 and row 3 gets row 0.
        const auto& row = before[static_cast<std::size_t>(cells.rows - 1 - k)];
        writeCellRow(target, row, cells.begin, cells.order, cells.beginStep + k);
    }
}
