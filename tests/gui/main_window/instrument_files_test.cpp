/*
 * Runs the main window's actions for loading, saving, exporting, importing and dropping instrument
 * and bank files, and checks the outcome in the instrument list, the core, the undo stack, the
 * configuration and on disk. Input files come either from the fixture's second controller or from
 * an earlier save in the same test. Answers for file dialogs and for other dialogs are queued in
 * two separate objects, and they must be queued before the action is triggered, in the order in
 * which its dialogs appear. The tests end by checking that no unexpected dialog came up.
 */
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include "gui/main_window/instrument_file_window_fixture.hpp"
#include "io/bank_io_manager.hpp"

using InstrumentFilesTest = InstrumentFileWindowTest;

namespace
{
// The whole string is compared with the filter the window passes, so wording and order both count.
// The configuration stores the chosen entry as an index into this list: split at ";;", entry 0 is
// all supported formats, 1 is *.hqi and 8 is all files.
const char* const instrumentOpenFilter =
    "All supported formats (*.hqi *.dmp *.tfi *.vgi *.opni *.y12 *.ins);;HalvorQuintet instrument (*.hqi);;"
    "DefleMask preset (*.dmp);;TFM Music Maker instrument (*.tfi);;VGM Music Maker instrument (*.vgi);;"
    "WOPN instrument (*.opni);;Gens KMod dump (*.y12);;MVSTracker instrument (*.ins);;All files (*)";
}  // namespace

// Loading takes the files in the order the dialog returns them and gives each the lowest number
// not in use, so a gap left by a removal is filled before the list grows at its end.
TEST_F(InstrumentFilesTest, FilesGoToTheLowestFreeNumbersInTheDialogsOrder)
{
    maker->addInstrument(0, InstrumentType::FM, "lead");
    maker->addInstrument(1, InstrumentType::SSG, "square");
    maker->addInstrument(2, InstrumentType::FM, "pad");
    const QString lead = instrumentFile(0, "lead.hqi");
    const QString square = instrumentFile(1, "square.hqi");
    const QString pad = instrumentFile(2, "pad.hqi");

    MainWindow& w = openShown();
    const QStringList open = QString(instrumentOpenFilter).split(";;");
    config->setInstrumentOpenFormat(99);  // a hand-edited index: the first entry is offered
    // This order differs from the alphabetical one and from the maker's numbers, so the list
    // checked below can only follow from the dialog's order.
    fileDialogs.answer({square, lead, pad}, open.at(1));
    ui().actionLoad_From_File->trigger();
    EXPECT_EQ(fileDialogs.calls().back().kind, "openMany");
    EXPECT_EQ(fileDialogs.calls().back().caption, "Open instrument");
    EXPECT_EQ(fileDialogs.calls().back().dir, "./");
    EXPECT_EQ(fileDialogs.calls().back().filter.toStdString(), instrumentOpenFilter);
    // The entry chosen in the dialog, index 1, replaces the 99.
    EXPECT_EQ(config->getInstrumentOpenFormat(), 1);

    EXPECT_EQ(listTexts(), (QStringList{"00: square", "01: lead", "02: pad"}));
    EXPECT_EQ(ui().instrumentList->currentRow(), 2);
    EXPECT_EQ(w.core()->getCurrentInstrumentNumber(), 2);
    EXPECT_EQ(w.core()->getInstrument(0)->getType(), InstrumentType::SSG);
    EXPECT_EQ(QString::fromStdString(config->getWorkingDirectory()), files.path());
    EXPECT_EQ(w.commandStack().count(), 3);  // each one undoable

    // With 0, 1 and 3 taken, the next file fills the gap at 2, between 1 and 3.
    ui().actionLoad_From_File->trigger();  // cancelled: nothing changes
    // The lead file becomes number 3. Removing row 2, the pad, then leaves 0, 1 and 3, so the
    // square file loaded next must get 2.
    fileDialogs.answer({lead});
    ui().actionLoad_From_File->trigger();
    ui().instrumentList->setCurrentRow(2);
    ui().actionRemove_Instrument->trigger();
    fileDialogs.answer({square});
    ui().actionLoad_From_File->trigger();
    // The first load stored its folder as the working directory, so the dialog no longer starts in
    // "./".
    EXPECT_EQ(fileDialogs.calls().back().dir, files.path());
    EXPECT_EQ(listTexts(), (QStringList{"00: square", "01: lead", "02: square", "03: lead"}));
    // The new entry becomes current at its place in number order, not at the end of the list.
    EXPECT_EQ(ui().instrumentList->currentRow(), 2);

    // Undo takes the last one away again, list and module alike.
    undo();
    // Number 3 keeps its number although it moves up to row 2, because rows are positions and not
    // instrument numbers.
    EXPECT_EQ(listTexts(), (QStringList{"00: square", "01: lead", "03: lead"}));
    EXPECT_FALSE(w.core()->getInstrument(2));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// Reaching the limit in the middle of a selection keeps the files already loaded and reports the
// one that found no number.
TEST_F(InstrumentFilesTest, WithTwoNumbersFreeTheThirdFileGivesTheLimitMessage)
{
    maker->addInstrument(0, InstrumentType::SSG, "tone");
    const QString tone = instrumentFile(0, "tone.hqi");
    MainWindow& w = openShown();
    // Numbers 0 to 125 are taken, which leaves 126 and 127 for the three files below.
    for (int n = 0; n < 126; ++n)
        ui().actionNew_Instrument->trigger();
    ASSERT_EQ(ui().instrumentList->count(), 126);

    answerOkAndGrab("instrument_limit_box");
    fileDialogs.answer({tone, tone, tone});
    ui().actionLoad_From_File->trigger();
    EXPECT_EQ(ui().instrumentList->count(), 128);
    // The list shows numbers in hexadecimal, so the last one, 127, reads 7F.
    EXPECT_EQ(ui().instrumentList->item(127)->text(), "7F: tone");
    ASSERT_EQ(errorTexts().size(), 1);
    EXPECT_EQ(errorTexts().front(),
              QString("Failed to load %1.\nThe number of instruments has reached the upper limit.").arg(tone));
    // A full module disables both ways of adding instruments from files, and the search for a free
    // number gives -1.
    EXPECT_FALSE(ui().actionLoad_From_File->isEnabled());
    EXPECT_FALSE(ui().actionImport_From_Bank_File->isEnabled());
    EXPECT_EQ(w.core()->findFirstFreeInstrumentNumber(), -1);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// The cases fail at different points: opening the file, reading its content, and finding a format
// for its extension. Whatever the point, one box appears and the list, the core, the undo stack
// and the working directory stay as they were.
TEST_F(InstrumentFilesTest, UnreadableFilesAreReportedAndAddNothing)
{
    maker->addInstrument(0, InstrumentType::FM, "fm");
    QByteArray damaged = bytesOf(instrumentFile(0, "whole.hqi"));
    // Half of a valid file still has the right extension, so the failure has to come from reading
    // its content.
    damaged.truncate(damaged.size() / 2);
    writeBytes(path("damaged.hqi"), damaged);
    writeBytes(path("notes.txt"), "hello");
    ASSERT_TRUE(QDir(files.path()).mkdir("old.dir"));
    writeBytes(path("old.dir/notes"), "hello");
    MainWindow& w = openShown();
    // A marker value: a failed load must not store the folder of the file, which would replace it.
    config->setWorkingDirectory("/before");

    struct Case
    {
        QString file;
        QString detail;  ///< the box's second line begins so
    };
    const std::vector<Case> cases = {
        {path("missing.hqi"), "Could not open the file."},
        {path("damaged.hqi"), "Could not load the instrument. It may be corrupted."},
        {path("notes.txt"), "No file format reads \".txt\" files."},
        // The folder's "." makes no extension of the path.
        {path("old.dir/notes"), "No file format reads files without an extension."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const std::size_t before = dialogs.seen().size();
        dialogs.answerWith(QMessageBox::Ok);
        fileDialogs.answer({c.file});
        ui().actionLoad_From_File->trigger();
        // Exactly one box per file. The assertion also guards the reading of the last box below.
        ASSERT_EQ(dialogs.seen().size(), before + 1);
        const QStringList lines = dialogs.seen().back().text.split('\n');
        // The second line is read by index, so a text without a line break must stop the test
        // here.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QString("Failed to load %1.").arg(c.file));
        EXPECT_TRUE(lines[1].startsWith(c.detail)) << lines[1].toStdString();
        EXPECT_FALSE(lines[1].isEmpty());
        EXPECT_EQ(ui().instrumentList->count(), 0);
        EXPECT_TRUE(w.core()->getInstrumentIndices().empty());
        EXPECT_EQ(w.commandStack().count(), 0);
        EXPECT_EQ(config->getWorkingDirectory(), "/before");
    }
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// The extension is added after the file dialog has closed, so the window itself has to ask before
// it replaces a file whose name the dialog never saw.
TEST_F(InstrumentFilesTest, SavingProposesTheNameAndAddsTheExtensionAfterAsking)
{
    MainWindow& w = openShown();
    ui().actionNew_Instrument->trigger();
    // The name is set in the core directly, past the window, so the list goes on showing
    // "Instrument 0" while the saved file holds "Bass".
    w.core()->setInstrumentName(0, "Bass");
    config->setWorkingDirectory(files.path().toStdString());

    struct Case
    {
        QString typed;
        QString written;
    };
    // The test for the extension minds the case: "bass2.HQI" does not count as having it and
    // becomes "bass2.HQI.hqi", while "bass3.hqi" is kept as typed.
    for (const Case& c :
         std::vector<Case>{{"bass2", "bass2.hqi"}, {"bass2.HQI", "bass2.HQI.hqi"}, {"bass3.hqi", "bass3.hqi"}}) {
        fileDialogs.answer({path(c.typed)});
        ui().actionSave_To_File->trigger();
        EXPECT_EQ(fileDialogs.calls().back().caption, "Save instrument");
        // The proposal is built from the instrument's name and not from the last file name typed,
        // so it is the same in all three rounds.
        EXPECT_EQ(fileDialogs.calls().back().dir, path("Bass.hqi"));
        EXPECT_EQ(fileDialogs.calls().back().filter, "HalvorQuintet instrument (*.hqi);;All files (*)");
        EXPECT_TRUE(QFile::exists(path(c.written))) << c.written.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("bass2")));

    // What was written reads back as the same instrument.
    fileDialogs.answer({path("bass2.hqi")});
    ui().actionLoad_From_File->trigger();
    EXPECT_EQ(listTexts(), (QStringList{"00: Instrument 0", "01: Bass"}));
    EXPECT_EQ(w.core()->getInstrument(1)->getType(), InstrumentType::FM);

    // The dialog asked about "bass2", not about the bass2.hqi that is really written.
    ui().instrumentList->setCurrentRow(0);
    const QByteArray before = bytesOf(path("bass2.hqi"));
    // With another name the saved bytes must differ, so comparing them with the earlier ones shows
    // whether the file was replaced.
    w.core()->setInstrumentName(0, "Other");
    dialogs.answerWith(QMessageBox::No);
    fileDialogs.answer({path("bass2")});
    ui().actionSave_To_File->trigger();
    ASSERT_FALSE(dialogs.seen().empty());
    EXPECT_EQ(dialogs.seen().back().text, "bass2.hqi already exists.\nDo you want to replace it?");
    EXPECT_EQ(bytesOf(path("bass2.hqi")), before);
    dialogs.answerWith(QMessageBox::Yes);
    fileDialogs.answer({path("bass2")});
    ui().actionSave_To_File->trigger();
    EXPECT_NE(bytesOf(path("bass2.hqi")), before);

    // A name read from a file may hold a separator: the proposal stays in the folder.
    w.core()->setInstrumentName(0, "../up/Bass");
    ui().actionSave_To_File->trigger();  // cancelled
    // Slashes become underscores, so "../up/Bass" gives ".._up_Bass.hqi". Left as they were, they
    // would make the proposal point out of the working directory.
    EXPECT_EQ(fileDialogs.calls().back().dir, path(".._up_Bass.hqi"));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// When the target folder does not exist, saving and exporting each show one error box whose first
// line names the full path. The failed save also leaves the working directory alone.
TEST_F(InstrumentFilesTest, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    MainWindow& w = openShown();
    ui().actionNew_Instrument->trigger();
    config->setWorkingDirectory("/before");
    const QString lost = path("no/such/folder/x.hqi");
    answerOkAndGrab("instrument_save_error_box");
    fileDialogs.answer({lost});
    ui().actionSave_To_File->trigger();
    ASSERT_EQ(errorTexts().size(), 1);
    EXPECT_TRUE(errorTexts().front().startsWith(QString("Failed to save the %1.\n").arg(lost)));
    EXPECT_FALSE(QFile::exists(lost));
    EXPECT_EQ(config->getWorkingDirectory(), "/before");

    // Exporting to a folder that is not there fails the same way.
    dialogs.answer([](QDialog& dialog) {
        entriesOf(dialog).item(0)->setSelected(true);
        return int(QDialog::Accepted);
    });
    // This answer is for the error box and must come second, because the selection dialog appears
    // first and takes the answer queued above.
    dialogs.answerWith(QMessageBox::Ok);
    fileDialogs.answer({path("no/such/bank.hqb")});
    ui().actionExport_To_Bank_File->trigger();
    ASSERT_EQ(errorTexts().size(), 2);
    EXPECT_TRUE(errorTexts().back().startsWith(QString("Failed to save the %1.\n").arg(path("no/such/bank.hqb"))));
    // The one step is the new instrument; neither the failed save nor the failed export adds
    // another.
    EXPECT_EQ(w.commandStack().count(), 1);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// Unlike saving an instrument, exporting a bank adds no extension to the typed name. The order of
// selection does not matter either: the bank holds its instruments in number order.
TEST_F(InstrumentFilesTest, ABankIsExportedUnderExactlyTheChosenNameWithTheChosenInstruments)
{
    MainWindow& w = openShown();
    for (int n = 0; n < 3; ++n)
        ui().actionNew_Instrument->trigger();
    w.core()->setInstrumentName(1, "middle");
    w.core()->setInstrumentName(2, "last");

    QStringList listed;
    dialogs.answer([&](QDialog& dialog) {
        QListWidget& entries = entriesOf(dialog);
        for (int row = 0; row < entries.count(); ++row)
            listed << entries.item(row)->text();
        dialog.show();
        const QString png = gui_test::saveGrab(dialog, "bank_export_selection_dialog");
        EXPECT_FALSE(QImage(png).isNull());
        EXPECT_EQ(dialog.findChild<QLabel*>("label")->text(), "Select instruments to save:");
        dialog.hide();
        // Row 2 is selected before row 0 so that a bank written in order of selection would fail
        // the checks on the names below.
        entries.item(2)->setSelected(true);
        entries.item(0)->setSelected(true);
        return int(QDialog::Accepted);
    });
    fileDialogs.answer({path("mybank")});
    ui().actionExport_To_Bank_File->trigger();
    // These entries show plain numbers without padding, "0 Instrument 0", where the main list has
    // "00: Instrument 0".
    EXPECT_EQ(listed, (QStringList{"0 Instrument 0", "1 middle", "2 last"}));
    EXPECT_EQ(fileDialogs.calls().back().caption, "Save bank");
    EXPECT_EQ(fileDialogs.calls().back().filter, "HalvorQuintet bank (*.hqb);;All files (*)");
    ASSERT_TRUE(QFile::exists(path("mybank")));
    EXPECT_FALSE(QFile::exists(path("mybank.hqb")));
    EXPECT_EQ(QString::fromStdString(config->getWorkingDirectory()), files.path());

    ByteBuffer image;
    const QByteArray written = bytesOf(path("mybank"));
    image.appendArray(reinterpret_cast<const std::uint8_t*>(written.data()), static_cast<std::size_t>(written.size()));
    // The bytes are loaded under a name ending in .hqb, since the written file has no extension of
    // its own.
    const auto bank = BankIOManager::getInstance().loadBank(image, "read.hqb");
    ASSERT_EQ(bank->getNumInstruments(), 2u);
    EXPECT_EQ(bank->getInstrumentName(0), "Instrument 0");  // in number order
    EXPECT_EQ(bank->getInstrumentName(1), "last");

    // Nothing selected: the save dialog is shown and nothing is written.
    dialogs.answerWith(QDialog::Accepted);
    fileDialogs.answer({path("empty.hqb")});
    // Counting the calls shows whether a save dialog was opened: one more for the accepted empty
    // selection, and none for the cancelled one after it.
    const std::size_t calls = fileDialogs.calls().size();
    ui().actionExport_To_Bank_File->trigger();
    EXPECT_EQ(fileDialogs.calls().size(), calls + 1);
    EXPECT_FALSE(QFile::exists(path("empty.hqb")));
    // A cancelled selection asks for no file.
    dialogs.answerWith(QDialog::Rejected);
    ui().actionExport_To_Bank_File->trigger();
    EXPECT_EQ(fileDialogs.calls().size(), calls + 1);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// The copies have no extension or an unknown one, which for foreign content ends in an error box.
// Here they must load because the content itself identifies them.
TEST_F(InstrumentFilesTest, OwnInstrumentAndBankFilesAreReadByTheirContentUnderAnyName)
{
    MainWindow& w = openShown();
    ui().actionNew_Instrument->trigger();
    w.core()->setInstrumentName(0, "Bass");
    // The save writes "bass.hqi", which leaves the name "bass" free for the copy below.
    fileDialogs.answer({path("bass")});
    ui().actionSave_To_File->trigger();
    ASSERT_TRUE(QFile::copy(path("bass.hqi"), path("bass")));
    ASSERT_TRUE(QFile::copy(path("bass.hqi"), path("bass.old")));
    dialogs.answer([](QDialog& dialog) {
        entriesOf(dialog).item(0)->setSelected(true);
        return int(QDialog::Accepted);
    });
    fileDialogs.answer({path("mybank")});  // exported under exactly this name
    ui().actionExport_To_Bank_File->trigger();
    ASSERT_TRUE(QFile::exists(path("mybank")));

    for (const char* name : {"bass", "bass.old"}) {
        fileDialogs.answer({path(name)});
        ui().actionLoad_From_File->trigger();
    }
    dialogs.answer([](QDialog& dialog) {
        entriesOf(dialog).item(0)->setSelected(true);
        return int(QDialog::Accepted);
    });
    fileDialogs.answer({path("mybank")});
    ui().actionImport_From_Bank_File->trigger();
    // Numbers 1 and 2 come from the two copies and 3 from the bank. Number 0 shows its old name
    // because it was renamed in the core only.
    EXPECT_EQ(listTexts(), (QStringList{"00: Instrument 0", "01: Bass", "02: Bass", "03: Bass"}));
    EXPECT_TRUE(errorTexts().isEmpty()) << errorTexts().join("\n").toStdString();
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// Dropped files take the same numbers as files from the open dialog, and a dropped bank first asks
// which of its instruments to import.
TEST_F(InstrumentFilesTest, DroppedInstrumentFilesAreLoadedAndADroppedBankIsImported)
{
    maker->addInstrument(0, InstrumentType::FM, "one");
    maker->addInstrument(1, InstrumentType::SSG, "two");
    maker->addInstrument(2, InstrumentType::FM, "three");
    const QStringList dropped = {instrumentFile(0, "one.hqi"), instrumentFile(1, "two.hqi"),
                                 instrumentFile(2, "three.hqi")};
    const QString bank = bankFile({1, 2}, "pair.hqb");
    MainWindow& w = openShown();

    // Sends the enter event and then the drop straight to the window. A real drag delivers a drop
    // only after the enter was accepted, so the helper checks that itself. A failed assertion
    // leaves just this lambda, not the test.
    auto drop = [&w](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : paths)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    };
    drop(dropped);
    EXPECT_EQ(listTexts(), (QStringList{"00: one", "01: two", "02: three"}));

    // Row 1 of the dialog is "2 three". The entry shows the number from the bank file, but the
    // imported instrument gets the lowest free one, 3.
    answerBankDialog({1});
    drop({bank});
    EXPECT_EQ(shownEntries, (QStringList{"1 two", "2 three"}));
    EXPECT_EQ(listTexts(), (QStringList{"00: one", "01: two", "02: three", "03: three"}));
    EXPECT_EQ(ui().instrumentList->currentRow(), 3);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
