#include "io/pvi_io.hpp"

#include "io/import_image.hpp"
#include "io/pvi_bank.hpp"

namespace io
{
namespace
{
constexpr size_t DELTA_N_POS = 8, COUNT_POS = 11, TABLE_POS = 16, MEMORY_POS = 528;
constexpr int ROOT_KEY = 60;
}  // namespace

PviIO::PviIO() : AbstractBankIO("pvi", "FMP PVI", true, false) {}

// Offset 0 "PVI1" or "PVI2", 8 the delta-N of every sample, 11 the number K of
// table entries, 16 the table of K (start, stop) block addresses, 528 the
// sample memory, which begins with block 0. A K above 128 runs the table on into the sample memory, as
// the format does; entries past the end of the file refuse it.
std::unique_ptr<AbstractBank> PviIO::load(const ByteBuffer& container) const
{
    const ImportImage file(container, FileType::Bank);
    file.require(file.matches(0, "PVI1") || file.matches(0, "PVI2"), 0);
    file.require(file.size() >= MEMORY_POS, TABLE_POS);
    const AdpcmSampleSettings settings = {ROOT_KEY, file.u16le(DELTA_N_POS), std::nullopt};
    const size_t entryCount = file.u8(COUNT_POS);
    return std::make_unique<PviBank>(readBlockAddressedSamples(file, TABLE_POS, entryCount, MEMORY_POS, 0, settings));
}
}  // namespace io
