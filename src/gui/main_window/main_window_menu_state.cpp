// The menu-state slots and the undo stack's and clipboard's handlers, each a call into
// MenuEnablingRules, which holds the rules and the focus and selection state they read.
#include <QAction>
#include <QUndoStack>
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/menu_enabling_rules.hpp"
#include "gui/main_window/module_file_commands.hpp"

void MainWindow::updateMenuByPattern() { menuRules->focusPatternEditor(); }

void MainWindow::updateMenuByPatternSelection(bool isSelected) { menuRules->setPatternSelection(isSelected); }

void MainWindow::updateMenuByOrder() { menuRules->focusOrderList(); }

void MainWindow::updateMenuByOrderSelection(bool isSelected) { menuRules->setOrderSelection(isSelected); }

void MainWindow::updateMenuByInstrumentList() { menuRules->focusInstrumentList(); }

void MainWindow::onCurrentTrackChanged() { menuRules->followCurrentTrack(); }

void MainWindow::onClipboardChanged() { menuRules->refreshFocusedEditor(); }

void MainWindow::onUndoStackChanged()
{
    // Modified means the module differs from the last save (the stack's clean point) or
    // was changed outside the history, not merely that the stack is away from index 0.
    setWindowModified(moduleFiles->isModified());
    menuRules->followUndoStack(*undoStack);
}
