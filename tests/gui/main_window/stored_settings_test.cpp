/*
 * Checks what happens to the user's configuration and recent-file list when they cannot be read,
 * are damaged or cannot be saved. The window tests play a whole run: write settings, break the
 * disk or the files, load the configuration, open the window, hand the failure to StoredSettings,
 * close, and save at exit. Answers for the message boxes are queued before the step that brings
 * the boxes up, and are used in that order. The files are then compared byte for byte with copies
 * taken earlier, or read back into fresh objects. The last test drives StoredSettings directly on
 * a plain widget.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/main_window/stored_settings.hpp"
#include "helpers/file_size_limit.hpp"
#include "helpers/small_tmpfs.hpp"
#include "helpers/temporary_folder_at.hpp"
#include "settings/configuration_store.hpp"
#include "settings/file_history.hpp"
#include "settings/file_history_store.hpp"
#include "settings/settings_folder.hpp"

namespace
{
// Gives an empty array for a file that cannot be opened, so a missing file and an empty one look
// alike. The size checks in writeUsersSettings keep the later comparisons from passing on two
// empty arrays.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StoredSettingsWindowTest : public MainWindowTest
{
protected:
    QString historyFile() const { return folder.filePath("HalvorQuintet/FileHistory.ini"); }

    /// A user's settings of a few KiB: six changed values and eight recent files.
    void writeUsersSettings()
    {
        // Works on a copy, so that the test's own config keeps its values and a later load into it
        // shows what really came from the file.
        auto stored = std::make_shared<Configuration>(*config);
        stored->setMainWindowWidth(1111);
        stored->setMainWindowHeight(777);
        stored->setFollowMode(false);
        stored->setPageJumpLength(7);
        stored->setNotationSystem(1);
        // The 600 characters make up much of the size that the check below asks for.
        stored->setWorkingDirectory(QString(600, QChar(0x00e9)).toStdString());
        ASSERT_TRUE(ConfigurationStore::saveConfiguration(stored));
        auto history = std::make_shared<FileHistory>();
        for (int i = 0; i < 8; ++i)
            history->addFile(QString("/music/a song with a long name, number %1.hqm").arg(i));
        ASSERT_TRUE(FileHistoryStore::saveFileHistory(history));
        configurationBefore = readFile(configurationFile());
        historyBefore = readFile(historyFile());
        ASSERT_GT(configurationBefore.size(), 2048);
        ASSERT_GT(historyBefore.size(), 300);
    }

    /// Answers the next box with OK after grabbing it to `name`; it must be a warning whose
    /// text begins with `start` and names `file`.
    void expectWarning(const QString& name, const QString& start, const QString& file,
                       const std::function<void()>& alsoCheck = {})
    {
        // Captures by value, because the answer runs when the box comes up, long after the
        // arguments of this call are gone.
        dialogs.answer([=](QDialog& dialog) {
            // An empty std::function, the default, converts to false and is skipped; calling it
            // would throw.
            if (alsoCheck) alsoCheck();
            auto& box = static_cast<QMessageBox&>(dialog);
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.windowTitle(), "Warning");
            EXPECT_TRUE(box.text().startsWith(start)) << box.text().toStdString();
            EXPECT_TRUE(box.text().contains(QDir::toNativeSeparators(file))) << box.text().toStdString();
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            // The answer stands in for the box's own exec, so the box is shown just for the grab
            // and hidden again before the result is returned.
            dialog.show();
            EXPECT_FALSE(QImage(gui_test::saveGrab(dialog, name)).isNull());
            dialog.hide();
            return int(QMessageBox::Ok);
        });
    }

    /// The user's settings, with the temporary folder (TMPDIR) full from here on; false
    /// where no tmpfs can be mounted.
    bool fillTheTemporaryFolder()
    {
        // The order matters. The mount is tried first, so a machine without tmpfs is left before
        // anything is written. The settings are saved while temporary files still have room, and
        // TMPDIR is pointed at the small folder and that folder filled after this, so that it is
        // the later reading that fails.
        temporaryFolder = std::make_unique<SmallTmpfs>();
        if (!temporaryFolder->mounted()) return false;
        writeUsersSettings();
        redirected = std::make_unique<TemporaryFolderAt>(temporaryFolder->path());
        temporaryFolder->fill();
        return true;
    }

    // The bytes of both files as writeUsersSettings left them, for the comparison at the end of a
    // run.
    QByteArray configurationBefore;
    QByteArray historyBefore;
    // Declared before the redirection, so it is destroyed after it: TMPDIR is handed back before
    // the folder it points to goes away.
    std::unique_ptr<SmallTmpfs> temporaryFolder;
    std::unique_ptr<TemporaryFolderAt> redirected;
};
}  // namespace

// Both files fail to load here, one before the window opens and one with it, and the test asks for
// a single box covering both. The settings files must come out of the run with the same bytes,
// although the window has moved and the disk has room again at exit.
TEST_F(StoredSettingsWindowTest, AFullTemporaryFolderAtStartIsSaidOnceAndTheSettingsFilesStayAsTheyWere)
{
    if (!fillTheTemporaryFolder()) GTEST_SKIP() << "a tmpfs cannot be mounted here";

    // As the program starts: the settings cannot be read, which is no first start.
    QString failure;
    // A load that fails without a reason means there is no file yet, a first start. Here it fails
    // with a reason, so the result is false and the Welcome box stays away.
    const bool isFirstLaunch = !ConfigurationStore::loadConfiguration(config, &failure) && failure.isEmpty();
    EXPECT_FALSE(isFirstLaunch);
    // The failed load leaves the default width, not the stored 1111.
    EXPECT_EQ(config->getMainWindowWidth(), Configuration().getMainWindowWidth());
    expectWarning("settings_not_read_box", "Could not read the settings.", configurationFile());
    MainWindow& w = open(isFirstLaunch);
    w.show();
    // Only the configuration's failure is passed in here; the box also names the history file, so
    // StoredSettings has joined the two. The call comes before the test starts to wait for events,
    // which leaves time for that.
    StoredSettings::of(&w)->configurationNotRead(failure);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    (void)QTest::qWaitFor([&] { return dialogs.seen().size() == std::size_t{1}; }, 20000);
    ASSERT_EQ(dialogs.seen().size(), std::size_t{1});
    // One box names both files and the full folder.
    const QString text = dialogs.seen()[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(historyFile()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(temporaryFolder->path()))) << text.toStdString();
    EXPECT_FALSE(w.welcomeBox().isVisible());
    EXPECT_EQ(ui().menu_Recent_Files->actions().size(), 2);  // Clear and its separator: no file read

    // The folder has room again by the time the program ends; the window moved meanwhile.
    temporaryFolder->makeRoom();
    w.move(w.x() + 40, w.y() + 30);
    w.close();
    // True although nothing is written: leaving an unread file alone does not count as a failed
    // save. The comparison below shows that the bytes are the same.
    EXPECT_TRUE(StoredSettings::of(&w)->saveConfigurationAtExit(config));
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.unexpected(), 0);
    EXPECT_EQ(readFile(configurationFile()), configurationBefore);
    EXPECT_EQ(readFile(historyFile()), historyBefore);
}

// Unlike an unread file, a damaged one is read as far as it goes, copied aside under the name with
// ".damaged" added, and replaced by a whole file at the end of the run.
TEST_F(StoredSettingsWindowTest, DamagedSettingsFilesAreSaidOnceAtStartAndSavedWholeAtExit)
{
    writeUsersSettings();
    // A line a person typed into one file; zeros left by a power loss in the other.
    const qsizetype secondLine = configurationBefore.indexOf('\n') + 1;
    // secondLine is the offset just past the first newline, so the stray line lands between the
    // first line and the second and the rest of the file is unchanged.
    const QByteArray damagedConfiguration =
        configurationBefore.left(secondLine) + "a line without an equals sign\n" + configurationBefore.mid(secondLine);
    // As many zero bytes as the file had, so the size alone does not give the damage away.
    const QByteArray damagedHistory(historyBefore.size(), '\0');
    QDir().mkpath(QFileInfo(configurationFile()).absolutePath());
    for (const auto& [path, bytes] :
         {std::pair{configurationFile(), damagedConfiguration}, std::pair{historyFile(), damagedHistory}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // As the program starts: what the configuration still held is read; no first start.
    QString failure, damage;
    const bool isFirstLaunch = !ConfigurationStore::loadConfiguration(config, &failure, &damage) && failure.isEmpty();
    EXPECT_FALSE(isFirstLaunch);
    // With isFirstLaunch false and no failure, the load must have returned true: damage is told
    // through the third argument alone, and 7, the stored page jump length, has survived it.
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(config->getPageJumpLength(), 7u);
    // Has to follow the load, which has just filled config from the file.
    useJack(*config);
    expectWarning("settings_damaged_box", "A settings file was damaged.", configurationFile());
    MainWindow& w = open(isFirstLaunch);
    w.show();
    StoredSettings::of(&w)->configurationDamaged(damage);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    (void)QTest::qWaitFor([&] { return dialogs.seen().size() == std::size_t{1}; }, 20000);
    ASSERT_EQ(dialogs.seen().size(), std::size_t{1});
    // One box names both files and where each damaged file is kept.
    const QString text = dialogs.seen()[0].text;
    for (const QString& path : {configurationFile(), historyFile()}) {
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path) + " is damaged")) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path + ".damaged"))) << text.toStdString();
    }
    // The copies hold the damaged bytes exactly, so that a person can still rescue something from
    // them.
    EXPECT_EQ(readFile(configurationFile() + ".damaged"), damagedConfiguration);
    EXPECT_EQ(readFile(historyFile() + ".damaged"), damagedHistory);

    // The run goes on, and its end writes both files whole.
    fileDialogs.answer({folder.filePath("new song.hqm")});
    // The answer for the file dialog is queued first, since triggering the action asks for the
    // file name. Saving the song also puts it into the recent files, which the last lines check.
    ui().actionSave_As->trigger();
    config->setEditableStep(3);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(StoredSettings::of(&w)->saveConfigurationAtExit(config));
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.unexpected(), 0);
    // Fresh objects, so that the values can come from nowhere but the files written at the end of
    // the run.
    auto reread = std::make_shared<Configuration>();
    QString rereadDamage;
    ASSERT_TRUE(ConfigurationStore::loadConfiguration(reread, &failure, &rereadDamage));
    EXPECT_TRUE(rereadDamage.isEmpty()) << rereadDamage.toStdString();
    // 3 was set in this run and 7 was rescued from the damaged file; both are in the new one.
    EXPECT_EQ(reread->getEditableStep(), 3u);
    EXPECT_EQ(reread->getPageJumpLength(), 7u);
    auto history = std::make_shared<FileHistory>();
    ASSERT_TRUE(FileHistoryStore::loadFileHistory(history, &failure, &rereadDamage));
    EXPECT_TRUE(rereadDamage.isEmpty()) << rereadDamage.toStdString();
    // The zeros left nothing of the eight old entries, so the song saved in this run stands alone.
    ASSERT_EQ(history->size(), 1u);
    EXPECT_EQ(history->at(0), folder.filePath("new song.hqm"));
}

// Two boxes follow each other at start, and neither may leave the window blocked: after both are
// gone the Exit action has to close it.
TEST_F(StoredSettingsWindowTest, AfterAStartWithAFullTemporaryFolderTheWindowCloses)
{
    if (!fillTheTemporaryFolder()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    // The second box is the sound set-up's own: this test answers it.
    countSoundSetUpBoxes();
    QString failure;
    const bool isFirstLaunch = !ConfigurationStore::loadConfiguration(config, &failure) && failure.isEmpty();
    ASSERT_FALSE(failure.isEmpty());

    // The first box goes with Return, as a person closes it.
    dialogs.answer([](QDialog& box) {
        // exec blocks in its own event loop, so the key press is put on a timer that fires inside
        // that loop. With the box as context object, the timer is dropped if the box goes first.
        QTimer::singleShot(0, &box, [&box] {
            EXPECT_EQ(QApplication::activeModalWidget(), &box);
            QTest::keyClick(&box, Qt::Key_Return);
        });
        return box.exec();
    });
    // The window manager hands the focus back to the window once the first box is gone,
    // and the next box comes up: the window takes no close request while the box holds
    // it, so the box must be the one on top.
    bool boxOnTop = false;
    dialogs.answer([this, &boxOnTop](QDialog& box) {
        // exec would make the box modal by itself; this one is just shown, so the modality is set
        // by hand, and before show, as it has no effect on a visible window.
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        // Asks for the focus on the window behind, as a window manager might, then gives the box
        // up to five seconds to be the active one.
        window->activateWindow();
        boxOnTop = QTest::qWaitFor([&box] { return box.isActiveWindow(); }, 5000);
        EXPECT_FALSE(QImage(gui_test::saveGrab(box, "box_over_the_window_after_a_full_temporary_folder")).isNull());
        EXPECT_FALSE(static_cast<QMessageBox&>(box).text().isEmpty());
        QTest::keyClick(&box, Qt::Key_Return);
        box.hide();
        return int(QMessageBox::Ok);
    });
    MainWindow& w = open(isFirstLaunch);
    w.show();
    StoredSettings::of(&w)->configurationNotRead(failure);
    // A second box at start, as a JACK server at another rate than the unread settings' gives.
    MainWindow::showSampleRateFallbackBox(&w, 44100, 48000);
    (void)QTest::qWaitFor([&] { return dialogs.seen().size() == std::size_t{2}; }, 20000);
    // The order of the boxes is fixed: the unread settings come first, the sample rate second.
    ASSERT_EQ(dialogs.seen().size(), std::size_t{2});
    EXPECT_TRUE(boxOnTop);
    EXPECT_TRUE(dialogs.seen()[0].text.startsWith("Could not read the settings."))
        << dialogs.seen()[0].text.toStdString();
    // A modal box still open here would keep the window from taking the Exit below.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    temporaryFolder->makeRoom();
    ui().actionExit->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 20000));
    EXPECT_EQ(dialogs.unexpected(), 0);
    EXPECT_EQ(readFile(configurationFile()), configurationBefore);
}

// The settings folder itself is full this time, so reading works and saving does not. Each file
// has its own moment and its own box: the history when the window closes, the configuration at
// exit.
TEST_F(StoredSettingsWindowTest, SettingsThatCannotBeSavedAtExitAreSaidBeforeTheWindowGoes)
{
    SmallTmpfs settingsFolder;
    if (!settingsFolder.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    // Applies to QSettings objects made after the call, so it comes before the first save. From
    // here on both stores work in the small folder, not in the fixture's one.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    const QString configurationPath = QDir(settingsFolder.path()).filePath("HalvorQuintet/HalvorQuintet.ini");
    const QString historyPath = QDir(settingsFolder.path()).filePath("HalvorQuintet/FileHistory.ini");
    auto history = std::make_shared<FileHistory>();
    history->addFile("/music/the last song.hqm");
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(config));
    ASSERT_TRUE(FileHistoryStore::saveFileHistory(history));
    ASSERT_TRUE(ConfigurationStore::loadConfiguration(config));
    const QByteArray configurationAtStart = readFile(configurationPath);
    const QByteArray historyAtStart = readFile(historyPath);

    MainWindow& w = openShown();
    // Clear, its separator and the one stored song: the history was read, so a later failure is
    // one of saving.
    ASSERT_EQ(ui().menu_Recent_Files->actions().size(), 3);
    config->setEditableStep(5);  // changed in this run
    // Filled once the window is open, so that the start goes through undisturbed.
    settingsFolder.fill();
    // Said while the window still stands.
    expectWarning("settings_not_saved_at_close_box", "Could not save the settings.", historyPath,
                  [&w] { EXPECT_TRUE(w.isVisible()); });
    expectWarning("settings_not_saved_at_exit_box", "Could not save the settings.", configurationPath);
    w.close();
    // A failed save is reported but does not hold the window open.
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(StoredSettings::of(&w)->saveConfigurationAtExit(config));
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_TRUE(dialogs.seen()[0].text.contains("No space left on device")) << dialogs.seen()[0].text.toStdString();
    EXPECT_EQ(dialogs.unexpected(), 0);
    // The failed save must leave the old contents whole rather than a cut or empty file.
    EXPECT_EQ(readFile(configurationPath), configurationAtStart);
    EXPECT_EQ(readFile(historyPath), historyAtStart);
}

// Saving from the Configuration dialog on a full disk must warn with the path and the system's
// reason and keep the old file.
TEST_F(StoredSettingsWindowTest, TheConfigurationDialogsWarningNamesTheFileAndTheReason)
{
    SmallTmpfs settingsFolder;
    if (!settingsFolder.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    const QString configurationPath = QDir(settingsFolder.path()).filePath("HalvorQuintet/HalvorQuintet.ini");
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(config));
    const QByteArray before = readFile(configurationPath);
    openShown();
    settingsFolder.fill();

    // The first answer accepts the Configuration dialog, the second takes the warning that
    // follows. This is why the warning is found at index 1 below.
    dialogs.answerWith(QDialog::Accepted);
    expectWarning("settings_not_saved_from_configuration_box",
                  "Could not save the settings. They stay in effect until the program ends.", configurationPath);
    ui().actionConfiguration->trigger();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_TRUE(dialogs.seen()[1].text.contains("No space left on device")) << dialogs.seen()[1].text.toStdString();
    EXPECT_EQ(dialogs.unexpected(), 0);
    EXPECT_EQ(readFile(configurationPath), before);
}

namespace
{
// Works without a main window. The plain widget is never shown, so StoredSettings has no start-up
// to wait for and its boxes come at once.
class StoredSettingsTest : public SettingsFolderTest
{
protected:
    gui_test::ScriptedDialogs dialogs;
    QWidget window;
};
}  // namespace

// Follows one StoredSettings through three stages after a failed read: nothing changed, so nothing
// is written; a file opened, so the history is merged with the stored one; and the configuration
// saved by the user, after which the exit writes it like any other.
TEST_F(StoredSettingsTest, UnreadFilesAreWrittenOnlyWithWhatTheRunChanged)
{
    StoredSettings stored(window);
    auto storedHistory = std::make_shared<FileHistory>();
    for (int i = 0; i < 8; ++i)
        storedHistory->addFile(QString("/music/a song with a long name, number %1.hqm").arg(i));
    ASSERT_TRUE(FileHistoryStore::saveFileHistory(storedHistory));
    auto storedConfig = std::make_shared<Configuration>();
    storedConfig->setEditableStep(4);
    storedConfig->setWorkingDirectory(QString(600, 'w').toStdString());
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(storedConfig));
    const QByteArray configurationBefore = readFile(configurationFile());
    const QByteArray historyBefore = readFile(historyFile());

    auto config = std::make_shared<Configuration>();
    auto history = std::make_shared<FileHistory>();
    dialogs.answerWith(QMessageBox::Ok);
    {
        // The limit lasts until the end of this block. It makes the reading fail, and it has to be
        // gone before the saves further down.
        FileSizeLimit fullTemporaryFolder(200);
        QString failure;
        ASSERT_FALSE(ConfigurationStore::loadConfiguration(config, &failure));
        stored.configurationNotRead(failure);  // a window never shown: the box comes at once
        // The history fails as well but adds no second box: the count below is still one.
        stored.loadFileHistory(history);
    }
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen()[0].text.startsWith("Could not read the settings."));
    EXPECT_TRUE(history->empty());

    // Nothing of this run: both files stay.
    EXPECT_TRUE(stored.saveFileHistoryAtClose(history));
    EXPECT_TRUE(stored.saveConfigurationAtExit(config));
    EXPECT_EQ(readFile(configurationFile()), configurationBefore);
    EXPECT_EQ(readFile(historyFile()), historyBefore);

    // A file opened in this run goes on top of the stored ones.
    history->addFile("/music/opened now.hqm");
    EXPECT_TRUE(stored.saveFileHistoryAtClose(history));
    auto saved = std::make_shared<FileHistory>();
    ASSERT_TRUE(FileHistoryStore::loadFileHistory(saved));
    // One new entry and eight stored ones make nine, and the list keeps eight: the new one at 0,
    // stored 0 to 6 at 1 to 7, and stored 7 falls off the end.
    ASSERT_EQ(saved->size(), 8u);
    EXPECT_EQ(saved->at(0), "/music/opened now.hqm");
    EXPECT_EQ(saved->at(1), storedHistory->at(0));
    EXPECT_EQ(saved->at(7), storedHistory->at(6));

    // Settings saved whole by the user (the Configuration dialog) are this run's from then on.
    stored.configurationWritten();
    config->setEditableStep(9);
    EXPECT_TRUE(stored.saveConfigurationAtExit(config));
    auto reread = std::make_shared<Configuration>();
    ASSERT_TRUE(ConfigurationStore::loadConfiguration(reread));
    // 9 from this run has replaced the stored 4, which the exit save left alone before
    // configurationWritten was called.
    EXPECT_EQ(reread->getEditableStep(), 9u);
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
