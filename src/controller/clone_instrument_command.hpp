#pragma once

#include <memory>
#include "controller/abstract_command.hpp"

class InstrumentsManager;

/// Adds a copy of an instrument that shares the source's properties, by number.
// The command set names this one command class with a small first letter (command 19), and
// the name stays as given.
class cloneInstrumentCommand final : public AbstractCommand  // NOLINT(readability-identifier-naming)
{
public:
    /// std::out_of_range for a new number outside 0 to 127, std::invalid_argument for
    /// an occupied one; at redo the manager refuses an empty source.
    cloneInstrumentCommand(std::weak_ptr<InstrumentsManager> newManager, int newNewNumber, int newSourceNumber);

    void redo() override;
    void undo() override;

private:
    std::weak_ptr<InstrumentsManager> manager;
    int newNumber;
    int sourceNumber;
};
