/*
 * Drives the key signature manager against a song core and checks that its list, its editors and
 * the song agree. A test sets the key, order and step editors, then presses a button or key; the
 * form changes the song and reports this through the modified signal, whose count is compared. The
 * entries are sorted by position, with at most one at each, and the first one stays at the song's
 * start. Changes made outside the form reach it through its on...Changed calls.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include "gui/dialogs/key_signature_manager_form.hpp"
#include "gui/dialogs/row_texts.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "song_dialog_fixture.hpp"

namespace
{
using dialog_test::pressKey;
using dialog_test::rowTexts;

TEST(KeySignatureRowTextTest, WritesPositionThenKeyName)
{
    // The flag chooses the radix: 10 and 31 read 0A and 1F in hexadecimal with two digits, or 010
    // and 031 in decimal with three.
    EXPECT_EQ(makeKeySignatureRowText("E", 10, 31, RowNumberFormat::of(true)), "0A,1F: E");
    EXPECT_EQ(makeKeySignatureRowText("E", 10, 31, RowNumberFormat::of(false)), "010,031: E");
    EXPECT_EQ(makeKeySignatureRowText("Bb", 0, 255, RowNumberFormat::of(true)), "00,FF: Bb");
}

/// Puts the English names back whatever a test switched to: the tables are process-wide.
struct EnglishNamesAfterwards
{
    ~EnglishNamesAfterwards() { NoteNameTables::getManager().setNotationSystem(NotationSystem::ENGLISH); }
};

class KeySignatureManagerFormTest : public dialog_test::ManagerFormTest<KeySignatureManagerForm>
{
protected:
    // Picks the key by its item data, not by its row or name, so the tests do not depend on the
    // notation or on the order of the combo box.
    void setEditor(int key, int order, int step)
    {
        QComboBox& keys = child<QComboBox>("keyComboBox");
        keys.setCurrentIndex(keys.findData(key));
        child<QSpinBox>("orderSpinBox").setValue(order);
        child<QSpinBox>("stepSpinBox").setValue(step);
    }

    /// The song's entries as "key order step"; also checks that the list mirrors them,
    /// in position order.
    QStringList song()
    {
        QStringList entries;
        const std::size_t count = core->getKeySignatureSize(0);
        EXPECT_EQ(static_cast<std::size_t>(list().count()), count);
        for (std::size_t i = 0; i < count; ++i) {
            const KeySignature k = core->getKeySignature(0, static_cast<int>(i));
            entries << QString("%1 %2 %3").arg(k.keySignature).arg(k.order).arg(k.step);
            if (i > 0) {
                const KeySignature before = core->getKeySignature(0, static_cast<int>(i - 1));
                // Strictly less, so this refuses two entries at one position as well as a wrong
                // order.
                EXPECT_LT(std::make_pair(before.order, before.step), std::make_pair(k.order, k.step));
            }
        }
        return entries;
    }
};

TEST_F(KeySignatureManagerFormTest, ANewSongListsTheDefaultKey)
{
    open(true);
    EXPECT_EQ(form->windowTitle(), "Key Signature Manager");
    // Key number 6 is the one shown as E; the default entry therefore reads "6 0 0" in the tests
    // below.
    EXPECT_EQ(rowTexts(list()), QStringList({"00,00: E"}));
    QComboBox& keys = child<QComboBox>("keyComboBox");
    ASSERT_EQ(keys.count(), 21);
    EXPECT_EQ(keys.itemText(17), "Bb");
    EXPECT_EQ(keys.itemData(17).toInt(), 17);
    dialog_test::grabAndCheck(*form, "key_signature_manager_form", *list().viewport(),
                              list().visualItemRect(list().item(0)));

    // Passing false switches to decimal rows. This redraws the list without changing the song,
    // hence no modified signal.
    form->onConfigurationChanged(false);
    EXPECT_EQ(rowTexts(list()), QStringList({"000,000: E"}));
    EXPECT_EQ(modified->count(), 0);
}

TEST_F(KeySignatureManagerFormTest, RowsFollowThePositionOrderOfTheSong)
{
    open();
    setEditor(9, 4, 0);
    click("createPushButton");
    // Created second but placed earlier, this entry has to land between the other two. Step 16
    // shows as 10 in hexadecimal.
    setEditor(3, 2, 16);
    click("createPushButton");
    EXPECT_EQ(song(), QStringList({"6 0 0", "3 2 16", "9 4 0"}));
    EXPECT_EQ(rowTexts(list()), QStringList({"00,00: E", "02,10: D", "04,00: F"}));

    // Create New on an occupied position changes that entry's key.
    setEditor(12, 2, 16);
    click("createPushButton");
    EXPECT_EQ(song(), QStringList({"6 0 0", "12 2 16", "9 4 0"}));

    // Update of a later row onto another entry leaves one entry there.
    list().setCurrentRow(2);
    setEditor(15, 2, 16);
    click("updatePushButton");
    EXPECT_EQ(song(), QStringList({"6 0 0", "15 2 16"}));

    // Update moving an entry past another reorders the rows.
    list().setCurrentRow(1);
    setEditor(15, 9, 0);
    click("updatePushButton");
    setEditor(1, 3, 0);
    click("createPushButton");
    EXPECT_EQ(song(), QStringList({"6 0 0", "1 3 0", "15 9 0"}));
    // Four creations and two updates, each reported once, whether it added an entry or overwrote
    // one.
    EXPECT_EQ(modified->count(), 6);
}

TEST_F(KeySignatureManagerFormTest, TheFirstEntryStaysAtTheSongsStart)
{
    open();
    list().setCurrentRow(0);
    // Keeping position 0,0 makes this a plain change of key, which the first entry allows.
    setEditor(9, 0, 0);
    click("updatePushButton");
    EXPECT_EQ(song(), QStringList({"9 0 0"}));

    // Moving it away adds an entry and leaves the first one as it was.
    list().setCurrentRow(0);
    setEditor(3, 5, 0);
    click("updatePushButton");
    EXPECT_EQ(song(), QStringList({"9 0 0", "3 5 0"}));

    // Neither the button nor the Delete key may remove the first entry. The count stays at 2, so
    // the refused attempts are not reported as changes.
    list().setCurrentRow(0);
    click("removePushButton");
    pressKey(list(), Qt::Key_Home);
    pressKey(list(), Qt::Key_Delete);
    EXPECT_EQ(song(), QStringList({"9 0 0", "3 5 0"}));
    EXPECT_EQ(modified->count(), 2);

    list().setCurrentRow(1);
    pressKey(list(), Qt::Key_Delete);
    EXPECT_EQ(song(), QStringList({"9 0 0"}));
    EXPECT_EQ(modified->count(), 3);
}

TEST_F(KeySignatureManagerFormTest, RemoveLeavesTheEditorsOnTheEntryNowCurrent)
{
    core->addKeySignature(0, 1, 1, 0);
    core->addKeySignature(0, 2, 2, 0);
    core->addKeySignature(0, 3, 3, 0);
    open();
    // Removing row 2 moves the entry at order 3 up into that row. The row number does not change,
    // so the editors must be refilled although the current row looks the same.
    list().setCurrentRow(2);
    click("removePushButton");
    EXPECT_EQ(song(), QStringList({"6 0 0", "1 1 0", "3 3 0"}));
    EXPECT_EQ(list().currentRow(), 2);
    EXPECT_EQ(child<QComboBox>("keyComboBox").currentData().toInt(), 3);
    EXPECT_EQ(child<QSpinBox>("orderSpinBox").value(), 3);
}

TEST_F(KeySignatureManagerFormTest, ClearAllLeavesTheDefaultEntry)
{
    // Key 1 is put at the song's start, so clearing has to bring back the default key 6 and not
    // just keep the first entry.
    core->addKeySignature(0, 1, 0, 0);
    core->addKeySignature(0, 2, 2, 0);
    open();
    click("clearAllPushButton");
    EXPECT_EQ(song(), QStringList({"6 0 0"}));
    EXPECT_EQ(modified->count(), 1);
}

TEST_F(KeySignatureManagerFormTest, UpdateKeepsAnEntryBeyondTheOldStepLimit)
{
    // Step 150 must survive a round trip through the step editor: if the box had a lower maximum,
    // changing the key alone would also move the entry.
    core->addKeySignature(0, 3, 2, 150);
    open(false);
    list().setCurrentRow(1);
    EXPECT_EQ(child<QSpinBox>("stepSpinBox").value(), 150);
    QComboBox& keys = child<QComboBox>("keyComboBox");
    EXPECT_EQ(keys.currentData().toInt(), 3);
    keys.setCurrentIndex(keys.findData(17));
    click("updatePushButton");
    EXPECT_EQ(song(), QStringList({"6 0 0", "17 2 150"}));
    EXPECT_EQ(rowTexts(list()).last(), "002,150: Bb");
}

TEST_F(KeySignatureManagerFormTest, The128thEntryIsRefusedSilently)
{
    // Orders 1 to 126 add 126 entries to the default one, which makes 127. The creation below
    // would be the next and must leave both the song and the signal count untouched.
    for (int order = 1; order < 127; ++order)
        core->addKeySignature(0, 0, order, 0);
    open();
    setEditor(5, 200, 0);
    click("createPushButton");
    EXPECT_EQ(core->getKeySignatureSize(0), 127u);
    EXPECT_EQ(modified->count(), 0);
}

TEST_F(KeySignatureManagerFormTest, ANotationSwitchRenamesComboAndRows)
{
    // Declared before the switch, so its destructor also runs when the test ends early.
    EnglishNamesAfterwards restore;
    core->addKeySignature(0, 18, 1, 0);
    open();
    NoteNameTables::getManager().setNotationSystem(NotationSystem::GERMAN);
    form->onConfigurationChanged(true);  // radix unchanged: the names still change
    QComboBox& keys = child<QComboBox>("keyComboBox");
    // German notation calls Bb "B" and B "H", so one name now means another key. The item data
    // keeps the key numbers, which is why 18 still finds its entry.
    EXPECT_EQ(keys.itemText(17), "B");
    EXPECT_EQ(keys.itemText(18), "H");
    EXPECT_EQ(keys.itemData(18).toInt(), 18);
    EXPECT_EQ(rowTexts(list()), QStringList({"00,00: E", "01,00: H"}));
}

TEST_F(KeySignatureManagerFormTest, DoubleClickAsksToJump)
{
    core->addKeySignature(0, 4, 7, 9);
    open();
    dialog_test::doubleClick(*list().viewport(), list().visualItemRect(list().item(1)).center());
    ASSERT_EQ(jumps->count(), 1);
    // The jump carries the order and the step of the clicked row, in that order.
    EXPECT_EQ(lastJump(), QList<int>({7, 9}));
    EXPECT_EQ(modified->count(), 0);
}

TEST_F(KeySignatureManagerFormTest, InsertAndDeleteActOnlyWhileTheListHasTheFocus)
{
    core->addKeySignature(0, 4, 7, 9);
    open();
    // The editors hold a new position, so an Insert that leaked through from a spin box would show
    // up as an extra entry. With the focus on the list, the same key creates the entry from these
    // values.
    setEditor(2, 3, 0);
    pressKey(child<QSpinBox>("orderSpinBox"), Qt::Key_Insert);
    pressKey(child<QSpinBox>("stepSpinBox"), Qt::Key_Delete);
    EXPECT_EQ(song(), QStringList({"6 0 0", "4 7 9"}));
    pressKey(list(), Qt::Key_Insert);
    EXPECT_EQ(song(), QStringList({"6 0 0", "2 3 0", "4 7 9"}));
    EXPECT_EQ(modified->count(), 1);
}

TEST_F(KeySignatureManagerFormTest, ASongChangeListsTheOtherSong)
{
    core->addKeySignature(1, 20, 3, 3);
    open();
    core->setCurrentSongNumber(1);
    // The core is switched first because the form reads the current song when it is told of the
    // change. Listing another song is not an edit.
    form->onCurrentSongNumberChanged();
    EXPECT_EQ(rowTexts(list()), QStringList({"00,00: E", "03,03: B#"}));
    EXPECT_EQ(modified->count(), 0);
}
}  // namespace
