/*
 * Drives the panel's block operations through its slots and through wheel events, then reads the
 * results back from the song's steps. In each test show() comes first because it creates the
 * panel; a cursor position or a selection then picks the cells, and the slot edits them. depths()
 * tells whether an edit was recorded and lastMirrorId() which kind it was, so a refused operation
 * shows up as unchanged depths.
 */
#include <QWheelEvent>
#include "gui/pattern_editor/entry_fixture.hpp"

namespace
{
using namespace pattern_editor_test;

class PatternOperationsTest : public PatternEntryFixture
{
protected:
    // Before the first edit the index is 0, command(-1) gives null and the result is -1.
    int lastMirrorId() const
    {
        const QUndoCommand* last = undoStack->command(undoStack->index() - 1);
        return last ? last->id() : -1;
    }
    std::vector<int> notes(int track, int from, int count)
    {
        std::vector<int> values;
        for (int s = from; s < from + count; ++s)
            values.push_back(step(track, 0, s).getNoteNumber());
        return values;
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(panel->width() / 2.0, panel->height() / 2.0);
        QWheelEvent event(at, panel->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(panel, &event);
    }
};

TEST_F(PatternOperationsTest, TransposeCoversOnlyTracksWhoseNoteColumnIsInside)
{
    show();
    for (int t = 0; t < 3; ++t)
        step(t, 0, 0).setNoteNumber(40 + t);

    goTo(0, 2, 0, 0);  // volume column, no selection
    panel->onNoteTransposePressed(1);
    EXPECT_EQ(notes(0, 0, 1), std::vector<int>{40});
    EXPECT_EQ(depths(), std::make_pair(0, 0));
    goTo(0, 0, 0, 0);
    panel->onNoteTransposePressed(12);
    EXPECT_EQ(notes(0, 0, 1), std::vector<int>{52});
    EXPECT_EQ(lastMirrorId(), 48);

    // Cells are track, column, order, step. The block runs from the volume column of track 0 to
    // the note column of track 1, so track 0's note lies outside and track 1 goes from 41 to 40.
    panel->setSelectionArea({0, 2, 0, 0}, {1, 0, 0, 0});
    panel->onNoteTransposePressed(-1);
    EXPECT_EQ(step(0, 0, 0).getNoteNumber(), 52);
    EXPECT_EQ(step(1, 0, 0).getNoteNumber(), 40);
    EXPECT_EQ(step(2, 0, 0).getNoteNumber(), 42);
    EXPECT_EQ(depths(), std::make_pair(2, 2));

    core->toggleJamMode();
    panel->onNoteTransposePressed(1);
    core->toggleJamMode();
    EXPECT_EQ(depths(), std::make_pair(2, 2));
}

TEST_F(PatternOperationsTest, ReplaceInstrumentCoversOnlyTracksWhoseInstrumentColumnIsInside)
{
    show();
    for (int t = 0; t < 3; ++t)
        step(t, 0, 1).setInstrumentNumber(1);
    core->setCurrentInstrument(0);
    // Track 0 enters at column 2 and track 2 ends at column 0, so track 1 alone has its
    // instrument, column 1, inside.
    panel->setSelectionArea({0, 2, 0, 0}, {2, 0, 0, 3});
    panel->onReplaceInstrumentPressed();
    EXPECT_EQ(step(0, 0, 1).getInstrumentNumber(), 1);
    EXPECT_EQ(step(1, 0, 1).getInstrumentNumber(), 0);
    EXPECT_EQ(step(2, 0, 1).getInstrumentNumber(), 1);
    EXPECT_EQ(lastMirrorId(), 57);

    // Refused: no current instrument, no selection, no instrument column inside.
    core->setCurrentInstrument(-1);
    panel->onReplaceInstrumentPressed();
    core->setCurrentInstrument(0);
    panel->setSelectionArea({0, 2, 0, 0}, {1, 0, 0, 3});
    panel->onReplaceInstrumentPressed();
    panel->onSelectPressed(0);
    panel->onReplaceInstrumentPressed();
    EXPECT_EQ(depths(), std::make_pair(1, 1));
}

TEST_F(PatternOperationsTest, RowOperationsRearrangeTheSelection)
{
    struct Case
    {
        const char* name;
        void (*slot)(PatternEditorPanel&);
        std::vector<int> before;
        std::vector<int> after;
        int mirrorId;
    };
    // Expand moves step s to 2s, so 12 and 13 drop out of the four-row block; shrink keeps steps 0
    // and 2. Interpolate adds 10/3 per step from 10 to 20, and 13.3 and 16.7 are cut to 13 and 16,
    // not rounded.
    const Case cases[] = {
        {"expand", [](PatternEditorPanel& p) { p.onExpandPressed(); }, {10, 11, 12, 13}, {10, -1, 11, -1}, 52},
        {"shrink", [](PatternEditorPanel& p) { p.onShrinkPressed(); }, {10, 11, 12, 13}, {10, 12, -1, -1}, 53},
        {"reverse", [](PatternEditorPanel& p) { p.onReversePressed(); }, {10, 11, -1, 13}, {13, -1, 11, 10}, 56},
        {"interpolate",
         [](PatternEditorPanel& p) { p.onInterpolatePressed(); },
         {10, -1, -1, 20},
         {10, 13, 16, 20},
         55},
    };
    show();
    for (const Case& c : cases) {
        // Step 4 holds 30 as a guard below the block: a change there would mean the operation
        // spilled past the selection.
        for (int s = 0; s < 5; ++s)
            step(0, 0, s).setNoteNumber(s < 4 ? c.before[static_cast<size_t>(s)] : 30);
        panel->onSelectPressed(0);
        const int entries = depths().first;
        c.slot(*panel);  // without a selection: nothing
        EXPECT_EQ(depths().first, entries) << c.name;
        panel->setSelectionArea({0, 0, 0, 0}, {0, 0, 0, 3});
        c.slot(*panel);
        EXPECT_EQ(notes(0, 0, 4), c.after) << c.name;
        EXPECT_EQ(step(0, 0, 4).getNoteNumber(), 30) << c.name;
        EXPECT_EQ(depths(), std::make_pair(entries + 1, entries + 1)) << c.name;
        EXPECT_EQ(lastMirrorId(), c.mirrorId) << c.name;
    }
}

TEST_F(PatternOperationsTest, ChangeValuesStaysInRangeAndFollowsTheReversedOrder)
{
    show();
    step(0, 0, 0).setInstrumentNumber(127);
    step(0, 0, 0).setVolume(100);
    step(0, 0, 0).setEffectId(0, "0A");
    step(0, 0, 0).setEffectValue(0, 250);
    step(6, 0, 0).setVolume(14);
    // Columns 1 to 4 take in instrument, volume, effect id and effect value. Adding 16 gives 143,
    // 116 and 266, of which the first is held at 127 and the last at 255; the id stays.
    panel->setSelectionArea({0, 1, 0, 0}, {0, 4, 0, 0});
    panel->onChangeValuesPressed(16);
    EXPECT_EQ(step(0, 0, 0).getInstrumentNumber(), 127);
    EXPECT_EQ(step(0, 0, 0).getVolume(), 116);
    EXPECT_EQ(step(0, 0, 0).getEffectValue(0), 255);
    EXPECT_EQ(step(0, 0, 0).getEffectId(0), "0A");
    EXPECT_EQ(lastMirrorId(), 49);

    config->setReverseFMVolumeOrder(true);
    core->changeConfiguration(config);
    panel->onChangeValuesPressed(1);
    EXPECT_EQ(step(0, 0, 0).getVolume(), 115);

    // An SSG volume is held at the track's range; the cursor cell alone without a selection.
    panel->onSelectPressed(0);
    // Track 6 holds 14, and 14 + 16 is cut to 15. The reversed order is still set, yet this volume
    // goes up.
    goTo(6, 2, 0, 0);
    panel->onChangeValuesPressed(16);
    EXPECT_EQ(step(6, 0, 0).getVolume(), 15);
    EXPECT_EQ(depths(), std::make_pair(3, 3));
}

TEST_F(PatternOperationsTest, WheelWithControlTransposesWithShiftChangesValues)
{
    show();
    step(0, 0, 0).setNoteNumber(40);
    step(0, 0, 0).setInstrumentNumber(4);
    goTo(0, 0, 0, 0);
    // Two notches of 120 in one event raise the note by 2 but leave a single undo entry.
    wheel(240, Qt::ControlModifier);
    EXPECT_EQ(step(0, 0, 0).getNoteNumber(), 42);
    goTo(0, 1, 0, 0);
    wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(step(0, 0, 0).getInstrumentNumber(), 3);
    EXPECT_EQ(cursor().step, 0);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(cursor().step, 1);
    EXPECT_EQ(depths(), std::make_pair(2, 2));
}
}  // namespace
