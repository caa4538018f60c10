#pragma once

#include <memory>
#include "controller/abstract_command.hpp"

class InstrumentsManager;

/// Adds a copy of an instrument that shares the source's properties, by number.
class cloneInstrumentCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a new number outside 0 to 127, std::invalid_argument for
    /// an occupied one; at redo the manager refuses an empty source.
    cloneInstrumentCommand(std::weak_ptr<InstrumentsManager> manager, int newNumber, int sourceNumber);

    void redo() override;
    void undo() override;

private:
    std::weak_ptr<InstrumentsManager> manager;
    int newNumber;
    int sourceNumber;
};
