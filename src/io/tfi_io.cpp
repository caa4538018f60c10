/*
 * Reads a fixed 42-byte image into one FM voice and passes it to the shared instrument builder.
 * The exact size is checked first, and only then does the voice reader run. That reader takes the
 * start of the operator blocks as an argument, so a format with a longer header can use it too.
 */
#include "io/tfi_io.hpp"

#include "instrument/instrument_fm.hpp"
#include "io/import_image.hpp"
#include "io/imported_fm_voice.hpp"

namespace io
{
ImportedFMVoice readTfmVoice(const ImportImage& file, size_t blocksStart)
{
    ImportedFMVoice voice;
    voice.algorithm = file.u8(0);
    voice.feedback = file.u8(1);
    for (int k = 0; k < 4; ++k) {
        const size_t pos = blocksStart + 10 * k;
        auto& p = voice.fileBlock(k).parameters;
        p[OP_ML] = file.u8(pos);
        const unsigned detune = file.u8(pos + 1);
        // Checked before the conversion, so that convertDtFromExternal gets only 0 to 7. The
        // position names the detune byte itself: block 2 with blocks from offset 2 reports 23.
        file.require(detune <= 7, pos + 1);
        p[OP_DT] = convertDtFromExternal(detune);
        p[OP_TL] = file.u8(pos + 2);
        p[OP_KS] = file.u8(pos + 3);
        p[OP_AR] = file.u8(pos + 4);
        p[OP_DR] = file.u8(pos + 5);
        p[OP_SR] = file.u8(pos + 6);
        p[OP_RR] = file.u8(pos + 7);
        p[OP_SL] = file.u8(pos + 8);
        p[OP_SSGEG] = ssgegFromEnableByte(file.u8(pos + 9));
    }
    return voice;
}

TfiIO::TfiIO() : AbstractInstrumentIO("tfi", "TFM Music Maker instrument", true, false) {}

// AL, FB, then the four operator blocks from offset 2.
std::unique_ptr<AbstractInstrument> TfiIO::load(const ByteBuffer& container, const std::string& instrumentName,
                                                std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                int instrumentNumber) const
{
    const ImportImage file(container, FileType::INSTRUMENT);
    // Two header bytes plus four blocks of ten; a longer file is refused as well.
    file.require(file.size() == 42, 0);
    return buildImportedFMInstrument(readTfmVoice(file, 2), instrumentName, instrumentsManager, instrumentNumber,
                                     {FileType::INSTRUMENT, 0});
}
}  // namespace io
