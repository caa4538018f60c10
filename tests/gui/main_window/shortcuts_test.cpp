/*
 * Checks that configured keys reach the window, either as shortcuts of its actions or as presses
 * handled in the editors and the instrument list. Keys are stored in the configuration before the
 * window opens, or later with changeConfiguration to apply them. Presses go to the widget that
 * really holds the focus, since the same key may act in an editor and do nothing in a spin box.
 * The effects are read from the controller, the fields and the status label.
 */
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/to_key_sequence.hpp"

namespace
{
/// Gives `widget` the focus and returns what really holds it (an editor's panel).
QWidget* focusOn(QWidget* widget)
{
    // An editor can pass the focus on to its panel, so the events are handled before the holder is
    // read. The result is null when no widget of the application has the focus, which is why
    // callers use a shown window.
    widget->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    return QApplication::focusWidget();
}
}  // namespace

TEST_F(MainWindowTest, ConfiguredKeysReachTheirActions)
{
    MainWindow& w = open();
    EXPECT_EQ(ui().actionPlay_From_Start->shortcut(), QKeySequence("F5"));
    EXPECT_EQ(ui().actionEdit_Mode->shortcut(), QKeySequence("Space"));
    EXPECT_EQ(ui().actionReverse->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_TRUE(ui().actionColumn->shortcut().isEmpty());
    EXPECT_EQ(ui().actionUndo->shortcut(), QKeySequence("Ctrl+Z"));  // fixed, not configured

    // This is a copy: changes to it count only once setKeyboardShortcuts stores it, and the
    // actions that already exist take the new keys in changeConfiguration.
    KeyboardShortcuts keys = config->getKeyboardShortcuts();
    keys[ShortcutAction::SELECT_COLUMN] = "Alt+1";
    keys[ShortcutAction::SELECT_PATTERN] = "Alt+2";
    keys[ShortcutAction::REVERSE] = "Ctrl+Shift+R";
    config->setKeyboardShortcuts(keys);
    w.changeConfiguration();
    EXPECT_EQ(ui().actionColumn->shortcut(), QKeySequence("Alt+1"));
    EXPECT_EQ(ui().actionPattern->shortcut(), QKeySequence("Alt+2"));
    EXPECT_EQ(ui().actionReverse->shortcut(), QKeySequence("Ctrl+Shift+R"));
    EXPECT_TRUE(toKeySequence("").isEmpty());
}

TEST_F(MainWindowTest, PlayKeyActsInTheEditorsAndTheListButNotInASpinBox)
{
    // The key is stored before the window opens, so no changeConfiguration is needed.
    KeyboardShortcuts keys = config->getKeyboardShortcuts();
    keys[ShortcutAction::PLAY_AND_STOP] = "F9";
    config->setKeyboardShortcuts(keys);
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    // The list's type is written out because the three pointers have different classes, from which
    // a plain braced list could not deduce one type.
    for (QWidget* target : std::initializer_list<QWidget*>{ui().patternEditor, ui().orderList, ui().instrumentList}) {
        SCOPED_TRACE(target->metaObject()->className());
        QTest::keyClick(focusOn(target), Qt::Key_F9);
        EXPECT_TRUE(core.isPlaySong());
        // The second press goes to whatever has the focus now and has to stop what the first one
        // started, so the next target begins with playback off.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        EXPECT_FALSE(core.isPlaySong());
    }
    // Nothing plays at this point, so a key that got through would start playback and show up in
    // the check.
    QTest::keyClick(focusOn(ui().tempoSpinBox), Qt::Key_F9);
    EXPECT_FALSE(core.isPlaySong());
    // The old key no longer plays.
    QTest::keyClick(focusOn(ui().patternEditor), Qt::Key_Return);
    EXPECT_FALSE(core.isPlaySong());
}

// Where each key acts, the focus keys and the pattern-size keys are KeyboardActions'
// (keyboard_actions_test.cpp); here the octave keys reach the controller and the status bar.
TEST_F(MainWindowTest, OctaveKeysInsideTheEditorsSetTheOctaveAndItsStatusText)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();

    const int octave = core.getCurrentOctave();
    QTest::keyClick(focusOn(ui().patternEditor), Qt::Key_Asterisk, Qt::KeypadModifier);  // "octaveUp"
    EXPECT_EQ(core.getCurrentOctave(), octave + 1);
    EXPECT_EQ(w.octaveStatusLabel()->text(), QString("Octave: %1").arg(octave + 1));
    // From a start of 4, the octave goes to 5 in the pattern editor and back to 4 here.
    QTest::keyClick(focusOn(ui().orderList), Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_EQ(core.getCurrentOctave(), octave);
    // The instrument list takes the play key but not the octave keys, so the octave has to stay
    // where the order list left it.
    QTest::keyClick(focusOn(ui().instrumentList), Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(core.getCurrentOctave(), octave);
    const QImage grab(gui_test::saveGrab(w, "main_window_pattern_focused"));
    EXPECT_FALSE(grab.isNull());
    EXPECT_EQ(w.octaveStatusLabel()->text(), QString("Octave: %1").arg(octave));
}

TEST_F(MainWindowTest, SongVolumeStepAndInstrumentKeysStepTheirFieldsFromTheEditors)
{
    KeyboardShortcuts keys = config->getKeyboardShortcuts();
    keys[ShortcutAction::PREV_SONG] = "Ctrl+Alt+1";
    keys[ShortcutAction::NEXT_SONG] = "Ctrl+Alt+2";
    keys[ShortcutAction::JAM_VOLUME_DOWN] = "Ctrl+Alt+3";
    keys[ShortcutAction::JAM_VOLUME_UP] = "Ctrl+Alt+4";
    keys[ShortcutAction::DEC_EDIT_STEP] = "Ctrl+Alt+5";
    keys[ShortcutAction::INC_EDIT_STEP] = "Ctrl+Alt+6";
    config->setKeyboardShortcuts(keys);
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    core.addSong(SongType::STANDARD, "second");
    // Instruments 0 to 2 let two steps to the right reach the last row, so that a third has
    // nowhere to go.
    for (int number = 0; number < 3; ++number)
        core.addInstrument(number, InstrumentType::FM, "FM");
    // The song and the instruments went straight into the controller, so the window loads the
    // module again before the keys step through them. The selection then starts at instrument 0,
    // which the first rows of the table expect.
    w.loadModule();
    w.selectFirstInstrument();

    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int song, volumeStep, editStep, instrument;  // after the key; steps relative to the start
    };
    const int volume = core.getCurrentVolume();
    const int editStep = ui().editableStepSpinBox->value();
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // The rows depend on their order, as each press starts from the state the one before left. All
    // four values are checked after each press, so a key that also moves another field fails:
    // Ctrl+Alt+4 raises the volume by 1 while song, edit step and instrument stay, and Ctrl+Alt+3
    // then brings it back to 0.
    for (const Case& c : std::vector<Case>{
             {Qt::Key_1, ctrlAlt, 0, 0, 0, 0},  // no song before the first
             {Qt::Key_2, ctrlAlt, 1, 0, 0, 0},
             {Qt::Key_2, ctrlAlt, 1, 0, 0, 0},  // none after the last
             {Qt::Key_1, ctrlAlt, 0, 0, 0, 0},
             {Qt::Key_4, ctrlAlt, 0, 1, 0, 0},
             {Qt::Key_3, ctrlAlt, 0, 0, 0, 0},
             {Qt::Key_6, ctrlAlt, 0, 0, 1, 0},
             {Qt::Key_5, ctrlAlt, 0, 0, 0, 0},
             {Qt::Key_Right, Qt::AltModifier, 0, 0, 0, 1},
             {Qt::Key_Right, Qt::AltModifier, 0, 0, 0, 2},
             {Qt::Key_Right, Qt::AltModifier, 0, 0, 0, 2},  // stays on the last row
             {Qt::Key_Left, Qt::AltModifier, 0, 0, 0, 1},
         }) {
        // Key and modifiers combine into one sequence, so a failure names its row, such as
        // Ctrl+Alt+1.
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        QTest::keyClick(focusOn(ui().patternEditor), c.key, c.modifiers);
        EXPECT_EQ(core.getCurrentSongNumber(), c.song);
        EXPECT_EQ(ui().songComboBox->currentIndex(), c.song);
        EXPECT_EQ(core.getCurrentVolume(), volume + c.volumeStep);
        EXPECT_EQ(ui().editableStepSpinBox->value(), editStep + c.editStep);
        // The edit step has to reach the configuration as well as the spin box.
        EXPECT_EQ(static_cast<int>(config->getEditableStep()), editStep + c.editStep);
        EXPECT_EQ(core.getCurrentInstrumentNumber(), c.instrument);
    }

    // Outside the editors the keys do nothing; while a song plays the song stays.
    QTest::keyClick(focusOn(ui().tempoSpinBox), Qt::Key_2, ctrlAlt);
    // Song 1 exists and nothing plays, so only the focus in the spin box keeps the song at 0.
    EXPECT_EQ(core.getCurrentSongNumber(), 0);
    QTest::keyClick(focusOn(ui().orderList), Qt::Key_4, ctrlAlt);
    // The table ended with the volume at its start value, so one press in the order list gives
    // exactly 1 more.
    EXPECT_EQ(core.getCurrentVolume(), volume + 1);
    ui().actionPlay->trigger();
    ASSERT_TRUE(core.isPlaySong());
    // The same key in the same editor chose song 1 in the table; here only the running playback
    // holds it back.
    QTest::keyClick(focusOn(ui().patternEditor), Qt::Key_2, ctrlAlt);
    EXPECT_EQ(core.getCurrentSongNumber(), 0);
    ui().actionStop->trigger();
}
