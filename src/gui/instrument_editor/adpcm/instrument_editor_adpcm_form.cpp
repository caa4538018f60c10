/*
 * Builds the ADPCM instrument window and keeps it in step with the module. The constructor creates
 * the sample tab and four sequence tabs, then ties each sequence tab to a page and its pair of
 * signals. Loading goes from a copy of the instrument into the sample editor and the pages. In the
 * other direction, a sample number chosen in the editor is stored through the controller, read
 * back and then announced. The slots for single changes refresh just the part concerned.
 */
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "gui/instrument_editor/adpcm/sample_form_signals.hpp"
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"
#include "gui/instrument_editor/pan_macro_editor.hpp"
#include "gui/instrument_editor/sequence_page_tab.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "settings/configuration.hpp"

namespace
{
// Handed to addSequencePageTab with each sequence tab; in shareContext the parameter of the same
// name hides it.
constexpr const char* context = "InstrumentEditorADPCMForm";
}  // namespace

InstrumentEditorADPCMForm::InstrumentEditorADPCMForm(int instrumentNumber, QWidget* parent)
    : InstrumentEditorForm(instrumentNumber, parent)
{
    setObjectName("InstrumentEditorADPCMForm");
    setWindowTitle("Form");
    resize(507, 430);
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName("tabWidget");
    (new QVBoxLayout(this))->addWidget(tabWidget);

    // Sample
    auto* sampleTab = new QWidget;
    sampleTab->setObjectName("sampleTab");
    auto* sampleGroupBox = new QGroupBox(tr("Sample"), sampleTab);
    sampleGroupBox->setObjectName("sampleGroupBox");
    sampleEditor = new ADPCMSampleEditor(sampleGroupBox);
    sampleEditor->setObjectName("sampleEditor");
    (new QVBoxLayout(sampleGroupBox))->addWidget(sampleEditor);
    (new QVBoxLayout(sampleTab))->addWidget(sampleGroupBox);
    tabWidget->addTab(sampleTab, tr("Sample"));
    // A number picked in the editor goes to a member function, not straight to a signal, because
    // it must first be stored in the instrument.
    sample_form_signals::forwardEditor(*sampleEditor, *this, &InstrumentEditorADPCMForm::onSampleEditorNumberChanged);

    // Envelope
    envEditor = new VisualizedInstrumentMacroEditor;
    envEditor->setMaximumDisplayedRowCount(64);
    envEditor->setDefaultRow(255);
    envEditor->setLabelsOmitted(true);
    // Labels run from 0 to 255, so the 255 given as default row and as upper row is the last one
    // added here.
    for (int i = 0; i < 256; ++i)
        envEditor->addRow(QString::number(i), false);
    envEditor->updateLabelWidth();
    envEditor->setUpperRow(255);
    envEditor->setMultipleReleaseState(true);
    envEditor->setPermittedReleaseTypes(0b111);
    // The flag before the context is true for arpeggio and pitch, the two tabs whose type widget
    // joins the tab order below, and false for envelope and panning.
    const SequencePageTab env = addSequencePageTab(tabWidget, "env", tr("Envelope"), envEditor, false, context);

    // Arpeggio
    arpEditor = new ArpeggioMacroEditor;
    const SequencePageTab arp = addSequencePageTab(tabWidget, "arp", tr("Arpeggio"), arpEditor, true, context);

    // Pitch
    ptEditor = new VisualizedInstrumentMacroEditor;
    setUpPitchEditor(*ptEditor);
    const SequencePageTab pt = addSequencePageTab(tabWidget, "pt", tr("Pitch"), ptEditor, true, context);

    // Panning
    panEditor = new PanMacroEditor;
    const SequencePageTab pan = addSequencePageTab(tabWidget, "pan", tr("Panning"), panEditor, false, context);

    using F = InstrumentEditorADPCMForm;
    // The pages are made after all four tabs, since each needs the widgets its tab returned as
    // well as its editor.
    envPage = addSequencePage(env, envEditor, sequence_pages::adpcmEnvelope(), &F::envelopeNumberChanged,
                              &F::envelopeParameterChanged);
    arpPage = addSequencePage(arp, arpEditor, sequence_pages::adpcmArpeggio(), &F::arpeggioNumberChanged,
                              &F::arpeggioParameterChanged);
    ptPage =
        addSequencePage(pt, ptEditor, sequence_pages::adpcmPitch(), &F::pitchNumberChanged, &F::pitchParameterChanged);
    panPage =
        addSequencePage(pan, panEditor, sequence_pages::adpcmPan(), &F::panNumberChanged, &F::panParameterChanged);

    setTabOrder(tabWidget, env.group);
    QWidget* order[] = {env.group, env.number, arp.group, arp.number, arp.type,
                        pt.group,  pt.number,  pt.type,   pan.group,  pan.number};
    // Links neighbours pairwise, first env.group to env.number; the ten entries give nine links.
    // Qt needs such calls in chain order, so a new widget belongs at its place in the array.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void InstrumentEditorADPCMForm::shareContext(const EditorContext& context) { sampleEditor->setContext(context); }

void InstrumentEditorADPCMForm::updateConfigurationForDisplay()
{
    sampleEditor->onNoteNamesUpdated();
    arpEditor->onNoteNamesUpdated();
}

void InstrumentEditorADPCMForm::updateInstrumentParameters()
{
    // Lives until the function returns, so it spans both the sample load and the sequence pages.
    EventGuard guard(isIgnoreEvent);
    const std::unique_ptr<AbstractInstrument> instrument = instrumentCopy();
    // Without an instrument the title, sample and pages stay as they were.
    if (!instrument) return;
    setWindowTitle(instrumentWindowTitle(instrumentNumber_, instrument->getName()));
    updateSampleParameters();
    loadSequencePages();
}

void InstrumentEditorADPCMForm::updateSampleParameters()
{
    const std::unique_ptr<InstrumentADPCM> adpcm = instrumentCopyAs<InstrumentADPCM>();
    if (!adpcm) return;
    // The whole set is passed on every load, so a change to one parameter also brings the raw
    // sample data again.
    sampleEditor->setInstrumentSampleParameters(adpcm->getSampleNumber(), adpcm->getSampleRepeatEnabled(),
                                                adpcm->getSampleRootKeyNumber(), adpcm->getSampleRootDeltaN(),
                                                adpcm->getSampleStartAddress(), adpcm->getSampleStopAddress(),
                                                adpcm->getRawSample());
}

void InstrumentEditorADPCMForm::onSampleEditorNumberChanged(int sampNum)
{
    // If the controller is gone nothing is stored, yet the reload and the announcement below still
    // run.
    if (const std::shared_ptr<HalvorQuintet> core = core_.lock())
        core->setInstrumentADPCMSample(instrumentNumber_, sampNum);
    // Must follow the store: it reads the instrument again to get the root key, addresses and data
    // of the newly bound sample.
    updateSampleParameters();
    sample_form_signals::announceRebinding(*this, config);
}

void InstrumentEditorADPCMForm::onSampleNumberChanged() { sampleEditor->onSampleNumberChanged(); }

void InstrumentEditorADPCMForm::onSampleParameterChanged(int sampNum)
{
    // A form showing sample 3 ignores a change to sample 5 but reloads for one to sample 3.
    if (sampNum == sampleEditor->getSampleNumber()) updateSampleParameters();
}

void InstrumentEditorADPCMForm::onSampleMemoryUpdated()
{
    // Passes on just the two addresses, leaving waveform and parameters alone. No sample number is
    // checked, as a memory change can move the shown sample too.
    if (const std::unique_ptr<InstrumentADPCM> adpcm = instrumentCopyAs<InstrumentADPCM>())
        sampleEditor->onSampleMemoryUpdated(adpcm->getSampleStartAddress(), adpcm->getSampleStopAddress());
}

void InstrumentEditorADPCMForm::onEnvelopeNumberChanged() { envPage->refreshUsers(); }
// Unlike onSampleParameterChanged, the form compares no numbers here; the page receives the number
// and answers.
void InstrumentEditorADPCMForm::onEnvelopeParameterChanged(int envNum) { envPage->answerParameterChange(envNum); }
void InstrumentEditorADPCMForm::onArpeggioNumberChanged() { arpPage->refreshUsers(); }
void InstrumentEditorADPCMForm::onArpeggioParameterChanged(int arpNum) { arpPage->answerParameterChange(arpNum); }
void InstrumentEditorADPCMForm::onPitchNumberChanged() { ptPage->refreshUsers(); }
void InstrumentEditorADPCMForm::onPitchParameterChanged(int ptNum) { ptPage->answerParameterChange(ptNum); }
void InstrumentEditorADPCMForm::onPanNumberChanged() { panPage->refreshUsers(); }
void InstrumentEditorADPCMForm::onPanParameterChanged(int panNum) { panPage->answerParameterChange(panNum); }
