#pragma once

#include "gui/main_window/dialog_launchers.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/keyboard_actions.hpp"
#include "gui/main_window/menu_enabling_rules.hpp"
#include "gui/main_window/module_file_commands.hpp"

class MainWindowForm;
class QSpinBox;

/// What each topic class of the main window takes from the window's form: only the
/// widgets and actions it uses.
namespace form_widgets
{
MenuEnablingRules::Widgets menuEnablingRulesWidgets(const MainWindowForm& form);
InstrumentListCommands::Widgets instrumentListWidgets(const MainWindowForm& form);
ModuleFileCommands::Widgets moduleFileWidgets(const MainWindowForm& form);
DialogLaunchers::Widgets dialogLauncherWidgets(const MainWindowForm& form);
/// With the tool bar's volume box, which the form does not hold.
KeyboardActions::Widgets keyboardWidgets(const MainWindowForm& form, QSpinBox& volumeBox);
}  // namespace form_widgets
