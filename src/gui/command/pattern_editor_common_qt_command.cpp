#include "gui/command/pattern_editor_common_qt_command.hpp"

#include "gui/pattern_editor/pattern_editor_panel.hpp"

namespace gui_command_impl
{
PatternEditorCommonQtCommand::PatternEditorCommonQtCommand(int commandId, PatternEditorPanel* panel, bool redrawAll)
    : MirrorQtCommand(commandId, panel, redrawAll)
{}

void PatternEditorCommonQtCommand::undo() { editorPanel->redrawForPatternChange(redrawAll); }

void PatternEditorCommonQtCommand::redo() { editorPanel->redrawForPatternChange(redrawAll); }
}  // namespace gui_command_impl
