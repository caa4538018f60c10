#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Empties the volume of a step.
class EraseVolumeInStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a step that does not exist.
    EraseVolumeInStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
    int previousVolume;
};
