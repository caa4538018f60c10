// Which editing actions are enabled, as the focus moves between the pattern editor, the
// order list and the instrument list, as selections come and go, as the clipboard
// changes and as the undo stack moves.
#include <QAction>
#include <QUndoStack>
#include <initializer_list>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/seams/clipboard_seam.hpp"

namespace
{
void enable(std::initializer_list<QAction*> actions, bool enabled)
{
    for (QAction* action : actions)
        action->setEnabled(enabled);
}
}  // namespace

void MainWindow::updateMenuByPattern()
{
    patternEditorActive = true;
    orderListActive = false;
    instrumentListActive = false;
    const std::initializer_list<QAction*> paste = {ui->actionPaste, ui->actionMix, ui->actionOverwrite,
                                                   ui->action_Insert};
    const std::initializer_list<QAction*> transposeAndValues = {
        ui->actionDecrease_Note,           ui->actionIncrease_Note,          ui->actionDecrease_Octave,
        ui->actionIncrease_Octave,         ui->actionFine_Decrease_Values,   ui->actionFine_Increase_Values,
        ui->actionCoarse_D_ecrease_Values, ui->actionCoarse_I_ncrease_Values};
    if (controller->isJamMode()) {
        enable(paste, false);
        enable({ui->actionDelete, ui->actionInterpolate, ui->actionReverse, ui->actionReplace_Instrument,
                ui->actionExpand, ui->actionShrink},
               false);
        enable(transposeAndValues, false);
    } else {
        enable(paste, ClipboardSeam::instance().text().startsWith("PATTERN_"));
        ui->actionDelete->setEnabled(true);
        enable({ui->actionInterpolate, ui->actionReverse, ui->actionExpand, ui->actionShrink}, patternHasSelection);
        ui->actionReplace_Instrument->setEnabled(patternHasSelection && ui->instrumentList->currentRow() != -1);
        enable(transposeAndValues, true);
    }
    updateMenuByPatternSelection(patternHasSelection);
}

void MainWindow::updateMenuByPatternSelection(bool isSelected)
{
    patternHasSelection = isSelected;
    const std::initializer_list<QAction*> pattern = {ui->actionInterpolate, ui->actionReverse, ui->actionExpand,
                                                     ui->actionShrink};
    if (controller->isJamMode()) {
        enable({ui->actionCopy, ui->actionCut, ui->actionReplace_Instrument}, false);
        enable(pattern, false);
        return;
    }
    ui->actionCopy->setEnabled(isSelected);
    ui->actionCut->setEnabled(patternEditorActive && isSelected);
    const bool patternOperations = patternEditorActive && isSelected;
    enable(pattern, patternOperations);
    ui->actionReplace_Instrument->setEnabled(patternOperations && ui->instrumentList->currentRow() != -1);
}

void MainWindow::updateMenuByOrder()
{
    patternEditorActive = false;
    orderListActive = true;
    instrumentListActive = false;
    ui->actionCut->setEnabled(false);
    ui->actionPaste->setEnabled(ClipboardSeam::instance().text().startsWith("ORDER_"));
    enable({ui->actionMix, ui->actionOverwrite, ui->action_Insert}, false);
    ui->actionDelete->setEnabled(true);
    enable({ui->actionInsert_Order, ui->actionDuplicate_Order, ui->actionClone_Patterns, ui->actionClone_Order},
           controller->canAddNewOrder(controller->getCurrentSongNumber()));
    enable({ui->actionInterpolate, ui->actionReverse, ui->actionReplace_Instrument, ui->actionExpand, ui->actionShrink,
            ui->actionDecrease_Note, ui->actionIncrease_Note, ui->actionDecrease_Octave, ui->actionIncrease_Octave,
            ui->actionFine_Decrease_Values, ui->actionFine_Increase_Values, ui->actionCoarse_D_ecrease_Values,
            ui->actionCoarse_I_ncrease_Values},
           false);
    ui->actionCopy->setEnabled(orderListHasSelection);
}

void MainWindow::updateMenuByOrderSelection(bool isSelected)
{
    orderListHasSelection = isSelected;
    ui->actionCopy->setEnabled(isSelected);
}

void MainWindow::updateMenuByInstrumentList()
{
    patternEditorActive = false;
    orderListActive = false;
    instrumentListActive = true;
    enable({ui->actionPaste, ui->actionMix, ui->actionOverwrite, ui->action_Insert}, false);
    ui->actionDelete->setEnabled(true);
    enable({ui->actionInterpolate, ui->actionReverse, ui->actionReplace_Instrument, ui->actionExpand, ui->actionShrink,
            ui->actionDecrease_Note, ui->actionIncrease_Note, ui->actionDecrease_Octave, ui->actionIncrease_Octave,
            ui->actionFine_Decrease_Values, ui->actionFine_Increase_Values, ui->actionCoarse_D_ecrease_Values,
            ui->actionCoarse_I_ncrease_Values},
           false);
}

void MainWindow::onCurrentTrackChanged()
{
    const SoundSource source = controller->getCurrentTrackDescriptor().source;
    const bool hasFree = controller->findFirstFreeInstrumentNumber() != -1;
    ui->actionNew_Instrument->setEnabled(hasFree && source != SoundSource::RHYTHM);
    ui->actionNew_Drumki_t->setEnabled(hasFree && source == SoundSource::ADPCM);
}

void MainWindow::onClipboardChanged()
{
    if (orderListActive)
        updateMenuByOrder();
    else if (patternEditorActive)
        updateMenuByPattern();
}

void MainWindow::onUndoStackChanged()
{
    // Modified means the module differs from the last save (the stack's clean point) or
    // was changed outside the history, not merely that the stack is away from index 0.
    setWindowModified(isModified());
    ui->actionUndo->setEnabled(undoStack->canUndo());
    ui->actionRedo->setEnabled(undoStack->canRedo());
}
