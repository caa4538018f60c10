/*
 * Keeps the cells that a paste will cover and leaves the writing itself to the derived command.
 * The constructor reads them from the song before any redo; redo calls write, and undo puts the
 * kept cells back from the same first cell and step.
 */
#include "controller/pattern_paste_command.hpp"

#include <algorithm>
#include "model/song.hpp"

PatternPasteCommand::PatternPasteCommand(CommandId newId, std::weak_ptr<Module> module, int songNumber, int beginTrack,
                                         int beginColumn, int orderNumber, int beginStepNumber, const CellBlock& cells,
                                         int savedRows)
    : AbstractCommand(newId), pasted(cells), song(std::move(module), songNumber), begin{beginTrack, beginColumn},
      order(orderNumber), beginStep(beginStepNumber)
{
    // A block of 4 rows with savedRows 16 keeps 16 rows; with savedRows 0 it keeps just its 4.
    const int rows = std::max(static_cast<int>(cells.size()), savedRows);
    previous = this->song.visitSong([&](const Song& target) {
        return readCellsBeneath(target, pasted, begin, orderNumber, beginStepNumber, rows);
    });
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
