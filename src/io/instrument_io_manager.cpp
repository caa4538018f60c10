#include "io/instrument_io_manager.hpp"

#include "instrument/abstract_instrument.hpp"
#include "io/dmp_io.hpp"
#include "io/hqi_io.hpp"
#include "io/ins_io.hpp"
#include "io/opni_io.hpp"
#include "io/tfi_io.hpp"
#include "io/vgi_io.hpp"
#include "io/y12_io.hpp"
#include "io/import_format_registration.hpp"

InstrumentIOManager& InstrumentIOManager::getInstance()
{
    static InstrumentIOManager manager;
    return manager;
}

// The formats, in the order of the dialog filters: "hqi" first, then the
// import-only formats (dmp, tfi, vgi, opni, y12, ins).
InstrumentIOManager::InstrumentIOManager()
{
    add(std::make_unique<io::HqiIO>());
    io::addImportedInstrumentFormats(*this);
}

void InstrumentIOManager::saveInstrument(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
                                         int instrumentNumber) const
{
    at("hqi").save(container, std::move(instrumentsManager), instrumentNumber);
}

std::unique_ptr<AbstractInstrument> InstrumentIOManager::loadInstrument(
    const ByteBuffer& container, const std::string& path, std::weak_ptr<InstrumentsManager> instrumentsManager,
    int instrumentNumber) const
{
    std::string extension = io::fileExtensionOf(path);
    // An instrument of ours saved under a name whose extension no format reads.
    if (!testLoadableFormat(extension) && io::HqiIO::hasSignature(container)) extension = "hqi";
    return at(extension).load(container, io::fileBaseNameOf(path), std::move(instrumentsManager), instrumentNumber);
}
