#pragma once

// Stand-in of the FM instrument editor window: the members the main window and the form
// manager call, so that both can be built and tested before the real window. It shows
// nothing; setInstrumentNumber stores, the slots only note that they were called.

#include <QStringList>
#include <QWidget>
#include <memory>
#include "instrument/envelope_fm.hpp"
#include "settings/jam_key.hpp"

class ColorPalette;
class Configuration;
class HalvorQuintet;

class InstrumentEditorFMForm : public QWidget
{
    Q_OBJECT

public:
    explicit InstrumentEditorFMForm(int instrumentNumber, QWidget* parent = nullptr)
        : QWidget(parent), instrumentNumber_(instrumentNumber)
    {
        setObjectName("InstrumentEditorFMForm");
    }
    void setCore(std::weak_ptr<HalvorQuintet> core) { core_ = std::move(core); }
    void setConfiguration(std::weak_ptr<Configuration> config) { config_ = std::move(config); }
    void setColorPalette(std::shared_ptr<ColorPalette> palette) { palette_ = std::move(palette); }
    int getInstrumentNumber() const { return instrumentNumber_; }
    void setInstrumentNumber(int number) { instrumentNumber_ = number; }
    void updateConfigurationForDisplay() { standInCalls << "updateConfigurationForDisplay"; }

    /// The slots called so far, by name (stand-in only).
    QStringList standInCalls;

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
    void onEnvelopeNumberChanged() { standInCalls << "onEnvelopeNumberChanged"; }
    void onEnvelopeParameterChanged(int envNum)
    {
        standInCalls << QString("onEnvelopeParameterChanged %1").arg(envNum);
    }
    void onLFONumberChanged() { standInCalls << "onLFONumberChanged"; }
    void onLFOParameterChanged(int lfoNum) { standInCalls << QString("onLFOParameterChanged %1").arg(lfoNum); }
    void onOperatorSequenceNumberChanged() { standInCalls << "onOperatorSequenceNumberChanged"; }
    void onOperatorSequenceParameterChanged(FMEnvelopeParameter param, int opSeqNum)
    {
        standInCalls << QString("onOperatorSequenceParameterChanged %1 %2").arg(static_cast<int>(param)).arg(opSeqNum);
    }
    void onArpeggioNumberChanged() { standInCalls << "onArpeggioNumberChanged"; }
    void onArpeggioParameterChanged(int arpNum)
    {
        standInCalls << QString("onArpeggioParameterChanged %1").arg(arpNum);
    }
    void onPitchNumberChanged() { standInCalls << "onPitchNumberChanged"; }
    void onPitchParameterChanged(int ptNum) { standInCalls << QString("onPitchParameterChanged %1").arg(ptNum); }
    void onPanNumberChanged() { standInCalls << "onPanNumberChanged"; }
    void onPanParameterChanged(int panNum) { standInCalls << QString("onPanParameterChanged %1").arg(panNum); }

private:
    int instrumentNumber_;
    std::weak_ptr<HalvorQuintet> core_;
    std::weak_ptr<Configuration> config_;
    std::shared_ptr<ColorPalette> palette_;
};
