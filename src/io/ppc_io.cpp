#include "io/ppc_io.hpp"

#include "io/import_image.hpp"
#include "io/ppc_bank.hpp"

namespace io
{
namespace
{
const std::string signature = "ADPCM DATA for  PMD ver.4.4-  ";
constexpr size_t endAddressPos = 30, tablePos = 32, entryCount = 256, memoryPos = 1056;
// The file is an image of the chip's memory from address 5 on, so the sample
// memory after the table begins at block 0x26.
constexpr int64_t memoryAddress = 0x26;
constexpr int64_t blockSize = 32;
const AdpcmSampleSettings settings = {67, 0x49CD, std::nullopt};
}  // namespace

PpcIO::PpcIO() : AbstractBankIO("ppc", "PMD PPC", true, false) {}

// Offset 0 the signature, 30 the end address A of the sample memory in 32-byte
// blocks, 32 the table of 256 (start, stop) block addresses, 1056 the sample
// memory from block 0x26 on. The file is exactly A - 5 blocks long.
std::unique_ptr<AbstractBank> PpcIO::load(const ByteBuffer& container) const
{
    const ImportImage file(container, FileType::BANK);
    file.require(file.matches(0, signature), 0);
    const int64_t endAddress = file.u16le(endAddressPos);
    file.require(static_cast<int64_t>(file.size()) == (endAddress - 5) * blockSize, endAddressPos);
    file.require(file.size() >= memoryPos, tablePos);
    return std::make_unique<PpcBank>(
        readBlockAddressedSamples(file, tablePos, entryCount, memoryPos, memoryAddress, settings));
}
}  // namespace io
