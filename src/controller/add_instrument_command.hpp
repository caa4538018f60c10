#pragma once

#include <memory>
#include <string>
#include "controller/abstract_command.hpp"
#include "instrument/abstract_instrument.hpp"

class InstrumentsManager;

/// Adds an instrument at a free number: a new one of a kind, or one read from an
/// instrument file or taken from a bank, whose properties the reader has already
/// placed in the manager.
class AddInstrumentCommand final : public AbstractCommand
{
public:
    /// A new instrument of the type with the name, its properties taken at the first
    /// free numbers. std::out_of_range for a number outside 0 to 127,
    /// std::invalid_argument for an occupied number (and, at redo, "invalid
    /// instrument type" for a type outside 0 to 3).
    AddInstrumentCommand(std::weak_ptr<InstrumentsManager> newManager, int newNumber, InstrumentType newType,
                         const std::string& newName);
    /// The given instrument at its own number. The command keeps the object and
    /// adds a copy of it at each redo, so the manager never holds the command's own.
    AddInstrumentCommand(std::weak_ptr<InstrumentsManager> newManager,
                         std::unique_ptr<AbstractInstrument> newInstrument);

    void redo() override;
    void undo() override;

private:
    std::weak_ptr<InstrumentsManager> manager;
    int number;
    InstrumentType type;
    std::string name;
    /// Empty for a new instrument of a kind.
    std::unique_ptr<AbstractInstrument> instrument;
};
