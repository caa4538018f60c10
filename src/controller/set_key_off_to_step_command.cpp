/*
 * Replaces a whole step by a key off, with a full copy taken at construction for the undo.
 */
#include "controller/set_key_off_to_step_command.hpp"

namespace
{}

SetKeyOffToStepCommand::SetKeyOffToStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step)
    : AbstractCommand(CommandId::SET_KEY_OFF_TO_STEP), position(std::move(module), song, track, order, step)
{
    saved = position.visitStep([](const Step& target) { return target; });
}

void SetKeyOffToStepCommand::redo()
{
    position.visitStep([](Step& target) {
        // Clearing has to come first, as it would empty the note again if it followed.
        target.clear();
        target.setNoteNumber(Step::keyOffNote);
    });
}

void SetKeyOffToStepCommand::undo()
{
    position.visitStep([this](Step& target) { target = saved; });
}
