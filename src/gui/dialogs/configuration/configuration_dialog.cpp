// Stand-in: see the header.
#include "gui/dialogs/configuration/configuration_dialog.hpp"

ConfigurationDialog::ConfigurationDialog(std::weak_ptr<Configuration>, std::weak_ptr<ColorPalette>,
                                         std::weak_ptr<const AudioStream>, QWidget* parent)
    : QDialog(parent)
{}

ConfigurationDialog::~ConfigurationDialog() = default;
