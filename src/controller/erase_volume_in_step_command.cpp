/*
 * Captures the step's volume while the command is built; redo empties it and undo puts the
 * captured value back.
 */
#include "controller/erase_volume_in_step_command.hpp"

#include "model/step.hpp"

// The volume is read through position, which must therefore be declared before previousVolume.
EraseVolumeInStepCommand::EraseVolumeInStepCommand(std::weak_ptr<Module> module, int song, int track, int order,
                                                   int step)
    : AbstractCommand(CommandId::ERASE_VOLUME_IN_STEP), position(std::move(module), song, track, order, step),
      previousVolume(position.visitStep([](const Step& target) { return target.getVolume(); }))
{}

void EraseVolumeInStepCommand::redo()
{
    position.visitStep([](Step& target) { target.setVolume(Step::noValue); });
}

void EraseVolumeInStepCommand::undo()
{
    position.visitStep([this](Step& target) { target.setVolume(previousVolume); });
}
