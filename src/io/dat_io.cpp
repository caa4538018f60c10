#include "io/dat_io.hpp"

#include "instrument/instrument_fm.hpp"
#include "io/import_image.hpp"
#include "io/imported_fm_voice.hpp"
#include "io/mucom88_bank.hpp"
#include "io/voice_record_bank.hpp"

namespace io
{
namespace
{
constexpr size_t fileSize = 8192, recordCount = 256;
}

DatIO::DatIO() : AbstractBankIO("dat", "MUCOM88 voice", true, false) {}

std::unique_ptr<AbstractBank> DatIO::load(const ByteBuffer& container) const
{
    const ImportImage file(container, FileType::BANK);
    file.require(file.size() == fileSize, 0);
    return std::make_unique<Mucom88Bank>(readVoiceRecords(file, {recordCount, 1, 26, 6}));
}

// MUCOM88 keeps the chip's register bytes: detune in bits 4-6 of group 0, TL in
// bits 0-6 of group 1, DR in bits 0-4 of group 3 with the operator's AM switch
// in bit 7, SR in bits 0-4 of group 4; spare bits are masked off, not clamped.
// It has no SSG-EG, so the envelope keeps its default there, and no LFO
// sensitivity: a voice with AM switches gets an LFO that holds them with both
// sensitivities 0, which the song's own LFO settings can then use.
std::unique_ptr<InstrumentFM> DatIO::loadInstrument(const ByteBuffer& voice, const std::string& name,
                                                    std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                    int instrumentNumber)
{
    const ImportImage bytes(voice, FileType::BANK);
    ImportedFMVoice result = readGroupedVoiceCommon(bytes);
    for (int s = 0; s < 4; ++s) {
        auto& p = result.fileBlock(s).parameters;
        p[OP_DT] = (bytes.u8(s) >> 4) & 0x07;
        p[OP_TL] = bytes.u8(4 + s) & 0x7F;
        const uint8_t decay = bytes.u8(12 + s);
        p[OP_DR] = decay & 0x1F;
        p[OP_SR] = bytes.u8(16 + s) & 0x1F;
        result.fileBlock(s).amplitudeModulation = (decay & 0x80) != 0;
        result.usesLFO = result.usesLFO || (decay & 0x80) != 0;
    }
    return buildImportedFMInstrument(result, name, instrumentsManager, instrumentNumber, {FileType::BANK, 0});
}
}  // namespace io
