// Keys typed into the cells, the step edit keys, the operations on the selection and
// the context menus of the pattern editor panel. Until entry is built here the panel
// only navigates: these hand every key back and change nothing.

#include <QKeyEvent>
#include "gui/pattern_editor/pattern_editor_panel.hpp"

bool PatternEditorPanel::enterStepEditKey(QKeyEvent*) { return false; }

bool PatternEditorPanel::enterKeyIntoCell(QKeyEvent*) { return false; }

void PatternEditorPanel::openPatternContextMenu(const PatternCell&, QPoint) {}

void PatternEditorPanel::openHeaderContextMenu(const PatternCell&, QPoint) {}

void PatternEditorPanel::onNoteTransposePressed(int) {}

void PatternEditorPanel::onChangeValuesPressed(int) {}

void PatternEditorPanel::onDeletePressed() {}

void PatternEditorPanel::onPastePressed() {}

void PatternEditorPanel::onPasteMixPressed() {}

void PatternEditorPanel::onPasteInsertPressed() {}

void PatternEditorPanel::onPasteOverwritePressed() {}

void PatternEditorPanel::onExpandPressed() {}

void PatternEditorPanel::onShrinkPressed() {}

void PatternEditorPanel::onInterpolatePressed() {}

void PatternEditorPanel::onReversePressed() {}

void PatternEditorPanel::onReplaceInstrumentPressed() {}

void PatternEditorPanel::copySelectedCells() {}

void PatternEditorPanel::cutSelectedCells() {}
