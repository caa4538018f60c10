#pragma once

#include <memory>
#include "instrument/abstract_instrument.hpp"

class InstrumentsManager;

/// An instrument that an undoable command has taken out of the manager, held until
/// the command puts it back as it was: at its number, on its property numbers and
/// with its name, kit keys and flags. The properties stay in the manager meanwhile,
/// used by nobody; the commands undone and redone before the instrument returns
/// leave them as they were, so it finds their contents as it left them.
class DetachedInstrument
{
public:
    /// Takes the instrument at the number out of the manager and holds it; holds
    /// nothing for an empty slot.
    void detachFrom(InstrumentsManager& manager, int number);
    /// Gives the held instrument back to the manager and holds nothing afterwards;
    /// false, with the manager unchanged, when nothing is held.
    bool adoptInto(InstrumentsManager& manager);

private:
    std::unique_ptr<AbstractInstrument> instrument;
};
