#pragma once

#include <functional>
#include <memory>
#include "gui/instrument_editor/fm/fm_envelope_controls.hpp"
#include "gui/instrument_editor/fm/fm_envelope_reset_controls.hpp"
#include "gui/instrument_editor/fm/fm_form_clipboard.hpp"
#include "gui/instrument_editor/fm/fm_lfo_controls.hpp"
#include "gui/instrument_editor/fm/fm_operator_tables.hpp"
#include "gui/instrument_editor/instrument_editor_form.hpp"
#include "instrument/envelope_fm.hpp"
#include "instrument/instrument_fm.hpp"

class ArpeggioMacroEditor;
class PanMacroEditor;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTabWidget;
class VisualizedInstrumentMacroEditor;

/// The editor window of one FM instrument: the envelope (algorithm, feedback and four
/// operator tables), the LFO, the operator sequences, the arpeggio, pitch and pan
/// sequences and the envelope-reset switches. Every edit goes to the controller at once
/// and is announced; the form manager passes the announcements to the other windows,
/// which reload through the public slots. Note keys play the instrument as jam notes.
class InstrumentEditorFMForm : public InstrumentEditorForm
{
    Q_OBJECT

public:
    explicit InstrumentEditorFMForm(int instrumentNumber, QWidget* parent = nullptr);

    /// Follows the configuration's detune display, note names and envelope text formats.
    void updateConfigurationForDisplay();

    /// The envelope group box's menu, ready to show (the slot shows it).
    std::unique_ptr<QMenu> createEnvelopeContextMenu();
    /// The LFO group box's menu, ready to show.
    std::unique_ptr<QMenu> createLFOContextMenu();

signals:
    void envelopeNumberChanged();
    void envelopeParameterChanged(int envNum, int fromInstNum);
    void lfoNumberChanged();
    void lfoParameterChanged(int lfoNum, int fromInstNum);
    void operatorSequenceNumberChanged();
    void operatorSequenceParameterChanged(FMEnvelopeParameter param, int opSeqNum, int fromInstNum);
    void arpeggioNumberChanged();
    void arpeggioParameterChanged(int arpNum, int fromInstNum);
    void pitchNumberChanged();
    void pitchParameterChanged(int ptNum, int fromInstNum);
    void panNumberChanged();
    void panParameterChanged(int panNum, int fromInstNum);

public slots:
    void onEnvelopeNumberChanged();
    void onEnvelopeParameterChanged(int envNum);
    void onLFONumberChanged();
    void onLFOParameterChanged(int lfoNum);
    void onOperatorSequenceNumberChanged();
    void onOperatorSequenceParameterChanged(FMEnvelopeParameter param, int opSeqNum);
    void onArpeggioNumberChanged();
    void onArpeggioParameterChanged(int arpNum);
    void onPitchNumberChanged();
    void onPitchParameterChanged(int ptNum);
    void onPanNumberChanged();
    void onPanParameterChanged(int panNum);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_envNumSpinBox_valueChanged(int value);
    void on_lfoNumSpinBox_valueChanged(int value);
    void on_lfoGroupBox_toggled(bool checked);
    void on_envGroupBox_customContextMenuRequested(const QPoint& pos);
    void on_lfoGroupBox_customContextMenuRequested(const QPoint& pos);
    void copyEnvelope();
    void pasteEnvelope();
    void pasteEnvelopeFrom(int typenum);
    void copyOperator(int opNum);
    void pasteOperator(int opNum);
    void copyLFO();
    void pasteLFO();
    void onOperatorSequenceTypeChanged(int index);

private:
    /// Read only to draw the algorithm diagram.
    std::shared_ptr<ColorPalette> colorPalette;

    QTabWidget* tabWidget;
    // Envelope
    QGroupBox* envGroupBox;
    QSpinBox* envNumSpinBox;
    QLineEdit* envUsersLineEdit;
    std::unique_ptr<FMEnvelopeControls> envelope;
    // LFO
    QGroupBox* lfoGroupBox;
    std::unique_ptr<FMLFOControls> lfo;
    QSpinBox* lfoNumSpinBox;
    QLineEdit* lfoUsersLineEdit;
    // Envelope reset
    std::unique_ptr<FMEnvelopeResetControls> envReset;
    /// Copies and pastes through the envelope and LFO controls.
    std::unique_ptr<FMFormClipboard> clipboard;
    // Sequences
    QComboBox* opSeqTypeComboBox;
    VisualizedInstrumentMacroEditor* opSeqEditor;
    QComboBox* arpOpComboBox;
    ArpeggioMacroEditor* arpEditor;
    QComboBox* ptOpComboBox;
    VisualizedInstrumentMacroEditor* ptEditor;
    PanMacroEditor* panEditor;
    SequencePage* opSeqPage;
    SequencePage* arpPage;
    SequencePage* ptPage;
    SequencePage* panPage;

    void buildEnvelopeTab();
    void buildLFOTab();
    void buildArpeggioPitchTab();
    void buildPanTab();

    void updateInstrumentParameters() override;
    void shareContext(const EditorContext& context) override;
    void setInstrumentEnvelopeParameters();
    void setInstrumentLFOParameters();
    void setInstrumentOperatorSequenceParameters();
    void setInstrumentArpeggioParameters();
    void setInstrumentPitchParameters();
    void setInstrumentPanParameters();
    void setInstrumentEnvelopeResetParameters();

    void paintAlgorithmDiagram();
    void resizeAlgorithmDiagram();
    void setOperatorSequenceEditor();
    FMEnvelopeParameter getOperatorSequenceParameter() const;
    FMOperatorTarget getArpeggioOperator() const;
    FMOperatorTarget getPitchOperator() const;

    /// Writes one value of the envelope shown and announces it (not while loading).
    void changeEnvelopeParameter(FMEnvelopeParameter param, int value);
    void changeLFOParameter(LFOFMParameter param, int value);
    /// Binds the instrument to another LFO or switches it on or off (not while loading),
    /// reloads and announces it; the users line is rebuilt in any case.
    void rebindLFO(const std::function<void(HalvorQuintet&)>& change);
    void changeEnvelopeReset(FMOperatorTarget target, int state);
    void applyEnvelopeSetText(int typenum, const QString& text);
    QStringList envelopeSetNames() const;
};
