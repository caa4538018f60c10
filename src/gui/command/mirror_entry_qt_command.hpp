#pragma once

#include <QUndoCommand>

namespace gui_command_impl
{
/// A mirror of a value typed one character at a time into one cell: built on a family's
/// common mirror (`Common`, which repaints that family's panel), it remembers the cell
/// (`Position`, compared with ==) and whether its value is complete.
///
/// A first-character mirror absorbs at most one following second-character mirror at
/// the same cell, the rule by which the controller's history merges the model commands;
/// any later merge attempt, merged or not, closes it. Undo also resets the panel's entry
/// count, so the next character typed after an undo starts a new value.
template <class Common, class Position>
class MirrorEntryQtCommand : public Common
{
public:
    void undo() override
    {
        Common::undo();
        this->editorPanel->resetEntryCount();
    }

    bool mergeWith(const QUndoCommand* other) override
    {
        if (other->id() != this->commandId || isComplete) {
            isComplete = true;
            return false;
        }
        const auto* entry = dynamic_cast<const MirrorEntryQtCommand*>(other);
        const bool merged = entry && entry->entryPosition == entryPosition && entry->isComplete;
        isComplete = true;
        if (merged) this->redo();
        return merged;
    }

    const Position& getEntryPosition() const { return entryPosition; }
    bool getIsComplete() const { return isComplete; }

protected:
    /// `secondEntry`: the entry was the second character of its value, so it is complete.
    MirrorEntryQtCommand(int newCommandId, typename Common::PanelType* panel, bool newRedrawAll,
                         const Position& position, bool secondEntry)
        : Common(newCommandId, panel, newRedrawAll), entryPosition(position), isComplete(secondEntry)
    {}

private:
    const Position entryPosition;
    bool isComplete;
};
}  // namespace gui_command_impl
