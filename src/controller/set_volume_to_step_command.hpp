#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Sets a step's volume from a hexadecimal digit typed into its cell; the second
/// digit typed into the same cell merges into this command (first × 16 + second,
/// one undo entry). The volume is the one the user sees: with `reversedVolume`
/// (an FM track shown with 0 as the quietest) 127 minus it is stored. A volume
/// beyond the range of the track's source never enters the step: such a pair of
/// digits does not merge, and the second digit stands alone.
class SetVolumeToStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a digit outside 0 to 15 or the source's range and for a
    /// step that does not exist. `secondEntry`: the digit is the second one typed.
    SetVolumeToStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step, int volumeDigit,
                           bool newReversedVolume, bool secondEntry);

    void redo() override;
    void undo() override;
    bool mergeWith(const AbstractCommand* other) override;

private:
    StepPosition position;
    int volume;
    int previousVolume;
    bool reversedVolume;
    TypedEntry entry;
    /// One more than the highest volume of the track's source.
    int volumeLimit;
};
