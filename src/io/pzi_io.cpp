#include "io/pzi_io.hpp"

#include <algorithm>
#include "io/adpcm_codec.hpp"
#include "io/import_image.hpp"
#include "io/pzi_bank.hpp"

namespace io
{
namespace
{
constexpr size_t tablePos = 32, entrySize = 18, entryCount = 128, dataPos = 2336;
constexpr int rootKey = 67;
constexpr int64_t chipRate = 55500;

// The format centres its unsigned samples on 127, not 128.
int16_t sampleFromByte(uint8_t byte) { return static_cast<int16_t>(std::min((byte - 127) * 256, 32767)); }
}  // namespace

PziIO::PziIO() : AbstractBankIO("pzi", "FMP PZI", true, false) {}

int PziIO::deltaNFromRate(uint16_t rate)
{
    return static_cast<int>((2 * static_cast<int64_t>(rate) * 65536 + chipRate) / (2 * chipRate));
}

// Offset 0 "PZI0" or "PZI1", 32 a table of 128 entries of 18 bytes (start from
// offset 2336, length, loop start, loop end, all 32-bit, then the rate in Hz),
// 2336 the sample data. Only a loop over the whole sample is kept, as repeat.
std::unique_ptr<AbstractBank> PziIO::load(const ByteBuffer& container) const
{
    const ImportImage file(container, FileType::BANK);
    file.require(file.matches(0, "PZI0") || file.matches(0, "PZI1"), 0);
    file.require(file.size() >= dataPos, tablePos);

    std::vector<AdpcmBankSample> samples;
    for (size_t i = 0; i < entryCount; ++i) {
        const size_t entry = tablePos + entrySize * i;
        const int64_t start = file.u32le(entry);
        const uint32_t length = file.u32le(entry + 4);
        const uint32_t loopStart = file.u32le(entry + 8);
        const uint32_t loopEnd = file.u32le(entry + 12);
        const uint16_t rate = file.u16le(entry + 16);
        if (length == 0) continue;
        const auto bytes = readSampleBytes(file, static_cast<int64_t>(dataPos) + start, length, dataPos);
        if (!bytes) continue;
        std::vector<int16_t> pcm;
        pcm.reserve(bytes->size());
        for (uint8_t byte : *bytes)
            pcm.push_back(sampleFromByte(byte));
        const bool repeat = loopStart == 0 && loopEnd == length;
        samples.push_back({static_cast<int>(i), encodeADPCMB(pcm), {rootKey, deltaNFromRate(rate), repeat}});
    }
    return std::make_unique<PziBank>(std::move(samples));
}
}  // namespace io
