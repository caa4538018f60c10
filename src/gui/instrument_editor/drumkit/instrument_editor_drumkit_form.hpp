#pragma once

// Stand-in of the drum-kit instrument editor window: the members the main window and the
// form manager call, so that both can be built and tested before the real window. It
// shows nothing; setInstrumentNumber stores, the slots only note that they were called.

#include <QStringList>
#include <QWidget>
#include <memory>
#include "settings/jam_key.hpp"

class ColorPalette;
class Configuration;
class HalvorQuintet;

class InstrumentEditorDrumkitForm : public QWidget
{
    Q_OBJECT

public:
    explicit InstrumentEditorDrumkitForm(int instrumentNumber, QWidget* parent = nullptr)
        : QWidget(parent), instrumentNumber_(instrumentNumber)
    {
        setObjectName("InstrumentEditorDrumkitForm");
    }
    void setCore(std::weak_ptr<HalvorQuintet> core) { core_ = std::move(core); }
    void setConfiguration(std::weak_ptr<Configuration> config) { config_ = std::move(config); }
    void setColorPalette(std::shared_ptr<ColorPalette> palette) { palette_ = std::move(palette); }
    int getInstrumentNumber() const { return instrumentNumber_; }
    void setInstrumentNumber(int number) { instrumentNumber_ = number; }

    /// The slots called so far, by name (stand-in only).
    QStringList standInCalls;

signals:
    void jamKeyOnEvent(JamKey key);
    void jamKeyOffEvent(JamKey key);
    void modified();
    void sampleNumberChanged();
    void sampleParameterChanged(int sampNum, int fromInstNum);
    void sampleAssignRequested();
    void sampleMemoryChanged();

public slots:
    void onSampleNumberChanged() { standInCalls << "onSampleNumberChanged"; }
    void onSampleParameterChanged(int sampNum) { standInCalls << QString("onSampleParameterChanged %1").arg(sampNum); }
    void onSampleMemoryUpdated() { standInCalls << "onSampleMemoryUpdated"; }

private:
    int instrumentNumber_;
    std::weak_ptr<HalvorQuintet> core_;
    std::weak_ptr<Configuration> config_;
    std::shared_ptr<ColorPalette> palette_;
};
