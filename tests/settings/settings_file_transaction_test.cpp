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
        edit.settings().sync();
    }
    EXPECT_EQ(readFile(path()), before);

    SettingsFileTransaction edit(path());
    EXPECT_EQ(edit.settings().value("Colors/note").toString(), "#ff000000");
    edit.settings().setValue("Colors/more", 1);
    ASSERT_TRUE(edit.commit());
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
        EXPECT_EQ(edit.settings().value("count", 0).toInt(), i);
        edit.settings().setValue("count", i + 1);
        ASSERT_TRUE(edit.commit());
    }
}

TEST_F(SettingsFileTransactionTest, CommitFailsWhereNoFileCanBeMade)
{
    writeRawFile(folder.filePath("plain"), "x");
    SettingsFileTransaction underAFile(folder.filePath("plain/scheme.ini"));
    underAFile.settings().setValue("a", 1);
    EXPECT_FALSE(underAFile.commit());

    QDir(folder.path()).mkdir("folder.ini");
    EXPECT_THROW(SettingsFileTransaction(folder.filePath("folder.ini")), std::runtime_error);
}
}  // namespace
