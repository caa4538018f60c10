#include "io/vgi_io.hpp"

#include "instrument/instrument_fm.hpp"
#include "io/import_image.hpp"
#include "io/imported_fm_voice.hpp"
#include "io/tfi_io.hpp"

namespace io
{
VgiIO::VgiIO() : AbstractInstrumentIO("vgi", "VGM Music Maker instrument", true, false) {}

// Offset 0 AL, 1 FB, 2 the chip's 0xB4 register (bits 7-6 pan, 5-4 AMS, 2-0
// PMS; the pan is not imported), then four
// TFM operator blocks from offset 3 in the order 1, 3, 2, 4, whose DR byte
// carries the operator's AM switch in bit 7.
std::unique_ptr<AbstractInstrument> VgiIO::load(const ByteBuffer& container, const std::string& instrumentName,
                                                std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                int instrumentNumber) const
{
    const ImportImage file(container, FileType::INSTRUMENT);
    file.require(file.size() == 43, 0);
    ImportedFMVoice voice = readTfmVoice(file, 3);
    const uint8_t panSensitivity = file.u8(2);
    voice.pms = panSensitivity & 0x07;
    voice.ams = (panSensitivity >> 4) & 0x03;
    voice.usesLFO = voice.pms != 0 || voice.ams != 0;
    for (int k = 0; k < 4; ++k) {
        ImportedFMOperator& op = voice.fileBlock(k);
        const uint8_t decay = file.u8(3 + 10 * k + 5);
        op.parameters[OP_DR] = decay & 0x1F;
        op.amplitudeModulation = (decay & 0x80) != 0;
    }
    return buildImportedFMInstrument(voice, instrumentName, instrumentsManager, instrumentNumber,
                                     {FileType::INSTRUMENT, 0, 43});
}
}  // namespace io
