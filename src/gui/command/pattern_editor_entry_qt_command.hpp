#pragma once

#include "gui/command/mirror_entry_qt_command.hpp"
#include "gui/command/pattern_editor_common_qt_command.hpp"
#include "gui/widgets/pattern_cell.hpp"

namespace gui_command_impl
{
/// The mirror of a value typed into a pattern cell: its position is the panel's cursor
/// (visible track index, column, order, step) at the time of the entry.
class PatternEditorEntryQtCommand : public MirrorEntryQtCommand<PatternEditorCommonQtCommand, PatternCell>
{
public:
    PatternEditorEntryQtCommand(int newCommandId, PatternEditorMirrorTarget* panel, bool newRedrawAll,
                                const PatternCell& position, bool secondEntry);
};
}  // namespace gui_command_impl
