/*
 * Writes an instrument as two length-framed sections, a body and a run of property subsections,
 * and reads such a file back. Both directions rest on local indices: a property is known by its
 * place among the subsections of its kind, so the body writer and the property writer must list
 * shared properties in the same order. Loading parses the body, scans and checks the subsections,
 * builds the instrument against a scratch manager, and then decodes the records into it. The
 * caller's manager is handed over for change in the final move, after the parsing and checks have
 * passed.
 */
#include "io/hqi_io.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <vector>
#include "instrument/instruments_manager.hpp"
#include "io/bounded_reader.hpp"
#include "io/file_io_error.hpp"
#include "io/staged_instrument.hpp"
#include "io/write_checks.hpp"

namespace io
{
namespace
{
namespace kind = property_kind;

constexpr FileType instrumentFile = FileType::INSTRUMENT;
const std::string magic = "HalvorQuintetIst";
// Offset of the body's length field: 16 bytes of signature, 4 of size, 4 of version and 8 of
// section id come before it.
constexpr size_t instrumentLengthPos = 32;
// Cannot clash with a real index: each FM arpeggio or pitch subsection must be used by one of five
// targets, so accepted indices run from 0 to 4 at most.
constexpr uint8_t targetOff = 0x80;
constexpr int maxDrumkitKey = 95;
// Also fixes the file layout, as the body holds this many index bytes for arpeggios and again for
// pitches. Target values index arrays of this size, so they must stay within 0 to 4.
constexpr size_t fmTargetCount = 5;

// Save and load keep the returned pointer for their whole run, so the manager cannot be destroyed
// halfway. A manager that has expired is reported as a caller's error, not as a file error.
std::shared_ptr<InstrumentsManager> lockManager(const std::weak_ptr<InstrumentsManager>& manager)
{
    auto locked = manager.lock();
    if (!locked) throw std::invalid_argument("HqiIO: the instruments manager is gone");
    return locked;
}

// ---- Writing ----

// The distinct property numbers that the FM targets ALL, OP1 to OP4 use, in
// the order they first appear, and for each target the position of its
// number in that list (-1 when the target's sequence is off).
struct SharedNumbers
{
    std::vector<int> numbers;
    // Indexed by the target's enum value, which is also the order of the index bytes in the file.
    std::array<int, fmTargetCount> localIndex{};
};

// With ALL on 7, OP1 on 3, OP3 on 7 and the others off, numbers is {7, 3} and localIndex is {0, 1,
// -1, 0, -1}. Called separately for the body and for the properties, so its order must depend on
// nothing but the instrument.
SharedNumbers shareOut(const InstrumentFM& fm, bool pitch)
{
    SharedNumbers shared;
    for (FMOperatorTarget target : fmOperatorTargets()) {
        const auto t = static_cast<size_t>(target);
        const bool enabled = pitch ? fm.getPitchEnabled(target) : fm.getArpeggioEnabled(target);
        if (!enabled) {
            shared.localIndex[t] = -1;
            continue;
        }
        const int number = pitch ? fm.getPitchNumber(target) : fm.getArpeggioNumber(target);
        auto found = std::find(shared.numbers.begin(), shared.numbers.end(), number);
        // Must come before the push_back, which may invalidate the iterator. For a new number,
        // found is the end, so the difference is the position the number is about to take.
        shared.localIndex[t] = static_cast<int>(found - shared.numbers.begin());
        if (found == shared.numbers.end()) shared.numbers.push_back(number);
    }
    return shared;
}

void appendLocalIndices(ByteBuffer& out, const SharedNumbers& shared)
{
    // An index is at most 4 here, since five targets share at most five numbers, so the narrowing
    // loses nothing.
    for (int index : shared.localIndex)
        out.appendUint8(index < 0 ? targetOff : static_cast<uint8_t>(index));
}

// The drum kit's distinct samples in the order the keys (ascending) first use them.
std::vector<int> kitSamples(const InstrumentDrumkit& kit)
{
    // Keys 36, 38 and 40 on samples 5, 2 and 5 give {5, 2}. The key records then store 0, 1 and 0,
    // and the sample subsections must follow in this same order.
    std::vector<int> samples;
    for (int key : kit.getAssignedKeys()) {
        const int sample = kit.getSampleNumber(key);
        if (std::find(samples.begin(), samples.end(), sample) == samples.end()) samples.push_back(sample);
    }
    return samples;
}

// Writes the part that depends on the type, in the layout readBody expects of the newest version:
// 11 bytes for FM, one count byte plus four bytes per key for a drum kit, nothing for the other
// two types. A change here needs a new version and a matching branch there.
void writeBody(ByteBuffer& out, const AbstractInstrument& instrument)
{
    switch (instrument.getType()) {
    case InstrumentType::FM: {
        const auto& fm = dynamic_cast<const InstrumentFM&>(instrument);
        // Bit n stands for the target whose enum value is n, so resets on targets 0 and 2 give
        // 0x05.
        uint8_t resets = 0;
        for (FMOperatorTarget target : fmOperatorTargets()) {
            if (fm.getEnvelopeResetEnabled(target)) resets |= static_cast<uint8_t>(1 << static_cast<int>(target));
        }
        out.appendUint8(resets);
        appendLocalIndices(out, shareOut(fm, false));
        appendLocalIndices(out, shareOut(fm, true));
        break;
    }
    case InstrumentType::DRUMKIT: {
        const auto& kit = dynamic_cast<const InstrumentDrumkit&>(instrument);
        const std::vector<int> keys = kit.getAssignedKeys();
        const std::vector<int> samples = kitSamples(kit);
        out.appendUint8(static_cast<uint8_t>(keys.size()));  // at most 96 keys
        for (int key : keys) {
            // Checked ahead of the casts below, which would otherwise wrap silently: a pitch of
            // 200 would be stored as -56.
            requireStorable(key >= 0 && key <= maxDrumkitKey && fitsInt8(kit.getPitch(key)) &&
                                fitsUint8(kit.getPan(key)),
                            "A drum-kit key has a setting that cannot be saved.", instrumentFile);
            // The search cannot miss, because samples was collected from these same keys. With at
            // most 96 distinct samples, the position fits its byte.
            const auto local = std::find(samples.begin(), samples.end(), kit.getSampleNumber(key)) - samples.begin();
            out.appendUint8(static_cast<uint8_t>(key));
            out.appendUint8(static_cast<uint8_t>(local));
            out.appendInt8(static_cast<int8_t>(kit.getPitch(key)));
            out.appendUint8(static_cast<uint8_t>(kit.getPan(key)));
        }
        break;
    }
    case InstrumentType::SSG:
    case InstrumentType::ADPCM:
        break;  // the subsections present say it all
    }
}

// The number selects the property in the manager; the reader finds the length field directly after
// the kind id and recovers the numbering by counting subsections.
void writeSubsection(ByteBuffer& out, const InstrumentsManager& manager, uint8_t kindId, int number)
{
    out.appendUint8(kindId);
    writePropertyRecord(out, manager, kindId, number, instrumentFile);
}

// Order within a kind is part of the format, because it defines the local indices. Order between
// kinds is free, as the reader counts each kind separately.
void writeProperties(ByteBuffer& out, const InstrumentsManager& manager, const AbstractInstrument& instrument)
{
    if (instrument.getType() == InstrumentType::FM) {
        const auto& fm = dynamic_cast<const InstrumentFM&>(instrument);
        // The targets' shares first, then everything in the order the instrument lists it.
        forEachUsedProperty(fm, [&](uint8_t kindId, int number) {
            // Arpeggios and pitches are held back because their order has to come from shareOut,
            // which produced the index bytes in the body. Pan is held back to follow them.
            if (kindId != kind::arpeggioFM && kindId != kind::pitchFM && kindId != kind::panFM)
                writeSubsection(out, manager, kindId, number);
        });
        for (int number : shareOut(fm, false).numbers)
            writeSubsection(out, manager, kind::arpeggioFM, number);
        for (int number : shareOut(fm, true).numbers)
            writeSubsection(out, manager, kind::pitchFM, number);
        // Pan was skipped in the pass above, so its switch has to be tested here.
        if (fm.getPanEnabled()) writeSubsection(out, manager, kind::panFM, fm.getPanNumber());
    } else if (instrument.getType() == InstrumentType::DRUMKIT) {
        // The same list that writeBody searched, so the nth sample subsection is the one the key
        // records call n.
        for (int sample : kitSamples(dynamic_cast<const InstrumentDrumkit&>(instrument)))
            writeSubsection(out, manager, kind::sampleADPCM, sample);
    } else {
        forEachUsedProperty(instrument,
                            [&](uint8_t kindId, int number) { writeSubsection(out, manager, kindId, number); });
    }
}

// ---- Reading ----

bool kindBelongsTo(InstrumentType type, uint8_t kindId)
{
    // Relies on the kind ids of a type being contiguous, with the FM ids lowest. A new kind must
    // get an id inside its type's range or its subsections will be refused or accepted for the
    // wrong type.
    switch (type) {
    case InstrumentType::FM:
        return kindId <= kind::panFM;
    case InstrumentType::SSG:
        return kindId >= kind::waveformSSG && kindId <= kind::pitchSSG;
    case InstrumentType::ADPCM:
        return kindId >= kind::sampleADPCM && kindId <= kind::panADPCM;
    case InstrumentType::DRUMKIT:
        return kindId == kind::sampleADPCM;
    }
    return false;
}

// Kinds of which an instrument can hold several: the arpeggios and pitches
// its FM targets name by local index, and a drum kit's samples. Every other
// kind is one property of the instrument.
bool kindRepeats(InstrumentType type, uint8_t kindId, bool fmTargetIndices)
{
    // Needs no look at the kind for a drum kit, since scanSubsections has already let
    // kindBelongsTo refuse everything but samples. FM files without index bytes have no way to
    // name a second arpeggio or pitch, so there a repeat is damage.
    if (type == InstrumentType::DRUMKIT) return true;
    return type == InstrumentType::FM && fmTargetIndices && (kindId == kind::arpeggioFM || kindId == kind::pitchFM);
}

struct KeyRecord
{
    int key;
    int localSample;
    int pitch;
    int pan;
    // False for versions before 0x10500, which store no pan; the kit then keeps the pan it already
    // has instead of the zero in this record.
    bool hasPan;
    // Kept for error reporting: whether localSample exists is known only once the property section
    // has been scanned.
    size_t afterSampleByte;
};

// Fields that do not apply to the type or version keep their defaults, so an empty key list or a
// false targetIndices is normal.
struct Body
{
    uint8_t resets = 0;
    bool targetIndices = false;
    std::array<uint8_t, fmTargetCount> arpeggioIndex{};
    std::array<uint8_t, fmTargetCount> pitchIndex{};
    std::vector<KeyRecord> keys;
};

// Reads from the section's reader, which load has already moved past the name and type. The
// property section is located from the body's length field, not from where this stops.
Body readBody(BoundedReader& in, InstrumentType type, uint32_t version)
{
    Body body;
    if (type == InstrumentType::FM) {
        body.resets = in.readUint8();
        body.targetIndices = version >= 0x10100;
        if (body.targetIndices) {
            for (uint8_t& index : body.arpeggioIndex)
                index = in.readUint8();
            for (uint8_t& index : body.pitchIndex)
                index = in.readUint8();
        }
    } else if (type == InstrumentType::DRUMKIT) {
        const int keyCount = in.readUint8();
        for (int i = 0; i < keyCount; ++i) {
            KeyRecord record{};
            const size_t keyPos = in.position();
            record.key = in.readUint8();
            in.require(record.key <= maxDrumkitKey, keyPos);
            record.localSample = in.readUint8();
            record.afterSampleByte = in.position();
            record.pitch = in.readInt8();
            // Two keys take 1 + 2 * 4 = 9 bytes from this version on and 1 + 2 * 3 = 7 before it,
            // so a wrong test would shift every later key.
            record.hasPan = version >= 0x10500;
            if (record.hasPan) record.pan = in.readUint8();
            body.keys.push_back(record);
        }
    }
    return body;
}

struct Subsection
{
    uint8_t kindId;
    // The position given in errors about this subsection.
    size_t afterKindId;
    // Where the second pass starts reading the record, length field included.
    size_t lengthPos;
    // Counts from 0 within the kind, and doubles as the property's number in the scratch manager.
    int localIndex;
};

// The first pass: which subsections there are and where, refusing every one
// that the instrument could not use.
std::vector<Subsection> scanSubsections(BoundedReader props, InstrumentType type, bool fmTargetIndices)
{
    // The reader is taken by value, so load's own copy stays at the start of the section for later
    // use.
    std::vector<Subsection> subsections;
    std::map<uint8_t, int> counts;
    while (!props.atEnd()) {
        const uint8_t kindId = props.readUint8();
        const size_t after = props.position();
        props.require(kind::isKnown(kindId) && kindBelongsTo(type, kindId), after);
        // A kind not seen before starts at 0 in the map, so kinds A, B, A get the local indices 0,
        // 0, 1.
        const int local = counts[kindId]++;
        props.require(local == 0 || kindRepeats(type, kindId, fmTargetIndices), after);
        // More properties of one kind than a manager holds can never be placed.
        props.require(local < InstrumentsManager::slotCount, after);
        const size_t lengthPos = props.position();
        // Steps over the content without decoding it; load does that once the whole set of
        // subsections has been accepted.
        props.readFramed(kind::lengthFieldWidth(kindId));
        subsections.push_back({kindId, after, lengthPos, local});
    }
    return subsections;
}

// Local indices have no gaps, so this count is also one past the highest index of the kind.
int countOf(const std::vector<Subsection>& subsections, uint8_t kindId)
{
    return static_cast<int>(std::count_if(subsections.begin(), subsections.end(),
                                          [kindId](const Subsection& s) { return s.kindId == kindId; }));
}

bool targetsUse(const std::array<uint8_t, fmTargetCount>& indices, int local)
{
    return std::find(indices.begin(), indices.end(), local) != indices.end();
}

// A property that nothing in the instrument would use, or a use that no
// property serves, is damage: refusing it keeps a load from leaving an
// unused property behind or pointing at one of the module's own.
void checkEverySubsectionServes(const BoundedReader& props, InstrumentType type, const Body& body,
                                const std::vector<Subsection>& subsections)
{
    // A second envelope was already refused as a repeat, so this catches a missing one.
    // buildStaged relies on it when it sets envelope number 0 without a test. The section's end
    // serves as the position, as an absent subsection has none.
    if (type == InstrumentType::FM) props.require(countOf(subsections, kind::envelopeFM) == 1, props.end());
    if (type == InstrumentType::ADPCM) props.require(countOf(subsections, kind::sampleADPCM) == 1, props.end());
    for (const Subsection& s : subsections) {
        // Without index bytes there is at most one arpeggio and one pitch, and buildStaged gives
        // them to ALL, so they need no check here.
        if (type == InstrumentType::FM && body.targetIndices) {
            if (s.kindId == kind::arpeggioFM)
                props.require(targetsUse(body.arpeggioIndex, s.localIndex), s.afterKindId);
            if (s.kindId == kind::pitchFM) props.require(targetsUse(body.pitchIndex, s.localIndex), s.afterKindId);
        }
        if (type == InstrumentType::DRUMKIT) {
            const bool served = std::any_of(body.keys.begin(), body.keys.end(),
                                            [&s](const KeyRecord& k) { return k.localSample == s.localIndex; });
            props.require(served, s.afterKindId);
        }
    }
    // With two sample subsections the valid values are 0 and 1, so a key naming 2 is refused. For
    // other types the key list is empty and the loop does nothing.
    const int samples = countOf(subsections, kind::sampleADPCM);
    for (const KeyRecord& key : body.keys)
        props.require(key.localSample < samples, key.afterSampleByte);
}

// The instrument in the scratch manager: every property at its local index.
std::unique_ptr<AbstractInstrument> buildStaged(InstrumentType type, int number, const std::string& name,
                                                InstrumentsManager& scratch, const Body& body,
                                                const std::vector<Subsection>& subsections)
{
    auto has = [&subsections](uint8_t kindId) { return countOf(subsections, kindId) > 0; };
    switch (type) {
    case InstrumentType::FM: {
        // Bound to the scratch manager, so the numbers set below are local indices that mean
        // nothing in the caller's manager until moveInto has run.
        auto fm = std::make_unique<InstrumentFM>(number, name, &scratch);
        for (FMOperatorTarget target : fmOperatorTargets())
            fm->setEnvelopeResetEnabled(target, (body.resets >> static_cast<int>(target)) & 1);
        fm->setEnvelopeNumber(0);
        if (has(kind::lfoFM)) {
            fm->setLFOEnabled(true);
            fm->setLFONumber(0);
        }
        for (FMEnvelopeParameter param : operatorSequenceParameters()) {
            // Requires the operator sequence ids to be consecutive and in the order of the
            // FMEnvelopeParameter values: the parameter with value 3 belongs to the id three past
            // the first.
            if (!has(static_cast<uint8_t>(kind::firstOperatorSequence + static_cast<int>(param)))) continue;
            fm->setOperatorSequenceEnabled(param, true);
            fm->setOperatorSequenceNumber(param, 0);
        }
        const int arpeggios = countOf(subsections, kind::arpeggioFM);
        const int pitches = countOf(subsections, kind::pitchFM);
        for (FMOperatorTarget target : fmOperatorTargets()) {
            const auto t = static_cast<size_t>(target);
            // Files before per-target indices give their one arpeggio and pitch to ALL.
            const int arpeggio =
                body.targetIndices ? body.arpeggioIndex[t] : (target == FMOperatorTarget::ALL ? 0 : -1);
            const int pitch = body.targetIndices ? body.pitchIndex[t] : (target == FMOperatorTarget::ALL ? 0 : -1);
            // The lower bound drops the -1 of older files and the upper bound drops targetOff.
            // With two arpeggios and index bytes 0, 1, 0x80, 0, 0x80, targets 0 and 3 share the
            // first, target 1 takes the second and the others stay off. An older file without an
            // arpeggio gives ALL the index 0, which fails against a count of 0.
            if (arpeggio >= 0 && arpeggio < arpeggios) {
                fm->setArpeggioEnabled(target, true);
                fm->setArpeggioNumber(target, arpeggio);
            }
            if (pitch >= 0 && pitch < pitches) {
                fm->setPitchEnabled(target, true);
                fm->setPitchNumber(target, pitch);
            }
        }
        if (has(kind::panFM)) {
            fm->setPanEnabled(true);
            fm->setPanNumber(0);
        }
        return fm;
    }
    case InstrumentType::SSG: {
        auto ssg = std::make_unique<InstrumentSSG>(number, name, &scratch);
        using Setter = void (InstrumentSSG::*)(bool);
        const std::pair<uint8_t, Setter> switches[] = {{kind::waveformSSG, &InstrumentSSG::setWaveformEnabled},
                                                       {kind::toneNoiseSSG, &InstrumentSSG::setToneNoiseEnabled},
                                                       {kind::envelopeSSG, &InstrumentSSG::setEnvelopeEnabled},
                                                       {kind::arpeggioSSG, &InstrumentSSG::setArpeggioEnabled},
                                                       {kind::pitchSSG, &InstrumentSSG::setPitchEnabled}};
        for (const auto& [kindId, enable] : switches)
            ((*ssg).*enable)(has(kindId));
        // None of these kinds may repeat, so 0 is the sole local index each can have. It is set
        // even for kinds that are switched off.
        ssg->setWaveformNumber(0);
        ssg->setToneNoiseNumber(0);
        ssg->setEnvelopeNumber(0);
        ssg->setArpeggioNumber(0);
        ssg->setPitchNumber(0);
        return ssg;
    }
    case InstrumentType::ADPCM: {
        auto adpcm = std::make_unique<InstrumentADPCM>(number, name, &scratch);
        // Has no switch to set, because the earlier check guarantees exactly one sample.
        adpcm->setSampleNumber(0);
        adpcm->setEnvelopeEnabled(has(kind::envelopeADPCM));
        adpcm->setArpeggioEnabled(has(kind::arpeggioADPCM));
        adpcm->setPitchEnabled(has(kind::pitchADPCM));
        adpcm->setPanEnabled(has(kind::panADPCM));
        adpcm->setEnvelopeNumber(0);
        adpcm->setArpeggioNumber(0);
        adpcm->setPitchNumber(0);
        adpcm->setPanNumber(0);
        return adpcm;
    }
    case InstrumentType::DRUMKIT: {
        auto kit = std::make_unique<InstrumentDrumkit>(number, name, &scratch);
        for (const KeyRecord& key : body.keys) {
            kit->setKeyEnabled(key.key, true);
            kit->setSampleNumber(key.key, key.localSample);
            kit->setPitch(key.key, key.pitch);
            if (key.hasPan) kit->setPan(key.key, key.pan);
        }
        return kit;
    }
    }
    // Reached only with a type outside the enumeration, which load rules out before its cast.
    return nullptr;
}
}  // namespace

HqiIO::HqiIO() : AbstractInstrumentIO("hqi", "HalvorQuintet instrument", true, true) {}

// Versions compare as plain integers, one byte per part. For 0x10201 the operator sequence,
// arpeggio and pitch units are no longer wide, while tone/noise is still reversed, ADPCM envelope
// units are still wide, and the type byte is present but not strict. Moving a threshold changes
// how existing files are decoded.
PropertyReadRules HqiIO::propertyReadRules(uint32_t version)
{
    PropertyReadRules rules;
    rules.operatorSequenceUnitsWide = version < 0x10201;
    rules.arpeggioPitchUnitsWide = version < 0x10200;
    rules.toneNoiseUnitsWide = version < 0x10200;
    rules.toneNoiseReversed = version < 0x10202;
    rules.ssgExtendUnitsOld = version < 0x10200;
    rules.adpcmEnvelopeUnitsWide = version < 0x10500;
    rules.arpeggioPitchTypeByte = version >= 0x10001;
    rules.arpeggioPitchTypeStrict = version >= 0x10203;
    return rules;
}

void HqiIO::save(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
                 int instrumentNumber) const
{
    const std::shared_ptr<InstrumentsManager> manager = lockManager(instrumentsManager);
    const std::shared_ptr<AbstractInstrument> instrument = manager->getInstrumentSharedPtr(instrumentNumber);
    if (!instrument) throw std::invalid_argument("HqiIO: no instrument to save at that number");

    // Built apart from the container so that a failure at any step leaves the container as it was,
    // and so that offsets such as 16 count from the start of this file even if the container
    // already holds data.
    ByteBuffer image;
    image.appendString(magic);
    // Holds the place of the size, which is known only at the end.
    image.appendUint32(0);
    image.appendUint32(fileVersion);
    image.appendString("INSTRMNT");
    const size_t instrumentLength = openLength(image, 4);
    const std::string instrumentName = instrument->getName();
    requireStorable(fitsUint32(instrumentName.size()), "The instrument name is too long to be saved.", instrumentFile);
    image.appendUint32(static_cast<uint32_t>(instrumentName.size()));
    image.appendString(instrumentName);
    // The enum's numeric values are part of the file format, so renumbering them would make
    // existing files load as another type.
    image.appendUint8(static_cast<uint8_t>(instrument->getType()));
    writeBody(image, *instrument);
    closeLength(image, instrumentLength, 4, instrumentFile);

    image.appendString("INSTPROP");
    const size_t propertyLength = openLength(image, 4);
    writeProperties(image, *manager, *instrument);
    closeLength(image, propertyLength, 4, instrumentFile);

    requireStorable(fitsUint32(image.size() - 16), "The instrument is too large to be saved.", instrumentFile);
    // The size counts from its own field onward, leaving out the 16 signature bytes: an image of
    // 100 bytes stores 84.
    image.writeUint32(16, static_cast<uint32_t>(image.size() - 16));
    container.appendByteBuffer(image);
}

bool HqiIO::hasSignature(const ByteBuffer& container)
{
    // The size test must come first, so that a shorter buffer is answered with false without being
    // read.
    return container.size() >= magic.size() && container.readString(0, magic.size()) == magic;
}

std::unique_ptr<AbstractInstrument> HqiIO::load(const ByteBuffer& container, const std::string&,
                                                std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                int instrumentNumber) const
{
    const std::shared_ptr<InstrumentsManager> manager = lockManager(instrumentsManager);

    const uint32_t version = readInstrumentFileHeader(container, magic, fileVersion, instrumentFile);
    BoundedReader file(container, instrumentFile);
    file.seek(instrumentLengthPos);
    BoundedReader section = file.readFramed(4);
    // Readers report positions in the whole container. A body of 40 bytes puts this at 32 + 4 + 40
    // = 76, and the property length at 84, after the 8-byte id.
    const size_t propertyIdPos = file.position();
    const std::string instrumentName = section.readString(section.readUint32());
    const size_t typePos = section.position();
    const int typeCode = section.readUint8();
    // Must precede the cast, since the switches and dispatch that follow assume a valid type.
    section.require(typeCode <= static_cast<int>(InstrumentType::DRUMKIT), typePos + 1);
    const auto type = static_cast<InstrumentType>(typeCode);
    const Body body = readBody(section, type, version);

    requireSectionId(container, propertyIdPos, "INSTPROP", instrumentFile);
    file.seek(propertyIdPos + 8);
    const BoundedReader props = file.readFramed(4);
    const std::vector<Subsection> subsections = scanSubsections(props, type, body.targetIndices);
    // Has to run before buildStaged, which sets required properties to 0 without testing that they
    // exist.
    checkEverySubsectionServes(props, type, body, subsections);

    StagedInstrument staged(instrumentFile);
    const std::unique_ptr<AbstractInstrument> instrument =
        buildStaged(type, instrumentNumber, instrumentName, staged.properties(), body, subsections);
    const PropertyReadRules rules = propertyReadRules(version);
    for (const Subsection& s : subsections) {
        // The second pass: each record is read again from its length field, into the scratch slot
        // with its local index, under the rules of the file's version.
        BoundedReader record(container, instrumentFile, s.lengthPos, props.end());
        readPropertyRecord(record, staged.properties(), s.kindId, s.localIndex, rules);
    }

    // The callback turns a property's kind and local index back into its place in the file, the
    // same position scanSubsections reports for its own failures.
    return staged.moveInto(*instrument, *manager, [&subsections](uint8_t kindId, int local, int) {
        for (const Subsection& s : subsections) {
            if (s.kindId == kindId && s.localIndex == local) return s.afterKindId;
        }
        // Local numbers come from the scanned subsections, so a miss is a programming error and is
        // not reported as a damaged file.
        throw std::logic_error("HqiIO: a property without its subsection");
    });
}
}  // namespace io
