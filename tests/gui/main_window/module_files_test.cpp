/*
 * Runs the module file actions through the whole main window, with real files in a temporary
 * folder, and compares titles, fields, histories and bytes on disk. Each test queues its dialog
 * answers first, triggers the action, then reads back what was asked and what was written. Files
 * made by one step are the input of the next, so the order of saves, New and opens within a test
 * matters. Many tests end by checking that no dialog came up without a queued answer.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QSpinBox>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>
#include "helpers/file_size_limit.hpp"
#include <sys/resource.h>
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/module_window_fixture.hpp"
#include "controller/mixer_preset.hpp"

namespace
{

// The separator is listed too, so an index into the result is also an index into menu.actions(): 0
// is Clear, 1 the separator, and the files start at 2.
QStringList recentFileTexts(QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << action->text();
    return texts;
}
}  // namespace

using ModuleFilesTest = ModuleWindowTest;

TEST_F(ModuleFilesTest, SavedModuleReopensUnderItsNameAndTheFirstSaveAfterOpeningBacksUp)
{
    // Follows one file through its life: made, saved twice, left with New, reopened and saved
    // twice more. The two halves differ in the backup, which is made for a file that was opened
    // but not for one this session created.
    MainWindow& w = openShown();
    w.core()->setSongTitle(0, "Intro");
    QTest::keyClicks(ui().modTitleLineEdit, "Tune");
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_EQ(w.commandStack().count(), 0);  // the module texts are no commands
    EXPECT_EQ(w.core()->getModuleTitle(), "Tune");

    const QString tune = path("tune.hqm");
    saveAs("tune");
    ASSERT_TRUE(QFile::exists(tune));
    EXPECT_FALSE(QFile::exists(tune + ".bak"));  // there was nothing to back up
    EXPECT_EQ(shownTitle(), "tune.hqm [#0 Intro] - HalvorQuintet");
    EXPECT_FALSE(w.isWindowModified());
    // The first save stores its folder in the settings. The dialog before it still started from
    // "./", while the Open dialog further down starts in this folder.
    EXPECT_EQ(QString::fromStdString(config->getWorkingDirectory()), files.path());
    EXPECT_EQ(fileDialogs.calls().back().caption, "Save module");
    EXPECT_EQ(fileDialogs.calls().back().dir, "./Untitled.hqm");  // no working folder yet
    EXPECT_EQ(fileDialogs.calls().back().filter, "HalvorQuintet module (*.hqm);;All files (*)");

    QTest::keyClicks(ui().authorLineEdit, "Me");
    ui().actionSave->trigger();
    EXPECT_FALSE(QFile::exists(tune + ".bak"));  // saved once since it was made: no backup

    ui().actionNew->trigger();
    EXPECT_EQ(shownTitle(), "Untitled [#0 Untitled] - HalvorQuintet");
    EXPECT_TRUE(ui().modTitleLineEdit->text().isEmpty());

    openFile(tune);
    EXPECT_EQ(fileDialogs.calls().back().caption, "Open module");
    EXPECT_EQ(fileDialogs.calls().back().dir, files.path());
    EXPECT_EQ(shownTitle(), "tune.hqm [#0 Intro] - HalvorQuintet");
    EXPECT_EQ(ui().songComboBox->itemText(0), "#0 Intro");
    EXPECT_EQ(ui().modTitleLineEdit->text(), "Tune");
    EXPECT_EQ(ui().authorLineEdit->text(), "Me");
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_FALSE(w.commandStack().canUndo());

    // Opening re-arms the backup: the first save keeps the file as it was opened.
    const QByteArray opened = bytesOf(tune);
    // Each save is preceded by typing, so the opened, second and third contents all differ and the
    // byte comparisons can tell which one the backup holds.
    QTest::keyClicks(ui().copyrightLineEdit, "2026");
    ui().actionSave->trigger();
    EXPECT_EQ(bytesOf(tune + ".bak"), opened);
    const QByteArray second = bytesOf(tune);
    QTest::keyClicks(ui().copyrightLineEdit, "!");
    ui().actionSave->trigger();
    // Had the second save made a backup too, it would hold the contents of "second". The next
    // check shows that this save really wrote the file.
    EXPECT_EQ(bytesOf(tune + ".bak"), opened);
    EXPECT_NE(bytesOf(tune), second);
    EXPECT_EQ(dialogs.unexpected(), 0);

    const QString png = gui_test::saveGrab(w, "main_window_with_module");
    EXPECT_FALSE(png.isEmpty());
    EXPECT_EQ(ui().songComboBox->currentText(), "#0 Intro");
}

TEST_F(ModuleFilesTest, SaveAsAppendsTheExtensionAndAsksBeforeReplacingTheAppendedName)
{
    MainWindow& w = open();
    // The extension is compared with case: "song.HQM" does not count as having it and becomes
    // "song.HQM.hqm", while "tune.hqm" is left as typed.
    const struct
    {
        const char* typed;
        const char* written;
    } cases[] = {{"song", "song.hqm"}, {"song.HQM", "song.HQM.hqm"}, {"tune.hqm", "tune.hqm"}};
    for (const auto& c : cases) {
        saveAs(c.typed);
        EXPECT_TRUE(QFile::exists(path(c.written))) << c.typed;
        EXPECT_EQ(shownTitle(), QString("%1 [#0 Untitled] - HalvorQuintet").arg(c.written)) << c.typed;
    }
    // Nothing may be left under the name as typed, or the user would end up with two files after
    // one save.
    EXPECT_FALSE(QFile::exists(path("song")));
    EXPECT_FALSE(QFile::exists(path("song.HQM")));

    // The dialog asked about "other"; "other.hqm" exists, so the window asks itself.
    ui().actionNew->trigger();
    // The contents are no valid module, which does not matter here: the file is merely replaced or
    // kept, and three known bytes are easy to recognise later in the backup.
    writeBytes(path("other.hqm"), "old");
    dialogs.answer([](QDialog& box) {
        EXPECT_FALSE(gui_test::saveGrab(box, "replace_appended_name_box").isEmpty());
        return int(QMessageBox::No);
    });
    saveAs("other");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen().back().text, "other.hqm already exists.\nDo you want to replace it?");
    EXPECT_EQ(bytesOf(path("other.hqm")), "old");
    // Declining must leave the module without a path. If the name were taken over before the
    // question, a later Save would write over the file the user chose to keep.
    EXPECT_TRUE(w.core()->getModulePath().empty());

    // Yes replaces it, and as the first save of this module it backs up the old file.
    dialogs.answerWith(QMessageBox::Yes);
    saveAs("other");
    EXPECT_EQ(bytesOf(path("other.hqm.bak")), "old");
    EXPECT_NE(bytesOf(path("other.hqm")), "old");
    EXPECT_EQ(shownTitle(), "other.hqm [#0 Untitled] - HalvorQuintet");
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ModuleFilesTest, SaveThatCannotBeWrittenKeepsTheMarkAndTheOldFile)
{
    MainWindow& w = open();
    saveAs("tune");
    const QString tune = path("tune.hqm");
    const QByteArray saved = bytesOf(tune);
    ASSERT_FALSE(saved.isEmpty());

    // The limit of 64 bytes below makes writing the module fail partway. The braces end the limit
    // before the later saves, which have to succeed.
    QTest::keyClicks(ui().modTitleLineEdit, "A title that makes the image longer");
    dialogs.answerWith(QMessageBox::Ok);
    {
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        ui().actionSave->trigger();
    }
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen().back().text.startsWith(QString("Failed to save the %1.\n").arg(tune)))
        << dialogs.seen().back().text.toStdString();
    // The text must be longer than its fixed beginning, so a reason follows it. The reason itself
    // comes from the system and is not compared.
    EXPECT_GT(dialogs.seen().back().text.size(), QString("Failed to save the %1.\n").arg(tune).size());
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_EQ(bytesOf(tune), saved);
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{"tune.hqm"});  // no temporary file left

    // The clean point is the save: undoing past it marks the module again.
    ui().actionSave->trigger();
    // The save just before puts the clean point at index 0. Adding an instrument moves the stack
    // to 1, and the next save moves the clean point there, so undo to 0 marks the module and redo
    // to 1 clears the mark.
    ui().actionNew_Instrument->trigger();
    EXPECT_TRUE(w.isWindowModified());
    ui().actionSave->trigger();
    EXPECT_FALSE(w.isWindowModified());
    undo();
    EXPECT_EQ(w.commandStack().index(), 0);
    EXPECT_TRUE(w.isWindowModified());
    redo();
    EXPECT_FALSE(w.isWindowModified());
    undo();

    dialogs.answerWith(QMessageBox::Cancel);
    // The last undo left the module modified, so closing has to ask. Cancel makes close() return
    // false and the window stays for the fixture to clean up.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(dialogs.seen().back().className, "ModuleSaveCheckDialog");
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ModuleFilesTest, SaveAsThatCannotBeWrittenKeepsTheModulesFileAndName)
{
    MainWindow& w = open();
    saveAs("tune");
    const QString tune = path("tune.hqm");
    const QByteArray saved = bytesOf(tune);
    QTest::keyClicks(ui().modTitleLineEdit, "More");
    // The folder "missing" is never created, so opening the file for writing fails. The name
    // already ends in ".hqm", so no question about an appended name comes before the error.
    const QString nowhere = path("missing/elsewhere.hqm");
    fileDialogs.answer({nowhere});
    dialogs.answerWith(QMessageBox::Ok);
    ui().actionSave_As->trigger();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen()[0].text.startsWith(QString("Failed to save the %1.\n").arg(nowhere)));
    // Path, title, working folder and recent files may change only once the write has succeeded.
    // Otherwise the next Save would aim at a file that cannot be written.
    EXPECT_EQ(QString::fromStdString(w.core()->getModulePath()), tune);
    EXPECT_EQ(shownTitle(), "tune.hqm [#0 Untitled] - HalvorQuintet");
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_EQ(QString::fromStdString(config->getWorkingDirectory()), files.path());
    EXPECT_EQ(ui().menu_Recent_Files->actions().size(), 3);  // Clear, its separator, tune.hqm

    // Save goes on writing the module's own file, without a file dialog.
    const size_t asked = fileDialogs.calls().size();
    // The typed title is still unsaved here, so the bytes must change. An unchanged count of
    // dialog calls shows that Save did not fall back to asking for a name.
    ui().actionSave->trigger();
    EXPECT_EQ(fileDialogs.calls().size(), asked);
    EXPECT_NE(bytesOf(tune), saved);
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ModuleFilesTest, RecentFilesKeepEightNewestFirstAndClearEmptiesTheMenu)
{
    MainWindow& w = open();
    QMenu& menu = *ui().menu_Recent_Files;
    for (int i = 0; i < 9; ++i)
        saveAs(QString("f%1").arg(i));
    QStringList texts = recentFileTexts(menu);
    // Nine saves give f0 to f8, of which eight are kept: with Clear and the separator that makes
    // 10 actions. File fN stands at index 10 - N, so f8 is at 2, f1 at 9, and f0 is gone.
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(menu.actions()[0], ui().actionClear);
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_EQ(texts[2], "&1 " + path("f8.hqm"));
    EXPECT_EQ(texts[9], "&8 " + path("f1.hqm"));  // the first one fell off

    // Opening a listed file moves it to the front.
    QAction* f3 = menu.actions()[7];
    // By the same count f3 is at index 7. The path is read from the action's data, because the
    // text has the shortcut number in front.
    ASSERT_EQ(f3->data().toString(), path("f3.hqm"));
    f3->trigger();
    EXPECT_EQ(shownTitle(), "f3.hqm [#0 Untitled] - HalvorQuintet");
    // The texts are read again since opening changed the order. The size stays at 10, so f3 was
    // moved and not added a second time.
    texts = recentFileTexts(menu);
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts[2], "&1 " + path("f3.hqm"));
    EXPECT_EQ(texts[3], "&2 " + path("f8.hqm"));

    ui().actionClear->trigger();
    EXPECT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(dialogs.unexpected(), 0);
    (void)w;
}

TEST_F(ModuleFilesTest, RecentFilesHoldEachFileOnceByItsFullPath)
{
    open();
    ASSERT_TRUE(QDir(files.path()).mkdir("work"));
    saveAs("work/song1");
    ASSERT_TRUE(QFile::link(path("work"), path("link")));
    // The save above has already listed the file. Clearing leaves the entries of the new window as
    // the only ones, and the old window is destroyed before another is built on the same settings.
    ui().actionClear->trigger();
    window.reset();

    // Started from the folder with a relative argument, as a shell passes it.
    const QString started = QDir::currentPath();
    // The current folder belongs to the whole process, and relative names are resolved against it.
    // It is put back before the entry is triggered, so a stored relative path would no longer find
    // the file.
    ASSERT_TRUE(QDir::setCurrent(files.path()));
    window = std::make_unique<MainWindow>(config, "work/song1.hqm", false, nullptr,
                                          gui_test::recordingControllerFactory(probe));
    // The same file again, through a link and by its full path.
    window->openModule("link/song1.hqm");
    // Three spellings of one file have now been opened: relative, through the link and in full.
    // Comparing them as plain strings would list three entries.
    window->openModule(path("work/song1.hqm"));
    ASSERT_TRUE(QDir::setCurrent(started));

    const QString canonical = QFileInfo(path("work/song1.hqm")).canonicalFilePath();
    const QStringList texts = recentFileTexts(*ui().menu_Recent_Files);
    ASSERT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();  // Clear, its separator, the one file
    EXPECT_EQ(texts[2], "&1 " + canonical);
    // From another folder the entry still opens the file.
    ui().menu_Recent_Files->actions()[2]->trigger();
    EXPECT_EQ(shownTitle(), "song1.hqm [#0 Untitled] - HalvorQuintet");
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ModuleFilesTest, DropsAcceptOneModuleOneBankOrOnlyInstruments)
{
    MainWindow& w = open();
    // Sends a drag with the given names and returns the window's verdict. No such files exist
    // under "/music/", so the verdict can rest on the names alone.
    auto accepted = [&w](const QStringList& names) {
        QList<QUrl> urls;
        for (const QString& name : names)
            urls << QUrl::fromLocalFile("/music/" + name);
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts the event as refused, so an accepted result must come from the window's handler
        // and not from the event's initial state.
        event.ignore();
        QApplication::sendEvent(&w, &event);
        return event.isAccepted();
    };
    // A module or a bank is taken only when it comes alone, while instruments may come in any
    // number and in mixed formats. The mixed pair is tried in both orders, so looking at just the
    // first file would not pass. Unlike the save extension, "A.HQM" counts as a module here.
    const struct
    {
        QStringList names;
        bool accepted;
    } cases[] = {
        {{"a.hqm"}, true},           {{"A.HQM"}, true},
        {{"a.hqm", "b.hqm"}, false}, {{"a.hqm", "x.hqi"}, false},
        {{"x.hqi", "a.hqm"}, false}, {{"x.hqi", "y.tfi", "z.opni"}, true},
        {{"bank.hqb"}, true},        {{"bank.hqb", "more.wopn"}, false},
        {{"notes.txt"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accepted(c.names), c.accepted) << c.names.join(" ").toStdString();

    // A dropped module is opened after the save check.
    saveAs("dropped");
    ui().actionNew->trigger();
    QTest::keyClicks(ui().modTitleLineEdit, "changed");
    // Both events point to the same QMimeData and do not own it, so it has to live until the drop
    // has been handled. The ASSERT leaves just this lambda; the checks after the call still run.
    auto drop = [&w](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        // As a real drag does: entered (and accepted) first, then dropped.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    };
    // The module was changed by typing, so each drop meets the save check. Cancel has to keep the
    // typed title, and No throws it away and opens the file.
    dialogs.answerWith(QMessageBox::Cancel);
    drop(path("dropped.hqm"));
    EXPECT_EQ(shownTitle(), "Untitled [#0 Untitled] - HalvorQuintet");
    EXPECT_EQ(ui().modTitleLineEdit->text(), "changed");
    dialogs.answerWith(QMessageBox::No);
    drop(path("dropped.hqm"));
    EXPECT_EQ(shownTitle(), "dropped.hqm [#0 Untitled] - HalvorQuintet");
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ModuleFilesTest, FailedOpenShowsWhyAndLeavesANewModuleWithEmptyHistories)
{
    MainWindow& w = open();
    w.core()->setSongTitle(0, "Intro");
    saveAs("tune");
    QByteArray damaged = bytesOf(path("tune.hqm"));
    // Cut to half, the file still begins like a real module, so reading starts and then fails
    // inside. That is a different path from the missing file at the end of the test.
    damaged.truncate(damaged.size() / 2);
    writeBytes(path("damaged.hqm"), damaged);

    ui().actionNew_Instrument->trigger();
    // One user action puts an entry into two histories, the window's command stack and the core's
    // own. They are undone together, so both have to be emptied with the module; entries left in
    // one would refer to an instrument that is gone.
    ASSERT_EQ(w.commandStack().count(), 1);
    ASSERT_EQ(w.core()->getUndoCount(), 1u);
    dialogs.answerWith(QMessageBox::No);  // the save check: the instrument is dropped
    // Answers are used in the order they were queued, so No goes to the save check and this one to
    // the error box.
    dialogs.answer([](QDialog& box) {
        EXPECT_FALSE(gui_test::saveGrab(box, "damaged_module_box").isEmpty());
        return int(QMessageBox::Ok);
    });
    openFile(path("damaged.hqm"));
    ASSERT_EQ(dialogs.seen().size(), 2u);  // the save check, then the error
    const QString text = dialogs.seen()[1].text;
    EXPECT_TRUE(text.startsWith(QString("Failed to load %1.\n").arg(path("damaged.hqm")))) << text.toStdString();
    // The position depends on the size of the file, so any number is accepted there.
    EXPECT_TRUE(text.contains(QRegularExpression("It may be corrupted\\. Stopped at \\d+\\."))) << text.toStdString();
    EXPECT_EQ(shownTitle(), "Untitled [#0 Untitled] - HalvorQuintet");
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(w.commandStack().count(), 0);
    EXPECT_EQ(w.core()->getUndoCount(), 0u);
    EXPECT_EQ(ui().instrumentList->count(), 0);
    EXPECT_TRUE(w.core()->getModulePath().empty());
    EXPECT_FALSE(recentFileTexts(*ui().menu_Recent_Files).join("\n").contains("damaged"));

    dialogs.answerWith(QMessageBox::Ok);
    // One answer is enough this time: the failed open left an unmodified module, so no save check
    // comes before the error.
    openFile(path("missing.hqm"));
    EXPECT_EQ(dialogs.seen().back().text,
              QString("Failed to load %1.\nCould not open the file.").arg(path("missing.hqm")));
    EXPECT_EQ(shownTitle(), "Untitled [#0 Untitled] - HalvorQuintet");
}

TEST_F(ModuleFilesTest, MixerTypeSetsTheLevelsAndTheStatusText)
{
    MainWindow& w = open();
    EXPECT_EQ(w.mixerStatusLabel()->text(), "PC-9821 with PC-9801-86");  // a new module's type
    // Setting the type on the core leaves the label alone. Saving, going through New and opening
    // again makes the label's text depend on what was stored in the file.
    w.core()->setModuleMixerType(3);
    saveAs("speak");
    ui().actionNew->trigger();
    openFile(path("speak.hqm"));
    EXPECT_EQ(w.mixerStatusLabel()->text(), "PC-9821 with Speak Board");
    w.core()->setModuleMixerType(0);
    saveAs("plain");
    openFile(path("plain.hqm"));
    EXPECT_EQ(w.mixerStatusLabel()->text(), "-");
    // A type without a known text must clear the label, or it would go on showing that of the
    // module before. loadModule() refreshes it directly, with no file involved.
    w.core()->setModuleMixerType(9);
    w.loadModule();
    EXPECT_TRUE(w.mixerStatusLabel()->text().isEmpty());

    const struct
    {
        int type;
        double fm, ssg;
        const char* caption;
    } presets[] = {{2, 0.0, -5.5, "PC-9821 with PC-9801-86"},
                   {3, 0.0, -3.0, "PC-9821 with Speak Board"},
                   {4, 0.0, 1.5, "PC-88VA2"},
                   {5, 0.0, 2.5, "NEC PC-8801mkIISR"}};
    // The ASSERT comes before the first access, because the preset is empty for a type that has
    // none. The levels are multiples of one half, which a double holds exactly, so they can be
    // compared without a tolerance.
    for (const auto& p : presets) {
        const auto preset = fixedMixerPreset(p.type);
        ASSERT_TRUE(preset.has_value()) << p.type;
        EXPECT_EQ(preset->fmLevel, p.fm);
        EXPECT_EQ(preset->ssgLevel, p.ssg);
        EXPECT_STREQ(preset->caption, p.caption);
    }
    // Types 0 and 6 lie just outside the range 2 to 5 or below it and give no preset, so a caller
    // has to be ready for an empty result.
    EXPECT_FALSE(fixedMixerPreset(0).has_value());
    EXPECT_FALSE(fixedMixerPreset(6).has_value());
}

TEST_F(ModuleFilesTest, SwitchingTheSongRefreshesTheTitleAndTheSongFields)
{
    MainWindow& w = open();
    w.core()->setSongTitle(0, "Intro");
    w.core()->addSong(SongType::STANDARD, "Verse");
    w.core()->setSongTempo(1, 120);
    saveAs("two");
    // New brings the window back to a single song, so both entries and the tempo seen later were
    // read from the file.
    ui().actionNew->trigger();
    openFile(path("two.hqm"));
    ASSERT_EQ(ui().songComboBox->count(), 2);
    EXPECT_EQ(ui().songComboBox->itemText(1), "#1 Verse");

    ui().songComboBox->setCurrentIndex(1);
    EXPECT_EQ(w.core()->getCurrentSongNumber(), 1);
    EXPECT_EQ(shownTitle(), "two.hqm [#1 Verse] - HalvorQuintet");
    EXPECT_EQ(ui().tempoSpinBox->value(), 120);
    // Filling the spin box changes its value just as typing does. If that were taken for an edit,
    // merely looking at another song would mark the module.
    EXPECT_FALSE(w.isWindowModified());  // loading a tempo is no change
    EXPECT_EQ(w.songTypeStatusLabel()->text(), "Standard");

    ui().tempoSpinBox->setValue(121);
    // The new tempo must reach song 1, the one now shown. It marks the module although the command
    // stack stays empty, so the mark cannot be derived from the stack alone.
    EXPECT_EQ(w.core()->getSongTempo(1), 121);
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_EQ(w.commandStack().count(), 0);
}
