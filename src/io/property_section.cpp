/*
 * Writes and reads the property section as a run of subsections, each made of a kind id, a count
 * and that many numbered records. Writing asks the manager which numbers to store and hands each
 * record to the writer of its kind. Reading follows the ids found in the data, so subsections may
 * be absent or come in another order than the one written here.
 */
#include "io/property_section.hpp"

#include <functional>
#include <vector>
#include "instrument/instruments_manager.hpp"
#include "io/write_checks.hpp"

namespace io
{
namespace
{
constexpr uint8_t envelopeFMId = 0x00;
constexpr uint8_t lfoFMId = 0x01;
constexpr uint8_t sampleADPCMId = 0x40;

// A kind without numbers leaves no bytes at all. Envelopes 2 and 5 give 00 02, then 02 and its
// record, then 05 and its record.
void writeSubsection(ByteBuffer& out, uint8_t id, const std::vector<int>& numbers,
                     const std::function<void(int)>& writeRecord)
{
    if (numbers.empty()) return;
    out.appendUint8(id);
    out.appendUint8(static_cast<uint8_t>(numbers.size()));  // at most 128 numbers
    for (int n : numbers) {
        out.appendUint8(static_cast<uint8_t>(n));
        writeRecord(n);
    }
}

void writeSequenceSubsection(ByteBuffer& out, const InstrumentsManager& manager, const StoredSequenceKind& kind)
{
    writeSubsection(out, kind.id, kind.usedOrEditedIndices(manager),
                    [&](int n) { writeSequenceRecord(out, manager, kind, n, FileType::MODULE); });
}
}  // namespace

void writePropertySection(ByteBuffer& out, const InstrumentsManager& manager)
{
    out.appendString("INSTPROP");
    const size_t lengthPos = openLength(out, 4);

    writeSubsection(out, envelopeFMId, manager.getEditedEnvelopeFMIndices(),
                    [&](int n) { writeEnvelopeFMRecord(out, manager, n); });
    writeSubsection(out, lfoFMId, manager.getEditedLFOFMIndices(), [&](int n) { writeLFOFMRecord(out, manager, n); });
    // The sequence kinds are split around id 0x40, so that the samples land between the kinds with
    // lower ids and those with higher ids.
    for (const StoredSequenceKind& kind : storedSequenceKinds()) {
        if (kind.id < sampleADPCMId) writeSequenceSubsection(out, manager, kind);
    }
    writeSubsection(out, sampleADPCMId, manager.getEditedSampleADPCMIndices(),
                    [&](int n) { writeSampleADPCMRecord(out, manager, n); });
    for (const StoredSequenceKind& kind : storedSequenceKinds()) {
        if (kind.id > sampleADPCMId) writeSequenceSubsection(out, manager, kind);
    }

    closeLength(out, lengthPos, 4, FileType::MODULE);
}

void readPropertySection(BoundedReader section, InstrumentsManager& manager, const PropertyReadRules& rules)
{
    while (!section.atEnd()) {
        const uint8_t id = section.readUint8();
        const StoredSequenceKind* sequence = findStoredSequenceKind(id);
        // The id decides which record reader runs, so an unknown one is refused before its count
        // is read.
        section.require(sequence || id == envelopeFMId || id == lfoFMId || id == sampleADPCMId, section.position());

        const int count = section.readUint8();
        for (int i = 0; i < count; ++i) {
            const size_t numberPos = section.position();
            const int n = section.readUint8();
            // Checked before the manager is touched, because the record readers need a number from
            // 0 to 127.
            section.require(n < InstrumentsManager::slotCount, numberPos);
            if (sequence)
                readSequenceRecord(section, manager, *sequence, n, rules);
            else if (id == envelopeFMId)
                readEnvelopeFMRecord(section, manager, n);
            else if (id == lfoFMId)
                readLFOFMRecord(section, manager, n);
            else
                readSampleADPCMRecord(section, manager, n);
        }
    }
}
}  // namespace io
