#include "io/pvi_io.hpp"

#include "io/import_image.hpp"
#include "io/pvi_bank.hpp"

namespace io
{
namespace
{
constexpr size_t deltaNPos = 8, countPos = 11, tablePos = 16, memoryPos = 528;
constexpr int rootKey = 60;
}  // namespace

PviIO::PviIO() : AbstractBankIO("pvi", "FMP PVI", true, false) {}

// Offset 0 "PVI1" or "PVI2", 8 the delta-N of every sample, 11 the number K of
// table entries, 16 the table of K (start, stop) block addresses, 528 the
// sample memory, which begins with block 0. A K above 128 runs the table on into the sample memory, as
// the format does; entries past the end of the file refuse it.
std::unique_ptr<AbstractBank> PviIO::load(const ByteBuffer& container) const
{
    const ImportImage file(container, FileType::BANK);
    file.require(file.matches(0, "PVI1") || file.matches(0, "PVI2"), 0);
    file.require(file.size() >= memoryPos, tablePos);
    const AdpcmSampleSettings settings = {rootKey, file.u16le(deltaNPos), std::nullopt};
    const size_t entryCount = file.u8(countPos);
    return std::make_unique<PviBank>(readBlockAddressedSamples(file, tablePos, entryCount, memoryPos, 0, settings));
}
}  // namespace io
