#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/detached_instrument.hpp"

class InstrumentsManager;

/// Adds a copy of an instrument with copies of the source's properties, placed at the
/// first free numbers. The undo leaves the copied properties in place, used by no
/// instrument, and holds the copy as it then is, edits made since it was added
/// included; the redos after it bring that one back on the same copies.
class DeepCloneInstrumentCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a `cloneNumber` outside 0 to 127, std::invalid_argument
    /// for an occupied one; at the first redo the manager refuses an empty source, and
    /// one whose properties do not fit (std::length_error).
    DeepCloneInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager, int cloneNumber, int sourceNumber);

    void redo() override;
    void undo() override;

private:
    std::weak_ptr<InstrumentsManager> manager;
    int number;
    int source;
    /// Held while the clone is undone.
    DetachedInstrument undone;
};
