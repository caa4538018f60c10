/*
 * Only forwards to the mirror template, where a first-character entry absorbs the second one typed
 * at an equal cell and then closes.
 */
#include "gui/command/pattern_editor_entry_qt_command.hpp"

namespace gui_command_impl
{
PatternEditorEntryQtCommand::PatternEditorEntryQtCommand(int newCommandId, PatternEditorMirrorTarget* panel,
                                                         bool newRedrawAll, const PatternCell& position,
                                                         bool secondEntry)
    : MirrorEntryQtCommand(newCommandId, panel, newRedrawAll, position, secondEntry)
{}
}  // namespace gui_command_impl
