/*
 * Builds the SSG instrument window and connects its five sequence tabs to the instrument's data.
 * The constructor pairs an editor widget with a page object per tab and hands the page the form
 * signals for its changes. The slots run the other way and pass a change on to the matching page.
 * For waveform and envelope cells a preparer settles the sub-data: a column's own is kept, and
 * otherwise the squareMask or hardFreq controls supply it. Preparers and slots use members set in
 * the constructor, so those must exist before a page is used.
 */
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>
#include "gui/widgets/event_guard.hpp"
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"
#include "gui/instrument_editor/sequence_page_tab.hpp"
#include "gui/instrument_editor/tone_noise_macro_editor.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"

// The split at 4 follows the row order of the waveform editor, where rows 0 to 3 are the plain
// shapes and 4 to 6 the masked ones, so a reordered label list must change it too.
bool hasSquareMask(int value)
{
    if (value < 0 || value > 6) throw std::invalid_argument("Invalid SSGWaveformType");
    return value >= 4;
}

namespace
{
constexpr const char* context = "InstrumentEditorSSGForm";

/// The cell text of a stored unit with sub-data: the ratio as "first/second", else the
/// raw period.
QString subdataText(const SequenceData& data)
{
    const auto unit = InstrumentSequenceExtendUnit::fromEncodedSubdata(data.row, data.subdata);
    if (unit.subdataType == InstrumentSequenceExtendUnit::RATIO_SUBDATA) {
        const auto ratio = unit.readRatioSubdata();
        return QString("%1/%2").arg(ratio.first).arg(ratio.second);
    }
    return QString::number(unit.subdata);
}

SequenceData toData(const InstrumentSequenceExtendUnit& unit)
{
    if (unit.subdataType == InstrumentSequenceExtendUnit::RATIO_SUBDATA) {
        const auto ratio = unit.readRatioSubdata();
        return {unit.data, unit.subdata, QString("%1/%2").arg(ratio.first).arg(ratio.second)};
    }
    return {unit.data, unit.subdata, QString::number(unit.subdata)};
}

/// A column that arrives with sub-data of its own (a load, or a text entry that left it
/// unchanged) keeps it; a click or the "+" button brings none.
bool keepsOwnSubdata(const VisualizedInstrumentMacroEditor& editor, int col)
{
    // Minus one stands for no sub-data, so the test lets zero through as real sub-data. The column
    // must already be in the editor, since the getter throws for an index past the end.
    return editor.getSequenceSubdataAt(col) >= 0;
}

/// A column as the editor holds it.
SequenceData keptUnit(const VisualizedInstrumentMacroEditor& editor, int value, int col)
{
    const SequenceData& held = editor.sequence().columns.at(static_cast<std::size_t>(col));
    return {value, held.subdata, held.text};
}
}  // namespace

InstrumentEditorSSGForm::InstrumentEditorSSGForm(int instrumentNumber, QWidget* parent)
    : InstrumentEditorForm(instrumentNumber, parent)
{
    setObjectName("InstrumentEditorSSGForm");
    setWindowTitle("Form");
    resize(507, 390);
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName("tabWidget");
    (new QVBoxLayout(this))->addWidget(tabWidget);

    // Waveform
    waveEditor = new VisualizedInstrumentMacroEditor;
    waveEditor->setMaximumDisplayedRowCount(7);
    waveEditor->setDefaultRow(0);
    // The position in this list is the stored waveform value, from 0 for Sq to 6 for SMInvSaw.
    // Passing false leaves the label column unmeasured until the single updateLabelWidth call
    // after the loop.
    for (const char* label : {"Sq", "Tri", "Saw", "InvSaw", "SMTri", "SMSaw", "SMInvSaw"})
        waveEditor->addRow(tr(label), false);
    waveEditor->updateLabelWidth();
    const SequencePageTab wave = addSequencePageTab(tabWidget, "wave", tr("Waveform"), waveEditor, false, context);
    // The maximum 4095 is 0xFFF, which fills the three hexadecimal digits asked for. The last
    // number is divided by the period to show a frequency, so a period of 100 reads 1248.0000Hz.
    squareMask = std::make_unique<SSGSubdataControls>(
        *wave.column, wave.group,
        SSGSubdataControls::Setup{"squareMaskGroupBox", tr("Square mask"), "squareMask", tr("Tone/Mask ratio"),
                                  "squareMaskMaskSpinBox", 4095, 3, 124800.0},
        this);

    // Tone/Noise
    tnEditor = new ToneNoiseMacroEditor;
    const SequencePageTab tn = addSequencePageTab(tabWidget, "tn", tr("Tone/Noise"), tnEditor, false, context);

    // Envelope
    envEditor = new VisualizedInstrumentMacroEditor;
    envEditor->setMaximumDisplayedRowCount(16);
    envEditor->setDefaultRow(15);
    // Rows 0 to 15 are the plain levels and rows 16 to 23 the entries HEnv 0 to 7, so HEnv 3 is
    // stored as 19. Sixteen of the 24 rows fit, and the others are reached by scrolling.
    for (int i = 0; i < 16; ++i)
        envEditor->addRow(QString::number(i), false);
    for (int i = 0; i < 8; ++i)
        envEditor->addRow(tr("HEnv %1").arg(i), false);
    envEditor->updateLabelWidth();
    // Two paths lead to a release: this flag is handed to the strip clicks and the type mask below
    // to the text rules, so a change to one may need the other as well.
    envEditor->setMultipleReleaseState(true);
    envEditor->setPermittedReleaseTypes(0b111);
    const SequencePageTab env = addSequencePageTab(tabWidget, "env", tr("Envelope"), envEditor, false, context);
    hardFreq = std::make_unique<SSGSubdataControls>(
        *env.column, env.group,
        SSGSubdataControls::Setup{"envHardFreqGroupBox", tr("Hardware envelope frequency"), "hardFreq",
                                  tr("Tone/Env ratio"), "hardFreqHardSpinBox", 65535, 4, 7800.0},
        this);

    // Arpeggio
    arpEditor = new ArpeggioMacroEditor;
    const SequencePageTab arp = addSequencePageTab(tabWidget, "arp", tr("Arpeggio"), arpEditor, true, context);

    // Pitch
    ptEditor = new VisualizedInstrumentMacroEditor;
    setUpPitchEditor(*ptEditor);
    const SequencePageTab pt = addSequencePageTab(tabWidget, "pt", tr("Pitch"), ptEditor, true, context);

    using F = InstrumentEditorSSGForm;
    wavePage = addSequencePage(wave, waveEditor, sequence_pages::ssgWaveform(), &F::waveformNumberChanged,
                               &F::waveformParameterChanged);
    // The order of the tests matters: sub-data the column brought wins, a plain waveform gets -1
    // for none, and what remains, such as a click on SMTri, takes the present choice of the
    // controls.
    wavePage->setUnitPreparer([this](int value, int col) {
        if (keepsOwnSubdata(*waveEditor, col)) return keptUnit(*waveEditor, value, col);
        if (!hasSquareMask(value)) return SequenceData{value, -1, {}};
        return toData(makeSquareMaskUnit(col, value));
    });
    wavePage->setUnitText(
        [](const SequenceData& entry) { return hasSquareMask(entry.row) ? subdataText(entry) : QString(); });
    tnPage = addSequencePage(tn, tnEditor, sequence_pages::ssgToneNoise(), &F::toneNoiseNumberChanged,
                             &F::toneNoiseParameterChanged);
    envPage = addSequencePage(env, envEditor, sequence_pages::ssgEnvelope(), &F::envelopeNumberChanged,
                              &F::envelopeParameterChanged);
    // The same three steps as for the waveform, with 16 as the border: level 12 is stored with -1,
    // while 19 (HEnv 3) gets a raw period or a ratio from hardFreq.
    envPage->setUnitPreparer([this](int value, int col) {
        if (keepsOwnSubdata(*envEditor, col)) return keptUnit(*envEditor, value, col);
        if (value < 16) return SequenceData{value, -1, {}};
        return toData(makeHardEnvelopeUnit(col, value));
    });
    envPage->setUnitText([](const SequenceData& entry) { return entry.row < 16 ? QString() : subdataText(entry); });
    arpPage = addSequencePage(arp, arpEditor, sequence_pages::ssgArpeggio(), &F::arpeggioNumberChanged,
                              &F::arpeggioParameterChanged);
    ptPage =
        addSequencePage(pt, ptEditor, sequence_pages::ssgPitch(), &F::pitchNumberChanged, &F::pitchParameterChanged);

    std::vector<QWidget*> order = {tabWidget, wave.group, wave.number};
    for (QWidget* w : squareMask->tabOrder())
        order.push_back(w);
    order.insert(order.end(), {tn.group, tn.number, env.group, env.number});
    for (QWidget* w : hardFreq->tabOrder())
        order.push_back(w);
    order.insert(order.end(), {arp.group, arp.number, arp.type, pt.group, pt.number, pt.type});
    // setTabOrder links just two widgets, so the chain is made pair by pair from front to back.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void InstrumentEditorSSGForm::updateConfigurationForDisplay() { arpEditor->onNoteNamesUpdated(); }

void InstrumentEditorSSGForm::updateInstrumentParameters()
{
    EventGuard guard(isIgnoreEvent);
    const std::unique_ptr<AbstractInstrument> instrument = instrumentCopy();
    // With no instrument to show, the title and the pages stay as they were.
    if (!instrument) return;
    setWindowTitle(instrumentWindowTitle(instrumentNumber_, instrument->getName()));
    loadSequencePages();
}

// The column plays no part: the unit depends on the value and on the state of the controls at the
// time of the call.
InstrumentSequenceExtendUnit InstrumentEditorSSGForm::makeSquareMaskUnit(int /*col*/, int value)
{
    return squareMask->unit(value);
}

InstrumentSequenceExtendUnit InstrumentEditorSSGForm::makeHardEnvelopeUnit(int /*col*/, int value)
{
    return hardFreq->unit(value);
}

void InstrumentEditorSSGForm::onWaveformNumberChanged() { wavePage->refreshUsers(); }
void InstrumentEditorSSGForm::onWaveformParameterChanged(int wfNum) { wavePage->answerParameterChange(wfNum); }
void InstrumentEditorSSGForm::onToneNoiseNumberChanged() { tnPage->refreshUsers(); }
void InstrumentEditorSSGForm::onToneNoiseParameterChanged(int tnNum) { tnPage->answerParameterChange(tnNum); }
void InstrumentEditorSSGForm::onEnvelopeNumberChanged() { envPage->refreshUsers(); }
void InstrumentEditorSSGForm::onEnvelopeParameterChanged(int envNum) { envPage->answerParameterChange(envNum); }
void InstrumentEditorSSGForm::onArpeggioNumberChanged() { arpPage->refreshUsers(); }
void InstrumentEditorSSGForm::onArpeggioParameterChanged(int arpNum) { arpPage->answerParameterChange(arpNum); }
void InstrumentEditorSSGForm::onPitchNumberChanged() { ptPage->refreshUsers(); }
void InstrumentEditorSSGForm::onPitchParameterChanged(int ptNum) { ptPage->answerParameterChange(ptNum); }
