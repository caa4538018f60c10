#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Enters a note into a step, with the instrument and the volume unless they are
/// masked. The volume is given as the user sees it: with `reversedVolume` (an FM
/// track shown with 0 as the quietest) a volume below 128 is stored as 127 minus
/// it; the stored volume is then brought into the range of the track's source, as
/// a jam note of that volume would sound.
class SetKeyOnToStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a note outside 0 to 95 or an unmasked instrument
    /// outside -1 to 127, and for a step that does not exist.
    SetKeyOnToStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step, int newNote,
                          bool newInstrumentMask, int newInstrument, bool newVolumeMask, int volume,
                          bool reversedVolume);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
    int note;
    int instrument;
    int previousNote;
    int previousInstrument;
    int previousVolume;
    bool instrumentMask;
    bool volumeMask;
    /// The volume as stored: reversed when asked and within the source's range.
    int storedVolume;
};
