#pragma once

// What the stand-ins of the four instrument editor windows share until the real windows
// replace them: the instrument number and the three references a window is handed, and
// a note of the window slots called.

#include <QStringList>
#include <memory>

class ColorPalette;
class Configuration;
class HalvorQuintet;

class InstrumentEditorStandIn
{
public:
    explicit InstrumentEditorStandIn(int instrumentNumber) : instrumentNumber_(instrumentNumber) {}
    void setCore(std::weak_ptr<HalvorQuintet> core) { core_ = std::move(core); }
    void setConfiguration(std::weak_ptr<Configuration> config) { config_ = std::move(config); }
    void setColorPalette(std::shared_ptr<ColorPalette> palette) { palette_ = std::move(palette); }
    int getInstrumentNumber() const { return instrumentNumber_; }
    void setInstrumentNumber(int number) { instrumentNumber_ = number; }

    /// The window slots called so far, by name.
    QStringList standInCalls;

protected:
    void note(const QString& call) { standInCalls << call; }
    void note(const char* slot, int number) { standInCalls << QString("%1 %2").arg(slot).arg(number); }

private:
    int instrumentNumber_;
    std::weak_ptr<HalvorQuintet> core_;
    std::weak_ptr<Configuration> config_;
    std::shared_ptr<ColorPalette> palette_;
};
