#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include "controller/abstract_command.hpp"

/// The controller's undo and redo stacks of model commands, without a size limit.
/// GUI thread only.
class CommandHistory
{
public:
    CommandHistory() = default;
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

    /// Runs the command and records it, folding it into the newest command when
    /// that one accepts the merge. The redo stack is emptied. A command whose first
    /// run raises is dropped and the exception passes on, both stacks unchanged.
    void invoke(std::unique_ptr<AbstractCommand> command);
    /// Undoes the newest command and moves it to the redo stack; nothing when empty.
    /// A command that raises is dropped and the exception passes on.
    void undo();
    /// Redoes the most recently undone command; nothing when none is left.
    /// A command that raises is dropped and the exception passes on.
    void redo();
    void clear();

    std::size_t getUndoCount() const { return undoStack.size(); }
    std::size_t getRedoCount() const { return redoStack.size(); }

private:
    using Stack = std::deque<std::unique_ptr<AbstractCommand>>;
    Stack undoStack;
    Stack redoStack;

    /// Takes the newest command off `from`, runs `step` on it, then keeps it on `to`.
    template <class Step>
    static void move(Stack& from, Stack& to, Step step);
};
