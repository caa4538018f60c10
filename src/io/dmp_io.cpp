/*
 * Imports a DefleMask preset as either an FM or an SSG instrument. readLayout settles from the
 * version byte where the blocks lie and which mode applies, and load branches on that mode. The FM
 * path fills an ImportedFMVoice and leaves the building to buildImportedFMInstrument. The standard
 * path reads the volume and arpeggio macros in file order, reserves a property number for each one
 * that has values, and only then writes their steps into the instruments manager.
 */
#include "io/dmp_io.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>
#include "instrument/instrument_ssg.hpp"
#include "instrument/instruments_manager.hpp"
#include "instrument/sequence_type.hpp"
#include "io/import_image.hpp"
#include "io/imported_fm_voice.hpp"

namespace io
{
namespace
{
constexpr int modeStandard = 0, modeFm = 1;
constexpr int arpeggioModeFixed = 1;
constexpr int ssgVolumeMax = 15, arpeggioUnitMax = 95;

// Where the blocks of each header version lie.
struct DmpLayout
{
    int mode;
    size_t dataStart;  // the standard block
    size_t fmStart;    // the FM block
};

// Version | size rule | byte 1        | byte 2    | data | FM block
//   0     | 49 bytes  | (FM data)     |           | 1    | 1 (always FM)
//   1-8   | refused
//   9     | 51 bytes  | mode          | (skipped) | 2    | 3
//   10    |           | mode          |           | 2    | 2
//   11+   |           | system 2/3/8  | mode      | 3    | 3
DmpLayout readLayout(const ImportImage& file)
{
    const uint8_t version = file.u8(0);
    if (version == 0) {
        // An FM block is 4 voice bytes and four 11-byte operators, 48 in all, so this size is the
        // version byte plus 48; the version 9 size below is 3 + 48.
        file.require(file.size() == 49, 1);
        return {modeFm, 1, 1};
    }
    file.require(version >= 9, 1);
    size_t modePos = 1;
    DmpLayout layout{};
    if (version == 9) {
        file.require(file.size() == 51, 1);
        layout.dataStart = 2;
        layout.fmStart = 3;
    } else if (version == 10) {
        layout.dataStart = 2;
        layout.fmStart = 2;
    } else {
        const uint8_t system = file.u8(1);
        file.require(system == 2 || system == 3 || system == 8, 2);
        modePos = 2;
        layout.dataStart = 3;
        layout.fmStart = 3;
    }
    layout.mode = file.u8(modePos);
    // Refusing other modes here is what lets load treat everything that is not FM as a standard
    // preset.
    file.require(layout.mode == modeFm || layout.mode == modeStandard, modePos);
    return layout;
}

// Offset | field          Operator block (11 bytes), given in the order 1, 3, 2, 4
//   +0   | MULT             +6 | AM (for the LFO)
//   +1   | TL               +7 | RS
//   +2   | AR               +8 | DT, low 4 bits, counted upwards
//   +3   | DR               +9 | D2R
//   +4   | SL              +10 | SSG-EG, bit 3 enables
//   +5   | RR
void readOperatorBlock(const ImportImage& file, size_t pos, ImportedFMOperator& op)
{
    auto& p = op.parameters;
    p[OP_ML] = file.u8(pos);
    p[OP_TL] = file.u8(pos + 1);
    p[OP_AR] = file.u8(pos + 2);
    p[OP_DR] = file.u8(pos + 3);
    p[OP_SL] = file.u8(pos + 4);
    p[OP_RR] = file.u8(pos + 5);
    op.amplitudeModulation = file.u8(pos + 6) != 0;
    p[OP_KS] = file.u8(pos + 7);
    const unsigned detune = file.u8(pos + 8) & 0x0F;
    // Only the low nibble counts, and 8 to 15 are refused rather than masked, so the conversion
    // gets 0 to 7. A byte of 0x25 gives 5, while 0x0A fails.
    file.require(detune <= 7, pos + 8);
    p[OP_DT] = convertDtFromExternal(detune);
    p[OP_SR] = file.u8(pos + 9);
    p[OP_SSGEG] = ssgegFromEnableByte(file.u8(pos + 10));
}

std::unique_ptr<AbstractInstrument> loadFM(const ImportImage& file, const DmpLayout& layout, const std::string& name,
                                           const std::weak_ptr<InstrumentsManager>& manager, int instNum)
{
    const size_t f = layout.fmStart;
    ImportedFMVoice voice;
    const uint8_t pms = file.u8(f);
    voice.feedback = file.u8(f + 1);
    voice.algorithm = file.u8(f + 2);
    const uint8_t ams = file.u8(f + 3);
    for (int k = 0; k < 4; ++k)
        readOperatorBlock(file, f + 4 + 11 * k, voice.fileBlock(k));
    // Either sensitivity being non-zero turns the LFO on; the operators' AM flags, already stored
    // by readOperatorBlock, are not consulted here.
    voice.usesLFO = pms != 0 || ams != 0;
    voice.pms = pms;
    voice.ams = ams;
    return buildImportedFMInstrument(voice, name, manager, instNum, {FileType::INSTRUMENT, layout.dataStart, f + 48});
}

// A macro: a length byte, that many signed 32-bit values, then (only when
// there are values) a signed loop byte, negative for no loop.
struct Macro
{
    std::vector<int32_t> values;
    int loop = -1;
    size_t valuesPos = 0;
};

// Advances pos past the whole macro, so the next one can be read straight after it. A macro of 2
// values takes 1 + 8 + 1 = 10 bytes, an empty one just its length byte. valuesPos remembers where
// the values began, for reporting errors.
Macro readMacro(const ImportImage& file, size_t& pos)
{
    Macro macro;
    const uint8_t length = file.u8(pos++);
    macro.valuesPos = pos;
    for (int i = 0; i < length; ++i, pos += 4)
        macro.values.push_back(file.i32le(pos));
    if (length > 0) macro.loop = file.i8(pos++);
    return macro;
}

// The tracker's volumes 1 to 15 map onto the SSG's level curve so that they
// sound about as loud as on the tracker's own chip.
int volumeUnit(int32_t v)
{
    // The distance below 15 shrinks to two thirds, rounded down: 15 stays 15, 12 becomes 13 and 1
    // becomes 6. Zero and negative values skip the curve and end as 0, so silence stays silent.
    // The wide type keeps extreme 32-bit values from overflowing before the clamp.
    const long long w = (v <= 0) ? v : 15 - (2 * (15 - static_cast<long long>(v))) / 3;
    return static_cast<int>(std::clamp<long long>(w, 0, ssgVolumeMax));
}

int arpeggioUnit(int32_t v, bool fixed)
{
    // A value of 0 becomes 12 in fixed mode and 36 otherwise. Out-of-range results stick at the
    // ends, so a relative -40 gives 0 and a relative 70 gives 95.
    const long long unit = static_cast<long long>(v) + (fixed ? 12 : 36);
    return static_cast<int>(std::clamp<long long>(unit, 0, arpeggioUnitMax));
}

// Turns the negative number that stands for no free property into a file error at pos, and passes
// other numbers through.
int takeFree(const ImportImage& file, int number, size_t pos)
{
    file.require(number >= 0, pos);
    return number;
}

std::unique_ptr<AbstractInstrument> loadStandard(const ImportImage& file, const DmpLayout& layout,
                                                 const std::string& name,
                                                 const std::weak_ptr<InstrumentsManager>& manager, int instNum)
{
    size_t pos = layout.dataStart;
    const Macro volume = readMacro(file, pos);
    const Macro arpeggio = readMacro(file, pos);
    // The mode byte is looked at only when the arpeggio has values; the order of the && operands
    // keeps an empty arpeggio from causing a read at pos. Values other than 1 count as relative.
    const bool fixed = !arpeggio.values.empty() && file.u8(pos) == arpeggioModeFixed;

    const std::shared_ptr<InstrumentsManager> owner = lockInstrumentsManager(manager);
    // Both numbers are obtained before the first write to the manager, so a shortage of arpeggios
    // cannot leave a half-imported envelope behind. An empty macro gets -1 and its feature is not
    // enabled below.
    const int envelope =
        volume.values.empty() ? -1 : takeFree(file, owner->findFirstFreeEnvelopeSSG(), layout.dataStart + 1);
    const int arp =
        arpeggio.values.empty() ? -1 : takeFree(file, owner->findFirstFreeArpeggioSSG(), arpeggio.valuesPos);

    auto instrument = std::make_unique<InstrumentSSG>(instNum, name, owner.get());
    if (envelope >= 0) {
        instrument->setEnvelopeEnabled(true);
        instrument->setEnvelopeNumber(envelope);
        for (size_t i = 0; i < volume.values.size(); ++i) {
            const auto unit = InstrumentSequenceExtendUnit::fromData(volumeUnit(volume.values[i]));
            // The first value replaces step 0 and the rest are appended, which relies on the free
            // property starting with a single step. The arpeggio below is filled the same way.
            if (i == 0)
                owner->setEnvelopeSSGSequenceData(envelope, 0, unit);
            else
                owner->addEnvelopeSSGSequenceData(envelope, unit);
        }
        // A loop ends on the last step: 4 values with loop byte 2 repeat steps 2 to 3.
        const int last = static_cast<int>(volume.values.size()) - 1;
        if (volume.loop >= 0) owner->addEnvelopeSSGLoop(envelope, InstrumentSequenceLoop(volume.loop, last, 1));
    }
    if (arp >= 0) {
        instrument->setArpeggioEnabled(true);
        instrument->setArpeggioNumber(arp);
        // The type is set only for fixed mode; otherwise the property keeps the type it already
        // has.
        if (fixed) owner->setArpeggioSSGType(arp, FIXED_SEQUENCE);
        for (size_t i = 0; i < arpeggio.values.size(); ++i) {
            const int unit = arpeggioUnit(arpeggio.values[i], fixed);
            if (i == 0)
                owner->setArpeggioSSGSequenceData(arp, 0, unit);
            else
                owner->addArpeggioSSGSequenceData(arp, unit);
        }
        const int last = static_cast<int>(arpeggio.values.size()) - 1;
        if (arpeggio.loop >= 0) owner->addArpeggioSSGLoop(arp, InstrumentSequenceLoop(arpeggio.loop, last, 1));
    }
    return instrument;
}
}  // namespace

DmpIO::DmpIO() : AbstractInstrumentIO("dmp", "DefleMask preset", true, false) {}

std::unique_ptr<AbstractInstrument> DmpIO::load(const ByteBuffer& container, const std::string& instrumentName,
                                                std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                int instrumentNumber) const
{
    const ImportImage file(container, FileType::INSTRUMENT);
    const DmpLayout layout = readLayout(file);
    if (layout.mode == modeFm) return loadFM(file, layout, instrumentName, instrumentsManager, instrumentNumber);
    return loadStandard(file, layout, instrumentName, instrumentsManager, instrumentNumber);
}
}  // namespace io
