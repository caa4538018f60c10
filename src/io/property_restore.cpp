/*
 * Sets the properties of one manager back to the values they have in another, and tells whether
 * two managers store the same state. FM envelopes, LFOs and ADPCM samples are copied field by
 * field, while a sequence is cut down and built up again. The comparisons rest on the bytes the
 * module file writers produce, so state that those writers leave out goes unnoticed.
 */
#include "io/property_restore.hpp"

#include "instrument/instruments_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/instrument_section.hpp"
#include "io/property_section.hpp"
#include "io/staged_instrument.hpp"
#include "io/stored_sequence_kind.hpp"

namespace io
{
// Instruments come first, then properties; the fixed order lets two results be compared byte by
// byte.
std::vector<char> storedStateOf(const InstrumentsManager& manager)
{
    ByteBuffer image;
    writeInstrumentSection(image, manager, manager.getInstrumentIndices(), FileType::MODULE);
    writePropertySection(image, manager);
    return image.toVector();
}

namespace
{
// The loop relies on the parameter values running on from 0 with SSGEG4 as the last. The operator
// switches are held apart from the parameters and need a loop of their own.
void restoreEnvelopeFM(InstrumentsManager& to, const InstrumentsManager& from, int n)
{
    for (int p = 0; p <= static_cast<int>(FMEnvelopeParameter::SSGEG4); ++p) {
        const auto param = static_cast<FMEnvelopeParameter>(p);
        to.setEnvelopeFMParameter(n, param, from.getEnvelopeFMParameter(n, param));
    }
    for (int op = 0; op < 4; ++op)
        to.setEnvelopeFMOperatorEnabled(n, op, from.getEnvelopeFMOperatorEnabled(n, op));
}

void restoreLFOFM(InstrumentsManager& to, const InstrumentsManager& from, int n)
{
    for (int p = 0; p <= static_cast<int>(LFOFMParameter::AM4); ++p) {
        const auto param = static_cast<LFOFMParameter>(p);
        to.setLFOFMParameter(n, param, from.getLFOFMParameter(n, param));
    }
}

void restoreSampleADPCM(InstrumentsManager& to, const InstrumentsManager& from, int n)
{
    to.setSampleADPCMRootKeyNumber(n, from.getSampleADPCMRootKeyNumber(n));
    to.setSampleADPCMRootDeltaN(n, from.getSampleADPCMRootDeltaN(n));
    to.setSampleADPCMRepeatEnabled(n, from.getSampleADPCMRepeatEnabled(n));
    to.storeSampleADPCMRawSample(n, from.getSampleADPCMRawSample(n));
    // The addresses follow the raw sample so that the values left standing are those of `from`.
    to.setSampleADPCMStartAddress(n, from.getSampleADPCMStartAddress(n));
    to.setSampleADPCMStopAddress(n, from.getSampleADPCMStopAddress(n));
}

// Keeps the first unit instead of emptying the sequence. With 3 units in `to` and 5 in `from`, two
// are removed, unit 0 is overwritten and four are added.
void restoreSequence(InstrumentsManager& to, const InstrumentsManager& from, const StoredSequenceKind& kind, int n)
{
    // Loops and release go first, so that neither refers to a unit that is about to be removed.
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
    // Loops and release refer to unit positions, so they return once the units are in place.
    for (const InstrumentSequenceLoop& loop : kind.loopRoot(from, n).getAllNestedLoops())
        kind.addLoop(to, n, loop);
    kind.setRelease(to, n, kind.release(from, n));
    if (kind.hasType()) kind.setType(to, n, kind.type(from, n));
}

// `kindId` must be one of the three ids named here or the id of a stored sequence kind, since the
// lookup has to find an entry.
void restoreProperty(InstrumentsManager& to, const InstrumentsManager& from, uint8_t kindId, int n)
{
    switch (kindId) {
    case property_kind::envelopeFM:
        restoreEnvelopeFM(to, from, n);
        break;
    case property_kind::lfoFM:
        restoreLFOFM(to, from, n);
        break;
    case property_kind::sampleADPCM:
        restoreSampleADPCM(to, from, n);
        break;
    default:
        restoreSequence(to, from, *findStoredSequenceKind(kindId), n);
        break;
    }
}
}  // namespace

// `to` decides which properties are visited, so one that is edited in `from` alone is not copied.
void restoreProperties(InstrumentsManager& to, const InstrumentsManager& from)
{
    for (int n : to.getEditedEnvelopeFMIndices())
        restoreEnvelopeFM(to, from, n);
    for (int n : to.getEditedLFOFMIndices())
        restoreLFOFM(to, from, n);
    for (int n : to.getEditedSampleADPCMIndices())
        restoreSampleADPCM(to, from, n);
    for (const StoredSequenceKind& kind : storedSequenceKinds()) {
        for (int n : kind.usedOrEditedIndices(to))
            restoreSequence(to, from, kind, n);
    }
}

void restoreProperties(InstrumentsManager& to, const InstrumentsManager& from,
                       const std::vector<ManagerWriteLog::Property>& which)
{
    for (const ManagerWriteLog::Property& property : which)
        restoreProperty(to, from, property.kind, property.number);
}

// Compares written records instead of fields, so one test serves all kinds. It stops at the first
// difference, and an empty list counts as the same.
bool sameProperties(const InstrumentsManager& a, const InstrumentsManager& b,
                    const std::vector<ManagerWriteLog::Property>& which)
{
    for (const ManagerWriteLog::Property& property : which) {
        ByteBuffer recordA, recordB;
        writePropertyRecord(recordA, a, property.kind, property.number, FileType::MODULE);
        writePropertyRecord(recordB, b, property.kind, property.number, FileType::MODULE);
        if (recordA.toVector() != recordB.toVector()) return false;
    }
    return true;
}
}  // namespace io
