#pragma once

#include <memory>
#include <vector>
#include "controller/abstract_command.hpp"
#include "controller/pattern_cells.hpp"
#include "controller/song_reference.hpp"

/// Moves the notes of a range of tracks and steps by some semitones, within 0 to
/// 95; key offs, echo notes and empty notes stay. The undo gives every note back
/// the exact value it had, also where the move was cut at an end of the range.
class TransposeNoteInPatternCommand final : public AbstractCommand
{
public:
    /// Whole tracks from `beginTrack` to `endTrack`, steps from `beginStep` to
    /// `endStep`, all included. std::invalid_argument for a range that ends before it
    /// begins; std::out_of_range for a track or step that does not exist.
    TransposeNoteInPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int order,
                                  int beginStep, int endTrack, int endStep, int newSemitones);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    TrackStepRange range;
    int semitones;
    /// The notes of 0 or more, steps first, then tracks.
    std::vector<int> savedNotes;
};
