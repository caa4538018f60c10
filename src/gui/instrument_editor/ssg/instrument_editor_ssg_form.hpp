#pragma once

// Stand-in of the SSG instrument editor window: the members the main window and the form
// manager call, so that both can be built and tested before the real window. It shows
// nothing; setInstrumentNumber stores, the slots only note that they were called.

#include <QWidget>
#include "gui/instrument_editor/instrument_editor_stand_in.hpp"
#include "settings/jam_key.hpp"

class InstrumentEditorSSGForm : public QWidget, public InstrumentEditorStandIn
{
    Q_OBJECT

public:
    explicit InstrumentEditorSSGForm(int instrumentNumber, QWidget* parent = nullptr)
        : QWidget(parent), InstrumentEditorStandIn(instrumentNumber)
    {
        setObjectName("InstrumentEditorSSGForm");
    }
    void updateConfigurationForDisplay() { note("updateConfigurationForDisplay"); }

signals:
    void jamKeyOnEvent(JamKey key);
    void jamKeyOffEvent(JamKey key);
    void modified();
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
    void onWaveformNumberChanged() { note("onWaveformNumberChanged"); }
    void onWaveformParameterChanged(int wfNum) { note("onWaveformParameterChanged", wfNum); }
    void onToneNoiseNumberChanged() { note("onToneNoiseNumberChanged"); }
    void onToneNoiseParameterChanged(int tnNum) { note("onToneNoiseParameterChanged", tnNum); }
    void onEnvelopeNumberChanged() { note("onEnvelopeNumberChanged"); }
    void onEnvelopeParameterChanged(int envNum) { note("onEnvelopeParameterChanged", envNum); }
    void onArpeggioNumberChanged() { note("onArpeggioNumberChanged"); }
    void onArpeggioParameterChanged(int arpNum) { note("onArpeggioParameterChanged", arpNum); }
    void onPitchNumberChanged() { note("onPitchNumberChanged"); }
    void onPitchParameterChanged(int ptNum) { note("onPitchParameterChanged", ptNum); }
};
