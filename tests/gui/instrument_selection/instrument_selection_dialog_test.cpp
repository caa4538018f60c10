/*
 * Drives the instrument selection dialog with real key and mouse events and compares its list,
 * selection and signals with a small bank. The fixture builds the bank, shows the dialog and looks
 * up its child widgets; the tests then search, click rows or play keys and read the outcome from
 * the list or from signal spies. Rows and returned indices are positions in the bank, while each
 * text begins with the bank's own number: position 4 can read "10 Organ".
 */
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include "gui/instrument_editor/instrument_selection_dialog.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/support/gui_test_support.hpp"
#include "io/hq_bank.hpp"
#include "settings/configuration.hpp"

namespace
{
struct DialogFixture
{
    // Members are built in this order: the configuration and the bank must exist before the
    // dialog, whose constructor takes both.
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    HqBank bank;
    InstrumentSelectionDialog dialog;
    QListWidget* list;
    QLineEdit* search;

    DialogFixture(std::vector<int> numbers, std::vector<std::string> names)
        : bank(std::move(numbers), std::move(names)), dialog(bank, "Select instruments to load:", config)
    {
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        // Both widgets belong to the dialog. They are found by object name, and an unknown name
        // gives null, so a rename in the dialog must be repeated here.
        list = dialog.findChild<QListWidget*>("listWidget");
        search = dialog.findChild<QLineEdit*>("searchLineEdit");
    }

    QStringList visible() const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden()) texts << list->item(i)->text();
        return texts;
    }
    void typeSearch(const QString& text)
    {
        // Emptying the field first makes each call replace the last search; with an empty text no
        // keys follow and the field stays cleared.
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Delete);
        QTest::keyClicks(search, text);
    }
    void click(int row)
    {
        // The row counts hidden entries too, so "Slap Bass" stays row 1 under a search. The row
        // itself must be visible, as the click goes to the centre of its drawn rectangle.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
};
}  // namespace

TEST(InstrumentSelectionDialogTest, SearchNarrowsTheListWithTheIdentifierInTheText)
{
    DialogFixture f({1, 3, 4, 7, 10, 21}, {"Piano", "Slap Bass", "Piano", "BASS 2", "Organ", "Bass"});
    EXPECT_EQ(f.dialog.windowTitle(), "Select instruments");
    EXPECT_EQ(f.dialog.findChild<QLabel*>("label")->text(), "Select instruments to load:");
    EXPECT_EQ(f.search->placeholderText(), "Search...");
    ASSERT_EQ(f.list->count(), 6);
    EXPECT_EQ(f.list->item(4)->text(), "10 Organ");

    const QImage image(gui_test::saveGrab(f.dialog, "instrument_selection_dialog"));
    EXPECT_FALSE(image.isNull());

    // Case does not matter: "bass" also finds "BASS 2".
    f.typeSearch("bass");
    EXPECT_EQ(f.visible(), QStringList({"3 Slap Bass", "7 BASS 2", "21 Bass"}));
    // The number is searched as well, at any place in it: 1, 10 and 21 match.
    f.typeSearch("1");
    EXPECT_EQ(f.visible(), QStringList({"1 Piano", "10 Organ", "21 Bass"}));
    f.typeSearch("");
    EXPECT_EQ(f.visible().size(), 6);
}

TEST(InstrumentSelectionDialogTest, SelectionKeepsHiddenEntriesInTheListsOrder)
{
    DialogFixture f({1, 3, 4}, {"Piano", "Slap Bass", "Organ"});
    EXPECT_TRUE(f.dialog.getSelectedIndices().empty());
    f.click(2);
    f.click(0);  // a click adds without dropping the others
    f.typeSearch("bass");
    f.click(1);
    std::vector<size_t> selected = f.dialog.getSelectedIndices();
    // Sorted first, so the check is about which entries come back and not about their order.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<size_t>{0, 1, 2})) << "hidden selected entries are returned";
    f.click(1);  // toggles off
    // Entries 0 and 2 remain, both hidden by the search.
    EXPECT_EQ(f.dialog.getSelectedIndices().size(), 2u);

    QSignalSpy accepted(&f.dialog, &QDialog::accepted);
    QTest::mouseClick(f.dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
}

TEST(InstrumentSelectionDialogTest, NoteKeysAndMidiNeedACurrentEntry)
{
    DialogFixture f({0, 1, 2, 3, 4}, {"a", "b", "c", "d", "e"});
    QSignalSpy on(&f.dialog, &InstrumentSelectionDialog::jamKeyOnEvent);
    QSignalSpy off(&f.dialog, &InstrumentSelectionDialog::jamKeyOffEvent);
    QSignalSpy midiOn(&f.dialog, &InstrumentSelectionDialog::jamKeyOnMidiEvent);
    QSignalSpy midiOff(&f.dialog, &InstrumentSelectionDialog::jamKeyOffMidiEvent);
    // Without a current entry there is no index to send, so neither the key nor the MIDI calls may
    // emit.
    f.list->setCurrentItem(nullptr);
    QTest::keyClick(f.list, Qt::Key_Z);
    f.dialog.onJamKeyOnByMidi(60);
    f.dialog.onJamKeyOffByMidi(60);
    EXPECT_EQ(on.count() + off.count() + midiOn.count() + midiOff.count(), 0);

    // NoUpdate makes row 3 current without selecting it: the signals follow the current entry, not
    // the selection.
    f.list->setCurrentRow(3, QItemSelectionModel::NoUpdate);
    // Looked up in the dialog's own configuration, so the test does not depend on a fixed key
    // layout.
    const JamKey z = lookUpJamKey(Qt::Key_Z, f.config);
    QTest::keyPress(f.list, Qt::Key_Z);
    QTest::keyPress(f.list, Qt::Key_Z, Qt::NoModifier, -1);
    // The last argument sets the auto-repeat flag, as a held key would.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z", true);
    QApplication::sendEvent(f.list, &repeat);
    QTest::keyRelease(f.list, Qt::Key_Z);
    ASSERT_EQ(on.count(), 2);  // the two real presses; the repeat is ignored
    EXPECT_EQ(on.at(0).at(0).value<size_t>(), 3u);
    EXPECT_EQ(on.at(0).at(1).value<JamKey>(), z);
    ASSERT_EQ(off.count(), 1);
    EXPECT_EQ(off.at(0).at(0).value<JamKey>(), z);

    f.dialog.onJamKeyOnByMidi(64);
    f.dialog.onJamKeyOffByMidi(64);
    ASSERT_EQ(midiOn.count(), 1);
    EXPECT_EQ(midiOn.at(0).at(0).value<size_t>(), 3u);
    EXPECT_EQ(midiOn.at(0).at(1).toInt(), 64);
    EXPECT_EQ(midiOff.at(0).at(0).toInt(), 64);
}
