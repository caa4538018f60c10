#pragma once

// Stand-in of the ADPCM instrument editor window: the members the main window and the
// form manager call, so that both can be built and tested before the real window. It
// shows nothing; setInstrumentNumber stores, the slots only note that they were called.

#include <QWidget>
#include "gui/instrument_editor/instrument_editor_stand_in.hpp"
#include "settings/jam_key.hpp"

class InstrumentEditorADPCMForm : public QWidget, public InstrumentEditorStandIn
{
    Q_OBJECT

public:
    explicit InstrumentEditorADPCMForm(int instrumentNumber, QWidget* parent = nullptr)
        : QWidget(parent), InstrumentEditorStandIn(instrumentNumber)
    {
        setObjectName("InstrumentEditorADPCMForm");
    }
    void updateConfigurationForDisplay() { note("updateConfigurationForDisplay"); }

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
    void onSampleNumberChanged() { note("onSampleNumberChanged"); }
    void onSampleParameterChanged(int sampNum) { note("onSampleParameterChanged", sampNum); }
    void onSampleMemoryUpdated() { note("onSampleMemoryUpdated"); }
    void onEnvelopeNumberChanged() { note("onEnvelopeNumberChanged"); }
    void onEnvelopeParameterChanged(int envNum) { note("onEnvelopeParameterChanged", envNum); }
    void onArpeggioNumberChanged() { note("onArpeggioNumberChanged"); }
    void onArpeggioParameterChanged(int arpNum) { note("onArpeggioParameterChanged", arpNum); }
    void onPitchNumberChanged() { note("onPitchNumberChanged"); }
    void onPitchParameterChanged(int ptNum) { note("onPitchParameterChanged", ptNum); }
    void onPanNumberChanged() { note("onPanNumberChanged"); }
    void onPanParameterChanged(int panNum) { note("onPanParameterChanged", panNum); }
};
