/*
 * Copies the step before the addressed one at construction, removes it on redo, and puts it back
 * on undo.
 */
#include "controller/delete_previous_step_command.hpp"

#include <cstddef>
#include <stdexcept>
#include "model/pattern.hpp"

DeletePreviousStepCommand::DeletePreviousStepCommand(std::weak_ptr<Module> module, int song, int track, int order,
                                                     int step)
    : AbstractCommand(CommandId::DELETE_PREVIOUS_STEP), position(std::move(module), song, track, order, step)
{
    saved = position.visitPattern([step](const Pattern& pattern) {
        // The size itself is allowed because `step - 1` is what goes: with 64 steps, step 64
        // removes step 63. Testing for less than 1 first keeps negatives out of the cast.
        if (step < 1 || static_cast<std::size_t>(step) > pattern.getSize())
            throw std::out_of_range("Only a step inside the pattern can be deleted.");
        return pattern.getStep(step - 1);
    });
}

void DeletePreviousStepCommand::redo()
{
    position.visitPattern([this](Pattern& pattern) { pattern.deletePreviousStep(position.getStep()); });
}

void DeletePreviousStepCommand::undo()
{
    position.visitPattern([this](Pattern& pattern) {
        const int previous = position.getStep() - 1;
        // Opens the place before it is filled; in the other order, the saved step would overwrite
        // the one that had moved up.
        pattern.insertStep(previous);
        pattern.getStep(previous) = saved;
    });
}
