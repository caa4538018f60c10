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
constexpr size_t FILE_SIZE = 8192, RECORD_COUNT = 256;
}

DatIO::DatIO() : AbstractBankIO("dat", "MUCOM88 voice", true, false) {}

std::unique_ptr<AbstractBank> DatIO::load(const ByteBuffer& container) const
{
    const ImportImage file(container, FileType::Bank);
    file.require(file.size() == FILE_SIZE, 0);
    return std::make_unique<Mucom88Bank>(readVoiceRecords(file, {RECORD_COUNT, 1, 26, 6}));
}

// MUCOM88 keeps detune in the upper nibble of group 0 and a whole byte of TL in
// group 1; it has no SSG-EG, so the envelope keeps its default there.
std::unique_ptr<InstrumentFM> DatIO::loadInstrument(const ByteBuffer& voice, const std::string& name,
                                                    std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                    int instrumentNumber)
{
    const ImportImage bytes(voice, FileType::Bank);
    ImportedFMVoice result = readGroupedVoiceCommon(bytes);
    for (int s = 0; s < 4; ++s) {
        auto& p = result.fileBlock(s).parameters;
        p[OP_DT] = bytes.u8(s) >> 4;
        p[OP_TL] = bytes.u8(4 + s);
        p[OP_DR] = bytes.u8(12 + s) & 0x1F;
    }
    return buildImportedFMInstrument(result, name, instrumentsManager, instrumentNumber, {FileType::Bank, 0});
}
}  // namespace io
