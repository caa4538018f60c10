#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/detached_instrument.hpp"

class InstrumentsManager;

/// Adds a copy of an instrument that shares the source's properties, by number. The
/// undo holds the copy as it then is, edits made since it was added included, and
/// the redos after it bring that one back on its own property numbers.
// The command set names this one command class with a small first letter (command 19), and
// the name stays as given.
class cloneInstrumentCommand final : public AbstractCommand  // NOLINT(readability-identifier-naming)
{
public:
    /// std::out_of_range for a `cloneNumber` outside 0 to 127, std::invalid_argument
    /// for an occupied one; at the first redo the manager refuses an empty source.
    cloneInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager, int cloneNumber, int sourceNumber);

    void redo() override;
    void undo() override;

private:
    std::weak_ptr<InstrumentsManager> manager;
    int number;
    int source;
    /// Held while the clone is undone.
    DetachedInstrument undone;
};
