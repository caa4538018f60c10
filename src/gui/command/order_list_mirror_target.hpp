#pragma once

/// What the order list's mirror commands ask of the panel they bring up to date; the
/// order list panel implements it. Commands never own or delete the panel.
class OrderListMirrorTarget
{
public:
    /// Keeps the cursor inside the song (telling the controller when it moves) and
    /// announces the edit.
    virtual void onOrderEdited() = 0;
    /// Marks the texts as changed, with `redrawAll` also the backgrounds, and repaints at
    /// once.
    virtual void redrawForPatternChange(bool redrawAll) = 0;
    /// The next typed digit starts a new pattern number (an entry's undo calls it).
    virtual void resetEntryCount() = 0;

protected:
    ~OrderListMirrorTarget() = default;
};
