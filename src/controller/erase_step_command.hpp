#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"
#include "model/step.hpp"

/// Empties a step: note, instrument, volume and every effect; undo brings it back.
class EraseStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a step that does not exist.
    EraseStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
    Step saved;
};
