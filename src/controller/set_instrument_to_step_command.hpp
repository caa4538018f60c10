#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/step_position.hpp"

/// Sets a step's instrument from a hexadecimal digit typed into its cell. The
/// second digit typed into the same cell merges into this command: the two make
/// the instrument first × 16 + second, and one undo entry. Two digits that would
/// name an instrument above 127 do not merge; the second then stands alone.
class SetInstrumentToStepCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a digit outside 0 to 15 and for a step that does not
    /// exist. `secondEntry`: the digit is the second one typed into the cell.
    SetInstrumentToStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step,
                               int instrumentDigit, bool secondEntry);

    void redo() override;
    void undo() override;
    bool mergeWith(const AbstractCommand* other) override;

private:
    StepPosition position;
    int instrument;
    int previousInstrument;
    TypedEntry entry;
};
