/*
 * Types into the pattern editor panel and checks what reaches the song. Key events, direct slot
 * calls and MIDI messages go in; the tests then read the step, the cursor and the depths of two
 * histories, the controller's and the window's undo stack. These two must grow and shrink
 * together, because one undo takes an entry from each. Most tests run a table of cases on one
 * panel, so a case either resets the song, measures depths relative to a starting value or moves
 * on to an untouched step.
 */
#include <QSignalSpy>
#include <thread>
#include "audio/midi_input_manager.hpp"
#include "gui/pattern_editor/entry_fixture.hpp"

namespace
{
using namespace pattern_editor_test;

// Tracks of the standard song: 0-5 FM, 6-8 SSG, 9-14 rhythm, 15 ADPCM.
constexpr int fmTrackNumber = 0;
constexpr int ssgTrackNumber = 6;
constexpr int rhythmTrackNumber = 9;

class PatternEntryTest : public PatternEntryFixture
{};

/// Steps of a key sequence: a key, or one of these.
enum Action : int
{
    // Negative, so they can share a list of ints with Qt's key codes, which are positive.
    MOVE_AWAY_AND_BACK = -1,
    SET_CLEAN = -2,
    UNDO = -3,
};

TEST_F(PatternEntryTest, HexDigitsMergeExactlyWhenTheHistoryMerges)
{
    struct Case
    {
        const char* name;
        int track, column;
        std::vector<int> actions;
        int expectedValue;
        int expectedEntries;  // on both histories
        int expectedStep;     // the cursor starts on step 0, edit step 1
    };
    // A second digit joins the first only if the result is in range: 1 then A gives 0x1A in one
    // entry. 8 then 0 would be 128, above the 127 of instruments and FM volumes, so the 0 replaces
    // the 8 in an entry of its own; the cursor still moves down as after a full value. The limits
    // are 15 for SSG volumes and 31 for rhythm volumes.
    const Case cases[] = {
        {"two digits", fmTrackNumber, 1, {Qt::Key_1, Qt::Key_A}, 0x1A, 1, 1},
        {"one digit keeps the cursor", fmTrackNumber, 1, {Qt::Key_1}, 0x01, 1, 0},
        {"undo, then a new first digit", fmTrackNumber, 1, {Qt::Key_1, UNDO, Qt::Key_A}, 0x0A, 1, 0},
        {"a move between the digits", fmTrackNumber, 1, {Qt::Key_1, MOVE_AWAY_AND_BACK, Qt::Key_A}, 0x0A, 2, 0},
        {"instrument out of range", fmTrackNumber, 1, {Qt::Key_8, Qt::Key_0}, 0x00, 2, 1},
        {"a save between the digits", fmTrackNumber, 1, {Qt::Key_1, SET_CLEAN, Qt::Key_A}, 0x1A, 1, 1},
        {"FM volume", fmTrackNumber, 2, {Qt::Key_7, Qt::Key_F}, 0x7F, 1, 1},
        {"FM volume out of range", fmTrackNumber, 2, {Qt::Key_8, Qt::Key_0}, 0x00, 2, 1},
        {"SSG volume out of range", ssgTrackNumber, 2, {Qt::Key_1, Qt::Key_0}, 0x00, 2, 1},
        {"rhythm volume out of range", rhythmTrackNumber, 2, {Qt::Key_2, Qt::Key_0}, 0x00, 2, 1},
        {"rhythm volume", rhythmTrackNumber, 2, {Qt::Key_1, Qt::Key_F}, 0x1F, 1, 1},
        {"effect value", fmTrackNumber, 4, {Qt::Key_F, Qt::Key_F}, 0xFF, 1, 1},
        {"effect value in column 4", fmTrackNumber, 10, {Qt::Key_3, Qt::Key_2}, 0x32, 1, 1},
    };
    show();
    for (const Case& c : cases) {
        // The expected depths are absolute, so each case needs a new song and both histories
        // empty.
        core->makeNewModule();
        undoStack->clear();
        load();
        // Shows the effect column the case types into: column 10 needs three expansions, column 4
        // none, and for columns 1 and 2 the loop does not run.
        for (int i = 0; i < (c.column - 3) / 2; ++i)
            panel->onExpandEffectColumnPressed(c.track);
        goTo(c.track, c.column, 0, 0);
        for (int action : c.actions) {
            if (action == MOVE_AWAY_AND_BACK) {
                // Ends on the same cell, yet the move has closed the entry: the next digit starts
                // a new value.
                key(Qt::Key_Down);
                key(Qt::Key_Up);
            } else if (action == SET_CLEAN) {
                // QUndoStack does not merge a pushed command into one at its clean index. A plain
                // push of the second digit would leave two entries here, but the case expects one
                // on both histories.
                undoStack->setClean();
            } else if (action == UNDO) {
                undo();
            } else {
                key(action);
            }
        }
        const auto value = [&] {
            const Step& s = step(c.track, 0, 0);
            // Effect values sit in every second column from 4 on: column 10 is effect 3.
            return c.column == 1   ? s.getInstrumentNumber()
                   : c.column == 2 ? s.getVolume()
                                   : s.getEffectValue((c.column - 4) / 2);
        };
        EXPECT_EQ(value(), c.expectedValue) << c.name;
        EXPECT_EQ(depths(), std::make_pair(c.expectedEntries, c.expectedEntries)) << c.name;
        EXPECT_EQ(cursor().step, c.expectedStep) << c.name;
        // One undo per entry takes the cell back to empty on both histories.
        for (int i = 0; i < c.expectedEntries; ++i)
            undo();
        EXPECT_EQ(depths(), std::make_pair(0, 0)) << c.name;
        EXPECT_EQ(value(), -1) << c.name;
    }
}

TEST_F(PatternEntryTest, UndoOfAFirstDigitStartsTheNextValueAnewAlsoAfterRedo)
{
    show();
    goTo(fmTrackNumber, 1, 0, 0);
    key(Qt::Key_1);
    undo();
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getInstrumentNumber(), -1);
    redo();
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getInstrumentNumber(), 1);
    // The redo brings back the 1 but not the wait for a second digit, so the result is 2 and not
    // 0x12.
    key(Qt::Key_2);
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getInstrumentNumber(), 2);
    EXPECT_EQ(depths(), std::make_pair(2, 2));
}

TEST_F(PatternEntryTest, FollowModePlaybackNeitherMergesNorMovesTheCursor)
{
    config->setFollowMode(true);
    show();
    goTo(fmTrackNumber, 2, 0, 0);
    core->setFollowPlay(true);
    core->playSong();
    const PatternCell start = cursor();
    // The cursor follows playback; typing goes to wherever it stands.
    const int s = start.step;
    key(Qt::Key_1);
    key(Qt::Key_A);
    core->stopPlayback();
    // Merged digits would give 0x1A in one entry. During followed playback each digit stands
    // alone, so A replaces the 1 and both histories hold two entries.
    EXPECT_EQ(step(fmTrackNumber, start.order, s).getVolume(), 0x0A);
    EXPECT_EQ(depths(), std::make_pair(2, 2));
    EXPECT_EQ(panel->getEntryCount(), 0);
}

TEST_F(PatternEntryTest, EffectIdsMergeAndTheSettingsChooseTheMove)
{
    struct Case
    {
        const char* name;
        bool moveRight;
        bool fill00;
        int expectedColumn, expectedStep, expectedValue;
    };
    const Case cases[] = {
        {"down by the edit step", false, false, 3, 1, -1},
        {"to the value beside", true, false, 4, 0, -1},
        {"with 00 filled in", false, true, 3, 1, 0},
    };
    show();
    QSignalSpy described(panel, &PatternEditorPanel::effectEntered);
    for (const Case& c : cases) {
        config->setMoveCursorToRight(c.moveRight);
        config->setFill00ToEffectValue(c.fill00);
        // Set directly on the step, which adds nothing to the histories; the depths still grow
        // from case to case, hence the comparison with `before`.
        step(fmTrackNumber, 0, 0).setEffectId(0, "--");
        step(fmTrackNumber, 0, 0).setEffectValue(0, -1);
        goTo(fmTrackNumber, 3, 0, 0);
        const auto before = depths();
        key(Qt::Key_0);
        EXPECT_EQ(cursor().column, 3) << c.name;
        key(Qt::Key_A);
        EXPECT_EQ(step(fmTrackNumber, 0, 0).getEffectId(0), "0A") << c.name;
        EXPECT_EQ(step(fmTrackNumber, 0, 0).getEffectValue(0), c.expectedValue) << c.name;
        // Both characters, and the 00 where it is filled in, make a single entry.
        EXPECT_EQ(depths().first, before.first + 1) << c.name;
        EXPECT_EQ(depths().second, before.second + 1) << c.name;
        EXPECT_EQ(cursor().column, c.expectedColumn) << c.name;
        EXPECT_EQ(cursor().step, c.expectedStep) << c.name;
        ASSERT_FALSE(described.isEmpty());
        EXPECT_TRUE(described.last().at(0).toString().startsWith("0Axy - ")) << c.name;
    }
}

TEST_F(PatternEntryTest, EffectValuesOfVolumeDelayAndBrightnessFollowTheReversedOrder)
{
    struct Case
    {
        const char* name;
        int track;
        const char* id;
        bool reversed;
        int expected;
    };
    // The typed 0x10 is 16. Reversed, it is stored as 127 - 16 = 111 for M1 and as 256 - 16 = 240
    // for B0. M1 is reversed on FM tracks only, and ML stays as typed although it also begins with
    // M.
    const Case cases[] = {
        {"volume delay, FM, reversed", fmTrackNumber, "M1", true, 127 - 0x10},
        {"volume delay, FM, plain", fmTrackNumber, "M1", false, 0x10},
        {"volume delay on SSG is never reversed", ssgTrackNumber, "M1", true, 0x10},
        {"ML is no volume delay", fmTrackNumber, "ML", true, 0x10},
        {"brightness, reversed", fmTrackNumber, "B0", true, 256 - 0x10},
        {"brightness, plain", fmTrackNumber, "B0", false, 0x10},
    };
    show();
    for (const Case& c : cases) {
        config->setReverseFMVolumeOrder(c.reversed);
        // The id has to be there before the digits are typed, since it decides whether the value
        // is reversed.
        step(c.track, 0, 0).setEffectId(0, c.id);
        goTo(c.track, 4, 0, 0);
        key(Qt::Key_1);
        key(Qt::Key_0);
        EXPECT_EQ(step(c.track, 0, 0).getEffectValue(0), c.expected) << c.name;
    }
}

TEST_F(PatternEntryTest, NotesEnterInTheNoteColumnAndTravelOnElsewhere)
{
    show();
    core->setCurrentOctave(4);
    goTo(fmTrackNumber, 0, 0, 0);
    // Sent by hand so that its accepted flag can be read afterwards. Qt creates events accepted,
    // so the panel has to ignore this one for it to travel on.
    QKeyEvent noteZ(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    QCoreApplication::sendEvent(panel, &noteZ);
    EXPECT_FALSE(noteZ.isAccepted());  // the window sounds it as well
    // Octave 4 times 12, plus 0 for Z.
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getNoteNumber(), 48);
    EXPECT_EQ(cursor().step, 1);
    EXPECT_EQ(depths(), std::make_pair(1, 1));

    // In the volume column a note key is only heard; "A" there is the digit 10.
    goTo(fmTrackNumber, 2, 0, 0);
    QKeyEvent noteS(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    QCoreApplication::sendEvent(panel, &noteS);
    EXPECT_FALSE(noteS.isAccepted());
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getVolume(), -1);
    QKeyEvent digitA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(panel, &digitA);
    EXPECT_TRUE(digitA.isAccepted());
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getVolume(), 10);

    // Unmapped key and a Control chord: nothing entered.
    goTo(fmTrackNumber, 0, 0, 5);
    key(Qt::Key_F1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(step(fmTrackNumber, 0, 5).getNoteNumber(), -1);
    // The same two entries as before these keys: the note from Z and the volume digit A.
    EXPECT_EQ(depths(), std::make_pair(2, 2));
}

TEST_F(PatternEntryTest, JamModeLeavesEveryKeyToTheWindow)
{
    show();
    goTo(fmTrackNumber, 1, 0, 3);
    core->toggleJamMode();
    for (int k : {Qt::Key_1, Qt::Key_Z, Qt::Key_Insert, Qt::Key_Backspace}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &press);
        EXPECT_FALSE(press.isAccepted()) << k;
    }
    // Deleting does not come through a key event here, so it has to check jam mode as well.
    panel->onDeletePressed();
    core->toggleJamMode();
    EXPECT_EQ(depths(), std::make_pair(0, 0));
    EXPECT_EQ(step(fmTrackNumber, 0, 3).getInstrumentNumber(), -1);
}

TEST_F(PatternEntryTest, StepKeysInsertDeleteKeyOffAndEcho)
{
    KeyboardShortcuts keys = config->getKeyboardShortcuts();
    keys[ShortcutAction::KEY_OFF] = "-";
    keys[ShortcutAction::ECHO_BUFFER] = "^";
    config->setKeyboardShortcuts(keys);
    show();
    // The shortcuts changed in the settings have to be announced to the editor before the keys
    // below are pressed.
    editor->onShortcutUpdated();
    step(fmTrackNumber, 0, 4).setNoteNumber(30);
    step(fmTrackNumber, 0, 5).setNoteNumber(31);

    goTo(fmTrackNumber, 0, 0, 4);
    // The 30 shows each shift: inserting at step 4 moves it to 5, Backspace takes out step 3 and
    // brings it back to 4, Alt+Down moves it to 5 and Alt+Up to 4 again. Each of the four keys
    // adds one entry.
    key(Qt::Key_Insert);
    EXPECT_EQ(step(fmTrackNumber, 0, 4).getNoteNumber(), -1);
    EXPECT_EQ(step(fmTrackNumber, 0, 5).getNoteNumber(), 30);
    EXPECT_EQ(cursor().step, 4);
    key(Qt::Key_Backspace);  // removes step 3, the rows move up
    EXPECT_EQ(step(fmTrackNumber, 0, 3).getNoteNumber(), -1);
    EXPECT_EQ(step(fmTrackNumber, 0, 4).getNoteNumber(), 30);
    EXPECT_EQ(cursor().step, 3);
    key(Qt::Key_Down, Qt::AltModifier);  // insert at 3, then down
    EXPECT_EQ(step(fmTrackNumber, 0, 5).getNoteNumber(), 30);
    EXPECT_EQ(cursor().step, 4);
    key(Qt::Key_Up, Qt::AltModifier);  // removes step 3
    EXPECT_EQ(step(fmTrackNumber, 0, 4).getNoteNumber(), 30);
    EXPECT_EQ(cursor().step, 3);
    EXPECT_EQ(depths(), std::make_pair(4, 4));

    goTo(fmTrackNumber, 0, 0, 0);
    key(Qt::Key_Backspace);  // nothing above step 0
    EXPECT_EQ(depths(), std::make_pair(4, 4));

    key(Qt::Key_Minus);
    // Special notes are negative: -1 is empty, -2 key off, and -3 - n echo buffer n. The octave
    // chooses n: octave 5 is held to 3 and gives -6, octave 1 gives -4.
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getNoteNumber(), -2);
    EXPECT_EQ(cursor().step, 1);
    core->setCurrentOctave(5);
    key(Qt::Key_AsciiCircum);
    EXPECT_EQ(step(fmTrackNumber, 0, 1).getNoteNumber(), -3 - 3);  // buffer at most 3
    core->setCurrentOctave(1);
    key(Qt::Key_AsciiCircum);
    EXPECT_EQ(step(fmTrackNumber, 0, 2).getNoteNumber(), -4);
    EXPECT_EQ(depths(), std::make_pair(7, 7));

    // Off the note column both do nothing.
    goTo(fmTrackNumber, 1, 0, 8);
    key(Qt::Key_Minus);
    EXPECT_EQ(step(fmTrackNumber, 0, 8).getNoteNumber(), -1);
    EXPECT_EQ(depths(), std::make_pair(7, 7));
}

TEST_F(PatternEntryTest, DeleteErasesByColumnOrTheSelection)
{
    struct Case
    {
        int column;
        // note, instrument, volume, effect id, effect value after the delete
        int note, instrument, volume;
        const char* id;
        int value;
        bool redrawAll;
    };
    // In the note column the whole step is erased, in the instrument and volume columns just that
    // cell. An effect id takes its value with it, while a value goes alone and leaves the id.
    const Case cases[] = {
        {0, -1, -1, -1, "--", -1, true}, {1, 40, -1, 20, "0A", 5, false}, {2, 40, 3, -1, "0A", 5, false},
        {3, 40, 3, 20, "--", -1, true},  {4, 40, 3, 20, "0A", -1, true},
    };
    show();
    for (const Case& c : cases) {
        // Refers to the song's own step, so it shows the erased values without being fetched
        // again.
        Step& s = step(fmTrackNumber, 0, 2);
        s.setNoteNumber(40);
        s.setInstrumentNumber(3);
        s.setVolume(20);
        s.setEffectId(0, "0A");
        s.setEffectValue(0, 5);
        goTo(fmTrackNumber, c.column, 0, 2);
        const int before = depths().first;
        panel->onDeletePressed();
        EXPECT_EQ(s.getNoteNumber(), c.note) << c.column;
        EXPECT_EQ(s.getInstrumentNumber(), c.instrument) << c.column;
        EXPECT_EQ(s.getVolume(), c.volume) << c.column;
        EXPECT_EQ(s.getEffectId(0), c.id) << c.column;
        EXPECT_EQ(s.getEffectValue(0), c.value) << c.column;
        EXPECT_EQ(cursor().step, 3) << c.column;
        EXPECT_EQ(depths(), std::make_pair(before + 1, before + 1)) << c.column;
    }
    // With a selection the rectangle is erased and the cursor stays.
    step(fmTrackNumber, 0, 6).setNoteNumber(10);
    step(fmTrackNumber + 1, 0, 7).setInstrumentNumber(2);
    // Outside the rectangle selected next, so the checks can tell erasing the selection from
    // erasing at the cursor.
    goTo(fmTrackNumber + 1, 4, 0, 9);
    panel->setSelectionArea({fmTrackNumber, 0, 0, 6}, {fmTrackNumber + 1, 1, 0, 7});
    ASSERT_TRUE(panel->getSelection().exists());
    const PatternCell at = cursor();
    panel->onDeletePressed();
    EXPECT_EQ(step(fmTrackNumber, 0, 6).getNoteNumber(), -1);
    EXPECT_EQ(step(fmTrackNumber + 1, 0, 7).getInstrumentNumber(), -1);
    EXPECT_EQ(cursor(), at);
    ASSERT_NE(undoStack->command(undoStack->index() - 1), nullptr);
    // The clipboard tests expect the same id for a cut.
    EXPECT_EQ(undoStack->command(undoStack->index() - 1)->id(), 46);
}

TEST_F(PatternEntryTest, MidiNotesFromAnotherThreadAreEnteredOnceEventsRun)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> message;
        int expectedNote;  // -1: nothing entered
    };
    // A note is the MIDI key less 12, held to 0 to 95: 60 gives 48, 11 would give -1 and becomes
    // 0, 120 would give 108 and becomes 95. The low four bits of the status byte are the channel
    // and are ignored. A note on with velocity 0 counts as a note off, as MIDI defines it.
    const Case cases[] = {
        {"note on", {0x90, 60, 100}, 48},
        {"note on, another channel", {0x93, 61, 1}, 49},
        {"velocity 0", {0x90, 60, 0}, -1},
        {"note off", {0x80, 60, 64}, -1},
        {"control change", {0xB0, 60, 64}, -1},
        {"short", {0x90, 60}, -1},
        {"key 11 is the lowest note", {0x90, 11, 64}, 0},
        {"key 120 is the highest note", {0x90, 120, 64}, 95},
    };
    show();
    int stepIndex = 0;
    for (const Case& c : cases) {
        goTo(fmTrackNumber, 0, 0, stepIndex);
        // Joined before the first check, so an empty step afterwards shows that the callback only
        // queues the note; the song changes on the GUI thread, in processEvents.
        std::thread midi(
            [&] { PatternEditorPanel::midiInputCallback(0.0, c.message.data(), c.message.size(), panel); });
        midi.join();
        EXPECT_EQ(step(fmTrackNumber, 0, stepIndex).getNoteNumber(), -1) << c.name;  // queued, not yet run
        QCoreApplication::processEvents();
        EXPECT_EQ(step(fmTrackNumber, 0, stepIndex).getNoteNumber(), c.expectedNote) << c.name;
        EXPECT_EQ(cursor().step, c.expectedNote == -1 ? stepIndex : stepIndex + 1) << c.name;
        // An entered note leaves the cursor one step down, so steps of two give each case an empty
        // step.
        stepIndex += 2;
    }
}

TEST_F(PatternEntryTest, TheMidiInputManagerHandsNotesToThePanel)
{
    show();
    goTo(fmTrackNumber, 0, 0, 0);
    // The manager's list holds the panel's handler: a note handed to every handler
    // reaches the panel. Without a port the manager is driven as RtMidi would.
    std::vector<unsigned char> message{0x90, 69, 90};
    std::thread midi([&] { MidiInputManager::onInput(0.0, &message, &MidiInputManager::getInstance()); });
    midi.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getNoteNumber(), 57);
    // A destroyed panel has left the list: a later note reaches nothing.
    editor.reset();
    // No value is left to compare. The test passes if nothing calls into the destroyed panel,
    // either from this thread or from a queued event.
    std::thread after([&] { MidiInputManager::onInput(0.0, &message, &MidiInputManager::getInstance()); });
    after.join();
    QCoreApplication::processEvents();
}

TEST_F(PatternEntryTest, AutoRepeatedKeysEnterOnlyWithKeyRepetition)
{
    show();
    goTo(fmTrackNumber, 1, 0, 0);
    config->setKeyRepetition(false);
    // The last argument marks the event as an auto-repeat.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5", true);
    QCoreApplication::sendEvent(panel, &repeated);
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getInstrumentNumber(), -1);
    // Takes effect at the next key, with no further call to the panel.
    config->setKeyRepetition(true);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5", true);
    QCoreApplication::sendEvent(panel, &again);
    EXPECT_EQ(step(fmTrackNumber, 0, 0).getInstrumentNumber(), 5);
}
}  // namespace
