/*
 * Declares a window that both reports edits and follows them. Its signals tell the outside which
 * numbers, parameters or sample memory changed, and its public slots take in the same kinds of
 * change. Sample slots end in the sample editor, while the sequence slots go to the page of their
 * kind.
 */
#pragma once

#include "gui/instrument_editor/instrument_editor_form.hpp"

class ADPCMSampleEditor;
class ArpeggioMacroEditor;
class PanMacroEditor;
class QTabWidget;
class SequencePage;
class VisualizedInstrumentMacroEditor;

/// The editor window of one ADPCM instrument: the sample tab (the instrument's sample in
/// the sample editor) and four sequence pages (envelope, arpeggio, pitch, pan).
class InstrumentEditorADPCMForm : public InstrumentEditorForm
{
    Q_OBJECT

public:
    explicit InstrumentEditorADPCMForm(int instrumentNumber, QWidget* parent = nullptr);

    void updateConfigurationForDisplay();

signals:
    void sampleNumberChanged();
    void sampleParameterChanged(int sampNum, int fromInstNum);
    void sampleAssignRequested();
    void sampleMemoryChanged();
    void envelopeNumberChanged();
    void envelopeParameterChanged(int envNum, int fromInstNum);
    void arpeggioNumberChanged();
    void arpeggioParameterChanged(int arpNum, int fromInstNum);
    void pitchNumberChanged();
    void pitchParameterChanged(int ptNum, int fromInstNum);
    void panNumberChanged();
    void panParameterChanged(int panNum, int fromInstNum);

public slots:
    // Carries no number: it just has the sample editor refresh its users text.
    void onSampleNumberChanged();
    void onSampleParameterChanged(int sampNum);
    void onSampleMemoryUpdated();
    void onEnvelopeNumberChanged();
    void onEnvelopeParameterChanged(int envNum);
    void onArpeggioNumberChanged();
    void onArpeggioParameterChanged(int arpNum);
    void onPitchNumberChanged();
    void onPitchParameterChanged(int ptNum);
    void onPanNumberChanged();
    void onPanParameterChanged(int panNum);

private:
    QTabWidget* tabWidget;
    ADPCMSampleEditor* sampleEditor;
    VisualizedInstrumentMacroEditor* envEditor;
    ArpeggioMacroEditor* arpEditor;
    VisualizedInstrumentMacroEditor* ptEditor;
    PanMacroEditor* panEditor;

    // Set once in the constructor and used by the sequence slots without a null check, so none may
    // be left unset.
    SequencePage* envPage;
    SequencePage* arpPage;
    SequencePage* ptPage;
    SequencePage* panPage;

    // Reloads title, sample and pages from a fresh copy of the instrument.
    void updateInstrumentParameters() override;
    void shareContext(const EditorContext& context) override;
    /// Loads the instrument's sample into the sample editor.
    void updateSampleParameters();
    // Binds the instrument to sampNum, reloads the editor, then announces the change, in that
    // order.
    void onSampleEditorNumberChanged(int sampNum);
};
