/*
 * Runs commands and moves them between two stacks whose newest entry is at the back; undo and redo
 * share `move` with the stacks swapped.
 */
#include "controller/command_history.hpp"

#include <utility>

void CommandHistory::invoke(std::unique_ptr<AbstractCommand> command)
{
    // Runs before either stack is touched, so an exception leaves both intact.
    command->redo();
    redoStack.clear();
    // The merged command is destroyed on return, so the older one must now undo both edits.
    if (!undoStack.empty() && undoStack.back()->mergeWith(command.get())) return;
    undoStack.push_back(std::move(command));
}

template <class Step>
void CommandHistory::move(Stack& from, Stack& to, Step step)
{
    if (from.empty()) return;
    // Off the stack first: a command that raises must not stay recorded.
    std::unique_ptr<AbstractCommand> command = std::move(from.back());
    from.pop_back();
    step(*command);
    to.push_back(std::move(command));
}

void CommandHistory::undo()
{
    move(undoStack, redoStack, [](AbstractCommand& command) { command.undo(); });
}

void CommandHistory::redo()
{
    move(redoStack, undoStack, [](AbstractCommand& command) { command.redo(); });
}

void CommandHistory::clear()
{
    undoStack.clear();
    redoStack.clear();
}
