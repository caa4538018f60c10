#include "gui/main_window/menu_enabling_rules.hpp"

#include <QUndoStack>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"

MenuEnablingRules::MenuEnablingRules(MainWindowForm& newForm, const HalvorQuintet& newController)
    : form(newForm), controller(newController), pasteGroup{newForm.actionPaste, newForm.actionMix,
                                                           newForm.actionOverwrite, newForm.action_Insert},
      selectionGroup{newForm.actionInterpolate, newForm.actionReverse, newForm.actionExpand, newForm.actionShrink},
      transposeAndValuesGroup{newForm.actionDecrease_Note,           newForm.actionIncrease_Note,
                              newForm.actionDecrease_Octave,         newForm.actionIncrease_Octave,
                              newForm.actionFine_Decrease_Values,    newForm.actionFine_Increase_Values,
                              newForm.actionCoarse_D_ecrease_Values, newForm.actionCoarse_I_ncrease_Values}
{}

void MenuEnablingRules::enable(const Group& group, bool enabled)
{
    for (QAction* action : group)
        action->setEnabled(enabled);
}

bool MenuEnablingRules::hasCurrentInstrumentRow() const { return form.instrumentList->currentRow() != -1; }

void MenuEnablingRules::focusPatternEditor()
{
    patternEditorActive_ = true;
    orderListActive_ = false;
    instrumentListActive_ = false;
    if (controller.isJamMode()) {
        enable(pasteGroup, false);
        form.actionDelete->setEnabled(false);
        enable(selectionGroup, false);
        form.actionReplace_Instrument->setEnabled(false);
        enable(transposeAndValuesGroup, false);
    } else {
        enable(pasteGroup, ClipboardSeam::instance().text().startsWith("PATTERN_"));
        form.actionDelete->setEnabled(true);
        enable(selectionGroup, patternHasSelection);
        form.actionReplace_Instrument->setEnabled(patternHasSelection && hasCurrentInstrumentRow());
        enable(transposeAndValuesGroup, true);
    }
    setPatternSelection(patternHasSelection);
}

void MenuEnablingRules::setPatternSelection(bool isSelected)
{
    patternHasSelection = isSelected;
    if (controller.isJamMode()) {
        enable({form.actionCopy, form.actionCut, form.actionReplace_Instrument}, false);
        enable(selectionGroup, false);
        return;
    }
    form.actionCopy->setEnabled(isSelected);
    form.actionCut->setEnabled(patternEditorActive_ && isSelected);
    const bool patternOperations = patternEditorActive_ && isSelected;
    enable(selectionGroup, patternOperations);
    form.actionReplace_Instrument->setEnabled(patternOperations && hasCurrentInstrumentRow());
}

void MenuEnablingRules::focusOrderList()
{
    patternEditorActive_ = false;
    orderListActive_ = true;
    instrumentListActive_ = false;
    form.actionCut->setEnabled(false);
    form.actionPaste->setEnabled(ClipboardSeam::instance().text().startsWith("ORDER_"));
    enable({form.actionMix, form.actionOverwrite, form.action_Insert}, false);
    form.actionDelete->setEnabled(true);
    enable({form.actionInsert_Order, form.actionDuplicate_Order, form.actionClone_Patterns, form.actionClone_Order},
           controller.canAddNewOrder(controller.getCurrentSongNumber()));
    enable(selectionGroup, false);
    form.actionReplace_Instrument->setEnabled(false);
    enable(transposeAndValuesGroup, false);
    form.actionCopy->setEnabled(orderListHasSelection);
}

void MenuEnablingRules::setOrderSelection(bool isSelected)
{
    orderListHasSelection = isSelected;
    form.actionCopy->setEnabled(isSelected);
}

void MenuEnablingRules::focusInstrumentList()
{
    patternEditorActive_ = false;
    orderListActive_ = false;
    instrumentListActive_ = true;
    enable(pasteGroup, false);
    form.actionDelete->setEnabled(true);  // it removes the instrument
    enable(selectionGroup, false);
    form.actionReplace_Instrument->setEnabled(false);
    enable(transposeAndValuesGroup, false);
}

void MenuEnablingRules::followCurrentTrack()
{
    const SoundSource source = controller.getCurrentTrackDescriptor().source;
    const bool hasFree = controller.findFirstFreeInstrumentNumber() != -1;
    form.actionNew_Instrument->setEnabled(hasFree && source != SoundSource::RHYTHM);
    form.actionNew_Drumki_t->setEnabled(hasFree && source == SoundSource::ADPCM);
}

void MenuEnablingRules::refreshFocusedEditor()
{
    if (orderListActive_)
        focusOrderList();
    else if (patternEditorActive_)
        focusPatternEditor();
}

void MenuEnablingRules::followEditMode()
{
    refreshFocusedEditor();
    form.action_Toggle_Bookmark->setEnabled(!controller.isJamMode());
}

void MenuEnablingRules::followUndoStack(const QUndoStack& stack)
{
    form.actionUndo->setEnabled(stack.canUndo());
    form.actionRedo->setEnabled(stack.canRedo());
}

void MenuEnablingRules::followInstrumentSelection(bool hasInstrument)
{
    const bool hasFree = controller.findFirstFreeInstrumentNumber() != -1;
    form.actionLoad_From_File->setEnabled(hasFree);
    form.actionImport_From_Bank_File->setEnabled(hasFree);
    for (QAction* action :
         {form.actionRemove_Instrument, form.actionClone_Instrument, form.actionDeep_Clone_Instrument,
          form.actionSave_To_File, form.actionExport_To_Bank_File, form.actionRename_Instrument, form.actionEdit})
        action->setEnabled(hasInstrument);
}
