#include "controller/pattern_paste_command.hpp"

#include <algorithm>
#include "model/song.hpp"

PatternPasteCommand::PatternPasteCommand(CommandId id, std::weak_ptr<Module> module, int song, int beginTrack,
                                         int beginColumn, int order, int beginStep, const CellBlock& cells,
                                         int savedRows)
    : AbstractCommand(id), pasted(cells), song(std::move(module), song), begin{beginTrack, beginColumn}, order(order),
      beginStep(beginStep)
{
    const int rows = std::max(static_cast<int>(cells.size()), savedRows);
    previous = this->song.visitSong(
        [&](const Song& target) { return readCellsBeneath(target, pasted, begin, order, beginStep, rows); });
}

void PatternPasteCommand::redo()
{
    song.visitSong([this](Song& target) { write(target, pasted, begin, order, beginStep); });
}

void PatternPasteCommand::undo()
{
    song.visitSong(
        [this](Song& target) { writeCellStrings(target, previous, begin.track, begin.column, order, beginStep); });
}
