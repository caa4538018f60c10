/*
 * Checks that the bookmark manager keeps the song's bookmarks, the list rows and the editor fields
 * in step. Tests put bookmarks straight into the core and then open the form, or call
 * onCurrentSongNumberChanged() if it is already open, so that the list is read again. They then
 * act through buttons, keys and the form's slots, and compare song and list afterwards. The counts
 * of the modified and jump signals show which actions change the song, which only move within it
 * and which do nothing.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include "gui/dialogs/bookmark_manager_form.hpp"
#include "gui/dialogs/row_texts.hpp"
#include "song_dialog_fixture.hpp"

namespace
{
using dialog_test::pressKey;
using dialog_test::rowTexts;

TEST(BookmarkRowTextTest, WritesNameAndPositionInTheChosenRadix)
{
    struct Case
    {
        QString name;
        int order;
        int step;
        bool hex;
        QString text;
    };
    // Hexadecimal numbers take two digits and decimal ones three, so step 31 is "1F" or "031". The
    // name "%1 %2" has to come out unchanged: filling it in first and the numbers after it with
    // chained arg() calls would replace its markers.
    const Case cases[] = {
        {"", 10, 31, true, "Bookmark (0A,1F)"}, {"", 10, 31, false, "Bookmark (010,031)"},
        {"intro", 0, 0, true, "intro (00,00)"}, {"intro", 0, 0, false, "intro (000,000)"},
        {"end", 255, 200, true, "end (FF,C8)"}, {"%1 %2", 1, 2, false, "%1 %2 (001,002)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeBookmarkRowText(c.name, "Bookmark", c.order, c.step, RowNumberFormat::of(c.hex)), c.text);
}

class BookmarkManagerFormTest : public dialog_test::ManagerFormTest<BookmarkManagerForm>
{
protected:
    void select(int row) { list().setCurrentRow(row); }

    /// The song's bookmarks as "name order step".
    QStringList song(int number = 0)
    {
        // Reads the core and not the list, so a row that changed without the song, or the reverse,
        // shows up when both are compared.
        QStringList entries;
        for (std::size_t i = 0; i < core->getBookmarkSize(number); ++i) {
            const Bookmark b = core->getBookmark(number, static_cast<int>(i));
            entries << QString("%1 %2 %3").arg(QString::fromStdString(b.name)).arg(b.order).arg(b.step);
        }
        return entries;
    }
    // Compares the spin boxes by value and not by text, so the check holds in either radix.
    void expectEditor(const QString& name, int order, int step)
    {
        EXPECT_EQ(child<QLineEdit>("nameLineEdit").text(), name);
        EXPECT_EQ(child<QSpinBox>("orderSpinBox").value(), order);
        EXPECT_EQ(child<QSpinBox>("stepSpinBox").value(), step);
    }
};

TEST_F(BookmarkManagerFormTest, ListsTheSongsBookmarksAndSwitchesRadix)
{
    core->addBookmark(0, "", 10, 31);
    core->addBookmark(0, "intro", 0, 0);
    core->addBookmark(1, "other song", 1, 1);
    open(true);
    EXPECT_EQ(form->windowTitle(), "Bookmark Manager");
    EXPECT_EQ(rowTexts(list()), QStringList({"Bookmark (0A,1F)", "intro (00,00)"}));
    // The word "Bookmark" in the row only stands in for an empty name on display. The stored name
    // must stay empty.
    EXPECT_EQ(core->getBookmark(0, 0).name, "");
    select(0);
    EXPECT_EQ(child<QSpinBox>("orderSpinBox").text(), "A");
    EXPECT_EQ(child<QSpinBox>("stepSpinBox").text(), "1F");

    // Passing false switches to decimal: 1F becomes 031 in the row and 31 in the spin box. Only
    // the display changes, so the song must not be reported as modified.
    form->onConfigurationChanged(false);
    EXPECT_EQ(rowTexts(list()), QStringList({"Bookmark (010,031)", "intro (000,000)"}));
    EXPECT_EQ(child<QSpinBox>("stepSpinBox").text(), "31");
    EXPECT_EQ(modified->count(), 0);

    dialog_test::grabAndCheck(*form, "bookmark_manager_form", *list().viewport(),
                              list().visualItemRect(list().item(0)));

    // The slot takes no song number, so the core has to be switched before the form is told. The
    // decimal display chosen above stays in force for the new song.
    core->setCurrentSongNumber(1);
    form->onCurrentSongNumberChanged();
    EXPECT_EQ(rowTexts(list()), QStringList({"other song (001,001)"}));
    EXPECT_EQ(modified->count(), 0);
}

TEST_F(BookmarkManagerFormTest, CreateNewAndUpdateWriteTheEditorIntoTheSong)
{
    open();
    QTest::keyClicks(&child<QLineEdit>("nameLineEdit"), "verse");
    child<QSpinBox>("orderSpinBox").setValue(3);
    child<QSpinBox>("stepSpinBox").setValue(16);
    click("createPushButton");
    EXPECT_EQ(song(), QStringList({"verse 3 16"}));
    EXPECT_EQ(rowTexts(list()), QStringList({"verse (03,10)"}));
    // The new row is not made current, so the Update that follows has no target and must leave the
    // count at 1.
    EXPECT_EQ(list().currentRow(), -1);
    EXPECT_EQ(modified->count(), 1);

    click("updatePushButton");  // no current row
    EXPECT_EQ(modified->count(), 1);

    // A bookmark at an order far beyond the usual range keeps its order through Update.
    core->addBookmark(0, "far", 200, 150);
    form->onCurrentSongNumberChanged();
    select(1);
    // A spin box cuts a value to its maximum. With a range ending below 200 or 150, Update would
    // move this bookmark although only its name was edited.
    expectEditor("far", 200, 150);
    child<QLineEdit>("nameLineEdit").setText("coda");
    click("updatePushButton");
    EXPECT_EQ(song(), QStringList({"verse 3 16", "coda 200 150"}));
    EXPECT_EQ(list().item(1)->text(), "coda (C8,96)");
    EXPECT_EQ(modified->count(), 2);
}

TEST_F(BookmarkManagerFormTest, RemoveLeavesTheEditorsOnTheEntryNowCurrent)
{
    core->addBookmark(0, "a", 1, 1);
    core->addBookmark(0, "b", 2, 2);
    core->addBookmark(0, "c", 3, 3);
    open();
    select(1);
    click("removePushButton");
    EXPECT_EQ(song(), QStringList({"a 1 1", "c 3 3"}));
    EXPECT_EQ(rowTexts(list()), QStringList({"a (01,01)", "c (03,03)"}));
    // The current row is 1 before and after the removal, but it now holds "c". The editors
    // therefore have to follow the entry, since the unchanged row number tells them nothing.
    EXPECT_EQ(list().currentRow(), 1);
    expectEditor("c", 3, 3);

    select(1);  // the last row: the one before becomes current
    click("removePushButton");
    EXPECT_EQ(song(), QStringList({"a 1 1"}));
    EXPECT_EQ(list().currentRow(), 0);
    expectEditor("a", 1, 1);

    select(0);
    click("removePushButton");
    EXPECT_TRUE(song().isEmpty());
    click("removePushButton");
    click("clearPushButton");  // nothing left to remove or clear
    EXPECT_EQ(modified->count(), 3);
}

TEST_F(BookmarkManagerFormTest, ClearAllEmptiesListAndSong)
{
    core->addBookmark(0, "a", 1, 1);
    core->addBookmark(0, "b", 2, 2);
    open();
    click("clearPushButton");
    EXPECT_EQ(list().count(), 0);
    EXPECT_EQ(core->getBookmarkSize(0), 0u);
    EXPECT_EQ(modified->count(), 1);
}

TEST_F(BookmarkManagerFormTest, ToggleRemovesEveryBookmarkAtThePositionOrAddsOneNamedByTheCount)
{
    core->addBookmark(0, "x", 4, 8);
    core->addBookmark(0, "y", 1, 0);
    core->addBookmark(0, "z", 4, 8);
    open();
    // Both "x" and "z" lie at (4,8), so one call removes two bookmarks, and it reports a single
    // modification.
    form->onBookmarkToggleRequested(4, 8);
    EXPECT_EQ(song(), QStringList({"y 1 0"}));
    EXPECT_EQ(rowTexts(list()), QStringList({"y (01,00)"}));
    EXPECT_EQ(modified->count(), 1);
    // The position is now free, so the same call adds a bookmark. The number in its name is the
    // count before adding: only "y" is present, which gives "Bookmark 1".
    form->onBookmarkToggleRequested(4, 8);
    EXPECT_EQ(song(), QStringList({"y 1 0", "Bookmark 1 4 8"}));

    // Names count the bookmarks present: after removing one, a name comes again.
    core->clearBookmark(0);
    form->onCurrentSongNumberChanged();
    // These calls add "Bookmark 0", "Bookmark 1" and "Bookmark 2". Removing the first leaves two,
    // so the next is called "Bookmark 2" again. Names are therefore not unique and cannot identify
    // a bookmark.
    for (int order : {0, 1, 2})
        form->onBookmarkToggleRequested(order, 0);
    select(0);
    click("removePushButton");
    form->onBookmarkToggleRequested(5, 0);
    EXPECT_EQ(song(), QStringList({"Bookmark 1 1 0", "Bookmark 2 2 0", "Bookmark 2 5 0"}));
    EXPECT_EQ(rowTexts(list()).last(), "Bookmark 2 (05,00)");
}

TEST_F(BookmarkManagerFormTest, The128thBookmarkIsRefusedSilently)
{
    for (int i = 0; i < 127; ++i)
        core->addBookmark(0, "b", i, 0);
    open();
    // The 127 bookmarks lie at orders 0 to 126, so nothing is at 200, and the button and the
    // toggle both try to add. Neither may touch the song, the list or the signal count.
    child<QSpinBox>("orderSpinBox").setValue(200);
    click("createPushButton");
    form->onBookmarkToggleRequested(200, 0);
    EXPECT_EQ(core->getBookmarkSize(0), 127u);
    EXPECT_EQ(list().count(), 127);
    EXPECT_EQ(modified->count(), 0);
    form->onBookmarkToggleRequested(5, 0);  // removing still works at the limit
    EXPECT_EQ(core->getBookmarkSize(0), 126u);
    EXPECT_EQ(modified->count(), 1);
}

TEST_F(BookmarkManagerFormTest, NextAndPreviousWrapAroundAndSelectTheFirstBookmarkThere)
{
    core->addBookmark(0, "late", 5, 0);
    core->addBookmark(0, "early", 1, 4);
    core->addBookmark(0, "twin a", 3, 2);
    core->addBookmark(0, "twin b", 3, 2);
    open();
    struct Case
    {
        bool toNext;
        int order;
        int step;
        int targetOrder;
        int targetStep;
        int row;
    };
    // By position the bookmarks run (1,4), (3,2) twice and (5,0), found at rows 1, 2, 3 and 0. The
    // search looks strictly past the given position: next from (3,2) is (5,0), not the second
    // twin. Next from (9,0) wraps to (1,4), and previous from (0,0) wraps to (5,0). Of the twins,
    // the one higher in the list, row 2, is selected.
    const Case cases[] = {
        {true, 0, 0, 1, 4, 1},  {true, 1, 4, 3, 2, 2},  {true, 3, 2, 5, 0, 0},  {true, 9, 0, 1, 4, 1},
        {false, 5, 0, 3, 2, 2}, {false, 1, 4, 5, 0, 0}, {false, 0, 0, 5, 0, 0}, {false, 3, 3, 3, 2, 2},
    };
    for (const Case& c : cases) {
        form->onBookmarkJumpRequested(c.toNext, c.order, c.step);
        EXPECT_EQ(lastJump(), QList<int>({c.targetOrder, c.targetStep}))
            << c.toNext << " from " << c.order << "," << c.step;
        EXPECT_EQ(list().currentRow(), c.row);
    }
    EXPECT_EQ(modified->count(), 0);

    core->clearBookmark(0);
    core->addBookmark(0, "only", 2, 2);
    form->onCurrentSongNumberChanged();
    // With a single bookmark the search wraps back to it, so a jump is still requested from its
    // own position in both directions.
    for (bool toNext : {true, false}) {
        form->onBookmarkJumpRequested(toNext, 2, 2);
        EXPECT_EQ(lastJump(), QList<int>({2, 2}));
    }
    core->clearBookmark(0);
    form->onCurrentSongNumberChanged();
    // An empty song has no target, so no jump may be sent. The count is compared because the last
    // recorded jump would still be the old one.
    const int jumpsBefore = jumps->count();
    form->onBookmarkJumpRequested(true, 0, 0);
    EXPECT_EQ(jumps->count(), jumpsBefore);
}

TEST_F(BookmarkManagerFormTest, UpDownAndSortsKeepTheSelectedBookmark)
{
    core->addBookmark(0, "c", 2, 0);
    core->addBookmark(0, "a", 1, 0);
    core->addBookmark(0, "b", 0, 5);
    open();
    click("upToolButton");  // no current row
    select(0);
    click("upToolButton");  // first row
    select(2);
    click("downToolButton");  // last row
    EXPECT_EQ(modified->count(), 0);

    select(1);
    click("upToolButton");
    EXPECT_EQ(song(), QStringList({"a 1 0", "c 2 0", "b 0 5"}));
    EXPECT_EQ(list().currentRow(), 0);
    // "a" moves from row 0 to 1 and then to 2. With the Up before, that makes three modifications.
    click("downToolButton");
    click("downToolButton");
    EXPECT_EQ(song(), QStringList({"c 2 0", "b 0 5", "a 1 0"}));
    EXPECT_EQ(list().currentRow(), 2);
    EXPECT_EQ(modified->count(), 3);

    // Row 0 holds "c", which the sort moves to row 2, so the selection is checked by text and not
    // by row. Sorting reorders the bookmarks in the song itself, not just the rows.
    select(0);
    click("namePushButton");
    EXPECT_EQ(song(), QStringList({"a 1 0", "b 0 5", "c 2 0"}));
    EXPECT_EQ(list().currentItem()->text(), "c (02,00)");
    click("positionPushButton");
    EXPECT_EQ(song(), QStringList({"b 0 5", "a 1 0", "c 2 0"}));
    EXPECT_EQ(list().currentItem()->text(), "c (02,00)");
    EXPECT_EQ(rowTexts(list()), QStringList({"b (00,05)", "a (01,00)", "c (02,00)"}));

    list().setCurrentRow(-1);
    click("namePushButton");
    EXPECT_EQ(list().currentRow(), -1);
    // Three moves and three sorts make six, and the sort without a current row counts too.
    EXPECT_EQ(modified->count(), 6);

    core->clearBookmark(0);
    form->onCurrentSongNumberChanged();
    click("positionPushButton");  // an empty list is still "sorted"
    EXPECT_EQ(modified->count(), 7);
}

TEST_F(BookmarkManagerFormTest, SortReselectsTheFirstRowWithTheSameText)
{
    core->addBookmark(0, "same", 3, 0);
    core->addBookmark(0, "other", 0, 0);
    core->addBookmark(0, "same", 3, 0);
    open();
    // After the sort, "other" comes first and the equal rows are 1 and 2. The selection is found
    // again by its text, so the first match, row 1, becomes current.
    select(2);
    click("positionPushButton");
    EXPECT_EQ(rowTexts(list()), QStringList({"other (00,00)", "same (03,00)", "same (03,00)"}));
    EXPECT_EQ(list().currentRow(), 1);
}

TEST_F(BookmarkManagerFormTest, DoubleClickAsksToJumpEvenBeyondTheSong)
{
    core->addBookmark(0, "far", 250, 255);
    open();
    QListWidget& listWidget = list();
    const QPoint centre = listWidget.visualItemRect(listWidget.item(0)).center();
    // Item views receive mouse events on their viewport, and visualItemRect() is in viewport
    // coordinates, so the click is sent there.
    dialog_test::doubleClick(*listWidget.viewport(), centre);
    ASSERT_EQ(jumps->count(), 1);
    EXPECT_EQ(lastJump(), QList<int>({250, 255}));
    EXPECT_EQ(modified->count(), 0);
}

TEST_F(BookmarkManagerFormTest, ListKeysActOnlyWhileTheListHasTheFocus)
{
    core->addBookmark(0, "a", 1, 0);
    core->addBookmark(0, "b", 2, 0);
    open();
    QLineEdit& name = child<QLineEdit>("nameLineEdit");
    name.setText("ab");
    // With the cursor at the start, Delete turns "ab" into "b". This shows that the key reached
    // the text field, while the song stays as it was.
    name.setCursorPosition(0);
    pressKey(name, Qt::Key_Delete);
    EXPECT_EQ(name.text(), "b");
    pressKey(name, Qt::Key_Insert);
    pressKey(name, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(song(), QStringList({"a 1 0", "b 2 0"}));
    EXPECT_EQ(modified->count(), 0);

    select(1);
    pressKey(list(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(song(), QStringList({"b 2 0", "a 1 0"}));
    EXPECT_EQ(list().currentRow(), 0);
    pressKey(list(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(song(), QStringList({"a 1 0", "b 2 0"}));
    EXPECT_EQ(list().currentRow(), 1);
    pressKey(list(), Qt::Key_Delete);
    EXPECT_EQ(song(), QStringList({"a 1 0"}));
    // The name is set only now because removing a row fills the editors from the entry that
    // becomes current, which would overwrite it. Insert then creates a bookmark from the editors,
    // the fourth modification after two moves and one removal.
    name.setText("new");
    pressKey(list(), Qt::Key_Insert);
    EXPECT_EQ(song().size(), 2);
    EXPECT_EQ(song().last().left(3), "new");
    EXPECT_EQ(modified->count(), 4);
}
}  // namespace
