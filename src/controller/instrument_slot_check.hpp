#pragma once

#include <stdexcept>
#include "instrument/instruments_manager.hpp"

/// Refuses a new instrument at a number outside 0 to 127 (std::out_of_range) or at
/// an occupied slot (std::invalid_argument): the instrument would replace the one
/// there, and undoing the addition could not bring that one back.
inline void checkFreeInstrumentSlot(const InstrumentsManager& manager, int number)
{
    if (number < 0 || number >= InstrumentsManager::slotCount) throw std::out_of_range("Invalid instrument number.");
    if (manager.getInstrumentSharedPtr(number)) throw std::invalid_argument("The instrument number is in use.");
}
