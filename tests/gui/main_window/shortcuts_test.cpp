#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>
#include "controller/halvor_quintet.hpp"
#include "gui/drop_detect_list_widget.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/to_key_sequence.hpp"

namespace
{
/// Gives `widget` the focus and returns what really holds it (an editor's panel).
QWidget* focusOn(QWidget* widget)
{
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

    KeyboardShortcuts keys = config->getKeyboardShortcuts();
    keys[ShortcutAction::SelectColumn] = "Alt+1";
    keys[ShortcutAction::SelectPattern] = "Alt+2";
    keys[ShortcutAction::Reverse] = "Ctrl+Shift+R";
    config->setKeyboardShortcuts(keys);
    w.changeConfiguration();
    EXPECT_EQ(ui().actionColumn->shortcut(), QKeySequence("Alt+1"));
    EXPECT_EQ(ui().actionPattern->shortcut(), QKeySequence("Alt+2"));
    EXPECT_EQ(ui().actionReverse->shortcut(), QKeySequence("Ctrl+Shift+R"));
    EXPECT_TRUE(toKeySequence("").isEmpty());
}

TEST_F(MainWindowTest, PlayKeyActsInTheEditorsAndTheListButNotInASpinBox)
{
    KeyboardShortcuts keys = config->getKeyboardShortcuts();
    keys[ShortcutAction::PlayAndStop] = "F9";
    config->setKeyboardShortcuts(keys);
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    for (QWidget* target : std::initializer_list<QWidget*>{ui().patternEditor, ui().orderList, ui().instrumentList}) {
        SCOPED_TRACE(target->metaObject()->className());
        QTest::keyClick(focusOn(target), Qt::Key_F9);
        EXPECT_TRUE(core.isPlaySong());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        EXPECT_FALSE(core.isPlaySong());
    }
    QTest::keyClick(focusOn(ui().tempoSpinBox), Qt::Key_F9);
    EXPECT_FALSE(core.isPlaySong());
    // The old key no longer plays.
    QTest::keyClick(focusOn(ui().patternEditor), Qt::Key_Return);
    EXPECT_FALSE(core.isPlaySong());
}

TEST_F(MainWindowTest, EditorKeysActOnlyInsideTheEditorsAndFocusKeysAnywhere)
{
    KeyboardShortcuts keys = config->getKeyboardShortcuts();
    keys[ShortcutAction::IncPtnSize] = "Alt+P";
    keys[ShortcutAction::NextInstrument] = "Alt+Right";
    config->setKeyboardShortcuts(keys);
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();

    const int octave = core.getCurrentOctave();
    QTest::keyClick(focusOn(ui().patternEditor), Qt::Key_Asterisk, Qt::KeypadModifier);  // "octaveUp"
    EXPECT_EQ(core.getCurrentOctave(), octave + 1);
    EXPECT_EQ(w.octaveLabel()->text(), QString("Octave: %1").arg(octave + 1));
    QTest::keyClick(focusOn(ui().orderList), Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_EQ(core.getCurrentOctave(), octave);
    QTest::keyClick(focusOn(ui().instrumentList), Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(core.getCurrentOctave(), octave);

    const int size = ui().patternSizeSpinBox->value();
    QTest::keyClick(focusOn(ui().patternEditor), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(ui().patternSizeSpinBox->value(), size + 1);
    QTest::keyClick(focusOn(ui().editableStepSpinBox), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(ui().patternSizeSpinBox->value(), size + 1);

    // Focus keys work from anywhere, the spin box included.
    focusOn(ui().editableStepSpinBox);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    EXPECT_TRUE(ui().instrumentList->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_TRUE(ui().orderList->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == ui().orderList);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(ui().patternEditor->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == ui().patternEditor);
    gui_test::saveGrab(w, "main_window_pattern_focused");
}
