#include "gui/command/pattern_editor_entry_qt_command.hpp"

#include "gui/pattern_editor/pattern_editor_panel.hpp"

namespace gui_command_impl
{
PatternEditorEntryQtCommand::PatternEditorEntryQtCommand(int commandId, PatternEditorPanel* panel, bool redrawAll,
                                                         const PatternCell& position, bool secondEntry)
    : MirrorEntryQtCommand(commandId, panel, redrawAll, position, secondEntry)
{}
}  // namespace gui_command_impl
