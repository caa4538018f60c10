#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Empties the instrument of a step.
class EraseInstrumentInStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a step that does not exist.
    EraseInstrumentInStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
    int previousInstrument;
};
