#pragma once

#include <QUndoCommand>
#include <QUndoStack>
#include <memory>
#include <stdexcept>
#include "controller/halvor_quintet.hpp"

namespace gui_command_impl
{
/// Runs one edit of the controller and mirrors it on the window's undo stack so that the
/// stack gains a command exactly when the controller's history gains an entry.
///
/// The controller refuses an edit it cannot apply with a std::logic_error before any
/// change: that refusal is silent here (false, nothing pushed). An edit that merged into
/// the history's newest entry pushes nothing either; its mirror only repaints, as its
/// redo would. Leaving the merge to the stack is not enough: QUndoStack never merges
/// into the command at its clean index, and a second character after a save would leave
/// two undo steps for one entry of the history.
///
/// `makeMirror` builds the mirror (a new QUndoCommand, owned by the caller until pushed).
/// When the stack is gone, the mirror still repaints.
template <class Edit, class MakeMirror>
bool runMirroredEdit(HalvorQuintet& core, const std::weak_ptr<QUndoStack>& stack, Edit&& edit, MakeMirror&& makeMirror)
{
    const std::size_t entriesBefore = core.getUndoCount();
    try {
        edit();
    } catch (const std::logic_error&) {
        return false;
    }
    std::unique_ptr<QUndoCommand> mirror(makeMirror());
    const std::shared_ptr<QUndoStack> undoStack = stack.lock();
    if (undoStack && core.getUndoCount() > entriesBefore)
        undoStack->push(mirror.release());
    else
        mirror->redo();
    return true;
}
}  // namespace gui_command_impl
