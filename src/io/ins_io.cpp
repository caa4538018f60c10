#include "io/ins_io.hpp"

#include "instrument/instrument_fm.hpp"
#include "io/import_image.hpp"
#include "io/imported_fm_voice.hpp"

namespace io
{
namespace
{
constexpr size_t versionPos = 4, namePos = 5, parameterBytes = 25;

size_t findNameEnd(const ImportImage& file)
{
    for (size_t pos = namePos; pos < file.size(); ++pos) {
        if (file.u8(pos) == 0) return pos;
    }
    file.fail(namePos);
}
}  // namespace

InsIO::InsIO() : AbstractInstrumentIO("ins", "MVSTracker instrument", true, false) {}

// "MVSI", a version digit at 4, the name from 5 up to its zero byte, then at p
// just after it 24 parameter bytes (parameter j of operator k at p + 4j + k, in
// natural operator order) and AL/FB at p + 24:
//   j 0 | DT DT DT DT ML ML ML ML     j 3 | DR
//   j 1 | TL                          j 4 | SR
//   j 2 | KS KS AR AR AR AR AR AR     j 5 | SL SL SL SL RR RR RR RR
//  p+24 | FB FB FB FB FB AL AL AL
// The one public description of the format gives each parameter's four values in
// the order of operators 1, 3, 2, 4, the chip's register order. Without a file saved
// by MVSTracker itself to settle it, the natural order is kept; should such a file
// show the other reading, the values of operators 2 and 3 trade places.
std::unique_ptr<AbstractInstrument> InsIO::load(const ByteBuffer& container, const std::string&,
                                                std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                int instrumentNumber) const
{
    const ImportImage file(container, FileType::INSTRUMENT);
    file.require(file.matches(0, "MVSI"), 0);
    const uint8_t version = file.u8(versionPos);
    file.require(version >= '0' && version <= '9', versionPos);
    const size_t nameEnd = findNameEnd(file);
    const size_t p = nameEnd + 1;
    file.require(file.size() - p == parameterBytes, p);

    ImportedFMVoice voice;
    for (int k = 0; k < 4; ++k) {
        auto& op = voice.operators[k].parameters;
        auto parameter = [&](int j) { return file.u8(p + 4 * j + k); };
        op[OP_ML] = parameter(0) & 0x0F;
        op[OP_DT] = parameter(0) >> 4;
        op[OP_TL] = parameter(1);
        op[OP_AR] = parameter(2) & 0x3F;
        op[OP_KS] = parameter(2) >> 6;
        op[OP_DR] = parameter(3);
        op[OP_SR] = parameter(4);
        op[OP_RR] = parameter(5) & 0x0F;
        op[OP_SL] = parameter(5) >> 4;
    }
    const uint8_t algorithmFeedback = file.u8(p + 24);
    voice.algorithm = algorithmFeedback & 0x07;
    voice.feedback = algorithmFeedback >> 3;
    const std::string instrumentName = file.zeroEndedText(namePos, nameEnd - namePos);
    return buildImportedFMInstrument(voice, instrumentName, instrumentsManager, instrumentNumber,
                                     {FileType::INSTRUMENT, p});
}
}  // namespace io
