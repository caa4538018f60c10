#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"
#include "model/step.hpp"

/// Puts a key off into a step and empties the rest of it; undo brings the whole step back.
class SetKeyOffToStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a step that does not exist.
    SetKeyOffToStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
    Step saved;
};
