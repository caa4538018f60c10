#include "io/wopn_io.hpp"

#include <vector>
#include "io/file_io_error.hpp"
#include "io/wopn2.hpp"
#include "io/wopn_bank.hpp"

namespace io
{
WopnIO::WopnIO() : AbstractBankIO("wopn", "WOPN bank", true, false) {}

std::unique_ptr<AbstractBank> WopnIO::load(const ByteBuffer& container) const
{
    const std::vector<char> bytes = container.toVector();
    std::unique_ptr<wopn2::BankFile> bank =
        wopn2::readBank(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!bank) throw FileCorruptionError(FileType::Bank, 0);
    return std::make_unique<WopnBank>(std::move(bank));
}
}  // namespace io
