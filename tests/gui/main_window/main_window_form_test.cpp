/*
 * Opens a main window through the fixture and compares its actions, menus, tool bars, title and
 * status widgets with expected values written out in tables. Each test must call open() or
 * openShown() before ui(), because ui() dereferences the window those two create. User input is
 * mostly imitated: the tests emit the editors' signals by hand, set the fake clipboard or change
 * the core directly, then read the enabled states that result. Only the last test shows the window
 * and looks at its pixels.
 */
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QUndoStack>
#include <gtest/gtest.h>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/main_window/main_window_fixture.hpp"

namespace
{
// Turns a menu or tool bar into a list of names that can be compared in one step, order included.
// A separator becomes "-", and an entry that opens a submenu is listed under the submenu's object
// name, not its action's, so "menuExport" stands between plain action names.
QStringList entriesOf(const QWidget& holder)
{
    QStringList names;
    for (QAction* action : holder.actions()) {
        if (action->isSeparator())
            names << "-";
        else if (action->menu())
            names << action->menu()->objectName();
        else
            names << action->objectName();
    }
    return names;
}
}  // namespace

TEST_F(MainWindowTest, FormHasEveryActionWithItsTextKeyIconAndState)
{
    MainWindow& w = open();
    const auto actions = ui().actions();
    EXPECT_EQ(actions.size(), 97u);
    QSet<QString> names;
    for (QAction* action : actions)
        names.insert(action->objectName());
    // The set drops duplicates, so a size equal to the list's 97 means that no two actions share
    // an object name. A new action has to raise both numbers.
    EXPECT_EQ(names.size(), 97);

    struct Case
    {
        QAction* action;
        const char* text;
        const char* key;
        bool hasIcon;
        bool checkable;
        bool enabled;
    };
    // The three flags are icon, checkable and enabled, in that order: actionNew with true, false,
    // true has an icon, cannot be checked and is enabled in a fresh window.
    const Case cases[] = {
        {ui().actionNew, "&New...", "Ctrl+N", true, false, true},
        {ui().actionUndo, "&Undo", "Ctrl+Z", true, false, false},
        // Opening the new module empties the clipboard, and that change applies the pattern
        // editor's jam-mode states: Delete and the value changes are off until edit mode.
        {ui().actionDelete, "&Delete", "Del", false, false, false},
        {ui().actionEdit_Mode, "&Edit Mode", "Space", true, true, true},
        {ui().actionKill_Sound, "&Kill Sound", "F12", false, false, true},
        {ui().actionNew_Drumki_t, "New Drumki&t", "", false, false, false},
        {ui().action_Toggle_Bookmark, "&Toggle Bookmark", "Ctrl+K", false, false, false},
        {ui().action_Fill, "&Fill", "", false, true, true},
        {ui().actionCoarse_I_ncrease_Values, "Coarse I&ncrease Values", "Shift+F4", false, false, false},
        {ui().actionModule_Properties, "&Module Properties...", "Ctrl+P", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        EXPECT_EQ(c.action->text(), c.text);
        // An empty key makes an empty sequence, which equals the shortcut of an action that has
        // none.
        EXPECT_EQ(c.action->shortcut(), QKeySequence(QString(c.key)));
        EXPECT_EQ(!c.action->icon().isNull(), c.hasIcon);
        EXPECT_EQ(c.action->isCheckable(), c.checkable);
        EXPECT_EQ(c.action->isEnabled(), c.enabled);
    }
    EXPECT_FALSE(ui().actionNew->icon().pixmap(16, 16).isNull());  // the image itself is in the resources
    EXPECT_EQ(ui().action_Effect_List->toolTip(), "Effect List");
    // windowTitle() returns the title as it was set, with the "[*]" placeholder still in it. Qt
    // replaces it only in the title on screen, with an asterisk while the window is modified.
    EXPECT_EQ(w.windowTitle(), "Untitled[*] [#0 Untitled] - HalvorQuintet");
}

TEST_F(MainWindowTest, MenusAndToolBarsHoldTheirEntriesInOrder)
{
    open();
    // The titles are compared with their ampersands, so moving a menu's mnemonic letter fails here
    // as well as moving the menu.
    QStringList titles;
    for (QAction* action : ui().menuBar->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "Patter&n", "S&ong", "&Module", "&Instrument", "&Quintet", "Vie&w",
                                   "&Help"}));
    EXPECT_EQ(entriesOf(*ui().menuFile),
              (QStringList{"actionNew", "actionOpen", "actionSave", "actionSave_As", "-", "menuExport", "-",
                           "actionConfiguration", "-", "menu_Recent_Files", "-", "actionExit"}));
    EXPECT_EQ(entriesOf(*ui().menuEdit),
              (QStringList{"actionUndo", "actionRedo", "-", "actionCut", "actionCopy", "actionPaste",
                           "menuPaste_Special", "actionDelete", "-", "menuSelect", "-", "action_Go_To",
                           "menu_Bookmarks", "-", "action_Instrument_Mask", "action_Volume_Mask"}));
    EXPECT_EQ(entriesOf(*ui().menuPaste_Special),
              (QStringList{"-", "actionMix", "actionOverwrite", "action_Insert", "-", "action_Cursor",
                           "action_Selection", "action_Fill"}));
    EXPECT_EQ(entriesOf(*ui().menuModule),
              (QStringList{"actionModule_Properties", "actionComments", "-", "actionGroove_Settings",
                           "action_Bookmark_Manager", "action_Key_Signature_Manager", "-", "menuCleanup"}));
    EXPECT_EQ(entriesOf(*ui().menuVie_w),
              (QStringList{"action_Toolbar", "action_Status_Bar", "action_Wave_View", "-", "actionFollow_Mode"}));
    EXPECT_EQ(entriesOf(*ui().menuHelp),
              (QStringList{"action_Effect_List", "actionShortcuts", "-", "actionAbout", "action_Welcome"}));
    EXPECT_EQ(entriesOf(*ui().mainToolBar), (QStringList{"actionNew",
                                                         "actionOpen",
                                                         "actionSave",
                                                         "-",
                                                         "actionUndo",
                                                         "actionRedo",
                                                         "-",
                                                         "actionCut",
                                                         "actionCopy",
                                                         "actionPaste",
                                                         "-",
                                                         "actionInsert_Order",
                                                         "actionRemove_Order",
                                                         "actionMove_Order_Down",
                                                         "actionMove_Order_Up",
                                                         "actionDuplicate_Order",
                                                         "-",
                                                         "actionModule_Properties",
                                                         "-",
                                                         "actionPlay",
                                                         "actionPlay_Pattern",
                                                         "actionStop",
                                                         "actionEdit_Mode",
                                                         "-",
                                                         "actionConfiguration"}));
    // This bar is checked more loosely than the main one: three separators and the follow mode
    // action must be there, but the order is left open.
    const QStringList sub = entriesOf(*ui().subToolBar);
    EXPECT_EQ(sub.count("-"), 3);
    EXPECT_TRUE(sub.contains("actionFollow_Mode"));
    EXPECT_EQ(ui().mainToolBar->windowTitle(), "Main toolbar");
    EXPECT_EQ(ui().subToolBar->windowTitle(), "Secondary toolbar");
}

// The rows form one sequence on a single window, and each starts from the clipboard, mode and
// selection the rows before it left. Moving, adding or removing a row can therefore change what
// later rows expect.
TEST_F(MainWindowTest, EditingActionsFollowFocusSelectionClipboardAndMode)
{
    MainWindow& w = open();
    HalvorQuintet& core = *w.core();
    ASSERT_TRUE(core.isJamMode());  // a new window starts in jam mode
    core.toggleJamMode();
    // Gives one character for each action, '1' for enabled, in the order of the list passed in. A
    // whole state then compares as one string, and a failure shows which position differs.
    auto enabled = [this](std::initializer_list<QAction*> actions) {
        std::string states;
        for (QAction* action : actions)
            states += action->isEnabled() ? '1' : '0';
        return states;
    };
    // The order here fixes the meaning of every position in the expected strings, so a new action
    // needs a new character at the same place in each row.
    const auto checked = {ui().actionPaste,         ui().actionMix,         ui().actionOverwrite,
                          ui().action_Insert,       ui().actionDelete,      ui().actionCopy,
                          ui().actionCut,           ui().actionInterpolate, ui().actionReplace_Instrument,
                          ui().actionDecrease_Note, ui().actionInsert_Order};
    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* states;  // paste mix overwrite insert delete copy cut interpolate replace transpose order
    };
    // In the first row, "11111000011" reads as the four paste actions and Delete on, Copy, Cut,
    // Interpolate and Replace Instrument off for want of a selection, and Decrease Note and Insert
    // Order on. The second row changes only the clipboard, so the paste actions must react without
    // a focus signal.
    const Case cases[] = {
        {"pattern focus, pattern clipboard",
         [&] {
             clipboard.setText("PATTERN_CUT:0,0,0,0:");
             emit ui().patternEditor->focusIn();
         },
         "11111000011"},
        {"order clipboard text on the pattern editor", [&] { clipboard.setText("ORDER_COPY:0,1:"); }, "00001000011"},
        {"lower-case prefix", [&] { clipboard.setText("pattern_copy:"); }, "00001000011"},
        {"selection in the pattern, no current instrument",
         [&] { emit ui().patternEditor->selected(true); },  // the paste rule waits for focus or clipboard
         "00001111011"},
        {"jam mode hides editing",
         [&] {
             core.toggleJamMode();
             emit ui().patternEditor->focusIn();
         },
         "00000000001"},
        {"order list focus",
         [&] {
             clipboard.setText("ORDER_COPY:0,1:");
             emit ui().orderList->focusIn();
         },
         "10001000001"},
        {"order selection", [&] { emit ui().orderList->selected(true); }, "10001100001"},
        {"instrument list focus keeps copy and cut", [&] { w.updateMenuByInstrumentList(); }, "00001100001"},
        {"back to the pattern editor in edit mode",
         [&] {
             // No row emits selected(false), so the pattern selection made in the fourth row still
             // counts here: Copy, Cut and Interpolate come back on with the focus. Replace
             // Instrument stays off, the only '0' in the string.
             core.toggleJamMode();
             clipboard.setText("PATTERN_COPY:");
             emit ui().patternEditor->focusIn();
         },
         "11111111011"},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(enabled(checked), std::string(c.states)) << c.what;
    }
}

TEST_F(MainWindowTest, NewInstrumentActionsFollowTheCursorTrack)
{
    MainWindow& w = open();
    HalvorQuintet& core = *w.core();
    struct Case
    {
        int track;
        bool instrument;
        bool drumkit;
    };
    // Standard song: FM 0-5, SSG 6-8, rhythm 9-14, ADPCM 15.
    for (const Case& c : {Case{0, true, false}, Case{7, true, false}, Case{9, false, false}, Case{15, true, true}}) {
        // The editor's cursor is not really moved, so the test sets the track and emits the signal
        // itself. The core comes first, so that a slot which asks the core for the current track
        // finds the new one.
        core.setCurrentTrack(c.track);
        emit ui().patternEditor->currentTrackChanged(c.track);
        EXPECT_EQ(ui().actionNew_Instrument->isEnabled(), c.instrument) << c.track;
        EXPECT_EQ(ui().actionNew_Drumki_t->isEnabled(), c.drumkit) << c.track;
    }
}

TEST_F(MainWindowTest, ModifiedMarkFollowsTheCleanPointNotIndexZero)
{
    MainWindow& w = open();
    QUndoStack& stack = w.commandStack();
    // A plain QUndoCommand does nothing on undo or redo and never merges with its neighbour, so
    // each push moves the stack's index by exactly one. The stack owns the command and deletes it.
    auto push = [&stack] { stack.push(new QUndoCommand("edit")); };
    EXPECT_FALSE(w.isWindowModified());
    push();
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_TRUE(ui().actionUndo->isEnabled());
    push();
    stack.setClean();  // saved at index 2
    EXPECT_FALSE(w.isWindowModified());
    stack.undo();
    stack.undo();  // back at index 0, which differs from the file
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_FALSE(ui().actionUndo->isEnabled());
    EXPECT_TRUE(ui().actionRedo->isEnabled());
    // Two redos lead from index 0 back to the clean index 2, and the mark goes out although
    // nothing was saved again.
    stack.redo();
    stack.redo();
    EXPECT_FALSE(w.isWindowModified());
    // Covers a change that pushes no command: the window must count as modified although the stack
    // was at its clean index just before.
    w.markModifiedWithoutCommand();
    EXPECT_TRUE(w.isWindowModified());
}

TEST_F(MainWindowTest, WindowShowsItsIconsAndOctaveAndIsGrabbed)
{
    // The window has to be on screen here: isVisible() is false for a child of a hidden window,
    // and the tool bar needs its final layout before the button's place is measured.
    MainWindow& w = openShown();
    EXPECT_EQ(w.octaveStatusLabel()->text(), "Octave: 4");
    EXPECT_EQ(w.octaveBox()->value(), 4);
    EXPECT_TRUE(w.octaveStatusLabel()->isVisible());
    const QImage grab(gui_test::saveGrab(w, "main_window"));
    ASSERT_FALSE(grab.isNull());
    // The play button's green triangle is on screen.
    QWidget* play = ui().mainToolBar->widgetForAction(ui().actionPlay);
    // widgetForAction() gives null when the action is not on the bar, and the next lines
    // dereference the result.
    ASSERT_NE(play, nullptr);
    const QRect area(play->mapTo(&w, QPoint(0, 0)), play->size());
    int green = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // The grab can have more pixels than the window has logical units, as on a
            // high-density screen, so positions are scaled: x 100 in an 800 wide window is pixel
            // 200 of a 1600 wide grab. Multiplying before dividing keeps fractional scales right:
            // with a 1000 pixel grab, 100 * 1000 / 800 is 125, while 1000 / 800 alone would round
            // down to 1.
            const QColor c = grab.pixelColor(x * grab.width() / w.width(), y * grab.height() / w.height());
            // Green must lead both other channels by more than 40, which leaves out greys and pale
            // tints: (60, 180, 60) counts, (200, 220, 200) does not.
            if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) ++green;
        }
    EXPECT_GT(green, 10);
}
