#pragma once

/// What the pattern editor's mirror commands ask of the panel they bring up to date; the
/// pattern editor panel implements it. Commands never own or delete the panel.
class PatternEditorMirrorTarget
{
public:
    /// Marks the texts as changed, with `patternSizeChanged` also the backgrounds and the
    /// overlay, and repaints at once.
    virtual void redrawForPatternChange(bool patternSizeChanged) = 0;
    /// The next typed character starts a new value (an entry's undo calls it).
    virtual void resetEntryCount() = 0;

protected:
    ~PatternEditorMirrorTarget() = default;
};
