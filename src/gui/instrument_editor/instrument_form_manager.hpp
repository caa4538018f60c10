#pragma once

// Stand-in: the interface the main window uses; it holds no forms until the real
// manager of instrument editor windows takes this file's place.

#include <QObject>
#include <QWidget>
#include <memory>
#include "instrument/abstract_instrument.hpp"
#include "instrument/envelope_fm.hpp"
#include "model/sound_source.hpp"

class InstrumentFormManager : public QObject
{
    Q_OBJECT

public:
    InstrumentFormManager() = default;

    void add(int number, std::shared_ptr<QWidget> form, SoundSource source, InstrumentType type);
    void clearAll();
    void closeAll();
    int getActiveFormNumber() const;
    std::shared_ptr<QWidget> getForm(int number) const;
    SoundSource getFormSource(int number) const;
    void remove(int number);
    void showForm(int number);
    void swap(int a, int b);
    void updateByConfiguration();
    void onInstrumentADPCMSampleMemoryUpdated();

public slots:
    void onInstrumentFMEnvelopeNumberChanged();
    void onInstrumentFMEnvelopeParameterChanged(int envNum, int fromInstNum);
    void onInstrumentFMLFONumberChanged();
    void onInstrumentFMLFOParameterChanged(int lfoNum, int fromInstNum);
    void onInstrumentFMOperatorSequenceNumberChanged();
    void onInstrumentFMOperatorSequenceParameterChanged(FMEnvelopeParameter param, int opSeqNum, int fromInstNum);
    void onInstrumentFMArpeggioNumberChanged();
    void onInstrumentFMArpeggioParameterChanged(int arpNum, int fromInstNum);
    void onInstrumentFMPitchNumberChanged();
    void onInstrumentFMPitchParameterChanged(int ptNum, int fromInstNum);
    void onInstrumentSSGWaveformNumberChanged();
    void onInstrumentSSGWaveformParameterChanged(int wfNum, int fromInstNum);
    void onInstrumentSSGToneNoiseNumberChanged();
    void onInstrumentSSGToneNoiseParameterChanged(int tnNum, int fromInstNum);
    void onInstrumentSSGEnvelopeNumberChanged();
    void onInstrumentSSGEnvelopeParameterChanged(int envNum, int fromInstNum);
    void onInstrumentSSGArpeggioNumberChanged();
    void onInstrumentSSGArpeggioParameterChanged(int arpNum, int fromInstNum);
    void onInstrumentSSGPitchNumberChanged();
    void onInstrumentSSGPitchParameterChanged(int ptNum, int fromInstNum);
    void onInstrumentADPCMSampleNumberChanged();
    void onInstrumentADPCMSampleParameterChanged(int sampNum, int fromInstNum);
    void onInstrumentADPCMEnvelopeNumberChanged();
    void onInstrumentADPCMEnvelopeParameterChanged(int envNum, int fromInstNum);
    void onInstrumentADPCMArpeggioNumberChanged();
    void onInstrumentADPCMArpeggioParameterChanged(int arpNum, int fromInstNum);
    void onInstrumentADPCMPitchNumberChanged();
    void onInstrumentADPCMPitchParameterChanged(int ptNum, int fromInstNum);
};
