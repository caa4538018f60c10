#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/pattern_cells.hpp"
#include "controller/song_reference.hpp"

class Song;

/// A paste of a block of cells into a song's patterns from a first cell and step
/// on. The block is checked whole before anything changes (checkPastedCells): a
/// block without cells, with rows of different lengths, with a text that is no
/// number where a number belongs, with a value outside its column's range or with
/// an effect id that is not two characters is refused, and so is a block beyond the
/// song's tracks or the pattern's steps (std::out_of_range). The cells beneath the
/// block are kept, so the undo writes every one of them back.
class PatternPasteCommand : public AbstractCommand
{
public:
    void redo() final;
    void undo() final;

protected:
    /// Keeps `savedRows` rows beneath the block, or as many as it has when that is more.
    PatternPasteCommand(CommandId newId, std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn,
                        int orderNumber, int beginStepNumber, const CellBlock& cells, int savedRows = 0);

    /// How every redo puts the block into the song.
    virtual void write(Song& song, const CellBlock& block, CellPosition begin, int order, int beginStep) const = 0;

    /// What redo writes: the block as given, unless the paste extends it.
    CellBlock pasted;
    /// The cells beneath before the first redo, from the first pasted step on.
    CellBlock previous;

private:
    SongReference song;
    CellPosition begin;
    int order;
    int beginStep;
};
