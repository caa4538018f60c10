/*
 * Declares a rename command that keeps both names, so redo and undo are plain writes to one
 * instrument number.
 */
#pragma once

#include <memory>
#include <string>
#include "controller/abstract_command.hpp"

class InstrumentsManager;

/// Renames an instrument.
class ChangeInstrumentNameCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for a number outside 0 to 127.
    ChangeInstrumentNameCommand(std::weak_ptr<InstrumentsManager> newManager, int instrumentNumber,
                                const std::string& newName);

    void redo() override;
    void undo() override;

private:
    // Must stay declared ahead of `previousName`, whose initialiser locks it.
    std::weak_ptr<InstrumentsManager> manager;
    int number;
    std::string previousName;
    std::string name;
};
