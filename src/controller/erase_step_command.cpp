/*
 * Keeps a copy of the whole step, so undo restores every field with one assignment.
 */
#include "controller/erase_step_command.hpp"

EraseStepCommand::EraseStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step)
    : AbstractCommand(CommandId::ERASE_STEP), position(std::move(module), song, track, order, step)
{
    // This is a copy, not a reference, so clearing the step leaves it intact.
    saved = position.visitStep([](const Step& target) { return target; });
}

void EraseStepCommand::redo()
{
    position.visitStep([](Step& target) { target.clear(); });
}

void EraseStepCommand::undo()
{
    position.visitStep([this](Step& target) { target = saved; });
}
