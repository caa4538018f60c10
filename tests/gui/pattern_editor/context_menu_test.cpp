/*
 * Exercises the popup menus for pattern cells and track headers in two ways. Most tests build a
 * menu directly for a given cell, then read the enabled state of its entries or trigger them and
 * look at the song, the mutes and both undo histories. The last test sends real mouse and key
 * events instead; there the menu blocks the caller until it closes, so the code acting on it has
 * to be set up before the event is sent.
 */
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include "gui/pattern_editor/entry_fixture.hpp"

namespace
{
using namespace pattern_editor_test;

/// An entry of a menu or of its submenus by its text.
QAction* findEntry(QMenu& menu, const QString& text)
{
    // Depth first, and the text is compared with its mnemonic "&": "&Copy" is found, "Copy" is
    // not. The first match wins if a submenu repeats a text.
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
        if (QMenu* sub = action->menu())
            if (QAction* found = findEntry(*sub, text)) return found;
    }
    return nullptr;
}

class PatternContextMenuTest : public PatternEntryFixture
{
protected:
    gui_test::FakeClipboard clipboard;

    /// Runs `inMenu` on the popup the next exec shows, then closes it.
    void onNextPopup(std::function<void(QMenu&)> inMenu)
    {
        // The event that opens the menu returns only once the menu is closed, so the work is left
        // to a timer that runs inside the menu's own event loop. `inMenu` is captured by value
        // because this function has returned by the time the timer fires.
        auto* poll = new QTimer(panel);  // ends with the test when no menu shows
        QObject::connect(poll, &QTimer::timeout, poll, [poll, inMenu] {
            QMenu* menu = gui_test::shownPopupMenu();
            if (!menu) return;
            // Stopped before `inMenu` runs, so events handled there cannot start it a second time;
            // deleted later because this slot is still running on the timer's signal.
            poll->stop();
            poll->deleteLater();
            inMenu(*menu);
            menu->close();
        });
        poll->start(10);
    }
};

TEST_F(PatternContextMenuTest, EntriesAreEnabledByJamSelectionClipboardAndTrack)
{
    struct Case
    {
        const char* name;
        PatternCell position;
        bool jam;
        bool pastable;
        bool copy, paste, selectAll, interpolate, toggle;
    };
    // The selection covers tracks 0 to 1 and steps 0 to 4, so step 2 lies inside it and step 9
    // outside. Copying and interpolating need a position inside; pasting needs a real cell and a
    // pattern block on the clipboard, but no selection.
    const Case cases[] = {
        {"in the selection", {0, 1, 0, 2}, false, true, true, true, true, true, true},
        {"outside the selection", {0, 1, 0, 9}, false, true, false, true, true, false, true},
        {"no block on the clipboard", {0, 1, 0, 2}, false, false, true, false, true, true, true},
        {"jam mode", {0, 1, 0, 2}, true, true, false, false, true, false, true},
        {"a row outside the pattern", {0, 1, -1, -1}, false, true, false, false, true, false, true},
        {"no track", {-1, -1, 0, 2}, false, true, false, false, true, false, false},
    };
    show();
    panel->setSelectionArea({0, 0, 0, 0}, {1, 2, 0, 4});
    for (const Case& c : cases) {
        clipboard.setText(c.pastable ? "PATTERN_COPY:0,1,1,5" : "ORDER_COPY:0,1,1,5");
        if (c.jam) core->toggleJamMode();
        const std::unique_ptr<QMenu> menu = panel->createPatternContextMenu(c.position);
        // Jam mode matters only while the menu is built: the entries keep the state they got then,
        // and the next case starts with jam mode off again.
        if (c.jam) core->toggleJamMode();
        const auto enabled = [&](const char* text) {
            QAction* entry = findEntry(*menu, text);
            EXPECT_NE(entry, nullptr) << text;
            return entry && entry->isEnabled();
        };
        EXPECT_EQ(enabled("&Copy"), c.copy) << c.name;
        EXPECT_EQ(enabled("Cu&t"), c.copy) << c.name;
        EXPECT_EQ(enabled("&Erase"), c.copy) << c.name;
        EXPECT_EQ(enabled("&Paste"), c.paste) << c.name;
        EXPECT_EQ(enabled("&Overwrite"), c.paste) << c.name;
        EXPECT_EQ(enabled("Select &All"), c.selectAll) << c.name;
        EXPECT_EQ(enabled("&Interpolate"), c.interpolate) << c.name;
        EXPECT_EQ(enabled("I&ncrease Octave"), c.interpolate) << c.name;
        EXPECT_EQ(enabled("To&ggle Track"), c.toggle) << c.name;
        EXPECT_EQ(enabled("Shrin&k Effect Column"), c.toggle) << c.name;
    }
}

TEST_F(PatternContextMenuTest, EntriesActAtTheMenusPosition)
{
    show();
    goTo(0, 0, 0, 0);
    clipboard.setText("PATTERN_COPY:1,1,1,7");
    // Paste at a clicked cell, not at the cursor.
    std::unique_ptr<QMenu> menu = panel->createPatternContextMenu({2, 1, 0, 5});
    findEntry(*menu, "&Paste")->trigger();
    EXPECT_EQ(step(2, 0, 5).getInstrumentNumber(), 7);
    EXPECT_EQ(step(0, 0, 0).getInstrumentNumber(), -1);
    findEntry(*menu, "&Insert")->trigger();
    // The 7 pasted at step 5 has been pushed one row down.
    EXPECT_EQ(step(2, 0, 6).getInstrumentNumber(), 7);
    EXPECT_EQ(depths(), std::make_pair(2, 2));

    // Toggle and effect columns of the clicked track.
    menu = panel->createPatternContextMenu({3, 0, 0, 1});
    findEntry(*menu, "To&ggle Track")->trigger();
    EXPECT_TRUE(core->isMute(3));
    findEntry(*menu, "Expand E&ffect Column")->trigger();
    EXPECT_EQ(panel->getExtraEffectColumns()[3], 1);

    // Undo and Redo take both histories back and forth.
    menu = panel->createPatternContextMenu({2, 1, 0, 5});
    // Muting and expanding left no undo entry, so Undo takes back the insert and the depths go
    // from 2 to 1.
    ASSERT_TRUE(findEntry(*menu, "&Undo")->isEnabled());
    EXPECT_FALSE(findEntry(*menu, "&Redo")->isEnabled());
    findEntry(*menu, "&Undo")->trigger();
    EXPECT_EQ(step(2, 0, 6).getInstrumentNumber(), -1);
    EXPECT_EQ(depths(), std::make_pair(1, 1));
    // A new menu is needed, as the previous one was built when there was nothing to redo.
    menu = panel->createPatternContextMenu({2, 1, 0, 5});
    findEntry(*menu, "&Redo")->trigger();
    EXPECT_EQ(step(2, 0, 6).getInstrumentNumber(), 7);
    EXPECT_EQ(depths(), std::make_pair(2, 2));

    // A block operation through its submenu.
    step(1, 0, 0).setNoteNumber(20);
    panel->setSelectionArea({1, 0, 0, 0}, {1, 0, 0, 3});
    menu = panel->createPatternContextMenu({1, 0, 0, 1});
    findEntry(*menu, "I&ncrease Octave")->trigger();
    // One octave is 12 notes: 20 becomes 32.
    EXPECT_EQ(step(1, 0, 0).getNoteNumber(), 32);
}

TEST_F(PatternContextMenuTest, HeaderMenuTogglesSolosAndUnmutes)
{
    show();
    // A header position carries only a track; column, order and step are negative. With track -1
    // as well, every top-level entry is disabled.
    std::unique_ptr<QMenu> menu = panel->createHeaderContextMenu({2, -1, -2, -2});
    findEntry(*menu, "&Solo Track")->trigger();
    EXPECT_FALSE(core->isMute(2));
    EXPECT_TRUE(core->isMute(0));
    findEntry(*menu, "&Unmute All Tracks")->trigger();
    EXPECT_FALSE(core->isMute(0));
    findEntry(*menu, "To&ggle Track")->trigger();
    EXPECT_TRUE(core->isMute(2));
    menu = panel->createHeaderContextMenu({-1, -1, -2, -2});
    for (QAction* entry : menu->actions())
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
}

TEST_F(PatternContextMenuTest, RightButtonAndMenuKeyShowTheMenus)
{
    show();
    clipboard.setText("PATTERN_COPY:0,1,1,50");
    // Filled in while the menu is open and compared after it has closed.
    QString seen;
    // A right-button release on a cell: the pattern menu at that cell.
    onNextPopup([&](QMenu& menu) {
        seen = menu.actions().value(3) ? menu.actions()[3]->text() : QString();
        findEntry(menu, "&Paste")->trigger();
        const QImage image = QImage(gui_test::saveGrab(menu, "pattern_context_menu"));
        const QRect copyRect = menu.actionGeometry(menu.actions()[3]);
        // The entry's text is drawn: its row is not one flat colour.
        const QImage row = image.copy(copyRect);
        bool varied = false;
        for (int x = 0; x < row.width() && !varied; ++x)
            for (int y = 0; y < row.height() && !varied; ++y)
                varied = row.pixel(x, y) != row.pixel(0, 0);
        EXPECT_TRUE(varied);
    });
    const QPoint cell = panel->cellRect(1, 0, 2).center();
    QTest::mousePress(panel, Qt::RightButton, Qt::NoModifier, cell);
    QTest::mouseRelease(panel, Qt::RightButton, Qt::NoModifier, cell);
    EXPECT_EQ(seen, "&Copy");
    // The row given to cellRect counts from the cursor's row, so row 2 is two steps below the
    // cursor.
    EXPECT_EQ(step(1, 0, cursor().step + 2).getNoteNumber(), 50);

    // On the header: the header menu.
    onNextPopup([&](QMenu& menu) {
        seen = menu.actions().value(2) ? menu.actions()[2]->text() : QString();
        gui_test::saveGrab(menu, "pattern_header_context_menu");
    });
    // Only x comes from the cell; y 4 lies in the header above the rows.
    const QPoint header(panel->cellRect(1, 0, 0).center().x(), 4);
    QTest::mousePress(panel, Qt::RightButton, Qt::NoModifier, header);
    QTest::mouseRelease(panel, Qt::RightButton, Qt::NoModifier, header);
    EXPECT_EQ(seen, "&Unmute All Tracks");

    // The Menu key: the pattern menu at the cursor.
    goTo(0, 0, 0, 10);
    onNextPopup([&](QMenu& menu) { findEntry(menu, "&Paste")->trigger(); });
    key(Qt::Key_Menu);
    EXPECT_EQ(step(0, 0, 10).getNoteNumber(), 50);
}
}  // namespace
