#include "controller/reverse_pattern_command.hpp"

#include "model/song.hpp"

ReversePatternCommand::ReversePatternCommand(std::weak_ptr<Module> module, int song, int beginTrack, int beginColumn,
                                             int order, int beginStep, int endTrack, int endColumn, int endStep)
    : SelectionCommand(CommandId::REVERSE_PATTERN, std::move(module), song, beginTrack, beginColumn, order, beginStep,
                       endTrack, endColumn, endStep)
{}

void ReversePatternCommand::rewrite(Song& song, const CellSelection& selection, const CellBlock& saved) const
{
    for (int k = 0; k < selection.rows; ++k) {
        const auto& row = saved[static_cast<std::size_t>(selection.rows - 1 - k)];
        writeCellRow(song, row, selection.begin, selection.order, selection.beginStep + k);
    }
}
