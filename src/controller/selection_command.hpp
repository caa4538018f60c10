#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/pattern_cells.hpp"
#include "controller/song_reference.hpp"

class Song;

/// A pattern command that rearranges or empties the cells of a selected block in
/// place. It keeps the block as it was before its first redo, so its undo writes
/// every cell of the selection back.
class SelectionCommand : public AbstractCommand
{
public:
    void redo() final;
    void undo() final;

protected:
    /// The corners are included. std::invalid_argument for a selection that ends
    /// before it begins or a column outside 0 to 10; std::out_of_range for cells
    /// beyond the song's tracks or the pattern's steps.
    SelectionCommand(CommandId newId, std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn,
                     int order, int beginStep, int endTrack, int endColumn, int endStep);

    /// The edit of every redo, on the song; `saved` is the block before the first.
    virtual void rewrite(Song& song, const CellSelection& selection, const CellBlock& saved) const = 0;

private:
    SongReference song;
    CellSelection selection;
    CellBlock saved;
};
