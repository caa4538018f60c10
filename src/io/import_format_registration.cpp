/*
 * Adds one reader object for each import-only instrument or bank format to the manager it is
 * given, which takes over ownership.
 */
#include "io/import_format_registration.hpp"

#include "io/bank_io_manager.hpp"
#include "io/dat_io.hpp"
#include "io/dmp_io.hpp"
#include "io/ff_io.hpp"
#include "io/ins_io.hpp"
#include "io/instrument_io_manager.hpp"
#include "io/opni_io.hpp"
#include "io/p86_io.hpp"
#include "io/ppc_io.hpp"
#include "io/pps_io.hpp"
#include "io/pvi_io.hpp"
#include "io/pzi_io.hpp"
#include "io/tfi_io.hpp"
#include "io/vgi_io.hpp"
#include "io/wopn_io.hpp"
#include "io/y12_io.hpp"

namespace io
{
// Works on the manager passed in and must not ask InstrumentIOManager::getInstance for it: this
// runs inside that manager's constructor, while its static instance is still being initialized.
void addImportedInstrumentFormats(InstrumentIOManager& manager)
{
    manager.add(std::make_unique<DmpIO>());
    manager.add(std::make_unique<TfiIO>());
    manager.add(std::make_unique<VgiIO>());
    manager.add(std::make_unique<OpniIO>());
    manager.add(std::make_unique<Y12IO>());
    manager.add(std::make_unique<InsIO>());
}

void addImportedBankFormats(BankIOManager& manager)
{
    manager.add(std::make_unique<WopnIO>());
    manager.add(std::make_unique<FfIO>());
    manager.add(std::make_unique<PpcIO>());
    manager.add(std::make_unique<P86IO>());
    manager.add(std::make_unique<PpsIO>());
    manager.add(std::make_unique<PviIO>());
    manager.add(std::make_unique<PziIO>());
    manager.add(std::make_unique<DatIO>());
}
}  // namespace io
