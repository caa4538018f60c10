#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Inserts an empty step; the later steps move down, and the last one moves past
/// the end of the pattern, where the pattern keeps it for the undo.
class InsertStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a step at or past the pattern's size (nothing could be
    /// inserted there, and the undo would remove a step that was never inserted).
    InsertStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step);

    void redo() override;
    void undo() override;

private:
    StepPosition position;
};
