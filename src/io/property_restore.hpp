#pragma once

#include <vector>
#include "io/manager_write_log.hpp"

class InstrumentsManager;

namespace io
{
// Every instrument and every property the manager holds, as a module file
// stores them (its instrument and property sections): two managers with the
// same state give the same records to every reader and writer.
std::vector<char> storedStateOf(const InstrumentsManager& manager);

// Copies every property that `to` holds edited or in use from `from`, a
// manager built the same way, so that a manager that was written to can be
// handed out again instead of building a new one. Instruments are left as
// they are; compare storedStateOf afterwards to know that it worked.
void restoreProperties(InstrumentsManager& to, const InstrumentsManager& from);
// The same for just the listed properties, whether edited or not.
void restoreProperties(InstrumentsManager& to, const InstrumentsManager& from,
                       const std::vector<ManagerWriteLog::Property>& which);
// True when each listed property stores the same record in both managers.
bool sameProperties(const InstrumentsManager& a, const InstrumentsManager& b,
                    const std::vector<ManagerWriteLog::Property>& which);
}  // namespace io
