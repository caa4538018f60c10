#pragma once

// How the pattern editor panel runs an edit of the controller; included by the panel's
// entry, clipboard and operation files only.

#include <utility>
#include "controller/halvor_quintet.hpp"
#include "gui/command/pattern_editor_qt_commands.hpp"
#include "gui/command/run_mirrored_edit.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"

template <class Mirror, class Edit>
bool PatternEditorPanel::runEdit(Edit&& edit)
{
    return gui_command_impl::runMirroredEdit(*core_, commandStack, std::forward<Edit>(edit),
                                             [this] { return new Mirror(this); });
}

template <class Mirror, class Edit>
bool PatternEditorPanel::runEntryEdit(Edit&& edit, const PatternCell& position)
{
    // A mirror is pushed only for a new entry of the history, which is then the first
    // character of its value as far as the undo stack is concerned.
    return gui_command_impl::runMirroredEdit(*core_, commandStack, std::forward<Edit>(edit),
                                             [this, &position] { return new Mirror(this, position, false); });
}
