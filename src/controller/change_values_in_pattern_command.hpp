#pragma once

#include <memory>
#include <vector>
#include "controller/abstract_command.hpp"
#include "controller/pattern_cells.hpp"
#include "controller/song_reference.hpp"

/// Raises or lowers the instruments, volumes and effect values of a selection that
/// are not empty: instruments within 0 to 127, volumes within the range of the
/// track's source, effect values within 0 to 255. Notes and effect ids are passed
/// over. With FM volumes shown reversed, a raise lowers the stored FM volume.
class ChangeValuesInPatternCommand final : public AbstractCommand
{
public:
    /// The corners are included. std::invalid_argument for a selection that ends
    /// before it begins or a column outside 0 to 10; std::out_of_range for cells
    /// beyond the song's tracks or the pattern's steps.
    ChangeValuesInPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int beginColumn,
                                 int order, int beginStep, int endTrack, int endColumn, int endStep, int newDelta,
                                 bool newFmVolumeReversed);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    CellSelection selection;
    int delta;
    bool fmVolumeReversed;
    /// For each step of the selection, its changeable values that are not empty,
    /// in reading order. New values are always reckoned from these.
    std::vector<std::vector<int>> savedValues;

    /// Hands `visit` (step, cell column, source, saved value) for each changeable
    /// cell that is not empty.
    template <class Visit>
    void forEachSavedValue(Song& target, Visit&& visit) const;
    int changed(int value, int column, SoundSource source) const;
};
