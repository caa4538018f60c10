/*
 * Checks the way from a bank file to the module's instruments: file choice, selection dialog, then
 * new list entries with their undo commands. The fixture writes a real bank of three instruments
 * and builds the import on top of the instrument list commands; the hooks note their names in
 * `calls`, so tests can check their order. Dialogs are answered while the import runs, so each
 * test queues its answers before it starts one.
 */
#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/instrument_selection_dialog.hpp"
#include "gui/main_window/bank_import.hpp"
#include "gui/main_window/form_widgets.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/topic_class_fixture.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "io/byte_buffer.hpp"

namespace
{
using Calls = std::vector<std::string>;

/// The bank import on the form's instrument list, with a bank file made by a second
/// controller and the window's hooks recorded.
class BankImportTopicTest : public TopicClassTest
{
protected:
    void SetUp() override
    {
        TopicClassTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // lines below would use objects that were never made.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(files.isValid());
        // Built before the import, which is handed a reference to it.
        list = std::make_unique<InstrumentListCommands>(form_widgets::instrumentListWidgets(form), *controller, config,
                                                        *undoStack, forms, *menuRules, window, recordingHooks());
        octaveUp.setObjectName("octaveUp");
        MainWindowHooks hooks;
        // Only this hook is set for the import itself; the list commands have the recording hooks
        // of their own.
        hooks.stopSong = [this] { calls.emplace_back("stopSong"); };
        bank = std::make_unique<BankImport>(*form.instrumentList, *controller, config, *list, window,
                                            QList<QAction*>{&octaveUp}, std::move(hooks));
        // A separate controller makes the bank, so its three instruments do not show up in the
        // module under test.
        auto maker = controller_test::makeQuietController(config);
        maker->addInstrument(0, InstrumentType::FM, "organ");
        maker->addInstrument(1, InstrumentType::SSG, "beep");
        maker->addInstrument(2, InstrumentType::FM, "brass");
        ByteBuffer image;
        maker->exportInstrumentsToBankFile(image, {0, 1, 2});
        // The file is closed when this object goes out of scope, so the bank is complete on disk
        // before a test reads it.
        QFile file(bankPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    }

    void TearDown() override
    {
        // The import goes first, since it was built on the list commands.
        bank.reset();
        list.reset();
    }

    QString bankPath() const { return files.filePath("three.hqb"); }

    QStringList listTexts() const
    {
        QStringList texts;
        for (int row = 0; row < form.instrumentList->count(); ++row)
            texts << form.instrumentList->item(row)->text();
        return texts;
    }

    QTemporaryDir files;
    QAction octaveUp;
    std::unique_ptr<InstrumentListCommands> list;
    std::unique_ptr<BankImport> bank;
};
}  // namespace

TEST_F(BankImportTopicTest, ChosenEntriesTakeTheLowestFreeNumbersInTheDialogsOrder)
{
    controller->addInstrument(1, InstrumentType::FM, "kept");
    // "kept" was added straight to the controller; this call brings it into the list widget.
    list->addModuleInstruments();
    const int commandsBefore = undoStack->count();
    bool midiTaken = false;
    // Runs in place of the user while the import waits for the dialog's result.
    dialogs.answer([&](QDialog& dialog) {
        auto* selection = dynamic_cast<InstrumentSelectionDialog*>(&dialog);
        EXPECT_NE(selection, nullptr);
        EXPECT_TRUE(dialog.actions().contains(&octaveUp));  // the octave keys work in the dialog
        dialog.show();
        midiTaken = bank->takeMidiKey(48, true);  // a note off reaches the shown dialog
        dialog.hide();
        auto* entries = dialog.findChild<QListWidget*>("listWidget");
        EXPECT_NE(entries, nullptr);
        // An ASSERT cannot be used in a lambda that returns a value, so a missing list is reported
        // above and the dialog rejected by hand.
        if (!entries) return int(QDialog::Rejected);
        // Brass is picked before organ and gets 0, the lowest free number. Number 1 is held by
        // "kept", so organ gets 2.
        entries->item(2)->setSelected(true);
        entries->item(0)->setSelected(true);
        return int(QDialog::Accepted);
    });
    fileDialogs.answer({bankPath()});
    bank->importFromDialog();
    EXPECT_TRUE(midiTaken);
    EXPECT_FALSE(bank->takeMidiKey(48, true));  // no dialog any more
    EXPECT_EQ(listTexts(), (QStringList{"00: brass", "01: kept", "02: organ"}));
    EXPECT_EQ(form.instrumentList->currentRow(), 2);
    EXPECT_EQ(undoStack->count(), commandsBefore + 2);  // one per instrument that came in
    // The folder of the chosen file becomes the working directory.
    EXPECT_EQ(QString::fromStdString(config->getWorkingDirectory()), files.path());
    EXPECT_EQ(calls.front(), "stopSong");
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(BankImportTopicTest, ACancelledDialogOrAnUnreadableFileBringsNothingIn)
{
    fileDialogs.answer({});  // the open dialog cancelled
    bank->importFromDialog();
    // The song is stopped even though no file was chosen, and no selection dialog follows.
    EXPECT_EQ(calls, (Calls{"stopSong"}));
    EXPECT_TRUE(dialogs.seen().empty());

    calls.clear();
    dialogs.answerWith(QMessageBox::Ok);
    bank->importFromFile(files.filePath("missing.hqb"));
    // Fatal, because back() below needs at least one entry.
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen().back().title, "Error");
    EXPECT_EQ(form.instrumentList->count(), 0);

    // A cancelled selection gives the chip the module's samples back (the list's upload).
    calls.clear();
    dialogs.answerWith(QDialog::Rejected);
    bank->importFromFile(bankPath());
    EXPECT_EQ(form.instrumentList->count(), 0);
    // The order counts: playback and ticks stop before the upload, and the ticks start again after
    // it, though nothing was imported.
    EXPECT_EQ(calls, (Calls{"stopSong", "stopPlayback", "stopTicks", "startTicks"}));
    EXPECT_EQ(dialogs.unexpected(), 0);
}
