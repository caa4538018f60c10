#pragma once

// Stand-in of the SSG instrument editor window: the members the main window and the form
// manager call, so that both can be built and tested before the real window. It shows
// nothing; setInstrumentNumber stores, the slots only note that they were called.

#include <QStringList>
#include <QWidget>
#include <memory>
#include "settings/jam_key.hpp"

class ColorPalette;
class Configuration;
class HalvorQuintet;

class InstrumentEditorSSGForm : public QWidget
{
    Q_OBJECT

public:
    explicit InstrumentEditorSSGForm(int instrumentNumber, QWidget* parent = nullptr)
        : QWidget(parent), instrumentNumber_(instrumentNumber)
    {
        setObjectName("InstrumentEditorSSGForm");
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
    void onWaveformNumberChanged() { standInCalls << "onWaveformNumberChanged"; }
    void onWaveformParameterChanged(int wfNum) { standInCalls << QString("onWaveformParameterChanged %1").arg(wfNum); }
    void onToneNoiseNumberChanged() { standInCalls << "onToneNoiseNumberChanged"; }
    void onToneNoiseParameterChanged(int tnNum)
    {
        standInCalls << QString("onToneNoiseParameterChanged %1").arg(tnNum);
    }
    void onEnvelopeNumberChanged() { standInCalls << "onEnvelopeNumberChanged"; }
    void onEnvelopeParameterChanged(int envNum)
    {
        standInCalls << QString("onEnvelopeParameterChanged %1").arg(envNum);
    }
    void onArpeggioNumberChanged() { standInCalls << "onArpeggioNumberChanged"; }
    void onArpeggioParameterChanged(int arpNum)
    {
        standInCalls << QString("onArpeggioParameterChanged %1").arg(arpNum);
    }
    void onPitchNumberChanged() { standInCalls << "onPitchNumberChanged"; }
    void onPitchParameterChanged(int ptNum) { standInCalls << QString("onPitchParameterChanged %1").arg(ptNum); }

private:
    int instrumentNumber_;
    std::weak_ptr<HalvorQuintet> core_;
    std::weak_ptr<Configuration> config_;
    std::shared_ptr<ColorPalette> palette_;
};
