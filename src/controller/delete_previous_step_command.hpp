#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"
#include "model/step.hpp"

/// Removes the step before the addressed one; the later steps move up and the
/// last place takes the first step held past the end, or an empty step.
class DeletePreviousStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range unless the step lies in 1 to the pattern's size: step 0
    /// has no previous step, and a step beyond the size could not be put back.
    DeletePreviousStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
    /// The step before the addressed one.
    Step saved;
};
