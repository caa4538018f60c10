/*
 * Loads a bank in two stages: the container's bytes are parsed into plain records, which then pass
 * into the ownership of the WopnBank that is returned.
 */
#include "io/wopn_io.hpp"

#include <vector>
#include "io/opni_io.hpp"
#include "io/wopn2.hpp"
#include "io/wopn_bank.hpp"

namespace io
{
WopnIO::WopnIO() : AbstractBankIO("wopn", "WOPN bank", true, false) {}

std::unique_ptr<AbstractBank> WopnIO::load(const ByteBuffer& container) const
{
    int code = wopn2::SUCCESS;
    std::unique_ptr<wopn2::BankFile> bank = wopn2::readBank(container.data(), container.size(), &code);
    // An empty result means parsing failed, with the reason in code.
    if (!bank) throwWopnResult(code, FileType::BANK, container.size());
    return std::make_unique<WopnBank>(std::move(bank));
}
}  // namespace io
