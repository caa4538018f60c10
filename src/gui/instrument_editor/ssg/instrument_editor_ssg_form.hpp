#pragma once

#include <memory>
#include "gui/instrument_editor/instrument_editor_form.hpp"
#include "gui/instrument_editor/ssg/ssg_subdata_controls.hpp"
#include "instrument/instrument_sequence_extend_unit.hpp"

class ArpeggioMacroEditor;
class QTabWidget;
class SequencePage;
class ToneNoiseMacroEditor;
class VisualizedInstrumentMacroEditor;

/// Whether an SSG waveform value carries square-mask sub-data (SMTri, SMSaw, SMInvSaw).
/// Throws std::invalid_argument for a value that is no waveform.
bool hasSquareMask(int value);

/// The editor window of one SSG instrument: five sequence pages (waveform, tone/noise,
/// envelope, arpeggio, pitch). The waveform and envelope pages take the sub-data of the
/// square-masked and hardware-envelope units from their extra group of controls.
class InstrumentEditorSSGForm : public InstrumentEditorForm
{
    Q_OBJECT

public:
    explicit InstrumentEditorSSGForm(int instrumentNumber, QWidget* parent = nullptr);

    void updateConfigurationForDisplay();

signals:
    void waveformNumberChanged();
    void waveformParameterChanged(int wfNum, int fromInstNum);
    void toneNoiseNumberChanged();
    void toneNoiseParameterChanged(int tnNum, int fromInstNum);
    void envelopeNumberChanged();
    void envelopeParameterChanged(int envNum, int fromInstNum);
    void arpeggioNumberChanged();
    void arpeggioParameterChanged(int arpNum, int fromInstNum);
    void pitchNumberChanged();
    void pitchParameterChanged(int ptNum, int fromInstNum);

public slots:
    void onWaveformNumberChanged();
    void onWaveformParameterChanged(int wfNum);
    void onToneNoiseNumberChanged();
    void onToneNoiseParameterChanged(int tnNum);
    void onEnvelopeNumberChanged();
    void onEnvelopeParameterChanged(int envNum);
    void onArpeggioNumberChanged();
    void onArpeggioParameterChanged(int arpNum);
    void onPitchNumberChanged();
    void onPitchParameterChanged(int ptNum);

private:
    QTabWidget* tabWidget;
    VisualizedInstrumentMacroEditor* waveEditor;
    ToneNoiseMacroEditor* tnEditor;
    VisualizedInstrumentMacroEditor* envEditor;
    ArpeggioMacroEditor* arpEditor;
    VisualizedInstrumentMacroEditor* ptEditor;
    std::unique_ptr<SSGSubdataControls> squareMask;
    std::unique_ptr<SSGSubdataControls> hardFreq;

    SequencePage* wavePage;
    SequencePage* tnPage;
    SequencePage* envPage;
    SequencePage* arpPage;
    SequencePage* ptPage;

    void updateInstrumentParameters() override;
    InstrumentSequenceExtendUnit makeSquareMaskUnit(int col, int value);
    InstrumentSequenceExtendUnit makeHardEnvelopeUnit(int col, int value);
};
