// The window's tool windows and dialogs: each slot a call into DialogLaunchers.
#include "gui/main_window/dialog_launchers.hpp"
#include "gui/main_window/main_window.hpp"

// Passes each menu action straight to one call on the launchers object and keeps no state of its
// own. No slot checks the pointer, so setUpDialogLaunchers has to run before an action can fire or
// welcomeBox is called. Nothing is returned to the slots, so what follows from a dialog has to be
// handled behind the launchers call.
void MainWindow::on_action_Effect_List_triggered() { launchers->showEffectList(); }

void MainWindow::on_actionShortcuts_triggered() { launchers->showShortcuts(); }

void MainWindow::on_action_Bookmark_Manager_triggered() { launchers->showBookmarkManager(); }

void MainWindow::on_action_Key_Signature_Manager_triggered() { launchers->showKeySignatureManager(); }

void MainWindow::on_actionComments_triggered() { launchers->showComments(); }

void MainWindow::on_actionAbout_triggered() { launchers->showAbout(); }

void MainWindow::on_action_Estimate_Song_Length_triggered() { launchers->showSongLength(); }

void MainWindow::on_actionModule_Properties_triggered() { launchers->editModuleProperties(); }

void MainWindow::on_actionGroove_Settings_triggered() { launchers->editGrooves(); }

void MainWindow::on_actionConfiguration_triggered() { launchers->editConfiguration(); }

void MainWindow::on_action_Go_To_triggered() { launchers->goTo(); }

void MainWindow::on_action_Transpose_Song_triggered() { launchers->transposeSong(); }

void MainWindow::on_action_Swap_Tracks_triggered() { launchers->swapTracks(); }

void MainWindow::on_action_Hide_Tracks_triggered() { launchers->hideTracks(); }

// Dereferences launchers at once, so it can be called only after the launchers are made and while
// they live.
QMessageBox& MainWindow::welcomeBox() { return launchers->welcomeBox(); }
