#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Turns a step's note into a replay of one of the track's last four notes: echo
/// buffer n becomes the note -3 - n. The rest of the step stays.
class SetEchoBufferAccessCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a buffer outside 0 to 3 and for a step that does not
    /// exist.
    SetEchoBufferAccessCommand(std::weak_ptr<Module> module, int song, int track, int order, int step,
                               int newBufferNumber);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
    int bufferNumber;
    int previousNote;
};
