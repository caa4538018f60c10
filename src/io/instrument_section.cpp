/*
 * Turns instruments into length-framed records and back. Writing goes from the section to each
 * record and then, by the instrument's type, to a body writer; reading takes the same path in the
 * same order and hands each finished instrument to the manager. The bodies carry no field tags, so
 * a reader must consume fields in exactly the order its writer appends them. Writers take no rules
 * and put out the full layout, while readers use the rules to pass over fields that older files do
 * not have.
 */
#include "io/instrument_section.hpp"

#include <algorithm>
#include "instrument/instruments_manager.hpp"
#include "io/manager_write_log.hpp"
#include "io/write_checks.hpp"

namespace io
{
namespace
{
// Eight octaves of twelve keys make 96, numbered 0 to 95.
constexpr int maxDrumkitKey = 95;
// The bit is set for a disabled reference, so an enabled one is stored as its plain number.
constexpr uint8_t disabledFlag = 0x80;

// The single operators without ALL, whose reference is stored separately ahead of theirs. The
// array order is the order in the file.
const FMOperatorTarget operatorTargets[] = {FMOperatorTarget::OP1, FMOperatorTarget::OP2, FMOperatorTarget::OP3,
                                            FMOperatorTarget::OP4};

struct Reference
{
    int number;
    bool enabled;
};

void appendReference(ByteBuffer& out, bool enabled, int number)
{
    // Number 5 becomes 0x05 when enabled and 0x85 when disabled, so a disabled property still
    // keeps its number. The mask leaves seven bits, which limits a reference to 0 to 127.
    out.appendUint8(static_cast<uint8_t>((number & 0x7F) | (enabled ? 0 : disabledFlag)));
}

Reference readReference(BoundedReader& in)
{
    const uint8_t byte = in.readUint8();
    return {byte & 0x7F, (byte & disabledFlag) == 0};
}

// The enable flag and number of one of an instrument's properties, by the
// instrument's own accessors.
template <class Instrument>
void appendReferenceOf(ByteBuffer& out, const Instrument& instrument, bool (Instrument::*enabled)() const,
                       int (Instrument::*number)() const)
{
    appendReference(out, (instrument.*enabled)(), (instrument.*number)());
}

template <class Instrument>
void readReferenceInto(BoundedReader& in, Instrument& instrument, void (Instrument::*setEnabled)(bool),
                       void (Instrument::*setNumber)(int))
{
    // Flag and number share one byte, so it is read once and then split between the two setters.
    const Reference r = readReference(in);
    (instrument.*setEnabled)(r.enabled);
    (instrument.*setNumber)(r.number);
}

// A property number that takes the whole byte (FM envelope, ADPCM sample).
int readPropertyNumber(BoundedReader& in)
{
    // Taken before the read, so that a failure points at the number itself and not at the byte
    // after it.
    const size_t pos = in.position();
    const int n = in.readUint8();
    in.require(n < InstrumentsManager::slotCount, pos);
    return n;
}

// The order of the appends is the file format, and readFMBody relies on it. Any new field needs a
// rule there so that existing files stay readable.
void writeFMBody(ByteBuffer& out, const InstrumentFM& fm)
{
    out.appendUint8(static_cast<uint8_t>(fm.getEnvelopeNumber()));
    appendReferenceOf(out, fm, &InstrumentFM::getLFOEnabled, &InstrumentFM::getLFONumber);
    for (FMEnvelopeParameter param : operatorSequenceParameters()) {
        appendReference(out, fm.getOperatorSequenceEnabled(param), fm.getOperatorSequenceNumber(param));
    }
    appendReference(out, fm.getArpeggioEnabled(FMOperatorTarget::ALL), fm.getArpeggioNumber(FMOperatorTarget::ALL));
    appendReference(out, fm.getPitchEnabled(FMOperatorTarget::ALL), fm.getPitchNumber(FMOperatorTarget::ALL));
    // Bit n belongs to the target whose enum value is n, which makes those values part of the
    // format: a target of value 2 sets 0x04.
    uint8_t resets = 0;
    for (FMOperatorTarget target : fmOperatorTargets()) {
        if (fm.getEnvelopeResetEnabled(target)) resets |= static_cast<uint8_t>(1 << static_cast<int>(target));
    }
    out.appendUint8(resets);
    // The four arpeggios come first and then the four pitches, not in pairs per operator.
    for (FMOperatorTarget target : operatorTargets) {
        appendReference(out, fm.getArpeggioEnabled(target), fm.getArpeggioNumber(target));
    }
    for (FMOperatorTarget target : operatorTargets) {
        appendReference(out, fm.getPitchEnabled(target), fm.getPitchNumber(target));
    }
    appendReferenceOf(out, fm, &InstrumentFM::getPanEnabled, &InstrumentFM::getPanNumber);
}

// Fields that the rules exclude are neither read nor set, so the instrument keeps what its
// constructor gave it for them.
void readFMBody(BoundedReader& in, InstrumentFM& fm, const InstrumentSectionRules& rules)
{
    fm.setEnvelopeNumber(readPropertyNumber(in));
    readReferenceInto(in, fm, &InstrumentFM::setLFOEnabled, &InstrumentFM::setLFONumber);
    for (FMEnvelopeParameter param : operatorSequenceParameters()) {
        Reference sequence = readReference(in);
        fm.setOperatorSequenceEnabled(param, sequence.enabled);
        fm.setOperatorSequenceNumber(param, sequence.number);
    }
    // The arpeggio and pitch setters also take a target, which does not fit the setter types of
    // readReferenceInto, so they get their own helpers.
    auto readArpeggio = [&](FMOperatorTarget target) {
        Reference r = readReference(in);
        fm.setArpeggioEnabled(target, r.enabled);
        fm.setArpeggioNumber(target, r.number);
    };
    auto readPitch = [&](FMOperatorTarget target) {
        Reference r = readReference(in);
        fm.setPitchEnabled(target, r.enabled);
        fm.setPitchNumber(target, r.number);
    };
    readArpeggio(FMOperatorTarget::ALL);
    readPitch(FMOperatorTarget::ALL);
    const uint8_t resets = in.readUint8();
    for (FMOperatorTarget target : fmOperatorTargets()) {
        fm.setEnvelopeResetEnabled(target, (resets >> static_cast<int>(target)) & 1);
    }
    // Where the file has no per-operator references, reading them would take the bytes of the next
    // field or run past the end of the record.
    if (rules.fmOperatorArpeggioPitch) {
        for (FMOperatorTarget target : operatorTargets)
            readArpeggio(target);
        for (FMOperatorTarget target : operatorTargets)
            readPitch(target);
    }
    if (rules.pans) readReferenceInto(in, fm, &InstrumentFM::setPanEnabled, &InstrumentFM::setPanNumber);
}

// Five reference bytes with no part that depends on the version, which is why readSSGBody takes no
// rules.
void writeSSGBody(ByteBuffer& out, const InstrumentSSG& ssg)
{
    appendReferenceOf(out, ssg, &InstrumentSSG::getWaveformEnabled, &InstrumentSSG::getWaveformNumber);
    appendReferenceOf(out, ssg, &InstrumentSSG::getToneNoiseEnabled, &InstrumentSSG::getToneNoiseNumber);
    appendReferenceOf(out, ssg, &InstrumentSSG::getEnvelopeEnabled, &InstrumentSSG::getEnvelopeNumber);
    appendReferenceOf(out, ssg, &InstrumentSSG::getArpeggioEnabled, &InstrumentSSG::getArpeggioNumber);
    appendReferenceOf(out, ssg, &InstrumentSSG::getPitchEnabled, &InstrumentSSG::getPitchNumber);
}

void readSSGBody(BoundedReader& in, InstrumentSSG& ssg)
{
    readReferenceInto(in, ssg, &InstrumentSSG::setWaveformEnabled, &InstrumentSSG::setWaveformNumber);
    readReferenceInto(in, ssg, &InstrumentSSG::setToneNoiseEnabled, &InstrumentSSG::setToneNoiseNumber);
    readReferenceInto(in, ssg, &InstrumentSSG::setEnvelopeEnabled, &InstrumentSSG::setEnvelopeNumber);
    readReferenceInto(in, ssg, &InstrumentSSG::setArpeggioEnabled, &InstrumentSSG::setArpeggioNumber);
    readReferenceInto(in, ssg, &InstrumentSSG::setPitchEnabled, &InstrumentSSG::setPitchNumber);
}

void writeADPCMBody(ByteBuffer& out, const InstrumentADPCM& adpcm)
{
    // The sample number has no enable flag and fills the byte, so it is read back with
    // readPropertyNumber and its range check.
    out.appendUint8(static_cast<uint8_t>(adpcm.getSampleNumber()));
    appendReferenceOf(out, adpcm, &InstrumentADPCM::getEnvelopeEnabled, &InstrumentADPCM::getEnvelopeNumber);
    appendReferenceOf(out, adpcm, &InstrumentADPCM::getArpeggioEnabled, &InstrumentADPCM::getArpeggioNumber);
    appendReferenceOf(out, adpcm, &InstrumentADPCM::getPitchEnabled, &InstrumentADPCM::getPitchNumber);
    appendReferenceOf(out, adpcm, &InstrumentADPCM::getPanEnabled, &InstrumentADPCM::getPanNumber);
}

void readADPCMBody(BoundedReader& in, InstrumentADPCM& adpcm, const InstrumentSectionRules& rules)
{
    adpcm.setSampleNumber(readPropertyNumber(in));
    readReferenceInto(in, adpcm, &InstrumentADPCM::setEnvelopeEnabled, &InstrumentADPCM::setEnvelopeNumber);
    readReferenceInto(in, adpcm, &InstrumentADPCM::setArpeggioEnabled, &InstrumentADPCM::setArpeggioNumber);
    readReferenceInto(in, adpcm, &InstrumentADPCM::setPitchEnabled, &InstrumentADPCM::setPitchNumber);
    // Pan is the last field of the body, so older records simply end before it.
    if (rules.pans) readReferenceInto(in, adpcm, &InstrumentADPCM::setPanEnabled, &InstrumentADPCM::setPanNumber);
}

void writeDrumkitBody(ByteBuffer& out, const InstrumentDrumkit& kit, FileType type)
{
    std::vector<int> keys = kit.getAssignedKeys();
    // Sorting makes the saved bytes independent of the order in which the kit lists its keys.
    std::sort(keys.begin(), keys.end());
    requireStorable(fitsUint8(static_cast<long long>(keys.size())), "A drum kit has too many keys to be saved.", type);
    out.appendUint8(static_cast<uint8_t>(keys.size()));
    for (int key : keys) {
        // Checked before the casts below, which would otherwise cut a value down to eight bits and
        // save a different setting. Pitch is the one signed field, from -128 to 127.
        requireStorable(key >= 0 && key <= maxDrumkitKey && fitsInt8(kit.getPitch(key)) && fitsUint8(kit.getPan(key)),
                        "A drum-kit key has a setting that cannot be saved.", type);
        out.appendUint8(static_cast<uint8_t>(key));
        out.appendUint8(static_cast<uint8_t>(kit.getSampleNumber(key)));
        out.appendInt8(static_cast<int8_t>(kit.getPitch(key)));
        out.appendUint8(static_cast<uint8_t>(kit.getPan(key)));
    }
}

// Each key takes four bytes with pans and three without, so a kit of 10 keys has a body of 41 or
// 31 bytes including the count. If a key is listed twice, the later entry's settings win.
void readDrumkitBody(BoundedReader& in, InstrumentDrumkit& kit, const InstrumentSectionRules& rules)
{
    const int keyCount = in.readUint8();
    for (int i = 0; i < keyCount; ++i) {
        const size_t keyPos = in.position();
        const int key = in.readUint8();
        // The editors and the player know the keys of octaves 0 to 7 only.
        in.require(key <= maxDrumkitKey, keyPos);
        const int sample = readPropertyNumber(in);
        const int pitch = in.readInt8();
        // The file lists just the assigned keys, so being listed is what enables a key; there is
        // no flag for it.
        kit.setKeyEnabled(key, true);
        kit.setSampleNumber(key, sample);
        kit.setPitch(key, pitch);
        if (rules.pans) kit.setPan(key, in.readUint8());
    }
}
}  // namespace

InstrumentSectionRules InstrumentSectionRules::forModuleVersion(uint32_t version)
{
    // Versions compare as plain numbers: 0x10500 gives operator references but no pans, and
    // 0x10600 gives both.
    InstrumentSectionRules rules;
    rules.fmOperatorArpeggioPitch = version >= 0x10100;
    rules.pans = version >= 0x10600;
    return rules;
}

// The caller must pass an object whose getType matches its real class, because the casts below are
// unchecked. The enum value is written as it is, so renumbering InstrumentType would change the
// format.
void writeInstrumentBody(ByteBuffer& out, const AbstractInstrument& instrument, FileType type)
{
    out.appendUint8(static_cast<uint8_t>(instrument.getType()));
    switch (instrument.getType()) {
    case InstrumentType::FM:
        writeFMBody(out, static_cast<const InstrumentFM&>(instrument));
        break;
    case InstrumentType::SSG:
        writeSSGBody(out, static_cast<const InstrumentSSG&>(instrument));
        break;
    case InstrumentType::ADPCM:
        writeADPCMBody(out, static_cast<const InstrumentADPCM&>(instrument));
        break;
    case InstrumentType::DRUMKIT:
        writeDrumkitBody(out, static_cast<const InstrumentDrumkit&>(instrument), type);
        break;
    }
}

// The instrument is filled through its concrete type and returned as the base. If a read throws,
// the half-filled object is destroyed here and never reaches adoptInstrument.
std::unique_ptr<AbstractInstrument> readInstrumentBody(BoundedReader& in, InstrumentsManager& manager, int number,
                                                       const std::string& name, const InstrumentSectionRules& rules)
{
    const int type = in.readUint8();
    switch (static_cast<InstrumentType>(type)) {
    case InstrumentType::FM: {
        auto fm = std::make_unique<InstrumentFM>(number, name, &manager);
        readFMBody(in, *fm, rules);
        return fm;
    }
    case InstrumentType::SSG: {
        auto ssg = std::make_unique<InstrumentSSG>(number, name, &manager);
        readSSGBody(in, *ssg);
        return ssg;
    }
    case InstrumentType::ADPCM: {
        auto adpcm = std::make_unique<InstrumentADPCM>(number, name, &manager);
        readADPCMBody(in, *adpcm, rules);
        return adpcm;
    }
    case InstrumentType::DRUMKIT: {
        auto kit = std::make_unique<InstrumentDrumkit>(number, name, &manager);
        readDrumkitBody(in, *kit, rules);
        return kit;
    }
    }
    // Reached when the type byte matches no case. There is no instrument to return, so the call
    // has to end in the failure.
    in.fail(in.position());
}

// The section length encloses the count and all records, and each record has a length of its own
// after its number byte. An SSG instrument named "Bass" has a record content of 14 bytes: 4 for
// the name length, 4 for the name, 1 for the type and 5 for the body.
void writeInstrumentSection(ByteBuffer& out, const InstrumentsManager& manager, const std::vector<int>& numbers,
                            FileType type)
{
    out.appendString("INSTRMNT");
    const size_t lengthPos = openLength(out, 4);
    out.appendUint8(static_cast<uint8_t>(numbers.size()));  // at most 128 instruments
    for (int n : numbers) {
        std::shared_ptr<AbstractInstrument> instrument = manager.getInstrumentSharedPtr(n);
        out.appendUint8(static_cast<uint8_t>(n));
        const size_t recordPos = openLength(out, 4);
        const std::string name = instrument->getName();
        out.appendUint32(static_cast<uint32_t>(name.size()));
        out.appendString(name);
        writeInstrumentBody(out, *instrument, type);
        // The record is closed before the section, since the section's length must cover
        // everything appended up to its own close.
        closeLength(out, recordPos, 4, type);
    }
    closeLength(out, lengthPos, 4, type);
}

void readInstrumentSection(BoundedReader section, InstrumentsManager& manager, const InstrumentSectionRules& rules)
{
    const int count = section.readUint8();
    for (int i = 0; i < count; ++i) {
        const size_t numberPos = section.position();
        const int number = section.readUint8();
        section.require(number < InstrumentsManager::slotCount, numberPos);
        // The record gets its own reader, so a wrong name length or a body that is too short fails
        // inside this record and cannot take bytes from the next one.
        BoundedReader record = section.readFramed(4);
        const uint32_t nameLength = record.readUint32();
        const std::string name = record.readString(nameLength);
        std::unique_ptr<AbstractInstrument> instrument = readInstrumentBody(record, manager, number, name, rules);
        // Noted ahead of the adoption, so the log already names this slot if adopting fails.
        ManagerWriteLog::noteInstrument(manager, number);
        manager.adoptInstrument(std::move(instrument));
    }
}
}  // namespace io
