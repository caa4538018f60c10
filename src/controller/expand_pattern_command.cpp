/*
 * Rebuilds the selection from the block saved before the change, alternating saved rows with empty
 * ones.
 */
#include "controller/expand_pattern_command.hpp"

#include "model/song.hpp"

ExpandPatternCommand::ExpandPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack,
                                           int beginColumn, int order, int beginStep, int endTrack, int endColumn,
                                           int endStep)
    : SelectionCommand(CommandId::EXPAND_PATTERN, std::move(module), songNumber, beginTrack, beginColumn, order,
                       beginStep, endTrack, endColumn, endStep)
{}

void ExpandPatternCommand::rewrite(Song& target, const CellSelection& cells, const CellBlock& before) const
{
    // Four rows become saved row 0, empty, saved row 1, empty. Reading the song instead of the
    // saved block would fail: step 1 is already blank when step 2 needs its old cells.
    for (int i = 0; i < cells.rows; ++i) {
        const int step = cells.beginStep + i;
        if (i % 2 == 0)
            writeCellRow(target, before[static_cast<std::size_t>(i / 2)], cells.begin, cells.order, step);
        else
            emptyCellRow(target, cells.width, cells.begin, cells.order, step);
    }
}
