#include "io/p86_io.hpp"

#include "io/adpcm_codec.hpp"
#include "io/import_image.hpp"
#include "io/p86_bank.hpp"

namespace io
{
namespace
{
const std::string signature("PCM86 DATA\n\0", 12);
constexpr size_t tablePos = 16, entryCount = 256, dataPos = 1552;
const AdpcmSampleSettings settings = {67, 0x4A0D, std::nullopt};
}  // namespace

P86IO::P86IO() : AbstractBankIO("p86", "PMD P86", true, false) {}

// Offset 0 the signature, 13 the file size (24 bits), 16 the table of 256
// (start, length) pairs of 24-bit values, 1552 (0x610) the sample data. Starts
// are offsets in the file, as PMD's packer writes them and PMD's driver reads
// them (the first sample at 0x610), so every sample is read from its own start,
// whatever the order of the table. The driver never reads the size field, and
// the packer writes one that differs from the file's size: it is not checked.
std::unique_ptr<AbstractBank> P86IO::load(const ByteBuffer& container) const
{
    const ImportImage file(container, FileType::BANK);
    file.require(file.matches(0, signature), 0);
    file.require(file.size() >= dataPos, tablePos);

    std::vector<AdpcmBankSample> samples;
    for (size_t i = 0; i < entryCount; ++i) {
        const int64_t start = file.u24le(tablePos + 6 * i);
        const int64_t length = file.u24le(tablePos + 6 * i + 3);
        if (length == 0) continue;
        // A start inside the header or past the end of the file is no sample of this file.
        const auto bytes = readSampleBytes(file, start, length, dataPos);
        if (!bytes) continue;
        std::vector<int16_t> pcm;
        pcm.reserve(bytes->size());
        for (uint8_t byte : *bytes)
            pcm.push_back(static_cast<int16_t>(static_cast<int8_t>(byte) * 256));
        samples.push_back({static_cast<int>(i), encodeADPCMB(pcm), settings});
    }
    return std::make_unique<P86Bank>(std::move(samples));
}
}  // namespace io
