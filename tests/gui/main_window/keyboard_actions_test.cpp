/*
 * Presses keys on a shown window and checks what KeyboardActions makes of them. Some keys change a
 * widget directly, such as the song box or the instrument list, and the tests read that widget.
 * Others only send a request signal, which the fixture appends to `calls` as text, so one
 * comparison covers which requests came, how many and in what order. Which widget has the focus
 * decides whether a key acts, so the tests choose it for each press.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "gui/main_window/keyboard_actions.hpp"
#include "gui/main_window/topic_class_fixture.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"

namespace
{
using Calls = std::vector<std::string>;

/// The keyboard actions on the form's widgets, with every request they send recorded,
/// the window shown so that keys reach the widget with the focus.
class KeyboardActionsTest : public TopicClassTest
{
protected:
    void SetUp() override
    {
        TopicClassTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked for here before the form's widgets are used.
        if (HasFatalFailure()) return;
        // A QSpinBox stops at 99 by default; the wider range lets the box take values up to 255.
        volumeBox.setRange(0, 255);
        keys = std::make_unique<KeyboardActions>(
            window, KeyboardActions::Widgets{*form.orderList,
                                             *form.patternEditor,
                                             *form.instrumentList,
                                             *form.patternSizeSpinBox,
                                             *form.editableStepSpinBox,
                                             volumeBox,
                                             *form.songComboBox,
                                             {form.actionPlay, form.actionStop},
                                             {{form.actionReverse, ShortcutAction::REVERSE},
                                              {form.actionColumn, ShortcutAction::SELECT_COLUMN}}});
        // The connections below have no receiver object, so they last as long as the sender. Their
        // lambdas write to `calls` in the fixture, which therefore has to outlive the sender.
        KeyboardActions* sender = keys.get();
        QObject::connect(sender, &KeyboardActions::octaveChangeRequested,
                         [this](bool isUp) { calls.emplace_back(isUp ? "octave up" : "octave down"); });
        QObject::connect(sender, &KeyboardActions::playAndStopRequested, [this] { calls.emplace_back("playAndStop"); });
        QObject::connect(sender, &KeyboardActions::playStepRequested, [this] { calls.emplace_back("playStep"); });
        QObject::connect(sender, &KeyboardActions::instrumentListFocused,
                         [this] { calls.emplace_back("listFocused"); });
        QObject::connect(sender, &KeyboardActions::insertInstrumentRequested,
                         [this] { calls.emplace_back("insertInstrument"); });
        keys->setShortcuts(config->getKeyboardShortcuts());
        window.resize(900, 700);
        window.show();
        // Key presses need a focus widget, and a window that is not yet on the screen cannot give
        // one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Destroys the actions while the form's widgets and `volumeBox` they were given still exist.
    void TearDown() override { keys.reset(); }

    /// Gives `widget` the focus and presses the key on what really holds it.
    void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A compound widget may hand the focus to a child, so the key goes to whatever
        // QApplication reports after the pending events have run, not to `widget` itself.
        widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    void fillList(int count)
    {
        for (int i = 0; i < count; ++i)
            form.instrumentList->addItem(QString::number(i));
    }

    // The jam volume box given to the actions. It is not part of the form, so the fixture owns it,
    // and it is declared before `keys` so that it is destroyed after them.
    QSpinBox volumeBox;
    std::unique_ptr<KeyboardActions> keys;
};
}  // namespace

TEST_F(KeyboardActionsTest, ConfiguredKeysReachTheOwnAndTheMenusActions)
{
    // These two come from the settings as SetUp loaded them: one menu action with a default key
    // and one without.
    EXPECT_EQ(form.actionReverse->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_TRUE(form.actionColumn->shortcut().isEmpty());

    KeyboardShortcuts shortcuts = config->getKeyboardShortcuts();
    shortcuts[ShortcutAction::SELECT_COLUMN] = "Alt+1";
    shortcuts.erase(ShortcutAction::REVERSE);  // a key the settings do not hold is none
    shortcuts[ShortcutAction::PLAY_AND_STOP] = "F9";
    // A second call has to replace the first one's keys as a whole, including the removal of a key
    // that is no longer in the map.
    keys->setShortcuts(shortcuts);
    EXPECT_EQ(form.actionColumn->shortcut(), QKeySequence("Alt+1"));
    EXPECT_TRUE(form.actionReverse->shortcut().isEmpty());
    press(form.patternEditor, Qt::Key_F9);
    // Return was the key for play and stop before F9 took its place. It must add nothing now,
    // which is why `calls` ends with a single entry.
    press(form.patternEditor, Qt::Key_Return);
    EXPECT_EQ(calls, (Calls{"playAndStop"}));
}

TEST_F(KeyboardActionsTest, EachKeyActsOnlyWhereItIsAttached)
{
    // The keypad modifier is part of the shortcut "Num+*".
    press(form.patternEditor, Qt::Key_Asterisk, Qt::KeypadModifier);
    press(form.orderList, Qt::Key_Slash, Qt::KeypadModifier);
    press(form.instrumentList, Qt::Key_Asterisk, Qt::KeypadModifier);  // inside the editors only
    press(form.instrumentList, Qt::Key_Return);
    press(form.patternEditor, Qt::Key_Return);
    press(form.tempoSpinBox, Qt::Key_Return);  // not in a spin box
    press(form.instrumentList, Qt::Key_Insert);
    press(form.patternEditor, Qt::Key_Insert);  // the list's key only
    // Eight presses give five requests: the third, sixth and eighth fall on widgets where their
    // key is not attached.
    EXPECT_EQ(calls, (Calls{"octave up", "octave down", "playAndStop", "playAndStop", "insertInstrument"}));

    // The focus keys work anywhere, a spin box included.
    calls.clear();
    press(form.tempoSpinBox, Qt::Key_F4);
    EXPECT_TRUE(form.instrumentList->hasFocus());
    EXPECT_EQ(calls, (Calls{"listFocused"}));
    // Sent to the current focus widget instead of through press(), which would set the focus
    // itself and so hide a key that failed to move it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    // The order list may pass the focus to a child, so either the list or a descendant counts.
    EXPECT_TRUE(form.orderList->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form.orderList);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(form.patternEditor->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form.patternEditor);
    const QImage grab(gui_test::saveGrab(window, "keyboard_actions_pattern_focused"));
    EXPECT_FALSE(grab.isNull());
}

TEST_F(KeyboardActionsTest, InstrumentKeysStepWithinTheListAndPickAnEndWithoutACurrentRow)
{
    press(form.patternEditor, Qt::Key_Right, Qt::AltModifier);  // an empty list: nothing
    EXPECT_EQ(form.instrumentList->currentRow(), -1);
    fillList(3);
    // Row -1 means no current row. It is set again before the opposite direction is tried, because
    // the first key leaves a row chosen.
    form.instrumentList->setCurrentRow(-1);
    press(form.patternEditor, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(form.instrumentList->currentRow(), 2);  // next without a row: the last
    form.instrumentList->setCurrentRow(-1);
    press(form.patternEditor, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(form.instrumentList->currentRow(), 0);  // previous without a row: the first
    // Already on row 0, so the step stops there instead of wrapping to row 2.
    press(form.patternEditor, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(form.instrumentList->currentRow(), 0);
    press(form.patternEditor, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(form.instrumentList->currentRow(), 1);
}

TEST_F(KeyboardActionsTest, SongKeysStepOnlyAnEnabledSongBoxAndStepKeysTheirBoxes)
{
    KeyboardShortcuts shortcuts = config->getKeyboardShortcuts();
    // The keys are set here so that the test does not depend on the default settings.
    shortcuts[ShortcutAction::PREV_SONG] = "Ctrl+Alt+1";
    shortcuts[ShortcutAction::NEXT_SONG] = "Ctrl+Alt+2";
    shortcuts[ShortcutAction::JAM_VOLUME_UP] = "Ctrl+Alt+4";
    shortcuts[ShortcutAction::INC_PTN_SIZE] = "Alt+P";
    keys->setShortcuts(shortcuts);
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QComboBox& songs = *form.songComboBox;
    songs.clear();
    songs.addItems({"first", "second"});
    songs.setCurrentIndex(0);
    press(form.patternEditor, Qt::Key_2, ctrlAlt);
    EXPECT_EQ(songs.currentIndex(), 1);
    press(form.patternEditor, Qt::Key_2, ctrlAlt);
    EXPECT_EQ(songs.currentIndex(), 1);  // none after the last
    // The key would move from index 1 to 0, so an unchanged index shows that the disabled state
    // was respected.
    songs.setEnabled(false);             // a song plays
    press(form.patternEditor, Qt::Key_1, ctrlAlt);
    EXPECT_EQ(songs.currentIndex(), 1);
    songs.setEnabled(true);
    // The same key works from the order list too, once the box is enabled again.
    press(form.orderList, Qt::Key_1, ctrlAlt);
    EXPECT_EQ(songs.currentIndex(), 0);

    // The starting values are read here, so the checks below do not depend on the defaults of the
    // two boxes.
    const int volume = volumeBox.value();
    const int size = form.patternSizeSpinBox->value();
    press(form.patternEditor, Qt::Key_4, ctrlAlt);
    press(form.patternEditor, Qt::Key_P, Qt::AltModifier);
    // The focus is in a spin box, so this press must not count: the pattern size ends at size + 1,
    // not size + 2.
    press(form.editableStepSpinBox, Qt::Key_P, Qt::AltModifier);  // outside the editors
    EXPECT_EQ(volumeBox.value(), volume + 1);
    EXPECT_EQ(form.patternSizeSpinBox->value(), size + 1);
}

TEST_F(KeyboardActionsTest, AnotherWindowGetsTheOctaveAndJamVolumeKeys)
{
    // The sizes are asserted because the lines below index into the lists.
    ASSERT_EQ(keys->octaveActions().size(), 2);
    const QList<QAction*> forEditors = keys->editorWindowActions();
    ASSERT_EQ(forEditors.size(), 4);
    // The octave actions come first and in the same order, so index 0 is octave up and index 1 is
    // octave down.
    EXPECT_EQ(forEditors.mid(0, 2), keys->octaveActions());
    EXPECT_EQ(forEditors[0]->shortcut(), QKeySequence("Num+*"));
    // Triggered without a key press, since only the link from action to request is checked here.
    forEditors[1]->trigger();
    EXPECT_EQ(calls, (Calls{"octave down"}));
}
