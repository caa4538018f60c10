#pragma once

#include <QWidget>
#include <memory>
#include "playback/jam_key.hpp"

class ADPCMSampleEditor;
class ArpeggioMacroEditor;
class ColorPalette;
class Configuration;
class HalvorQuintet;
class PanMacroEditor;
class QTabWidget;
class SequencePage;
class VisualizedInstrumentMacroEditor;

/// The editor window of one ADPCM instrument: the sample tab (the instrument's sample in
/// the sample editor) and four sequence pages (envelope, arpeggio, pitch, pan).
class InstrumentEditorADPCMForm : public QWidget
{
    Q_OBJECT

public:
    explicit InstrumentEditorADPCMForm(int instrumentNumber, QWidget* parent = nullptr);
    ~InstrumentEditorADPCMForm() override;

    void setCore(std::weak_ptr<HalvorQuintet> core);
    void setConfiguration(std::weak_ptr<Configuration> config);
    void setColorPalette(std::shared_ptr<ColorPalette> palette);
    int getInstrumentNumber() const { return instrumentNumber_; }
    void setInstrumentNumber(int number);
    void updateConfigurationForDisplay();

signals:
    void jamKeyOnEvent(JamKey key);
    void jamKeyOffEvent(JamKey key);
    void modified();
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int instrumentNumber_;
    bool isIgnoreEvent_ = false;
    std::weak_ptr<HalvorQuintet> core_;
    std::weak_ptr<Configuration> config_;

    QTabWidget* tabWidget_;
    ADPCMSampleEditor* sampleEditor_;
    VisualizedInstrumentMacroEditor* envEditor_;
    ArpeggioMacroEditor* arpEditor_;
    VisualizedInstrumentMacroEditor* ptEditor_;
    PanMacroEditor* panEditor_;

    SequencePage* envPage_;
    SequencePage* arpPage_;
    SequencePage* ptPage_;
    SequencePage* panPage_;

    void updateInstrumentParameters();
    /// Loads the instrument's sample into the sample editor.
    void updateSampleParameters();
    void onSampleEditorNumberChanged(int sampNum);
};
