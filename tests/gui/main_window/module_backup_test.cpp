#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>
#include "gui/main_window/module_window_fixture.hpp"
#include "helpers/file_size_limit.hpp"

using ModuleBackupTest = ModuleWindowTest;

TEST_F(ModuleBackupTest, AFullDiskKeepsTheOldBackupAndSaysWhy)
{
    MainWindow& w = open();
    saveAs("tune");
    const QString tune = path("tune.hqm");
    openFile(tune);  // the first save after opening backs the file up
    const QByteArray opened = bytesOf(tune);
    writeBytes(tune + ".bak", "the backup of an earlier session");

    QTest::keyClicks(ui().modTitleLineEdit, "Longer");
    dialogs.answerWith(QMessageBox::Ok);
    {
        // Too small for another copy of the module, which is read whole.
        FileSizeLimit diskFull(static_cast<rlim_t>(opened.size() / 2));
        ASSERT_TRUE(diskFull.active());
        ui().actionSave->trigger();
    }
    ASSERT_EQ(dialogs.seen().size(), 1u);
    const QString message = dialogs.seen().back().text;
    EXPECT_TRUE(message.startsWith("Failed to backup module.\n")) << message.toStdString();
    EXPECT_GT(message.size(), QString("Failed to backup module.\n").size());  // with the system's reason
    EXPECT_EQ(bytesOf(tune + ".bak"), "the backup of an earlier session");
    EXPECT_EQ(bytesOf(tune), opened);  // the save stops before the module is written
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), (QStringList{"tune.hqm", "tune.hqm.bak"}));

    // With room again the backup is replaced by the module as it was opened.
    ui().actionSave->trigger();
    EXPECT_EQ(bytesOf(tune + ".bak"), opened);
    EXPECT_NE(bytesOf(tune), opened);
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), (QStringList{"tune.hqm", "tune.hqm.bak"}));
    EXPECT_EQ(dialogs.unexpected(), 0);
}
