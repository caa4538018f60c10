#include "io/ff_io.hpp"

#include "instrument/instrument_fm.hpp"
#include "io/ff_bank.hpp"
#include "io/import_image.hpp"
#include "io/imported_fm_voice.hpp"
#include "io/voice_record_bank.hpp"

namespace io
{
namespace
{
constexpr size_t recordSize = 32, maxFileSize = 8192;
}

FfIO::FfIO() : AbstractBankIO("ff", "PMD FF", true, false) {}

std::unique_ptr<AbstractBank> FfIO::load(const ByteBuffer& container) const
{
    const ImportImage file(container, FileType::BANK);
    const size_t size = file.size();
    file.require(size >= recordSize && size <= maxFileSize && size % recordSize == 0, 0);
    return std::make_unique<FfBank>(readVoiceRecords(file, {size / recordSize, 0, 25, 7}));
}

// PMD spreads the SSG-EG over spare bits of three groups:
//   group 0 | EN DT DT DT ML ML ML ML      EN: SSG-EG on
//   group 1 | S2 TL TL TL TL TL TL TL      shape = S2 * 4 + S1 * 2 + S0
//   group 3 | -  S1 S0 DR DR DR DR DR
std::unique_ptr<InstrumentFM> FfIO::loadInstrument(const ByteBuffer& voice, const std::string& name,
                                                   std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                   int instrumentNumber)
{
    const ImportImage bytes(voice, FileType::BANK);
    ImportedFMVoice result = readGroupedVoiceCommon(bytes);
    for (int s = 0; s < 4; ++s) {
        auto& p = result.fileBlock(s).parameters;
        const uint8_t detuneMultiple = bytes.u8(s);
        const uint8_t totalLevel = bytes.u8(4 + s);
        const uint8_t decay = bytes.u8(12 + s);
        p[OP_DT] = (detuneMultiple >> 4) & 0x07;
        p[OP_TL] = totalLevel & 0x7F;
        p[OP_DR] = decay & 0x1F;
        const int shape = ((totalLevel >> 7) << 2) | ((decay >> 5) & 0x03);
        p[OP_SSGEG] = (detuneMultiple & 0x80) ? shape : -1;
    }
    return buildImportedFMInstrument(result, name, instrumentsManager, instrumentNumber, {FileType::BANK, 0});
}
}  // namespace io
