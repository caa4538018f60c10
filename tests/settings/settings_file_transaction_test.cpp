/*
 * Checks that a settings file is replaced whole or not at all. SettingsFileTransaction lets the
 * caller edit a working copy in the temporary folder, and only commit() puts the result in place
 * of the file. The tests first cover the normal path, then make writing fail through a file size
 * limit, a full small disk and a redirected temporary folder, both directly and through the three
 * stores. After each failure the old bytes must still be there. The last test covers the clearing
 * of working copies left by processes that have ended. Limit and redirection affect the whole
 * process, so they are kept in narrow scopes.
 */
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include "helpers/file_size_limit.hpp"
#include "helpers/small_tmpfs.hpp"
#include "helpers/temporary_folder_at.hpp"
#include "settings/color_palette_store.hpp"
#include "settings/configuration_store.hpp"
#include "settings/file_history_store.hpp"
#include "settings/settings_file_transaction.hpp"
#include "settings_folder.hpp"

namespace
{
class SettingsFileTransactionTest : public SettingsFolderTest
{
protected:
    QString path() const { return folder.filePath("scheme.ini"); }
};

TEST_F(SettingsFileTransactionTest, TheFileChangesOnlyOnCommit)
{
    writeRawFile(path(), "[Colors]\nnote=#ff000000\n");
    const QByteArray before = readFile(path());
    {
        // Stands for a save that dies before it is done: the old file stays whole.
        SettingsFileTransaction edit(path());
        edit.settings().setValue("Colors/note", "#ffffffff");
        edit.settings().setValue("Colors/more", 1);
        // sync() forces the edits out of memory, so the check below shows that even edits already
        // written to disk do not reach the file without a commit.
        edit.settings().sync();
    }
    EXPECT_EQ(readFile(path()), before);

    SettingsFileTransaction edit(path());
    // The edits of the abandoned transaction are gone; this one starts again from the file.
    EXPECT_EQ(edit.settings().value("Colors/note").toString(), "#ff000000");
    edit.settings().setValue("Colors/more", 1);
    ASSERT_TRUE(edit.commit());
    // Compared byte for byte. QSettings writes the keys of a group in sorted order, so "more"
    // comes before "note" although it was added later.
    EXPECT_EQ(readFile(path()), "[Colors]\nmore=1\nnote=#ff000000\n");
    // Nothing but the file itself is left in its folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"scheme.ini"});
}

TEST_F(SettingsFileTransactionTest, ReadsTheFileAsItIsNow)
{
    // Each transaction sees the file as last replaced, however quickly the replacements
    // follow each other and whatever QSettings has cached.
    for (int i = 0; i < 20; ++i) {
        SettingsFileTransaction edit(path());
        // Round i must find the number that round i - 1 committed. In round 0 there is no file
        // yet, and the default 0 matches.
        EXPECT_EQ(edit.settings().value("count", 0).toInt(), i);
        edit.settings().setValue("count", i + 1);
        ASSERT_TRUE(edit.commit());
    }
}

TEST_F(SettingsFileTransactionTest, CommitFailsWhereNoFileCanBeMade)
{
    writeRawFile(folder.filePath("plain"), "x");
    // "plain" is a file, so nothing can be created below it. Opening the transaction still works,
    // because a file that does not exist yet is allowed; the error comes at commit().
    SettingsFileTransaction underAFile(folder.filePath("plain/scheme.ini"));
    underAFile.settings().setValue("a", 1);
    EXPECT_FALSE(underAFile.commit());

    QDir(folder.path()).mkdir("folder.ini");
    // Here the path exists but is a folder, so the constructor already throws.
    EXPECT_THROW(SettingsFileTransaction(folder.filePath("folder.ini")), std::runtime_error);
}

TEST_F(SettingsFileTransactionTest, AFullDiskKeepsEachSettingsFileAsItWas)
{
    // Each file is a few KiB, so QSettings and QSaveFile hold it whole in their write
    // buffers: the disk fills up only when the last piece goes out.
    auto config = std::make_shared<Configuration>();
    auto history = std::make_shared<FileHistory>();
    ColorPalette palette;
    // One store with its steps: writeOld makes the file to be protected, change alters the object
    // in memory, and save must then write a longer file. The lambdas refer to the objects above,
    // so they share one state throughout the test.
    struct Case
    {
        const char* name;
        QString path;
        std::function<void()> writeOld;
        std::function<void()> change;
        std::function<bool()> save;
    };
    auto saveConfiguration = [&] { return ConfigurationStore::saveConfiguration(config); };
    auto saveHistory = [&] { return FileHistoryStore::saveFileHistory(history); };
    auto savePalette = [&] { return ColorPaletteStore::savePalette(palette, path()); };
    const Case cases[] = {
        {"configuration", configurationFile(), [&] { ASSERT_TRUE(saveConfiguration()); },
         [&] {
             config->setMainWindowWidth(1234);
             // A long value outside ASCII makes the new file clearly longer than the old one,
             // which the limits below depend on.
             config->setWorkingDirectory(QString(700, QChar(0x00e9)).toStdString());
         },
         saveConfiguration},
        {"recent files", historyFile(), [&] { ASSERT_TRUE(saveHistory()); },
         [&] {
             for (int i = 0; i < 8; ++i)
                 history->addFile(QString("/music/a song with a long name, number %1.hqm").arg(i));
         },
         saveHistory},
        {"colour scheme", path(), [&] { writeRawFile(path(), "[PatternEditor]\nnoteText=#ff010203\n"); },
         [&] { palette.instrumentList.defaultText = QColor(4, 5, 6); }, savePalette},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.writeOld();
        const QByteArray before = readFile(c.path);
        c.change();
        // This save without a limit is a rehearsal: it shows how long the new file will be. The
        // old bytes are then put back for the real cases.
        ASSERT_TRUE(c.save());
        const QByteArray after = readFile(c.path);
        // The first limit is the old size. It is too small for the new file only if that file has
        // grown.
        ASSERT_GT(after.size(), before.size());
        // Keeps the file small enough to stay whole in a write buffer, so the error appears only
        // when the buffer is flushed.
        ASSERT_LT(after.size(), 16384);
        writeRawFile(c.path, before);

        // Short by the whole new part, by one character of a value, by the closing line end.
        for (qsizetype limit : {before.size(), after.size() - 2, after.size() - 1}) {
            SCOPED_TRACE(limit);
            {
                FileSizeLimit diskFull(static_cast<rlim_t>(limit));
                // If the limit could not be set, the save would succeed and the failure below
                // would point to the wrong cause.
                ASSERT_TRUE(diskFull.active());
                EXPECT_FALSE(c.save());
            }
            EXPECT_EQ(readFile(c.path), before);
        }
        {
            // The exact size must be enough. This also shows that the failures above came from the
            // limit and not from the content.
            FileSizeLimit diskFull(static_cast<rlim_t>(after.size()));  // just fits
            EXPECT_TRUE(c.save());
        }
        EXPECT_EQ(readFile(c.path), after);
        // No half-written file is left beside it.
        const QFileInfo file(c.path);
        // The trailing wildcard finds temporary files named after the target with something added.
        EXPECT_EQ(file.dir().entryList({file.fileName() + "*"}, QDir::Files | QDir::Hidden),
                  QStringList{file.fileName()});
    }
}
TEST_F(SettingsFileTransactionTest, ADiskWithRoomForPartOfTheFileSaysItIsFull)
{
    SmallTmpfs disk;
    if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page != 4096) GTEST_SKIP() << "the cases are laid out for pages of 4096 bytes, not " << page;
    // Taken from the system rather than written out, so the test does not depend on the language
    // of the messages.
    const QString expected = QString::fromLocal8Bit(std::strerror(ENOSPC));
    // About two and a half pages: a short write leaves the rest without a reason of its own.
    const QString value(10000, 'a');
    // Fills the disk, then frees `room` bytes of it for each case.
    ASSERT_TRUE(disk.leaveRoom(0));
    // Room is made by giving back part of what fills the disk, so at least that much must have
    // been filled; the cases ask for up to two pages.
    ASSERT_GE(disk.filled(), 8 * page);
    auto leaveRoom = [&](qint64 room) { ASSERT_TRUE(disk.leaveRoom(room)); };

    // The settings file itself on the nearly full disk.
    const QString target = QDir(disk.path()).filePath("scheme.ini");
    // 10000 bytes need three pages of 4096, so room for zero, one or two pages is always too
    // little: 2 * 4096 = 8192.
    for (qint64 room : {qint64{0}, qint64{page}, 2 * qint64{page}}) {
        SCOPED_TRACE(room);
        leaveRoom(room);
        SettingsFileTransaction edit(target);
        edit.settings().setValue("long/value", value);
        EXPECT_FALSE(edit.commit());
        EXPECT_TRUE(edit.errorString().contains(expected)) << edit.errorString().toStdString();
        // There was no file before, and a failed commit must not leave the part that did fit.
        EXPECT_FALSE(QFile::exists(target));
    }

    // The working copy in a nearly full temporary folder.
    writeRawFile(path(), "[long]\nvalue=" + value.toUtf8() + "\n");
    // From here on working copies are made on the small disk, while the settings file stays in its
    // normal folder. What fails is therefore the copying, not the writing back.
    const TemporaryFolderAt temporaryFolder(disk.path());
    for (qint64 room : {qint64{page}, 2 * qint64{page}}) {
        SCOPED_TRACE(room);
        leaveRoom(room);
        try {
            // The working copy is made in the constructor, so the error arrives as an exception
            // and not as a false from commit().
            SettingsFileTransaction edit(path());
            ADD_FAILURE() << "the working copy was made";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(QString(error.what()).contains(expected)) << error.what();
        }
    }
}

TEST_F(SettingsFileTransactionTest, AWorkingCopyThatCannotBeWrittenWholeFailsTheLoadAndKeepsTheFiles)
{
    // A configuration and a recent-file list of a few KiB each, as a user's would be.
    auto stored = std::make_shared<Configuration>();
    // The values differ from the defaults, for example 1234 against a width of 930, so the checks
    // below can tell a real load from one that brought nothing.
    stored->setMainWindowWidth(1234);
    stored->setFollowMode(false);
    stored->setWorkingDirectory(QString(700, QChar(0x00e9)).toStdString());
    stored->setPageJumpLength(7);
    stored->setNotationSystem(1);
    stored->setMixerVolumeMaster(42);
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(stored));
    ColorPalette storedPalette;
    storedPalette.instrumentList.defaultText = QColor(4, 5, 6);
    ASSERT_TRUE(ColorPaletteStore::savePalette(storedPalette));
    auto storedHistory = std::make_shared<FileHistory>();
    for (int i = 0; i < 8; ++i)
        storedHistory->addFile(QString("/music/a song with a long name, number %1.hqm").arg(i));
    ASSERT_TRUE(FileHistoryStore::saveFileHistory(storedHistory));
    const QByteArray configurationBefore = readFile(configurationFile());
    const QByteArray historyBefore = readFile(historyFile());
    // Both files have to be longer than the limit of 256 bytes set below, or their working copies
    // would fit and the loads would succeed.
    ASSERT_GT(configurationBefore.size(), 2048);
    ASSERT_GT(historyBefore.size(), 300);

    auto config = std::make_shared<Configuration>();
    auto history = std::make_shared<FileHistory>();
    // An entry that is not in the stored list: it must survive the failed load and be gone after
    // the good one.
    history->addFile("/music/opened before.hqm");
    ColorPalette palette;
    {
        // The working copies of both files outgrow what the temporary folder takes.
        FileSizeLimit fullTemporaryFolder(256);
        ASSERT_TRUE(fullTemporaryFolder.active());
        QString configurationFailure, historyFailure, saveFailure;
        EXPECT_FALSE(ConfigurationStore::loadConfiguration(config, &configurationFailure));
        EXPECT_FALSE(FileHistoryStore::loadFileHistory(history, &historyFailure));
        EXPECT_FALSE(ColorPaletteStore::loadPalette(palette));
        // Each reason names its file and the temporary folder.
        EXPECT_TRUE(configurationFailure.contains(QDir::toNativeSeparators(configurationFile())))
            << configurationFailure.toStdString();
        EXPECT_TRUE(historyFailure.contains(QDir::toNativeSeparators(historyFile()))) << historyFailure.toStdString();
        EXPECT_TRUE(historyFailure.contains(QDir::toNativeSeparators(QDir::tempPath())));
        // Nothing half-read came in.
        EXPECT_EQ(config->getMainWindowWidth(), Configuration().getMainWindowWidth());
        EXPECT_EQ(config->getWorkingDirectory(), Configuration().getWorkingDirectory());
        // A failed load leaves the list as it was. That differs from a missing file, which empties
        // it.
        ASSERT_EQ(history->size(), 1u);
        EXPECT_EQ(history->at(0), "/music/opened before.hqm");
        EXPECT_EQ(palette.instrumentList.defaultText, ColorPalette().instrumentList.defaultText);

        // A save there fails whole too, and says why.
        EXPECT_FALSE(FileHistoryStore::saveFileHistory(history, &saveFailure));
        EXPECT_TRUE(saveFailure.contains(QDir::toNativeSeparators(historyFile()))) << saveFailure.toStdString();
    }
    // Read after the block, when the limit is gone; neither the failed loads nor the failed save
    // changed a byte.
    EXPECT_EQ(readFile(configurationFile()), configurationBefore);
    EXPECT_EQ(readFile(historyFile()), historyBefore);

    // With room again, the files give everything back.
    QString failure;
    EXPECT_TRUE(ConfigurationStore::loadConfiguration(config, &failure));
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(config->getMainWindowWidth(), 1234);
    EXPECT_EQ(config->getWorkingDirectory(), stored->getWorkingDirectory());
    EXPECT_TRUE(FileHistoryStore::loadFileHistory(history));
    EXPECT_EQ(history->size(), 8u);
    EXPECT_TRUE(ColorPaletteStore::loadPalette(palette));
    EXPECT_EQ(palette.instrumentList.defaultText, QColor(4, 5, 6));
}

TEST_F(SettingsFileTransactionTest, AMissingFileIsNoFailure)
{
    auto config = std::make_shared<Configuration>();
    auto history = std::make_shared<FileHistory>();
    QString failure;
    // The result is false because nothing was loaded, but the reason stays empty; that is how a
    // caller tells a first start from an error. The recent files return true in the same
    // situation, with an empty list.
    EXPECT_FALSE(ConfigurationStore::loadConfiguration(config, &failure));  // the first start
    EXPECT_TRUE(FileHistoryStore::loadFileHistory(history, &failure));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}
}  // namespace

namespace
{
/// A process of this program that ended during a save: its number is free again.
qint64 numberOfAnEndedProcess()
{
    const pid_t child = fork();
    // _exit ends the child at once, so it does not run the cleanup or output of the test program a
    // second time.
    if (child == 0) _exit(0);
    // Until the parent has waited for it, an ended child still occupies its process number.
    waitpid(child, nullptr, 0);
    return child;
}
}  // namespace

TEST_F(SettingsFileTransactionTest, AStartRemovesOnlyTheWorkingCopiesNoRunningProcessHolds)
{
    QTemporaryDir temporaryFolder;
    ASSERT_TRUE(temporaryFolder.isValid());
    // The clearing works on the temporary folder, so it is pointed at one of the test's own.
    // Declared after that folder, the redirection ends before the folder is deleted.
    TemporaryFolderAt redirected(temporaryFolder.path());
    QProcess running;
    // Provides the number of a process that is alive and is not this one.
    running.start("sleep", {"60"});
    ASSERT_TRUE(running.waitForStarted());
    const qint64 ended = numberOfAnEndedProcess();
    // Creates the file and returns its name, so the lists below can create and collect the names
    // in one step.
    auto copy = [&](const QString& name) {
        writeRawFile(temporaryFolder.filePath(name), "[a]\nb=1\n");
        return name;
    };
    auto copyUntouchedFor = [&](const QString& name, int seconds) {
        copy(name);
        QFile file(temporaryFolder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        // Sets the modification time back, because a name without a process number leaves only the
        // age to judge by.
        EXPECT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
        return name;
    };
    // Copies that must go: two carry the number of the ended process, one of them with the
    // ".written" ending. The third has no number, but was last changed 2 * 3600 = 7200 seconds
    // ago.
    const QStringList stale = {
        copy(QString("halvor_quintet_settings_%1_aB3dE9.ini").arg(ended)),
        copy(QString("halvor_quintet_settings_%1_Zz09Yy.ini.written").arg(ended)),
        copyUntouchedFor("halvor_quintet_settings_Qw3rTy.ini", 2 * 3600),  // named before the number was in it
    };
    // Files that must stay: copies of a running process and of this one, a copy without a number
    // that is only 60 seconds old, and three names that do not fit the pattern of a working copy,
    // one of them despite the number of the ended process.
    const QStringList kept = {
        copy(QString("halvor_quintet_settings_%1_aB3dE9.ini").arg(running.processId())),
        copy(QString("halvor_quintet_settings_%1_aB3dE9.ini.written").arg(QCoreApplication::applicationPid())),
        copyUntouchedFor("halvor_quintet_settings_Asd7Fg.ini", 60),
        copy("halvor_quintet_settings_notes.txt"),
        copy(QString("halvor_quintet_settings_%1_aB3dE9.ini.mine").arg(ended)),
        copy("another_program_12_aB3dE9.ini"),
    };

    // A save of this process is under way meanwhile.
    SettingsFileTransaction edit(path());
    edit.settings().setValue("count", 1);
    const QStringList before = QDir(temporaryFolder.path()).entryList(QDir::Files);
    ASSERT_EQ(before.size(), stale.size() + kept.size() + 1);
    // Its working copy is known as this process's by its name.
    const QString ownCopy = QString("halvor_quintet_settings_%1_").arg(QCoreApplication::applicationPid());
    // The planted file with this process's number ends in ".ini.written", so the "$" leaves it out
    // and only the copy of the open transaction matches.
    EXPECT_EQ(before.filter(QRegularExpression("^" + ownCopy + "[A-Za-z0-9]{6}\\.ini$")).size(), 1)
        << before.join(' ').toStdString();

    SettingsFileTransaction::removeStaleWorkingCopies();
    QStringList left = QDir(temporaryFolder.path()).entryList(QDir::Files);
    for (const QString& name : stale)
        EXPECT_FALSE(left.contains(name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
    // The six kept files plus the working copy of the open transaction.
    EXPECT_EQ(left.size(), kept.size() + 1);
    // The commit needs its working copy, so it succeeds only if the clearing left that file alone.
    EXPECT_TRUE(edit.commit());
    // QSettings puts a key without a group under [General].
    EXPECT_EQ(readFile(path()), "[General]\ncount=1\n");

    // Ends the helper process right away instead of waiting for its 60 seconds to pass.
    running.kill();
    running.waitForFinished();
}
