#include "io/bank_io_manager.hpp"

#include "io/hqb_io.hpp"
#include "io/import_format_registration.hpp"

BankIOManager& BankIOManager::getInstance()
{
    static BankIOManager manager;
    return manager;
}

// The formats, in the order of the dialog filters: "hqb" first, then the
// import-only formats (wopn, ff, ppc, p86, pps, pvi, pzi, dat).
BankIOManager::BankIOManager()
{
    add(std::make_unique<io::HqbIO>());
    io::addImportedBankFormats(*this);
}

void BankIOManager::saveBank(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
                             const std::vector<int>& instrumentNumbers) const
{
    at("hqb").save(container, std::move(instrumentsManager), instrumentNumbers);
}

std::unique_ptr<AbstractBank> BankIOManager::loadBank(const ByteBuffer& container, const std::string& path) const
{
    std::string extension = io::fileExtensionOf(path);
    // A bank of ours exported under a name whose extension no format reads.
    if (!testLoadableFormat(extension) && io::HqbIO::hasSignature(container)) extension = "hqb";
    return at(extension).load(container);
}
