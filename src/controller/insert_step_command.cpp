/*
 * Undoable insertion of a step into a pattern, with the position checked once at construction.
 */
#include "controller/insert_step_command.hpp"

#include <cstddef>
#include <stdexcept>
#include "model/pattern.hpp"

InsertStepCommand::InsertStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step)
    : AbstractCommand(CommandId::INSERT_STEP), position(std::move(module), song, track, order, step)
{
    const std::size_t size = position.visitPattern([](const Pattern& pattern) { return pattern.getSize(); });
    // With 64 steps, 0 to 63 pass and 64 is refused.
    if (step < 0 || static_cast<std::size_t>(step) >= size)
        throw std::out_of_range("A step is inserted only inside the pattern.");
}

void InsertStepCommand::redo()
{
    position.visitPattern([this](Pattern& pattern) { pattern.insertStep(position.getStep()); });
}

void InsertStepCommand::undo()
{
    // The call removes the step before its argument, so a step inserted at 5 needs 6.
    position.visitPattern([this](Pattern& pattern) { pattern.deletePreviousStep(position.getStep() + 1); });
}
