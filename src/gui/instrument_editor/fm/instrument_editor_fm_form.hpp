#pragma once

// Stand-in of the FM instrument editor window: the members the main window and the form
// manager call, so that both can be built and tested before the real window. It shows
// nothing; setInstrumentNumber stores, the slots only note that they were called.

#include <QWidget>
#include "gui/instrument_editor/instrument_editor_stand_in.hpp"
#include "instrument/envelope_fm.hpp"
#include "settings/jam_key.hpp"

class InstrumentEditorFMForm : public QWidget, public InstrumentEditorStandIn
{
    Q_OBJECT

public:
    explicit InstrumentEditorFMForm(int instrumentNumber, QWidget* parent = nullptr)
        : QWidget(parent), InstrumentEditorStandIn(instrumentNumber)
    {
        setObjectName("InstrumentEditorFMForm");
    }
    void updateConfigurationForDisplay() { note("updateConfigurationForDisplay"); }

signals:
    void jamKeyOnEvent(JamKey key);
    void jamKeyOffEvent(JamKey key);
    void modified();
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
    void onEnvelopeNumberChanged() { note("onEnvelopeNumberChanged"); }
    void onEnvelopeParameterChanged(int envNum) { note("onEnvelopeParameterChanged", envNum); }
    void onLFONumberChanged() { note("onLFONumberChanged"); }
    void onLFOParameterChanged(int lfoNum) { note("onLFOParameterChanged", lfoNum); }
    void onOperatorSequenceNumberChanged() { note("onOperatorSequenceNumberChanged"); }
    void onOperatorSequenceParameterChanged(FMEnvelopeParameter param, int opSeqNum)
    {
        note(QString("onOperatorSequenceParameterChanged %1 %2").arg(static_cast<int>(param)).arg(opSeqNum));
    }
    void onArpeggioNumberChanged() { note("onArpeggioNumberChanged"); }
    void onArpeggioParameterChanged(int arpNum) { note("onArpeggioParameterChanged", arpNum); }
    void onPitchNumberChanged() { note("onPitchNumberChanged"); }
    void onPitchParameterChanged(int ptNum) { note("onPitchParameterChanged", ptNum); }
    void onPanNumberChanged() { note("onPanNumberChanged"); }
    void onPanParameterChanged(int panNum) { note("onPanParameterChanged", panNum); }
};
