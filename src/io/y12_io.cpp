#include "io/y12_io.hpp"

#include <algorithm>
#include <vector>
#include "instrument/instrument_fm.hpp"
#include "io/import_image.hpp"
#include "io/imported_fm_voice.hpp"

namespace io
{
Y12IO::Y12IO() : AbstractInstrumentIO("y12", "Gens KMod dump", true, false) {}

// Four 16-byte operator blocks from offset 0 in the order 1, 3, 2, 4 (the first
// seven bytes of each are register values), AL at 64, FB at 65, the rest unread.
std::unique_ptr<AbstractInstrument> Y12IO::load(const ByteBuffer& container, const std::string& instrumentName,
                                                std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                int instrumentNumber) const
{
    const ImportImage file(container, FileType::INSTRUMENT);
    file.require(file.size() == 128, 0);
    ImportedFMVoice voice;
    for (int k = 0; k < 4; ++k) {
        const size_t pos = 16 * k;
        ImportedFMOperator& op = voice.fileBlock(k);
        RegisterOperatorBlock block{};
        const std::vector<uint8_t> bytes = file.slice(pos, block.size());
        std::copy(bytes.begin(), bytes.end(), block.begin());
        readRegisterOperatorBlock(block, op);
        op.parameters[OP_TL] = file.u8(pos + 1) & 0x7F;
    }
    voice.algorithm = file.u8(64);
    voice.feedback = file.u8(65);
    return buildImportedFMInstrument(voice, instrumentName, instrumentsManager, instrumentNumber,
                                     {FileType::INSTRUMENT, 0});
}
}  // namespace io
