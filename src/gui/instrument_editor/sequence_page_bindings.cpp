#include <QCoreApplication>
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/sequence_page.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instrument_fm.hpp"
#include "instrument/instrument_ssg.hpp"
#include "instrument/sequence_type.hpp"

namespace sequence_pages
{
namespace
{
int plainUnit(int value, int /*subdata*/) { return value; }

InstrumentSequenceExtendUnit extendUnit(int value, int subdata)
{
    return subdata < 0 ? InstrumentSequenceExtendUnit::fromData(value)
                       : InstrumentSequenceExtendUnit::fromEncodedSubdata(value, subdata);
}

SequenceData dataOf(const InstrumentSequenceBaseUnit& unit) { return {unit.data, -1, {}}; }

SequenceData dataOf(const InstrumentSequenceExtendUnit& unit)
{
    return {unit.data, unit.subdataType == InstrumentSequenceExtendUnit::NO_SUBDATA ? -1 : unit.subdata, {}};
}

template <typename Unit>
SequencePageSnapshot snapshotOf(bool enabled, int number, const std::vector<Unit>& units,
                                const InstrumentSequenceLoopRoot& root, const InstrumentSequenceRelease& release,
                                int type)
{
    SequencePageSnapshot snapshot;
    snapshot.enabled = enabled;
    snapshot.number = number;
    for (const Unit& unit : units)
        snapshot.units.push_back(dataOf(unit));
    snapshot.loops = root.getAllNestedLoops();
    snapshot.release = release;
    snapshot.type = type;
    return snapshot;
}

QString text(const char* source) { return QCoreApplication::translate("SequencePage", source); }

std::vector<std::pair<QString, int>> arpeggioTypes()
{
    return {
        {text("Absolute"), ABSOLUTE_SEQUENCE}, {text("Fixed"), FIXED_SEQUENCE}, {text("Relative"), RELATIVE_SEQUENCE}};
}

std::vector<std::pair<QString, int>> pitchTypes()
{
    return {{text("Absolute"), ABSOLUTE_SEQUENCE}, {text("Relative"), RELATIVE_SEQUENCE}};
}
}  // namespace

// The sequence edits of one kind: `Kind` names the controller's operations, `makeUnit`
// builds their unit from a value and sub-data.
#define HQ_PAGE_SEQUENCE_EDITS(b, Kind, makeUnit)                                                                      \
    b.users = [](const HalvorQuintet& c, int n) { return c.get##Kind##Users(n); };                                     \
    b.addUnit = [](HalvorQuintet& c, int n, int v, int s) { c.add##Kind##SequenceData(n, makeUnit(v, s)); };           \
    b.removeUnit = [](HalvorQuintet& c, int n) { c.remove##Kind##SequenceData(n); };                                   \
    b.setUnit = [](HalvorQuintet& c, int n, int i, int v, int s) { c.set##Kind##SequenceData(n, i, makeUnit(v, s)); }; \
    b.addLoop = [](HalvorQuintet& c, int n, const InstrumentSequenceLoop& l) { return c.add##Kind##Loop(n, l); };      \
    b.removeLoop = [](HalvorQuintet& c, int n, int begin, int end) { c.remove##Kind##Loop(n, begin, end); };           \
    b.changeLoop = [](HalvorQuintet& c, int n, int pb, int pe, const InstrumentSequenceLoop& l) {                      \
        return c.change##Kind##Loop(n, pb, pe, l);                                                                     \
    };                                                                                                                 \
    b.clearLoops = [](HalvorQuintet& c, int n) { c.clear##Kind##Loops(n); };                                           \
    b.setRelease = [](HalvorQuintet& c, int n, const InstrumentSequenceRelease& r) { c.set##Kind##Release(n, r); }

// Binding and reading of a property the instrument holds once (SSG, ADPCM and FM pan).
#define HQ_PAGE_SINGLE_BINDING(b, Source, Class, Prop, typeExpr)                                                       \
    b.bind = [](HalvorQuintet& c, int inst, int n) { c.setInstrument##Source##Prop(inst, n); };                        \
    b.enable = [](HalvorQuintet& c, int inst, bool on) { c.setInstrument##Source##Prop##Enabled(inst, on); };          \
    b.read = [](const AbstractInstrument& instrument) -> std::optional<SequencePageSnapshot> {                         \
        const auto* i = dynamic_cast<const Class*>(&instrument);                                                       \
        if (!i) return std::nullopt;                                                                                   \
        return snapshotOf(i->get##Prop##Enabled(), i->get##Prop##Number(), i->get##Prop##Sequence(),                   \
                          i->get##Prop##LoopRoot(), i->get##Prop##Release(), typeExpr);                                \
    }

// Binding and reading of an FM property chosen by a selector.
#define HQ_PAGE_SELECTED_BINDING(b, Prop, select)                                                                      \
    b.bind = [select](HalvorQuintet& c, int inst, int n) { c.setInstrumentFM##Prop(inst, select(), n); };              \
    b.enable = [select](HalvorQuintet& c, int inst, bool on) {                                                         \
        c.setInstrumentFM##Prop##Enabled(inst, select(), on);                                                          \
    };                                                                                                                 \
    b.read = [select](const AbstractInstrument& instrument) -> std::optional<SequencePageSnapshot> {                   \
        const auto* i = dynamic_cast<const InstrumentFM*>(&instrument);                                                \
        if (!i) return std::nullopt;                                                                                   \
        const auto s = select();                                                                                       \
        return snapshotOf(i->get##Prop##Enabled(s), i->get##Prop##Number(s), i->get##Prop##Sequence(s),                \
                          i->get##Prop##LoopRoot(s), i->get##Prop##Release(s), TYPE_OF(Prop));                         \
    }

SequencePageBinding fmOperatorSequence(std::function<FMEnvelopeParameter()> parameter)
{
    SequencePageBinding b;
#define TYPE_OF(Prop) 0
    HQ_PAGE_SELECTED_BINDING(b, OperatorSequence, parameter);
#undef TYPE_OF
    b.users = [parameter](const HalvorQuintet& c, int n) { return c.getOperatorSequenceFMUsers(parameter(), n); };
    b.addUnit = [parameter](HalvorQuintet& c, int n, int v, int) {
        c.addOperatorSequenceFMSequenceData(parameter(), n, v);
    };
    b.removeUnit = [parameter](HalvorQuintet& c, int n) { c.removeOperatorSequenceFMSequenceData(parameter(), n); };
    b.setUnit = [parameter](HalvorQuintet& c, int n, int i, int v, int) {
        c.setOperatorSequenceFMSequenceData(parameter(), n, i, v);
    };
    b.addLoop = [parameter](HalvorQuintet& c, int n, const InstrumentSequenceLoop& l) {
        return c.addOperatorSequenceFMLoop(parameter(), n, l);
    };
    b.removeLoop = [parameter](HalvorQuintet& c, int n, int begin, int end) {
        c.removeOperatorSequenceFMLoop(parameter(), n, begin, end);
    };
    b.changeLoop = [parameter](HalvorQuintet& c, int n, int pb, int pe, const InstrumentSequenceLoop& l) {
        return c.changeOperatorSequenceFMLoop(parameter(), n, pb, pe, l);
    };
    b.clearLoops = [parameter](HalvorQuintet& c, int n) { c.clearOperatorSequenceFMLoops(parameter(), n); };
    b.setRelease = [parameter](HalvorQuintet& c, int n, const InstrumentSequenceRelease& r) {
        c.setOperatorSequenceFMRelease(parameter(), n, r);
    };
    return b;
}

SequencePageBinding fmArpeggio(std::function<FMOperatorTarget()> target)
{
    SequencePageBinding b;
#define TYPE_OF(Prop) i->get##Prop##Type(s)
    HQ_PAGE_SELECTED_BINDING(b, Arpeggio, target);
    HQ_PAGE_SEQUENCE_EDITS(b, ArpeggioFM, plainUnit);
    b.setType = [](HalvorQuintet& c, int n, int type) { c.setArpeggioFMType(n, type); };
    b.typeItems = arpeggioTypes();
    return b;
}

SequencePageBinding fmPitch(std::function<FMOperatorTarget()> target)
{
    SequencePageBinding b;
    HQ_PAGE_SELECTED_BINDING(b, Pitch, target);
#undef TYPE_OF
    HQ_PAGE_SEQUENCE_EDITS(b, PitchFM, plainUnit);
    b.setType = [](HalvorQuintet& c, int n, int type) { c.setPitchFMType(n, type); };
    b.typeItems = pitchTypes();
    return b;
}

// A page of a property the instrument holds once; typed pages add their type operation.
#define HQ_SINGLE_PAGE(function, Source, Class, Prop, Kind, makeUnit, typeExpr, extra)                                 \
    SequencePageBinding function()                                                                                     \
    {                                                                                                                  \
        SequencePageBinding b;                                                                                         \
        HQ_PAGE_SINGLE_BINDING(b, Source, Class, Prop, typeExpr);                                                      \
        HQ_PAGE_SEQUENCE_EDITS(b, Kind, makeUnit);                                                                     \
        extra;                                                                                                         \
        return b;                                                                                                      \
    }
#define HQ_TYPED(Kind, types, tracking)                                                                                \
    b.setType = [](HalvorQuintet& c, int n, int type) { c.set##Kind##Type(n, type); };                                 \
    b.typeItems = types();                                                                                             \
    b.keyboardTracking = tracking

HQ_SINGLE_PAGE(fmPan, FM, InstrumentFM, Pan, PanFM, plainUnit, 0, {})
HQ_SINGLE_PAGE(ssgWaveform, SSG, InstrumentSSG, Waveform, WaveformSSG, extendUnit, 0, {})
HQ_SINGLE_PAGE(ssgToneNoise, SSG, InstrumentSSG, ToneNoise, ToneNoiseSSG, plainUnit, 0, {})
HQ_SINGLE_PAGE(ssgEnvelope, SSG, InstrumentSSG, Envelope, EnvelopeSSG, extendUnit, 0, {})
HQ_SINGLE_PAGE(ssgArpeggio, SSG, InstrumentSSG, Arpeggio, ArpeggioSSG, plainUnit, i->getArpeggioType(),
               HQ_TYPED(ArpeggioSSG, arpeggioTypes, false))
HQ_SINGLE_PAGE(ssgPitch, SSG, InstrumentSSG, Pitch, PitchSSG, plainUnit, i->getPitchType(),
               HQ_TYPED(PitchSSG, pitchTypes, true))
HQ_SINGLE_PAGE(adpcmEnvelope, ADPCM, InstrumentADPCM, Envelope, EnvelopeADPCM, plainUnit, 0, {})
HQ_SINGLE_PAGE(adpcmArpeggio, ADPCM, InstrumentADPCM, Arpeggio, ArpeggioADPCM, plainUnit, i->getArpeggioType(),
               HQ_TYPED(ArpeggioADPCM, arpeggioTypes, false))
HQ_SINGLE_PAGE(adpcmPitch, ADPCM, InstrumentADPCM, Pitch, PitchADPCM, plainUnit, i->getPitchType(),
               HQ_TYPED(PitchADPCM, pitchTypes, true))
HQ_SINGLE_PAGE(adpcmPan, ADPCM, InstrumentADPCM, Pan, PanADPCM, plainUnit, 0, {})
#undef HQ_TYPED
#undef HQ_SINGLE_PAGE
}  // namespace sequence_pages
