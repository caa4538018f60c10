// The keys of the window's actions (KeyboardActions).
#include "gui/main_window/keyboard_actions.hpp"
#include "gui/main_window/main_window.hpp"
#include "settings/configuration.hpp"

void MainWindow::setShortcuts() { keyboard->setShortcuts(lockedConfig()->getKeyboardShortcuts()); }
