#include "io/property_restore.hpp"

#include "instrument/instruments_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/instrument_section.hpp"
#include "io/property_section.hpp"
#include "io/sequence_kind.hpp"

namespace io
{
std::vector<char> storedStateOf(const InstrumentsManager& manager)
{
    ByteBuffer image;
    writeInstrumentSection(image, manager, manager.getInstrumentIndices(), FileType::Module);
    writePropertySection(image, manager);
    return image.toVector();
}

void restoreProperties(InstrumentsManager& to, const InstrumentsManager& from)
{
    for (int n : to.getEditedEnvelopeFMIndices()) {
        for (int p = 0; p <= static_cast<int>(FMEnvelopeParameter::SSGEG4); ++p) {
            const auto param = static_cast<FMEnvelopeParameter>(p);
            to.setEnvelopeFMParameter(n, param, from.getEnvelopeFMParameter(n, param));
        }
        for (int op = 0; op < 4; ++op)
            to.setEnvelopeFMOperatorEnabled(n, op, from.getEnvelopeFMOperatorEnabled(n, op));
    }
    for (int n : to.getEditedLFOFMIndices()) {
        for (int p = 0; p <= static_cast<int>(LFOFMParameter::AM4); ++p) {
            const auto param = static_cast<LFOFMParameter>(p);
            to.setLFOFMParameter(n, param, from.getLFOFMParameter(n, param));
        }
    }
    for (int n : to.getEditedSampleADPCMIndices()) {
        to.setSampleADPCMRootKeyNumber(n, from.getSampleADPCMRootKeyNumber(n));
        to.setSampleADPCMRootDeltaN(n, from.getSampleADPCMRootDeltaN(n));
        to.setSampleADPCMRepeatEnabled(n, from.getSampleADPCMRepeatEnabled(n));
        to.storeSampleADPCMRawSample(n, from.getSampleADPCMRawSample(n));
        to.setSampleADPCMStartAddress(n, from.getSampleADPCMStartAddress(n));
        to.setSampleADPCMStopAddress(n, from.getSampleADPCMStopAddress(n));
    }
    for (const SequenceKind& kind : sequenceKinds()) {
        for (int n : kind.usedOrEditedIndices(to)) {
            kind.clearLoops(to, n);
            kind.setRelease(to, n, InstrumentSequenceRelease());
            for (size_t count = kind.units(to, n).size(); count > 1; --count)
                kind.removeLastUnit(to, n);
            const std::vector<InstrumentSequenceExtendUnit> units = kind.units(from, n);
            for (size_t i = 0; i < units.size(); ++i) {
                if (i == 0)
                    kind.setUnit(to, n, 0, units[0]);
                else
                    kind.addUnit(to, n, units[i]);
            }
            for (const InstrumentSequenceLoop& loop : kind.loopRoot(from, n).getAllNestedLoops())
                kind.addLoop(to, n, loop);
            kind.setRelease(to, n, kind.release(from, n));
            if (kind.type) kind.setType(to, n, kind.type(from, n));
        }
    }
}
}  // namespace io
