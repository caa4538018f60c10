#include "controller/expand_pattern_command.hpp"

#include "model/song.hpp"

ExpandPatternCommand::ExpandPatternCommand(std::weak_ptr<Module> module, int song, int beginTrack, int beginColumn,
                                           int order, int beginStep, int endTrack, int endColumn, int endStep)
    : SelectionCommand(CommandId::EXPAND_PATTERN, std::move(module), song, beginTrack, beginColumn, order, beginStep,
                       endTrack, endColumn, endStep)
{}

void ExpandPatternCommand::rewrite(Song& song, const CellSelection& selection, const CellBlock& saved) const
{
    for (int i = 0; i < selection.rows; ++i) {
        const int step = selection.beginStep + i;
        if (i % 2 == 0)
            writeCellRow(song, saved[static_cast<std::size_t>(i / 2)], selection.begin, selection.order, step);
        else
            emptyCellRow(song, selection.width, selection.begin, selection.order, step);
    }
}
