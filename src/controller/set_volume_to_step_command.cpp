/*
 * Writes a typed volume into one step and restores the old one on undo. The member `volume` stays
 * as typed, so that mergeWith can fold a second digit into it; only redo converts it to the stored
 * form.
 */
#include "controller/set_volume_to_step_command.hpp"

#include <stdexcept>
#include "controller/pattern_cells.hpp"
#include "controller/typed_digit.hpp"
#include "model/step.hpp"

SetVolumeToStepCommand::SetVolumeToStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step,
                                               int volumeDigit, bool newReversedVolume, bool secondEntry)
    : AbstractCommand(CommandId::SET_VOLUME_TO_STEP), position(std::move(module), song, track, order, step),
      volume(checkTypedDigit(volumeDigit)),
      previousVolume(position.visitStep([](const Step& target) { return target.getVolume(); })),
      reversedVolume(newReversedVolume), entry(secondEntry), volumeLimit(stepVolumeLimit(position.readSoundSource()))
{
    // Thrown before any write to the step. A single digit can fail here only when the limit is
    // below 16.
    if (volume >= volumeLimit) throw std::out_of_range("The volume lies outside the track's range.");
}

void SetVolumeToStepCommand::redo()
{
    const int stored = reversedVolume ? reverseVolume(volume) : volume;
    position.visitStep([stored](Step& target) { target.setVolume(stored); });
}

void SetVolumeToStepCommand::undo()
{
    position.visitStep([this](Step& target) { target.setVolume(previousVolume); });
    entry.close();
}

bool SetVolumeToStepCommand::mergeWith(const AbstractCommand* other)
{
    const auto* next = dynamic_cast<const SetVolumeToStepCommand*>(other);
    if (next && !next->position.isSameStep(position)) next = nullptr;
    // With a limit of 128, 7 then 15 folds to 127; with a limit of 16, 1 then 0 would be 16 and is
    // refused.
    if (!foldSecondDigit(entry, next ? &next->entry : nullptr, next ? next->volume : 0, volume, volumeLimit))
        return false;
    redo();
    return true;
}
