#pragma once

#include <memory>
#include <string>
#include "controller/abstract_command.hpp"
#include "controller/detached_instrument.hpp"
#include "instrument/abstract_instrument.hpp"

class InstrumentsManager;

/// Adds an instrument at a free number: a new one of a kind, or one read from an
/// instrument file or taken from a bank, whose properties the reader has already
/// placed in the manager. The undo holds the instrument as it then is, edits made
/// since it was added included, and the redos after it bring that one back on its
/// own property numbers.
class AddInstrumentCommand final : public AbstractCommand
{
public:
    /// A new instrument of `instrumentType` named `instrumentName`, its properties
    /// taken at the first free numbers. std::out_of_range for an `instrumentNumber`
    /// outside 0 to 127, std::invalid_argument for an occupied one (and, at the first
    /// redo, "invalid instrument type" for a type outside 0 to 3).
    AddInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager, int instrumentNumber,
                         InstrumentType instrumentType, const std::string& instrumentName);
    /// `addedInstrument` at its own number. The command keeps the object and adds a
    /// copy of it at the first redo, so the manager never holds the command's own.
    AddInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager,
                         std::unique_ptr<AbstractInstrument> addedInstrument);

    void redo() override;
    void undo() override;

private:
    std::weak_ptr<InstrumentsManager> manager;
    int number;
    InstrumentType type;
    std::string name;
    /// Empty for a new instrument of a kind.
    std::unique_ptr<AbstractInstrument> instrument;
    /// Held while the addition is undone.
    DetachedInstrument undone;
};
