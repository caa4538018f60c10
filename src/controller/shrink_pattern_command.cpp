#include "controller/shrink_pattern_command.hpp"

#include "model/song.hpp"

ShrinkPatternCommand::ShrinkPatternCommand(std::weak_ptr<Module> module, int song, int beginTrack, int beginColumn,
                                           int order, int beginStep, int endTrack, int endColumn, int endStep)
    : SelectionCommand(CommandId::SHRINK_PATTERN, std::move(module), song, beginTrack, beginColumn, order, beginStep,
                       endTrack, endColumn, endStep)
{}

void ShrinkPatternCommand::rewrite(Song& song, const CellSelection& selection, const CellBlock& saved) const
{
    const int keptRows = (selection.rows + 1) / 2;
    for (int k = 0; k < selection.rows; ++k) {
        const int step = selection.beginStep + k;
        if (k < keptRows)
            writeCellRow(song, saved[static_cast<std::size_t>(2 * k)], selection.begin, selection.order, step);
        else
            emptyCellRow(song, selection.width, selection.begin, selection.order, step);
    }
}
