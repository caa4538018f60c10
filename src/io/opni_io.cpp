/*
 * Reads a single WOPN voice by parsing the bytes into a record, turning a failed parse into the
 * matching file error, and unpacking the record's register bytes into a neutral voice from which
 * the FM instrument is built. The conversion also takes an optional LFO register for voices that
 * come from a bank.
 */
#include "io/opni_io.hpp"

#include <vector>
#include "instrument/instrument_fm.hpp"
#include "io/file_io_error.hpp"
#include "io/imported_fm_voice.hpp"

namespace io
{
OpniIO::OpniIO() : AbstractInstrumentIO("opni", "WOPN instrument", true, false) {}

std::unique_ptr<AbstractInstrument> OpniIO::load(const ByteBuffer& container, const std::string&,
                                                 std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                 int instrumentNumber) const
{
    wopn2::InstrumentFile file;
    const int code = wopn2::readInstrument(file, container.data(), container.size());
    // The record may be used only after this check, because throwWopnResult does not return.
    if (code != wopn2::SUCCESS) throwWopnResult(code, FileType::INSTRUMENT, container.size());
    return convertOpniInstrument(file.instrument, std::move(instrumentsManager), instrumentNumber);
}

void throwWopnResult(int code, FileType type, size_t size)
{
    switch (code) {
    case wopn2::BAD_SIGNATURE:
        throw FileUnsupportedError(type);
    case wopn2::NEWER_VERSION:
        throw FileVersionError(type);
    case wopn2::UNEXPECTED_END:
        throw FileCorruptionError(type, size);
    default:  // no data, or no memory for the banks
        throw FileCorruptionError(type, 0);
    }
}

std::unique_ptr<InstrumentFM> convertOpniInstrument(const wopn2::InstrumentRecord& record,
                                                    std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                    int instrumentNumber, std::optional<OpnLfoRegister> bankLfo)
{
    ImportedFMVoice voice;
    // Both fields share a byte: 0x2C gives algorithm 4 and feedback 5.
    voice.algorithm = record.feedbackAlgorithm & 0x07;
    voice.feedback = (record.feedbackAlgorithm >> 3) & 0x07;
    for (int k = 0; k < 4; ++k) {
        ImportedFMOperator& op = voice.fileBlock(k);
        readRegisterOperatorBlock(record.operators[k], op);
        // The total level is set separately, from the whole second byte of the block.
        op.parameters[OP_TL] = record.operators[k][1];
    }
    voice.usesLFO = record.lfoSensitivity != 0 && (!bankLfo || bankLfo->enabled());
    if (bankLfo) voice.lfoFrequency = bankLfo->frequency();
    // The sensitivity byte is split the same way: 0x23 gives pms 3 and ams 2.
    voice.pms = record.lfoSensitivity & 0x07;
    voice.ams = (record.lfoSensitivity >> 4) & 0x03;
    voice.noteOffset = record.noteOffset;
    return buildImportedFMInstrument(voice, record.name, instrumentsManager, instrumentNumber, {FileType::BANK, 0});
}
}  // namespace io
