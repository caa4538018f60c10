#pragma once

class BankIOManager;
class InstrumentIOManager;

namespace io
{
// The import-only formats of other tools, each added in the order its file
// dialog filter takes, after the system's own format.
void addImportedInstrumentFormats(InstrumentIOManager& manager);
void addImportedBankFormats(BankIOManager& manager);
}  // namespace io
