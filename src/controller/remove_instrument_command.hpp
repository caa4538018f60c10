#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/detached_instrument.hpp"

class InstrumentsManager;

/// Removes an instrument. Its properties stay in the manager, so the undo puts it
/// back with the same property numbers and registers it with them again.
class RemoveInstrumentCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for an `instrumentNumber` outside 0 to 127,
    /// std::invalid_argument for an empty slot.
    RemoveInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager, int instrumentNumber);

    void redo() override;
    void undo() override;

private:
    std::weak_ptr<InstrumentsManager> manager;
    int number;
    /// Held while the instrument is removed.
    DetachedInstrument removed;
};
