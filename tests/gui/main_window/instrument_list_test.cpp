/*
 * Tests the instrument list through the main window: actions, key presses, drops and MIDI events
 * go in, and the rows, status label, core instruments and both histories are checked afterwards.
 * Instruments either come from a loaded module, which leaves no history, or from the window's
 * actions, which add one step to the core's history and one to the window's command stack. The
 * current track has to be set before an instrument is added, because it decides the type or
 * forbids the addition. Some tests also render the list or its menu to an image.
 */
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <gtest/gtest.h>
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/main_window/module_window_fixture.hpp"
#include "settings/color_palette.hpp"

namespace
{
// Tracks of the standard layout.
constexpr int fmTrack = 0;
constexpr int rhythmTrack = 9;
constexpr int adpcmTrack = 15;

QStringList itemTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// Reads the number stored in each item, not its row. The two part as soon as a number is skipped.
std::vector<int> itemNumbers(const QListWidget& list)
{
    std::vector<int> numbers;
    for (int row = 0; row < list.count(); ++row)
        numbers.push_back(list.item(row)->data(Qt::UserRole).toInt());
    return numbers;
}
}  // namespace

class InstrumentListTest : public ModuleWindowTest
{
protected:
    QListWidget& list() { return *ui().instrumentList; }

    // Setting the track in the core does not tell the window. The second call does, so that the
    // actions are enabled or disabled to match the track.
    void onTrack(int track)
    {
        window->core()->setCurrentTrack(track);
        window->onCurrentTrackChanged();
    }

    /// Instruments with exactly these numbers, shown in the list as a loaded module's are.
    void makeInstruments(const std::vector<int>& numbers, InstrumentType type = InstrumentType::FM)
    {
        for (const int number : numbers)
            window->core()->addInstrument(number, type, "Instrument " + std::to_string(number));
        // Adding through the core does not touch the list. Loading the module fills the list from
        // the core and leaves both histories empty, so tests can count undo steps from 0.
        window->loadModule();
        window->selectFirstInstrument();
    }

    /// A sample of `bytes` bytes for the ADPCM instrument.
    void giveSample(int instrument, std::size_t bytes, std::uint8_t fill)
    {
        // The instrument must exist and be an ADPCM one: the cast to a reference throws
        // std::bad_cast for another type. The bytes go to the sample the instrument refers to, not
        // to the instrument itself.
        const auto adpcm = window->core()->getInstrument(instrument);
        const int sample = dynamic_cast<const InstrumentADPCM&>(*adpcm).getSampleNumber();
        window->core()->storeSampleADPCMRawSample(sample, std::vector<std::uint8_t>(bytes, fill));
    }

    /// Drops the item at row `from` on the item at row `to` as a drag inside the list does.
    /// Only a running drag can name the list as a drop's source, and the offscreen
    /// platform runs none: the drop is delivered as the list reports it, with the row the
    /// list reads from the drag's own data.
    void dragItem(int from, int to)
    {
        // The model hands over a new data object that the caller has to delete, hence the
        // unique_ptr.
        std::unique_ptr<QMimeData> data(list().model()->mimeData({list().model()->index(from, 0)}));
        // A failure here leaves only this helper, so the test body goes on without the drop having
        // been delivered.
        ASSERT_EQ(DropDetectListWidget::draggedRow(*data), from);
        emit ui().instrumentList->itemDroppedAtItemIndex(DropDetectListWidget::draggedRow(*data), to);
    }

    /// A drop of the item's data from outside the list (a synthetic drop names no source).
    void dropFromOutside(int from, int to)
    {
        std::unique_ptr<QMimeData> data(list().model()->mimeData({list().model()->index(from, 0)}));
        // The centre is in viewport coordinates, which is why the event goes to the viewport and
        // not to the list.
        const QPoint at = list().visualItemRect(list().item(to)).center();
        QDropEvent event(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns only after the event is handled, so the event on the stack and the
        // data it points to live long enough.
        QApplication::sendEvent(list().viewport(), &event);
    }
};

TEST_F(InstrumentListTest, NewInstrumentTakesTheLowestFreeNumberAndItsRowAndIsSelected)
{
    MainWindow& w = openShown();
    EXPECT_EQ(w.instrumentStatusLabel()->text(), "No instrument");
    EXPECT_FALSE(ui().actionRemove_Instrument->isEnabled());
    makeInstruments({0, 1, 5});
    EXPECT_EQ(w.instrumentStatusLabel()->text(), "Instrument: 00");
    EXPECT_EQ(w.commandStack().count(), 0);  // loading leaves no history

    // Insert creates an instrument for the current track, so the FM track is chosen first and the
    // type is checked below.
    onTrack(fmTrack);
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Insert);
    EXPECT_EQ(itemNumbers(list()), (std::vector<int>{0, 1, 2, 5}));
    EXPECT_EQ(list().currentRow(), 2);
    EXPECT_EQ(list().item(2)->text(), "02: Instrument 2");
    EXPECT_EQ(w.core()->getCurrentInstrumentNumber(), 2);
    EXPECT_EQ(w.instrumentStatusLabel()->text(), "Instrument: 02");
    EXPECT_EQ(w.core()->getInstrument(2)->getType(), InstrumentType::FM);
    EXPECT_EQ(w.commandStack().count(), 1);
    EXPECT_EQ(w.core()->getUndoCount(), 1u);
    EXPECT_TRUE(ui().actionRemove_Instrument->isEnabled());

    undo();
    EXPECT_EQ(itemNumbers(list()), (std::vector<int>{0, 1, 5}));
    redo();
    EXPECT_EQ(itemNumbers(list()), (std::vector<int>{0, 1, 2, 5}));

    // Numbers are shown in upper-case hexadecimal, names in decimal and as they are.
    while (list().count() < 11)
        ui().actionNew_Instrument->trigger();
    // From 0, 1, 2 and 5 the loop adds 3, 4 and 6 to 10. The eleventh row is therefore number 10,
    // shown as "0A", while its default name keeps the decimal 10.
    EXPECT_EQ(list().item(list().count() - 1)->text(), "0A: Instrument 10");
    EXPECT_EQ(w.instrumentStatusLabel()->text(), "Instrument: 0A");
    EXPECT_EQ(instrumentListItemText(0xab, "aBc"), "AB: aBc");

    // The rhythm tracks play no instrument: neither the action nor Insert adds one.
    onTrack(rhythmTrack);
    EXPECT_FALSE(ui().actionNew_Instrument->isEnabled());
    const int count = list().count();
    QTest::keyClick(&list(), Qt::Key_Insert);
    EXPECT_EQ(list().count(), count);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(InstrumentListTest, EachKindHasItsIconAndTheListItsColours)
{
    MainWindow& w = openShown();
    onTrack(fmTrack);
    ui().actionNew_Instrument->trigger();
    onTrack(6);  // SSG1
    ui().actionNew_Instrument->trigger();
    onTrack(adpcmTrack);
    ui().actionNew_Instrument->trigger();
    ui().actionNew_Drumki_t->trigger();
    ASSERT_EQ(list().count(), 4);
    // The list started empty, so the row, the instrument number and the order of creation agree,
    // and one index serves for all three.
    const InstrumentType kinds[] = {InstrumentType::FM, InstrumentType::SSG, InstrumentType::ADPCM,
                                    InstrumentType::DRUMKIT};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(w.core()->getInstrument(row)->getType(), kinds[row]);
        EXPECT_FALSE(list().item(row)->icon().isNull()) << row;
        EXPECT_EQ(list().item(row)->sizeHint(), QSize(130, 17));
    }
    // The exception must come before an item is returned. Should none be thrown, the delete frees
    // the item, so a failing check does not leak it.
    EXPECT_THROW(delete createInstrumentListItem(0, static_cast<InstrumentType>(4), "x"), std::out_of_range);

    const ColorPalette colors;
    // Colours are written with alpha first: #4bffffff is white at 0x4b, or 75 of 255, which lets
    // the black background show through under the pointer.
    EXPECT_EQ(list().styleSheet(), "QListWidget { color: #ffffffff; background: #ff000000; }"
                                   "QListWidget::item:hover { color: #ffffffff; background: #4bffffff; }"
                                   "QListWidget::item:selected { color: #ffffffff; background: #ff6e5a8c; }"
                                   "QListWidget::item:selected:hover { color: #ffffffff; background: #ff8c78aa; }");

    // A highlighted row would spoil the pixel counts below. The selected background #6e5a8c has a
    // saturation of about 91 (50 / 140 * 255), above the limit of 80, so it would pass for an
    // icon.
    list().setCurrentRow(-1);
    list().clearSelection();
    const QString png = gui_test::saveGrab(list(), "instrument_list_each_kind");
    ASSERT_FALSE(png.isEmpty());
    const QImage image(png);
    // Each row shows a coloured icon at its left and light text on the black list.
    for (int row = 0; row < 4; ++row) {
        // Item rectangles are relative to the viewport but the image shows the whole list, so the
        // viewport's offset is added.
        const QRect rect = list().visualItemRect(list().item(row)).translated(list().viewport()->pos());
        int iconPixels = 0, textPixels = 0;
        for (int x = rect.left(); x < rect.right(); ++x)
            for (int y = rect.top(); y < rect.bottom(); ++y) {
                // The image may have more pixels than the widget has units, as on a high-density
                // screen. Scaling maps a point at 10 of 100 to pixel 20 of 200.
                const QColor pixel =
                    image.pixelColor(x * image.width() / list().width(), y * image.height() / list().height());
                // Icon pixels are sought in the first 20 columns and text beyond column 24, which
                // keeps the two apart. White text has no saturation and cannot count as icon.
                if (x < rect.left() + 20 && pixel.saturation() > 80) ++iconPixels;
                if (x > rect.left() + 24 && pixel.lightness() > 150) ++textPixels;
            }
        EXPECT_GT(iconPixels, 20) << row;
        EXPECT_GT(textPixels, 20) << row;
    }
    // A point near the bottom right corner, away from the rows, shows the plain list background.
    EXPECT_EQ(image.pixelColor(image.width() - 4, image.height() - 4), QColor(0, 0, 0));
    (void)colors;
}

TEST_F(InstrumentListTest, ClonesKeepTheSelectionAndUndoThroughBothStacks)
{
    MainWindow& w = open();
    makeInstruments({0, 1});
    // The second row is selected so that a clone that moved the selection, to itself or to the
    // first row, would be noticed.
    list().setCurrentRow(1);
    ui().actionClone_Instrument->trigger();
    ui().actionDeep_Clone_Instrument->trigger();
    EXPECT_EQ(itemNumbers(list()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list().currentRow(), 1);
    EXPECT_EQ(w.core()->getCurrentInstrumentNumber(), 1);
    // A clone takes the next free number but keeps its source's name, so both clones of instrument
    // 1 read "Instrument 1".
    EXPECT_EQ(itemTexts(list())[2], "02: Instrument 1");
    EXPECT_EQ(itemTexts(list())[3], "03: Instrument 1");
    EXPECT_EQ(w.commandStack().count(), 2);
    // The ids tell the two kinds of clone apart on the stack: 19 for the shared one, 20 for the
    // deep one.
    EXPECT_EQ(w.commandStack().command(0)->id(), 19);
    EXPECT_EQ(w.commandStack().command(1)->id(), 20);
    undo();
    undo();
    EXPECT_EQ(itemNumbers(list()), (std::vector<int>{0, 1}));
    EXPECT_TRUE(w.core()->getInstrument(2) == nullptr);
}

TEST_F(InstrumentListTest, DroppingAnItemOnAnotherSwapsTheInstrumentsAndUndoes)
{
    MainWindow& w = openShown();
    makeInstruments({0, 1, 2, 3});
    w.core()->setInstrumentName(1, "Bass");
    w.core()->setInstrumentName(3, "Lead");
    // The names were set in the core only. Loading brings them into the list and leaves no
    // history, so the swap below is the first command on the stack.
    w.loadModule();
    // The pointers are taken after the last load, which fills the list again. They show later
    // whether the items themselves moved or only their texts.
    QListWidgetItem* itemAt1 = list().item(1);
    QListWidgetItem* itemAt3 = list().item(3);

    dragItem(3, 1);
    // The items trade rows and numbers as well, so the numbers still rise with the rows.
    EXPECT_EQ(itemNumbers(list()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(itemTexts(list()), (QStringList{"00: Instrument 0", "01: Lead", "02: Instrument 2", "03: Bass"}));
    EXPECT_EQ(list().item(1), itemAt3);  // the objects, with their icons, changed rows
    EXPECT_EQ(list().item(3), itemAt1);
    EXPECT_EQ(w.core()->getInstrument(1)->getName(), "Lead");
    EXPECT_EQ(w.commandStack().count(), 1);
    EXPECT_EQ(w.commandStack().command(0)->id(), 21);

    undo();
    EXPECT_EQ(itemTexts(list()), (QStringList{"00: Instrument 0", "01: Bass", "02: Instrument 2", "03: Lead"}));
    EXPECT_EQ(list().item(1), itemAt1);
    EXPECT_EQ(w.core()->getInstrument(1)->getName(), "Bass");

    // Onto itself: nothing. From outside the list: the list neither moves nor copies.
    dragItem(2, 2);
    // The index is checked because the undone swap stays on the stack and keeps the count at 1. A
    // new push would raise the index to 1.
    EXPECT_EQ(w.commandStack().index(), 0);
    dropFromOutside(3, 1);
    EXPECT_EQ(w.commandStack().index(), 0);
    EXPECT_EQ(itemTexts(list()), (QStringList{"00: Instrument 0", "01: Bass", "02: Instrument 2", "03: Lead"}));
    EXPECT_EQ(list().item(1), itemAt1);
}

TEST_F(InstrumentListTest, RenameInPlaceCommitsOnReturnOrASecondRequestAndDropsWithItsInstrument)
{
    MainWindow& w = openShown();
    makeInstruments({0, 1});

    // Looks the editor up on each use, since a commit removes it and a pointer kept from before
    // would dangle.
    auto editor = [this]() { return qobject_cast<QLineEdit*>(list().itemWidget(list().currentItem())); };
    list().setCurrentRow(0);
    ui().actionRename_Instrument->trigger();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "Instrument 0");
    // The whole name is selected, so typing replaces it instead of adding to it. The single
    // Backspace further down relies on this to empty the name.
    EXPECT_EQ(editor()->selectedText(), "Instrument 0");
    QTest::keyClicks(editor(), "Lead");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(list().item(0)->text(), "00: Lead");
    EXPECT_EQ(w.core()->getInstrument(0)->getName(), "Lead");
    EXPECT_EQ(list().itemWidget(list().item(0)), nullptr);
    ASSERT_EQ(w.commandStack().count(), 1);
    EXPECT_EQ(w.commandStack().command(0)->id(), 18);

    // The same text pushes nothing.
    ui().actionRename_Instrument->trigger();
    // Return without typing closes the editor with the old name, and the count stays at 1.
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(w.commandStack().count(), 1);

    // A second request commits; an empty name is a name.
    ui().actionRename_Instrument->trigger();
    QTest::keyClick(editor(), Qt::Key_Backspace);
    ui().actionRename_Instrument->trigger();
    EXPECT_EQ(list().item(0)->text(), "00: ");
    EXPECT_EQ(w.core()->getInstrument(0)->getName(), "");
    EXPECT_EQ(w.commandStack().count(), 2);
    undo();
    EXPECT_EQ(list().item(0)->text(), "00: Lead");

    // Removing the instrument being renamed drops the rename.
    list().setCurrentRow(1);
    ui().actionRename_Instrument->trigger();
    QTest::keyClicks(editor(), "Gone");
    ui().actionRemove_Instrument->trigger();
    EXPECT_EQ(itemNumbers(list()), (std::vector<int>{0}));
    EXPECT_EQ(w.commandStack().count(), 2);  // the rename (undone) was replaced by the removal
    // Id 17 is the removal. A rename would show 18 here, so this also proves that "Gone" was not
    // committed on the way.
    EXPECT_EQ(w.commandStack().command(1)->id(), 17);
    // Undoing the removal brings back the instrument with its old name and without an editor on
    // its row.
    undo();
    EXPECT_EQ(itemTexts(list()), (QStringList{"00: Lead", "01: Instrument 1"}));
    EXPECT_EQ(list().itemWidget(list().item(1)), nullptr);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(InstrumentListTest, CleanUpsAskFirstAndThenResetBothHistories)
{
    MainWindow& w = open();
    makeInstruments({0, 1, 2});
    w.core()->setInstrumentInStep(0, 0, 0, 0, 1, false);  // only instrument 1 is used
    onTrack(fmTrack);
    // This adds instrument 3, which no step uses. It gives the clean-up a third instrument to
    // remove and puts an entry on the command stack that must survive the answer No.
    ui().actionNew_Instrument->trigger();
    ASSERT_EQ(w.core()->getUndoCount(), 2u);
    ASSERT_EQ(w.commandStack().count(), 1);  // the step entry has no mirror here; the addition has

    // The answer is set before the action is triggered, because the question is asked while the
    // action runs.
    dialogs.answerWith(QMessageBox::No);
    ui().actionRemove_Unused_Instruments->trigger();
    EXPECT_EQ(dialogs.seen().back().text,
              "Do you want to remove all unused instruments? If you execute this command, the command history "
              "is reset.");
    EXPECT_EQ(itemNumbers(list()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(w.commandStack().count(), 1);
    EXPECT_EQ(w.core()->getUndoCount(), 2u);

    dialogs.answerWith(QMessageBox::Yes);
    ui().actionRemove_Unused_Instruments->trigger();
    // Instruments 0, 2 and 3 go; 1 stays because a step refers to it.
    EXPECT_EQ(itemNumbers(list()), (std::vector<int>{1}));
    EXPECT_EQ(w.commandStack().count(), 0);
    EXPECT_EQ(w.core()->getUndoCount(), 0u);
    // The emptied stack no longer holds a trace of the change, yet the module differs from its
    // saved state and the window must go on saying so.
    EXPECT_TRUE(w.isWindowModified());

    // With nothing to remove, Yes still resets the histories.
    ui().actionNew_Instrument->trigger();
    dialogs.answerWith(QMessageBox::Yes);
    ui().actionRemove_Unused_Patterns->trigger();
    EXPECT_EQ(w.commandStack().count(), 0);
    EXPECT_EQ(w.core()->getUndoCount(), 0u);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(InstrumentListTest, RemovingTheOnlyUserOfASampleRewritesTheMemoryOnlyWhenSoConfigured)
{
    for (const bool writeOnlyUsed : {true, false}) {
        SCOPED_TRACE(writeOnlyUsed);
        // The setting is changed before the window is opened and then passed to the core, so both
        // work with the same value in this round.
        config->setWriteOnlyUsedSamples(writeOnlyUsed);
        MainWindow& w = open();
        w.core()->changeConfiguration(config);
        onTrack(adpcmTrack);
        ui().actionNew_Instrument->trigger();
        ui().actionNew_Instrument->trigger();
        // Different sizes show which sample is in memory: 64 + 320 = 384 for both, 64 for the
        // first alone.
        giveSample(0, 64, 0x11);
        giveSample(1, 320, 0x22);
        // Storing raw samples does not lay out the memory; this call does, and the stored size is
        // read only after it.
        w.assignADPCMSamples();
        ASSERT_EQ(w.core()->getADPCMStoredSize(), 384u);

        list().setCurrentRow(1);
        ui().actionRemove_Instrument->trigger();
        // Removing instrument 1 leaves its 320 bytes without a user. They are dropped only if just
        // the used samples are written; otherwise all 384 stay.
        EXPECT_EQ(w.core()->getADPCMStoredSize(), writeOnlyUsed ? 64u : 384u);
        undo();
        EXPECT_EQ(w.core()->getADPCMStoredSize(), 384u);
        EXPECT_EQ(itemNumbers(list()), (std::vector<int>{0, 1}));
    }
}

TEST_F(InstrumentListTest, ProgramChangeSelectsTheInstrumentOfThatNumber)
{
    MainWindow& w = open();
    makeInstruments({0, 1, 5});
    // 0xc0 is a MIDI program change on the first channel. Its value is taken as an instrument
    // number, not a row: 5 selects row 2.
    w.midiProgramEvent(0xc0, 5);
    EXPECT_EQ(list().currentRow(), 2);
    EXPECT_EQ(w.core()->getCurrentInstrumentNumber(), 5);
    EXPECT_EQ(w.instrumentStatusLabel()->text(), "Instrument: 05");
    // The low four bits of the status byte are the channel, so 0xc3 shows that a program change on
    // another channel counts too. No instrument has number 7, so the selection is cleared and the
    // core's current number becomes -1.
    w.midiProgramEvent(0xc3, 7);
    EXPECT_EQ(list().currentItem(), nullptr);
    EXPECT_EQ(w.instrumentStatusLabel()->text(), "No instrument");
    EXPECT_EQ(w.core()->getCurrentInstrumentNumber(), -1);
}

TEST_F(InstrumentListTest, ContextMenuHoldsTheInstrumentActionsInOrder)
{
    MainWindow& w = open();
    makeInstruments({0});
    const auto menu = w.makeInstrumentListContextMenu();
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    // The texts include the "&" that marks the shortcut letter, so a changed mnemonic fails here
    // as well.
    EXPECT_EQ(texts,
              (QStringList{"&New Instrument", "New Drumki&t", "&Remove Instrument", "-", "Re&name Instrument", "-",
                           "&Clone Instrument", "&Deep Clone Instrument", "-", "&Load From File...", "&Save To File...",
                           "-", "&Import From Bank File...", "E&xport To Bank File...", "-", "&Edit..."}));
    // The menu is never opened, so it has to be given its size before it can be drawn into an
    // image.
    menu->adjustSize();
    EXPECT_FALSE(gui_test::saveGrab(*menu, "instrument_list_context_menu").isEmpty());
}
