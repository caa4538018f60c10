/*
 * Writes and reads the numbered properties that instruments refer to: FM envelopes, LFOs, ADPCM
 * samples and the many kinds of sequence. Each record is framed by a length and packed without
 * field tags, so a reader must follow its writer's order. One pair of functions serves all
 * sequences, with a StoredSequenceKind supplying the accessors, unit layout and type byte. Writers
 * produce the current layout, while PropertyReadRules tells the sequence reader how older units
 * and type bytes differ. Readers note the property in the open write logs and then store values
 * straight into the manager as they arrive, so a failed read can leave one partly filled.
 */
#include "io/property_records.hpp"

#include "instrument/instruments_manager.hpp"
#include "instrument/sequence_type.hpp"
#include "io/manager_write_log.hpp"
#include "io/staged_instrument.hpp"
#include "io/write_checks.hpp"
#include "model/pitch_tables.hpp"

namespace io
{
namespace
{
using ExtendUnit = InstrumentSequenceExtendUnit;

// Envelope parameters of operator k (0 to 3).
FMEnvelopeParameter operatorParameter(int firstOfOperator1, int k)
{
    // Each operator has nine consecutive parameters, so tl (7) of operator k = 2 is 7 + 18 = 25.
    return static_cast<FMEnvelopeParameter>(firstOfOperator1 + 9 * k);
}
// Positions of the first operator's parameters within FMEnvelopeParameter. They must follow any
// change to that enum, since the cast above checks nothing.
constexpr int ar = 2, dr = 3, sr = 4, rr = 5, sl = 6, tl = 7, ks = 8, ml = 9, dt = 10;

// The SSG-EG values are not part of the blocks of nine: those end at 10 + 27 = 37, and these
// follow as 38 to 41.
FMEnvelopeParameter ssgegParameter(int k) { return static_cast<FMEnvelopeParameter>(38 + k); }

// Tone/noise values of old files run backwards within each group of 32.
int reorderToneNoise(int v)
{
    // Zero lies outside the groups and stays as it is. Otherwise 1 becomes 32, 32 becomes 1 and 33
    // becomes 64; applying the function twice gives the first value back.
    if (v == 0) return 0;
    const int k = (v - 1) / 32;
    const int j = (v - 1) % 32;
    return 32 * k + 32 - j;
}

bool takesWaveformSubdata(int waveform) { return waveform >= 4 && waveform <= 6; }
bool takesEnvelopeSubdata(int data) { return data >= 16; }

ExtendUnit readOldWaveformUnit(BoundedReader& in)
{
    int waveform = in.readUint16();
    // Kept so that a bad index is reported at its own place. The index is read even for waveforms
    // that do not use it, as every old unit holds both values.
    const size_t indexPos = in.position();
    const int pitchIndex = in.readUint16();
    // Old files numbered the waveforms with subdata one lower.
    if (waveform == 3 || waveform == 4) ++waveform;
    // The range check comes after this return, so an unused index may hold any value without
    // failing the file.
    if (!takesWaveformSubdata(waveform)) return ExtendUnit::fromData(waveform);
    in.require(pitchIndex < pitch_tables::tableSize, indexPos);
    // Old units give a pitch table index where current ones give the period itself, so the index
    // is turned into a period here.
    return ExtendUnit::fromRawSubdata(waveform, pitch_tables::getSSGTonePeriod(pitchIndex, 0) & 0xFFFF);
}

ExtendUnit readUnit(BoundedReader& in, const StoredSequenceKind& kind, const PropertyReadRules& rules)
{
    // Reads the value and steps over the extra bytes that older, wider units carry. Without the
    // skip, the next unit would start in the middle of this one.
    auto data = [&in](size_t ignoredBytes) {
        int value = in.readUint16();
        in.skip(ignoredBytes);
        return ExtendUnit::fromData(value);
    };
    switch (kind.layout) {
    case UnitLayout::OPERATOR_SEQUENCE:
        return data(rules.operatorSequenceUnitsWide ? 2 : 0);
    case UnitLayout::ARPEGGIO_PITCH:
        return data(rules.arpeggioPitchUnitsWide ? 2 : 0);
    case UnitLayout::ADPCM_ENVELOPE:
        return data(rules.adpcmEnvelopeUnitsWide ? 4 : 0);
    case UnitLayout::TONE_NOISE: {
        ExtendUnit unit = data(rules.toneNoiseUnitsWide ? 2 : 0);
        // The reversal depends on a different version from the width, so a narrow unit may still
        // need it.
        if (rules.toneNoiseReversed) unit.data = reorderToneNoise(unit.data);
        return unit;
    }
    case UnitLayout::SSG_WAVEFORM: {
        if (rules.ssgExtendUnitsOld) return readOldWaveformUnit(in);
        const int waveform = in.readUint16();
        // Read whether or not the waveform uses it, to keep the following units aligned.
        const int32_t subdata = in.readInt32();
        return takesWaveformSubdata(waveform) ? ExtendUnit::fromEncodedSubdata(waveform, subdata)
                                              : ExtendUnit::fromData(waveform);
    }
    case UnitLayout::SSG_ENVELOPE: {
        const int value = in.readUint16();
        // Only the width differs between old and current units here: two bytes against four.
        const int32_t subdata = rules.ssgExtendUnitsOld ? in.readUint16() : in.readInt32();
        return takesEnvelopeSubdata(value) ? ExtendUnit::fromEncodedSubdata(value, subdata)
                                           : ExtendUnit::fromData(value);
    }
    case UnitLayout::PLAIN:
        break;
    }
    return data(0);
}

// Sequence types as the files code them: arpeggios 0 absolute, 1 fixed,
// 2 relative; pitches have no fixed type. -1 for a code (or type) with no match.
int sequenceTypeOfCode(int code, bool arpeggio)
{
    switch (code) {
    case 0:
        return ABSOLUTE_SEQUENCE;
    case 1:
        return arpeggio ? FIXED_SEQUENCE : -1;
    case 2:
        return RELATIVE_SEQUENCE;
    default:
        return -1;
    }
}

int codeOfSequenceType(int type, bool arpeggio)
{
    switch (type) {
    case ABSOLUTE_SEQUENCE:
        return 0;
    case FIXED_SEQUENCE:
        return arpeggio ? 1 : -1;
    case RELATIVE_SEQUENCE:
        return 2;
    default:
        return -1;
    }
}

// Sets the sequence type when the record has a type byte that is to be read. In the early returns
// setType is not called and the type the manager already holds stays in place.
void readTypeByte(BoundedReader& in, InstrumentsManager& manager, const StoredSequenceKind& kind, int n,
                  const PropertyReadRules& rules)
{
    bool strict = true;
    bool arpeggio = true;
    switch (kind.typeByte) {
    case TypeByte::NONE:
    case TypeByte::UNREAD:
        return;
    case TypeByte::ARPEGGIO:
    case TypeByte::PITCH:
        // Older records of these kinds end before the type byte.
        if (!rules.arpeggioPitchTypeByte) return;
        strict = rules.arpeggioPitchTypeStrict;
        arpeggio = kind.typeByte == TypeByte::ARPEGGIO;
        break;
    case TypeByte::STRICT_ARPEGGIO:
        break;
    case TypeByte::STRICT_PITCH:
        arpeggio = false;
        break;
    }
    const int code = in.readUint8();
    int type = sequenceTypeOfCode(code, arpeggio);
    if (type < 0) {
        // Code 1 in a pitch has no match: strict reading fails on it, lenient reading takes the
        // sequence as absolute.
        in.require(!strict, in.position());
        type = ABSOLUTE_SEQUENCE;
    }
    kind.setType(manager, n, type);
}

void writeTypeByte(ByteBuffer& out, const InstrumentsManager& manager, const StoredSequenceKind& kind, int n,
                   FileType fileType)
{
    bool arpeggio = true;
    switch (kind.typeByte) {
    case TypeByte::NONE:
        return;
    case TypeByte::UNREAD:
        // The byte has a place in the format but carries nothing, and readTypeByte leaves it
        // unread at the end of the record.
        out.appendUint8(0);
        return;
    case TypeByte::ARPEGGIO:
    case TypeByte::STRICT_ARPEGGIO:
        break;
    case TypeByte::PITCH:
    case TypeByte::STRICT_PITCH:
        arpeggio = false;
        break;
    }
    const int code = codeOfSequenceType(kind.type(manager, n), arpeggio);
    // Stops a type without a code from being cast to 255 and saved.
    requireStorable(code >= 0, "A sequence has a type that cannot be saved.", fileType);
    out.appendUint8(static_cast<uint8_t>(code));
}
}  // namespace

PropertyReadRules PropertyReadRules::forModuleVersion(uint32_t version)
{
    // Each change has its own starting version. At 0x10200 arpeggio units are already narrow,
    // operator sequence units are still wide, and tone/noise values are still reversed.
    PropertyReadRules rules;
    rules.operatorSequenceUnitsWide = version < 0x10202;
    rules.arpeggioPitchUnitsWide = version < 0x10200;
    rules.toneNoiseUnitsWide = version < 0x10200;
    rules.toneNoiseReversed = version < 0x10301;
    rules.ssgExtendUnitsOld = version < 0x10200;
    rules.adpcmEnvelopeUnitsWide = version < 0x10600;
    rules.arpeggioPitchTypeByte = version >= 0x10001;
    rules.arpeggioPitchTypeStrict = version >= 0x10302;
    return rules;
}

void writeEnvelopeFMRecord(ByteBuffer& out, const InstrumentsManager& manager, int n)
{
    auto value = [&](FMEnvelopeParameter param) { return manager.getEnvelopeFMParameter(n, param); };
    // Masks before shifting, so an oversized value loses its high bits and does not spill into the
    // neighbouring field: a value of 5 with width 3 and shift 5 gives 0xA0.
    auto bits = [](int v, int width, int shift) { return static_cast<uint8_t>((v & ((1 << width) - 1)) << shift); };

    const size_t lengthPos = openLength(out, 1);
    out.appendUint8(bits(value(FMEnvelopeParameter::AL), 4, 4) | bits(value(FMEnvelopeParameter::FB), 4, 0));
    // Six bytes per operator after the shared first byte make a content of 25 bytes, well within
    // the one-byte length.
    for (int k = 0; k < 4; ++k) {
        auto op = [&](int first) { return value(operatorParameter(first, k)); };
        out.appendUint8(bits(manager.getEnvelopeFMOperatorEnabled(n, k) ? 1 : 0, 1, 5) | bits(op(ar), 5, 0));
        out.appendUint8(bits(op(ks), 3, 5) | bits(op(dr), 5, 0));
        out.appendUint8(bits(op(dt), 3, 5) | bits(op(sr), 5, 0));
        out.appendUint8(bits(op(sl), 4, 4) | bits(op(rr), 4, 0));
        out.appendUint8(bits(op(tl), 8, 0));
        // A negative value means SSG-EG is off and is stored as bit 7 alone. A value of 3 with ml
        // 2 gives 0x32, and off with ml 2 gives 0x82.
        const int ssgeg = value(ssgegParameter(k));
        out.appendUint8((ssgeg < 0 ? 0x80 : bits(ssgeg, 3, 4)) | bits(op(ml), 4, 0));
    }
    closeLength(out, lengthPos, 1, FileType::MODULE);
}

void readEnvelopeFMRecord(BoundedReader& in, InstrumentsManager& manager, int n)
{
    ManagerWriteLog::noteProperty(manager, property_kind::envelopeFM, n);
    BoundedReader record = in.readFramed(1);
    auto set = [&](FMEnvelopeParameter param, int v) { manager.setEnvelopeFMParameter(n, param, v); };

    const uint8_t algorithm = record.readUint8();
    set(FMEnvelopeParameter::AL, algorithm >> 4);
    set(FMEnvelopeParameter::FB, algorithm & 0x0F);
    for (int k = 0; k < 4; ++k) {
        auto setOp = [&](int first, int v) { set(operatorParameter(first, k), v); };
        const uint8_t attack = record.readUint8();
        // Bit 5 is the operator's enable flag, above the five bits of the attack rate.
        manager.setEnvelopeFMOperatorEnabled(n, k, (attack & 0x20) != 0);
        setOp(ar, attack & 0x1F);
        const uint8_t decay = record.readUint8();
        setOp(ks, decay >> 5);
        setOp(dr, decay & 0x1F);
        const uint8_t sustain = record.readUint8();
        setOp(dt, sustain >> 5);
        setOp(sr, sustain & 0x1F);
        const uint8_t release = record.readUint8();
        setOp(sl, release >> 4);
        setOp(rr, release & 0x0F);
        setOp(tl, record.readUint8());
        // Bit 7 wins over bits 4 to 6, which are ignored when it is set; the value then becomes
        // -1.
        const uint8_t last = record.readUint8();
        set(ssgegParameter(k), (last & 0x80) ? -1 : (last >> 4) & 0x07);
        setOp(ml, last & 0x0F);
    }
}

void writeLFOFMRecord(ByteBuffer& out, const InstrumentsManager& manager, int n)
{
    auto value = [&](LFOFMParameter param) { return manager.getLFOFMParameter(n, param); };
    // Reduces any nonzero value to the single bit, so the flags can be joined with the AMS nibble.
    auto flag = [&](LFOFMParameter param, int bit) { return static_cast<uint8_t>(value(param) ? 1 << bit : 0); };

    const size_t lengthPos = openLength(out, 1);
    out.appendUint8(
        static_cast<uint8_t>(((value(LFOFMParameter::FREQ) & 0x0F) << 4) | (value(LFOFMParameter::PMS) & 0x0F)));
    // The AM flags run downwards from operator 4 in bit 7 to operator 1 in bit 4, and the reader
    // shifts them out in the same order.
    out.appendUint8(flag(LFOFMParameter::AM4, 7) | flag(LFOFMParameter::AM3, 6) | flag(LFOFMParameter::AM2, 5) |
                    flag(LFOFMParameter::AM1, 4) | static_cast<uint8_t>(value(LFOFMParameter::AMS) & 0x0F));
    out.appendUint8(static_cast<uint8_t>(value(LFOFMParameter::COUNT)));
    closeLength(out, lengthPos, 1, FileType::MODULE);
}

void readLFOFMRecord(BoundedReader& in, InstrumentsManager& manager, int n)
{
    ManagerWriteLog::noteProperty(manager, property_kind::lfoFM, n);
    BoundedReader record = in.readFramed(1);
    auto set = [&](LFOFMParameter param, int v) { manager.setLFOFMParameter(n, param, v); };

    const uint8_t frequency = record.readUint8();
    set(LFOFMParameter::FREQ, frequency >> 4);
    set(LFOFMParameter::PMS, frequency & 0x0F);
    const uint8_t amplitude = record.readUint8();
    set(LFOFMParameter::AM4, (amplitude >> 7) & 1);
    set(LFOFMParameter::AM3, (amplitude >> 6) & 1);
    set(LFOFMParameter::AM2, (amplitude >> 5) & 1);
    set(LFOFMParameter::AM1, (amplitude >> 4) & 1);
    set(LFOFMParameter::AMS, amplitude & 0x0F);
    set(LFOFMParameter::COUNT, record.readUint8());
}

void writeSampleADPCMRecord(ByteBuffer& out, const InstrumentsManager& manager, int n)
{
    // Uses a four-byte length because the record includes the sample data; the envelope and LFO
    // records fit a one-byte length.
    const size_t lengthPos = openLength(out, 4);
    out.appendUint8(static_cast<uint8_t>(manager.getSampleADPCMRootKeyNumber(n)));
    out.appendUint16(static_cast<uint16_t>(manager.getSampleADPCMRootDeltaN(n)));
    out.appendUint8(manager.getSampleADPCMRepeatEnabled(n) ? 1 : 0);
    const std::vector<uint8_t> sample = manager.getSampleADPCMRawSample(n);
    requireStorable(fitsUint32(sample.size()), "An ADPCM sample is too large to be saved.", FileType::MODULE);
    out.appendUint32(static_cast<uint32_t>(sample.size()));
    out.appendVector(sample);
    closeLength(out, lengthPos, 4, FileType::MODULE);
}

void readSampleADPCMRecord(BoundedReader& in, InstrumentsManager& manager, int n)
{
    ManagerWriteLog::noteProperty(manager, property_kind::sampleADPCM, n);
    BoundedReader record = in.readFramed(4);
    manager.setSampleADPCMRootKeyNumber(n, record.readUint8());
    manager.setSampleADPCMRootDeltaN(n, record.readUint16());
    // Just bit 0 counts as the repeat flag; the other bits are ignored.
    manager.setSampleADPCMRepeatEnabled(n, (record.readUint8() & 1) != 0);
    const uint32_t size = record.readUint32();
    // The data is read through the record's own reader, so a size larger than the record fails and
    // does not run into the next property.
    manager.storeSampleADPCMRawSample(n, record.readBytes(size));
}

void writeSequenceRecord(ByteBuffer& out, const InstrumentsManager& manager, const StoredSequenceKind& kind, int n,
                         FileType type)
{
    const size_t lengthPos = openLength(out, 2);

    const std::vector<ExtendUnit> units = kind.units(manager, n);
    // This and the later checks come before their casts, so a value too large for its field fails
    // the save and is not silently shortened.
    requireStorable(fitsUint16(static_cast<long long>(units.size())), "A sequence has too many units to be saved.",
                    type);
    out.appendUint16(static_cast<uint16_t>(units.size()));
    for (const ExtendUnit& unit : units) {
        requireStorable(fitsUint16(unit.data), "A sequence holds a value that cannot be saved.", type);
        out.appendUint16(static_cast<uint16_t>(unit.data));
        // Kinds with extended units store six bytes per unit and the others two. The subdata is
        // written even for values that ignore it, which gives each kind a fixed unit size.
        if (kind.extendUnits()) out.appendInt32(unit.subdata);
    }

    // The loop tree is stored as a flat list. Nesting is not marked in the file; the reader passes
    // the ranges back to the manager one by one.
    const std::vector<InstrumentSequenceLoop> loops = kind.loopRoot(manager, n).getAllNestedLoops();
    requireStorable(fitsUint16(static_cast<long long>(loops.size())), "A sequence has too many loops to be saved.",
                    type);
    out.appendUint16(static_cast<uint16_t>(loops.size()));
    for (const InstrumentSequenceLoop& loop : loops) {
        requireStorable(fitsUint16(loop.getBegin()) && fitsUint16(loop.getEnd()) && fitsUint8(loop.getTimes()),
                        "A sequence loop cannot be saved (it repeats more than 255 times).", type);
        out.appendUint16(static_cast<uint16_t>(loop.getBegin()));
        out.appendUint16(static_cast<uint16_t>(loop.getEnd()));
        out.appendUint8(static_cast<uint8_t>(loop.getTimes()));
    }

    const InstrumentSequenceRelease release = kind.release(manager, n);
    out.appendUint8(static_cast<uint8_t>(release.getType()));
    // Without a release the type byte stands alone, with no position after it.
    if (release.getType() != NO_RELEASE) {
        requireStorable(fitsUint16(release.getBegin()), "A sequence release cannot be saved.", type);
        out.appendUint16(static_cast<uint16_t>(release.getBegin()));
    }

    writeTypeByte(out, manager, kind, n, type);
    closeLength(out, lengthPos, 2, type);
}

void readSequenceRecord(BoundedReader& in, InstrumentsManager& manager, const StoredSequenceKind& kind, int n,
                        const PropertyReadRules& rules)
{
    ManagerWriteLog::noteProperty(manager, kind.id, n);
    BoundedReader record = in.readFramed(2);

    const int unitCount = record.readUint16();
    for (int i = 0; i < unitCount; ++i) {
        ExtendUnit unit = readUnit(record, kind, rules);
        // A unit already exists at index 0, so the first one from the file replaces it and the
        // rest are appended. The property must therefore start out with a single unit, or leftover
        // units would mix with those read. A count of zero leaves the existing unit alone.
        if (i == 0)
            kind.setUnit(manager, n, 0, unit);
        else
            kind.addUnit(manager, n, unit);
    }

    const int loopCount = record.readUint16();
    for (int i = 0; i < loopCount; ++i) {
        const int begin = record.readUint16();
        const int end = record.readUint16();
        const int times = record.readUint8();
        // The manager refuses a loop that does not fit the units or the tree.
        kind.addLoop(manager, n, InstrumentSequenceLoop(begin, end, times));
    }

    const int releaseType = record.readUint8();
    if (releaseType == NO_RELEASE) {
        kind.setRelease(manager, n, InstrumentSequenceRelease());
    } else {
        // A fixed release is accepted for every kind, the absolute and relative ones only where
        // the kind allows them.
        const bool accepted =
            releaseType == FIXED_RELEASE ||
            (kind.acceptsEveryRelease && (releaseType == ABSOLUTE_RELEASE || releaseType == RELATIVE_RELEASE));
        record.require(accepted, record.position());
        const int begin = record.readUint16();
        // A release must start on an existing unit. With 4 units a start of 3 is kept, while a
        // start of 4 is dropped and the sequence gets no release; the file is not rejected for it.
        kind.setRelease(manager, n,
                        begin < unitCount ? InstrumentSequenceRelease(releaseType, begin)
                                          : InstrumentSequenceRelease());
    }

    // The type byte comes last, so records from versions without one need no other change in
    // reading.
    readTypeByte(record, manager, kind, n, rules);
}
}  // namespace io
