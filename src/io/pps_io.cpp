#include "io/pps_io.hpp"

#include "io/adpcm_codec.hpp"
#include "io/import_image.hpp"
#include "io/pps_bank.hpp"

namespace io
{
namespace
{
constexpr size_t entryCount = 14, minSize = 84;
const AdpcmSampleSettings settings = {67, 0x49CD, std::nullopt};
}  // namespace

PpsIO::PpsIO() : AbstractBankIO("pps", "PMD PPS", true, false) {}

// A table of 14 entries of 6 bytes from offset 0: the data's offset in the
// file, its length, two bytes not read. Each data byte holds two unsigned
// 4-bit samples, the earlier in the high nibble, centred on 8.
std::unique_ptr<AbstractBank> PpsIO::load(const ByteBuffer& container) const
{
    const ImportImage file(container, FileType::BANK);
    file.require(file.size() >= minSize, 0);

    std::vector<AdpcmBankSample> samples;
    for (size_t i = 0; i < entryCount; ++i) {
        const int64_t offset = file.u16le(6 * i);
        const int64_t length = file.u16le(6 * i + 2);
        const auto bytes = readSampleBytes(file, offset, length, 0);
        if (!bytes) continue;
        std::vector<int16_t> pcm;
        pcm.reserve(2 * bytes->size());
        for (uint8_t byte : *bytes) {
            pcm.push_back(static_cast<int16_t>(((byte >> 4) - 8) * 4096));
            pcm.push_back(static_cast<int16_t>(((byte & 0x0F) - 8) * 4096));
        }
        samples.push_back({static_cast<int>(i), encodeADPCMB(pcm), settings});
    }
    return std::make_unique<PpsBank>(std::move(samples));
}
}  // namespace io
