// Editing commands of the window: undo and redo across both histories, the clipboard,
// delete and select actions routed to the editor that had the focus last, the pattern
// and order commands, edit/jam mode, follow mode, masks, bookmarks, the row marker,
// the octave and the view toggles.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/bookmark_manager_form.hpp"
#include "gui/main_window/dialog_launchers.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/menu_enabling_rules.hpp"
#include "gui/main_window/status_bar_texts.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "settings/configuration.hpp"

// Turns menu actions into calls on the pattern editor, the order list, the controller or the
// configuration. Shared actions such as copy and delete ask menuRules which editor is active and
// do nothing when none matches, while commands that belong to one editor call it directly. Mode
// changes go to the controller first, because the editors are then told to refresh without being
// given the new value. Undo and redo move the controller's history and undoStack one step each, so
// an edit has to leave matching entries in both or they drift apart.
void MainWindow::on_actionUndo_triggered()
{
    controller->undo();
    undoStack->undo();
}

void MainWindow::on_actionRedo_triggered()
{
    // Same order as undo: the controller's data has already changed when the commands on undoStack
    // run.
    controller->redo();
    undoStack->redo();
}

void MainWindow::on_actionCut_triggered()
{
    // Only the pattern editor has a cut; with the order list active the action does nothing.
    if (menuRules->patternEditorActive()) ui->patternEditor->cutSelectedCells();
}

void MainWindow::on_actionCopy_triggered()
{
    if (menuRules->patternEditorActive())
        ui->patternEditor->copySelectedCells();
    else if (menuRules->orderListActive())
        ui->orderList->copySelectedCells();
}

void MainWindow::on_actionPaste_triggered()
{
    if (menuRules->patternEditorActive())
        ui->patternEditor->onPastePressed();
    else if (menuRules->orderListActive())
        ui->orderList->onPastePressed();
}

void MainWindow::on_actionDelete_triggered()
{
    // In the order list this is the same call as Remove Order. The instrument case goes through
    // the QAction, which ignores trigger() while disabled, so the enabling rules still hold there.
    if (menuRules->patternEditorActive())
        ui->patternEditor->onDeletePressed();
    else if (menuRules->orderListActive())
        ui->orderList->deleteOrder();
    else if (menuRules->instrumentListActive())
        ui->actionRemove_Instrument->trigger();  // the list's own removal
}

// The type numbers, 0 to 5 in the slots below, are shared with onSelectPressed of both editors, so
// a changed number must change in all three places. Row, for example, sends 2 to whichever editor
// is active.
void MainWindow::selectInActiveEditor(int type)
{
    if (menuRules->patternEditorActive())
        ui->patternEditor->onSelectPressed(type);
    else if (menuRules->orderListActive())
        ui->orderList->onSelectPressed(type);
}

void MainWindow::on_actionNone_triggered() { selectInActiveEditor(0); }
void MainWindow::on_actionAll_triggered() { selectInActiveEditor(1); }
void MainWindow::on_actionRow_triggered() { selectInActiveEditor(2); }
void MainWindow::on_actionColumn_triggered() { selectInActiveEditor(3); }
void MainWindow::on_actionPattern_triggered() { selectInActiveEditor(4); }
void MainWindow::on_actionOrder_triggered() { selectInActiveEditor(5); }

void MainWindow::on_actionMix_triggered()
{
    if (menuRules->patternEditorActive()) ui->patternEditor->onPasteMixPressed();
}

void MainWindow::on_actionOverwrite_triggered()
{
    if (menuRules->patternEditorActive()) ui->patternEditor->onPasteOverwritePressed();
}

void MainWindow::on_action_Insert_triggered()
{
    if (menuRules->patternEditorActive()) ui->patternEditor->onPasteInsertPressed();
}

// The first flag picks the step and the second the direction: Decrease Octave passes true, false.
// With another editor active nothing is transposed.
void MainWindow::transposeInPattern(bool isOctave, bool isIncreased)
{
    if (menuRules->patternEditorActive()) ui->patternEditor->onTransposePressed(isOctave, isIncreased);
}

void MainWindow::on_actionDecrease_Note_triggered() { transposeInPattern(false, false); }
void MainWindow::on_actionIncrease_Note_triggered() { transposeInPattern(false, true); }
void MainWindow::on_actionDecrease_Octave_triggered() { transposeInPattern(true, false); }
void MainWindow::on_actionIncrease_Octave_triggered() { transposeInPattern(true, true); }

void MainWindow::changeValuesInPattern(bool isCoarse, bool isIncreased)
{
    if (menuRules->patternEditorActive()) ui->patternEditor->onChangeValuesPressed(isCoarse, isIncreased);
}

void MainWindow::on_actionFine_Decrease_Values_triggered() { changeValuesInPattern(false, false); }
void MainWindow::on_actionFine_Increase_Values_triggered() { changeValuesInPattern(false, true); }
void MainWindow::on_actionCoarse_D_ecrease_Values_triggered() { changeValuesInPattern(true, false); }
void MainWindow::on_actionCoarse_I_ncrease_Values_triggered() { changeValuesInPattern(true, true); }

// From here to Solo Track there is no check for the active editor: these act on the pattern editor
// wherever the focus was.
void MainWindow::on_actionInterpolate_triggered() { ui->patternEditor->onInterpolatePressed(); }
void MainWindow::on_actionReverse_triggered() { ui->patternEditor->onReversePressed(); }
void MainWindow::on_actionReplace_Instrument_triggered() { ui->patternEditor->onReplaceInstrumentPressed(); }
void MainWindow::on_actionExpand_triggered() { ui->patternEditor->onExpandPressed(); }
void MainWindow::on_actionShrink_triggered() { ui->patternEditor->onShrinkPressed(); }
void MainWindow::on_actionToggle_Track_triggered() { ui->patternEditor->onToggleTrackPressed(); }
void MainWindow::on_actionSolo_Track_triggered() { ui->patternEditor->onSoloTrackPressed(); }

// The order commands also skip the check, so Remove Order works on the order list even when Delete
// would go to the pattern editor.
void MainWindow::on_actionInsert_Order_triggered() { ui->orderList->insertOrderBelow(); }
void MainWindow::on_actionRemove_Order_triggered() { ui->orderList->deleteOrder(); }
void MainWindow::on_actionDuplicate_Order_triggered() { ui->orderList->onDuplicatePressed(); }
void MainWindow::on_actionMove_Order_Up_triggered() { ui->orderList->onMoveOrderPressed(true); }
void MainWindow::on_actionMove_Order_Down_triggered() { ui->orderList->onMoveOrderPressed(false); }
void MainWindow::on_actionClone_Patterns_triggered() { ui->orderList->onClonePatternsPressed(); }
void MainWindow::on_actionClone_Order_triggered() { ui->orderList->onCloneOrderPressed(); }

void MainWindow::on_actionEdit_Mode_triggered()
{
    // Must come first, since the message below reads the mode back. Leaving jam mode makes
    // isJamMode() false, so "Change to edit mode" is shown.
    controller->toggleJamMode();
    ui->orderList->refreshEditMode();
    ui->patternEditor->refreshEditMode();
    menuRules->followEditMode();
    ui->statusBar->showMessage(controller->isJamMode() ? tr("Change to jam mode") : tr("Change to edit mode"));
}

void MainWindow::on_actionFollow_Mode_triggered()
{
    // Qt flips a checkable action before it emits triggered, so this is already the new state.
    // Controller and configuration both get it before the editors are notified.
    const bool follow = ui->actionFollow_Mode->isChecked();
    controller->setFollowPlay(follow);
    lockedConfig()->setFollowMode(follow);
    ui->orderList->onFollowModeChanged();
    ui->patternEditor->onFollowModeChanged();
}

void MainWindow::on_action_Instrument_Mask_triggered()
{
    lockedConfig()->setInstrumentMask(ui->action_Instrument_Mask->isChecked());
}

void MainWindow::on_action_Volume_Mask_triggered()
{
    lockedConfig()->setVolumeMask(ui->action_Volume_Mask->isChecked());
}

void MainWindow::on_keyRepeatCheckBox_stateChanged(int state)
{
    // A partially checked state would count as off.
    lockedConfig()->setKeyRepetition(state == Qt::Checked);
}

void MainWindow::on_grooveCheckBox_stateChanged(int state)
{
    // Tempo and speed are editable only without groove, and the groove box only with it. Qt emits
    // stateChanged for changes made in code too, so setting the box without blocking its signals
    // runs all of this, the modified mark included.
    const bool useGroove = state == Qt::Checked;
    ui->tempoSpinBox->setEnabled(!useGroove);
    ui->speedSpinBox->setEnabled(!useGroove);
    ui->grooveSpinBox->setEnabled(useGroove);
    // The flag is true for tempo, hence the negation: a checked box passes false.
    controller->toggleTempoOrGrooveInSong(controller->getCurrentSongNumber(), !useGroove);
    // Nothing is pushed onto undoStack here, so the change has to be marked separately.
    markModifiedWithoutCommand();
}

void MainWindow::on_action_Toggle_Bookmark_triggered()
{
    launchers->bookmarks().onBookmarkToggleRequested(controller->getCurrentOrderNumber(),
                                                     controller->getCurrentStepNumber());
}

void MainWindow::on_action_Next_Bookmark_triggered()
{
    // true jumps forward, false in the slot below backward, both starting from the current order
    // and step.
    launchers->bookmarks().onBookmarkJumpRequested(true, controller->getCurrentOrderNumber(),
                                                   controller->getCurrentStepNumber());
}

void MainWindow::on_action_Previous_Bookmark_triggered()
{
    launchers->bookmarks().onBookmarkJumpRequested(false, controller->getCurrentOrderNumber(),
                                                   controller->getCurrentStepNumber());
}

void MainWindow::on_actionSet_Ro_w_Marker_triggered()
{
    // Set before the redraw, as updateMarker() is given no position.
    controller->setMarker(controller->getCurrentOrderNumber(), controller->getCurrentStepNumber());
    ui->patternEditor->updateMarker();
}

void MainWindow::on_action_Status_Bar_triggered() { ui->statusBar->setVisible(ui->action_Status_Bar->isChecked()); }

void MainWindow::on_action_Toolbar_triggered()
{
    // One action governs both tool bars, so they show and hide together.
    const bool visible = ui->action_Toolbar->isChecked();
    ui->mainToolBar->setVisible(visible);
    ui->subToolBar->setVisible(visible);
}

void MainWindow::on_action_Welcome_triggered() { launchers->openWelcome(); }

// Goes through closeEvent, as closing the window by its frame does.
void MainWindow::on_actionExit_triggered() { close(); }

void MainWindow::onOctaveBoxChanged(int octave)
{
    controller->setCurrentOctave(octave);
    statusTexts->showOctave(octave);
}

void MainWindow::changeOctave(bool isUp)
{
    // Stepping the spin box rather than adding to the octave keeps the value within the box's
    // range.
    if (isUp)
        octaveSpinBox->stepUp();
    else
        octaveSpinBox->stepDown();
    // Reads the octave back from the controller, so at the end of the range, where a step changes
    // nothing, the label still shows the octave in use.
    statusTexts->showOctave(controller->getCurrentOctave());
}
