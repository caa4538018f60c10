#include "gui/command/pattern_editor_entry_qt_command.hpp"

namespace gui_command_impl
{
PatternEditorEntryQtCommand::PatternEditorEntryQtCommand(int commandId, PatternEditorMirrorTarget* panel,
                                                         bool redrawAll, const PatternCell& position, bool secondEntry)
    : MirrorEntryQtCommand(commandId, panel, redrawAll, position, secondEntry)
{}
}  // namespace gui_command_impl
