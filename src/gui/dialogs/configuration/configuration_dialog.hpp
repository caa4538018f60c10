#pragma once

// Stand-in: the interface the window's launchers use, without behaviour, until the real
// configuration dialog takes this file's place.

#include <QDialog>
#include <memory>

class AudioStream;
class ColorPalette;
class Configuration;

class ConfigurationDialog : public QDialog
{
    Q_OBJECT

public:
    ConfigurationDialog(std::weak_ptr<Configuration> config, std::weak_ptr<ColorPalette> palette,
                        std::weak_ptr<const AudioStream> stream, QWidget* parent = nullptr);
    ~ConfigurationDialog() override;

signals:
    void applyPressed();
};
