/*
 * Binds each pattern edit's CommandId and redraw choice into a type of its own, so code that
 * mirrors an edit picks a type and passes only the panel, plus the cell and the second-character
 * flag for typed values. The id must be that of the model command, because QUndoStack offers a new
 * command to the previous one for merging only when their ids are equal. The redraw choice reaches
 * redrawForPatternChange on push, undo and redo alike: with false just the texts are marked as
 * changed, so an edit that alters backgrounds or the overlay needs true.
 */
#pragma once

#include "gui/command/mirror_qt_command_redraw.hpp"
#include "gui/command/pattern_editor_common_qt_command.hpp"
#include "gui/command/pattern_editor_entry_qt_command.hpp"

namespace gui_command_impl
{
// For edits done in one go: QUndoCommand's own mergeWith stays in place and returns false, so two
// equal edits in a row remain two undo steps.
template <CommandId Id, bool RedrawAll>
using PatternEditorCommonQtCommandRedraw = MirrorQtCommandRedraw<PatternEditorCommonQtCommand, Id, RedrawAll>;
// For values typed one character at a time: a second character at the same cell joins the open
// first one, so 1 and then F leave a single undo step, while a third character starts the next.
template <CommandId Id, bool RedrawAll>
using PatternEditorEntryQtCommandRedraw = MirrorQtCommandRedraw<PatternEditorEntryQtCommand, Id, RedrawAll>;

// The pattern editor's mirrors, one per CommandId. Those whose edit can change the
// colouring of other cells (effect ids, moved or erased rows, blocks) redraw everything.
using SetKeyOnToStepQtCommand = PatternEditorCommonQtCommandRedraw<SET_KEY_ON_TO_STEP, false>;
using SetKeyOffToStepQtCommand = PatternEditorCommonQtCommandRedraw<SET_KEY_OFF_TO_STEP, false>;
using EraseStepQtCommand = PatternEditorCommonQtCommandRedraw<ERASE_STEP, true>;
using SetInstrumentToStepQtCommand = PatternEditorEntryQtCommandRedraw<SET_INSTRUMENT_TO_STEP, false>;
using EraseInstrumentInStepQtCommand = PatternEditorCommonQtCommandRedraw<ERASE_INSTRUMENT_IN_STEP, false>;
using SetVolumeToStepQtCommand = PatternEditorEntryQtCommandRedraw<SET_VOLUME_TO_STEP, false>;
using EraseVolumeInStepQtCommand = PatternEditorCommonQtCommandRedraw<ERASE_VOLUME_IN_STEP, false>;
using SetEffectIDToStepQtCommand = PatternEditorEntryQtCommandRedraw<SET_EFFECT_ID_TO_STEP, true>;
using EraseEffectInStepQtCommand = PatternEditorCommonQtCommandRedraw<ERASE_EFFECT_IN_STEP, true>;
using SetEffectValueToStepQtCommand = PatternEditorEntryQtCommandRedraw<SET_EFFECT_VALUE_TO_STEP, false>;
using EraseEffectValueInStepQtCommand = PatternEditorCommonQtCommandRedraw<ERASE_EFFECT_VALUE_IN_STEP, true>;
using InsertStepQtCommand = PatternEditorCommonQtCommandRedraw<INSERT_STEP, true>;
using DeletePreviousStepQtCommand = PatternEditorCommonQtCommandRedraw<DELETE_PREVIOUS_STEP, true>;
using PasteCopiedDataToPatternQtCommand = PatternEditorCommonQtCommandRedraw<PASTE_COPIED_DATA_TO_PATTERN, true>;
using EraseCellsInPatternQtCommand = PatternEditorCommonQtCommandRedraw<ERASE_CELLS_IN_PATTERN, true>;
using PasteMixCopiedDataToPatternQtCommand = PatternEditorCommonQtCommandRedraw<PASTE_MIX_COPIED_DATA_TO_PATTERN, true>;
using TransposeNoteInPatternQtCommand = PatternEditorCommonQtCommandRedraw<TRANSPOSE_NOTE_IN_PATTERN, false>;
using ChangeValuesInPatternQtCommand = PatternEditorCommonQtCommandRedraw<CHANGE_VALUES_IN_PATTERN, true>;
using ExpandPatternQtCommand = PatternEditorCommonQtCommandRedraw<EXPAND_PATTERN, true>;
using ShrinkPatternQtCommand = PatternEditorCommonQtCommandRedraw<SHRINK_PATTERN, true>;
using SetEchoBufferAccessQtCommand = PatternEditorCommonQtCommandRedraw<SET_ECHO_BUFFER_ACCESS, false>;
using InterpolatePatternQtCommand = PatternEditorCommonQtCommandRedraw<INTERPOLATE_PATTERN, false>;
using ReversePatternQtCommand = PatternEditorCommonQtCommandRedraw<REVERSE_PATTERN, true>;
using ReplaceInstrumentInPatternQtCommand = PatternEditorCommonQtCommandRedraw<REPLACE_INSTRUMENT_IN_PATTERN, false>;
using PasteOverwriteCopiedDataToPatternQtCommand =
    PatternEditorCommonQtCommandRedraw<PASTE_OVERWRITE_COPIED_DATA_TO_PATTERN, true>;
using PasteInsertCopiedDataToPatternQtCommand =
    PatternEditorCommonQtCommandRedraw<PASTE_INSERT_COPIED_DATA_TO_PATTERN, true>;
}  // namespace gui_command_impl
