#pragma once

#include "gui/command/mirror_qt_command.hpp"
#include "gui/command/pattern_editor_mirror_target.hpp"

namespace gui_command_impl
{
/// The pattern editor's mirror commands: undo and redo repaint the pattern panel at once
/// (its texts, and with `redrawAll` its backgrounds and overlay too). They never merge.
class PatternEditorCommonQtCommand : public MirrorQtCommand<PatternEditorMirrorTarget>
{
public:
    PatternEditorCommonQtCommand(int newCommandId, PatternEditorMirrorTarget* panel, bool newRedrawAll);
    void undo() override;
    void redo() override;
};
}  // namespace gui_command_impl
