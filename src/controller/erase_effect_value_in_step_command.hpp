#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Empties the value of one effect of a step; the id stays.
class EraseEffectValueInStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for an effect column outside 0 to 3 and for a step that
    /// does not exist.
    EraseEffectValueInStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step,
                                  int effectColumnNumber);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
    int effectColumn;
    int previousValue;
};
