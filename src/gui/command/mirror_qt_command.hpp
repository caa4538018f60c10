#pragma once

#include <QUndoCommand>

namespace gui_command_impl
{
/// The common part of every editor's mirror commands. A mirror stands on the window's
/// undo stack for one model command of the controller's history: it holds no module
/// data, only the editor panel whose picture it brings up to date after the controller
/// has changed the model, the CommandId of the model command (its id(), so the stack
/// merges exactly the commands the history merges) and whether the whole picture or
/// only its texts are redrawn.
///
/// `Panel` is what a family's commands ask of their panel (PatternEditorMirrorTarget,
/// OrderListMirrorTarget). The panel is not owned: the panels live as long as the window
/// that owns the stack.
template <class Panel>
class MirrorQtCommand : public QUndoCommand
{
public:
    using PanelType = Panel;

    int id() const override { return commandId; }

protected:
    MirrorQtCommand(int newCommandId, Panel* panel, bool newRedrawAll)
        : QUndoCommand(nullptr), editorPanel(panel), commandId(newCommandId), redrawAll(newRedrawAll)
    {}

    Panel* const editorPanel;
    const int commandId;
    const bool redrawAll;
};
}  // namespace gui_command_impl
