#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "io/bounded_reader.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_type.hpp"
#include "io/manager_write_log.hpp"
#include "io/property_records.hpp"

class AbstractInstrument;
class InstrumentsManager;

namespace io
{
// The kind ids of the property section, one per kind of shared property; the
// operator sequences run from 0x02 (AL) to 0x27 (DT4).
namespace property_kind
{
constexpr uint8_t envelopeFM = 0x00;
constexpr uint8_t lfoFM = 0x01;
constexpr uint8_t firstOperatorSequence = 0x02;
constexpr uint8_t lastOperatorSequence = 0x27;
constexpr uint8_t arpeggioFM = 0x28;
constexpr uint8_t pitchFM = 0x29;
constexpr uint8_t panFM = 0x2A;
constexpr uint8_t waveformSSG = 0x30;
constexpr uint8_t toneNoiseSSG = 0x31;
constexpr uint8_t envelopeSSG = 0x32;
constexpr uint8_t arpeggioSSG = 0x33;
constexpr uint8_t pitchSSG = 0x34;
constexpr uint8_t sampleADPCM = 0x40;
constexpr uint8_t envelopeADPCM = 0x41;
constexpr uint8_t arpeggioADPCM = 0x42;
constexpr uint8_t pitchADPCM = 0x43;
constexpr uint8_t panADPCM = 0x44;

bool isKnown(uint8_t id);
// Width of the length field that opens a record of the kind.
size_t lengthFieldWidth(uint8_t id);
}  // namespace property_kind

// Every property an instrument plays with, in the order the file formats list
// them: the FM envelope, LFO, operator sequences AL to DT4, the arpeggios and
// then the pitches of ALL and OP1 to OP4, the pan; the SSG waveform, tone/noise,
// envelope, arpeggio, pitch; the ADPCM sample, envelope, arpeggio, pitch, pan;
// the sample of each drum-kit key, keys ascending. Properties that are switched
// off are not visited. `renumber` gets the kind id and the number and returns
// the number the instrument is to use instead.
void renumberUsedProperties(AbstractInstrument& instrument, const std::function<int(uint8_t, int)>& renumber);
void forEachUsedProperty(const AbstractInstrument& instrument, const std::function<void(uint8_t, int)>& visit);

// One property record of the kind, from its length field on, as the property
// section lays it out.
void writePropertyRecord(ByteBuffer& out, const InstrumentsManager& manager, uint8_t kindId, int number, FileType type);
void readPropertyRecord(BoundedReader& in, InstrumentsManager& manager, uint8_t kindId, int number,
                        const PropertyReadRules& rules);

// The header that the instrument and bank files share: the magic at 0, the
// size field (not trusted, not read), the version at 20 and the INSTRMNT id at
// 24. Returns the version; io::FileCorruptionError at the magic or the id,
// io::FileVersionError for a version above `newestVersion`.
uint32_t readInstrumentFileHeader(const ByteBuffer& image, const std::string& magic, uint32_t newestVersion,
                                  FileType type);
// io::FileCorruptionError at `pos` unless the image holds `id` there.
void requireSectionId(const ByteBuffer& image, size_t pos, const std::string& id, FileType type);

// An instrument read from a file against a scratch instruments manager of its
// own, so that nothing reaches the module's manager until the whole file has
// been read and a free number has been found for every property it needs.
// Only then are the properties copied to those numbers and the instrument is
// handed over using them: a file that fails anywhere leaves the module's
// manager exactly as it was, with no half-filled property left behind.
class StagedInstrument
{
public:
    // Where a file asked for the property that finds no free number: the kind
    // id, the property's number in the scratch manager, and how many properties
    // of that kind the instrument visited before it.
    using FailurePosition = std::function<size_t(uint8_t kindId, int stagedNumber, int ordinal)>;

    explicit StagedInstrument(FileType newType);
    ~StagedInstrument();
    StagedInstrument(const StagedInstrument&) = delete;
    StagedInstrument& operator=(const StagedInstrument&) = delete;

    // The scratch manager that the staged instrument and its properties live in.
    InstrumentsManager& properties() { return *scratch; }

    // Gives each property that `staged` uses a free number of its kind in
    // `target` (the same scratch number, the same new number; distinct scratch
    // numbers, distinct new numbers), copies the scratch properties there and
    // returns a copy of `staged` that uses the new numbers and belongs to
    // `target`. Properties are taken in the order forEachUsedProperty visits
    // them, by the target's own reuse rule. When a kind has no free number
    // left, io::FileCorruptionError at the failure position is thrown before
    // anything in `target` has changed.
    std::unique_ptr<AbstractInstrument> moveInto(const AbstractInstrument& staged, InstrumentsManager& target,
                                                 const FailurePosition& failurePosition) const;

private:
    FileType type;
    std::unique_ptr<InstrumentsManager> scratch;
    // What was read into the scratch manager, so that it can be put back as
    // built for the next staged instrument.
    std::unique_ptr<ManagerWriteLog> scratchLog;
};
}  // namespace io
