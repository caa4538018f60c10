#pragma once

// Stand-in of the drum-kit instrument editor window: the members the main window and the
// form manager call, so that both can be built and tested before the real window. It
// shows nothing; setInstrumentNumber stores, the slots only note that they were called.

#include <QWidget>
#include "gui/instrument_editor/instrument_editor_stand_in.hpp"
#include "settings/jam_key.hpp"

class InstrumentEditorDrumkitForm : public QWidget, public InstrumentEditorStandIn
{
    Q_OBJECT

public:
    explicit InstrumentEditorDrumkitForm(int instrumentNumber, QWidget* parent = nullptr)
        : QWidget(parent), InstrumentEditorStandIn(instrumentNumber)
    {
        setObjectName("InstrumentEditorDrumkitForm");
    }

signals:
    void jamKeyOnEvent(JamKey key);
    void jamKeyOffEvent(JamKey key);
    void modified();
    void sampleNumberChanged();
    void sampleParameterChanged(int sampNum, int fromInstNum);
    void sampleAssignRequested();
    void sampleMemoryChanged();

public slots:
    void onSampleNumberChanged() { note("onSampleNumberChanged"); }
    void onSampleParameterChanged(int sampNum) { note("onSampleParameterChanged", sampNum); }
    void onSampleMemoryUpdated() { note("onSampleMemoryUpdated"); }
};
