#pragma once

#include <memory>
#include "controller/abstract_command.hpp"

class InstrumentsManager;

/// Adds a copy of an instrument with copies of the source's properties, placed at the
/// first free numbers. The undo leaves the copied properties in place, used by no
/// instrument; a later redo copies them again to whatever numbers are then free.
class DeepCloneInstrumentCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a new number outside 0 to 127, std::invalid_argument for
    /// an occupied one; at redo the manager refuses an empty source, and one whose
    /// properties do not fit (std::length_error).
    DeepCloneInstrumentCommand(std::weak_ptr<InstrumentsManager> newManager, int newNewNumber, int newSourceNumber);

    void redo() override;
    void undo() override;

private:
    std::weak_ptr<InstrumentsManager> manager;
    int newNumber;
    int sourceNumber;
};
