#pragma once

#include <memory>
#include <vector>
#include "controller/abstract_command.hpp"
#include "controller/pattern_cells.hpp"
#include "controller/song_reference.hpp"

/// Gives every step of a range of tracks and steps that names an instrument one
/// instrument instead; steps without an instrument keep none.
class ReplaceInstrumentInPatternCommand final : public AbstractCommand
{
public:
    /// Whole tracks from `beginTrack` to `endTrack`, steps from `beginStep` to
    /// `endStep`, all included. std::out_of_range for an instrument outside 0 to 127
    /// and for a track or step that does not exist; std::invalid_argument for a range
    /// that ends before it begins.
    ReplaceInstrumentInPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack, int order,
                                      int beginStep, int endTrack, int endStep, int newInstrument);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    TrackStepRange range;
    int instrument;
    /// The instruments other than -1, steps first, then tracks.
    std::vector<int> savedInstruments;
};
