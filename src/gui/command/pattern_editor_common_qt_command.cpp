/*
 * Both directions make the same repaint call, because the mirror holds no pattern data: the
 * controller has changed the model before either one runs.
 */
#include "gui/command/pattern_editor_common_qt_command.hpp"

namespace gui_command_impl
{
PatternEditorCommonQtCommand::PatternEditorCommonQtCommand(int newCommandId, PatternEditorMirrorTarget* panel,
                                                           bool newRedrawAll)
    : MirrorQtCommand(newCommandId, panel, newRedrawAll)
{}

void PatternEditorCommonQtCommand::undo() { editorPanel->redrawForPatternChange(redrawAll); }

void PatternEditorCommonQtCommand::redo() { editorPanel->redrawForPatternChange(redrawAll); }
}  // namespace gui_command_impl
