#pragma once

// The pattern editor fixture with what the entry, clipboard and operation tests share:
// cursor placement on a cell, the depths of both histories, plain settings.

#include <QUndoStack>
#include "gui/pattern_editor/pattern_editor_fixture.hpp"

namespace pattern_editor_test
{
class PatternEntryFixture : public PatternEditorFixture
{
protected:
    void SetUp() override
    {
        PatternEditorFixture::SetUp();
        config->setReverseFMVolumeOrder(false);
        config->setInstrumentMask(true);
        config->setVolumeMask(true);
        config->setMoveCursorToRight(false);
        config->setFill00ToEffectValue(false);
        config->setWarpCursor(true);
        core->changeConfiguration(config);
        if (core->isJamMode()) core->toggleJamMode();  // a new controller starts in jam mode
    }

    /// The cursor on a cell of a shown track.
    void goTo(int visIdx, int column, int order, int stepIndex)
    {
        placeCursor(order, stepIndex);
        const PatternCell c = cursor();
        panel->moveCursorColumns(panel->columnDistance(c.track, c.column, visIdx, column, false));
        ASSERT_EQ(cursor().track, visIdx);
        ASSERT_EQ(cursor().column, column);
        ASSERT_EQ(cursor().step, stepIndex);
    }

    /// Entries in the controller's history and on the window's undo stack that undo can take back.
    std::pair<int, int> depths() const { return {static_cast<int>(core->getUndoCount()), undoStack->index()}; }

    /// Undo as the window's Undo action does it.
    void undo()
    {
        core->undo();
        undoStack->undo();
    }
    void redo()
    {
        core->redo();
        undoStack->redo();
    }
};
}  // namespace pattern_editor_test
