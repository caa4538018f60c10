#pragma once

#include <memory>
#include <string>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Empties one effect of a step, id and value.
class EraseEffectInStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for an effect column outside 0 to 3 and for a step that
    /// does not exist.
    EraseEffectInStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step,
                             int effectColumnNumber);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
    int effectColumn;
    std::string previousId;
    int previousValue;
};
