/*
 * Checks the list of recent files, first in memory and then on its way through FileHistoryStore to
 * disk and back. The list holds at most eight distinct paths, newest first, and the store keeps
 * that order. Files with too many paths, repeated paths or a wrong size must still load as a valid
 * list. The helper entries() turns a list into a vector, so that content and order are compared in
 * one step.
 */
#include <memory>
#include <stdexcept>
#include "settings/file_history_store.hpp"
#include "settings_folder.hpp"

namespace
{
QString pathNumber(int i) { return QString("/music/song%1.hqm").arg(i); }

std::vector<QString> entries(const FileHistory& history)
{
    std::vector<QString> paths;
    for (size_t i = 0; i < history.size(); ++i)
        paths.push_back(history.at(i));
    return paths;
}

TEST(FileHistoryTest, KeepsTheEightNewestDistinctPaths)
{
    FileHistory history;
    EXPECT_TRUE(history.empty());
    for (int i = 0; i < 6; ++i)
        history.addFile(pathNumber(i));
    history.addFile(pathNumber(2));  // at index 3: moves to the front
    EXPECT_EQ(entries(history), (std::vector<QString>{pathNumber(2), pathNumber(5), pathNumber(4), pathNumber(3),
                                                      pathNumber(1), pathNumber(0)}));

    // The list now runs SONG1, 2, 5, 4, 3, 1, 0, which makes seven paths. Number 6 fills the
    // eighth place, and number 7 then pushes out number 0, leaving number 1 last.
    history.addFile("/music/SONG1.hqm");  // differs in case only: a path of its own
    history.addFile(pathNumber(6));
    ASSERT_EQ(history.size(), 8u);
    history.addFile(pathNumber(7));  // a ninth path drops the oldest
    ASSERT_EQ(history.size(), 8u);
    EXPECT_EQ(history.at(0), pathNumber(7));
    EXPECT_EQ(history.at(7), pathNumber(1));
    // With eight entries the last valid index is 7.
    EXPECT_THROW(history.at(8), std::out_of_range);

    history.clearHistory();
    EXPECT_TRUE(history.empty());
}

class FileHistoryStoreTest : public SettingsFolderTest
{};

TEST_F(FileHistoryStoreTest, SavedListLoadsInItsOrder)
{
    auto saved = std::make_shared<FileHistory>();
    for (int i = 0; i < 5; ++i)
        saved->addFile(pathNumber(i));
    // Accented letters, a comma and quotes have a meaning or a special form in an INI file, so
    // this path shows that they survive the trip.
    saved->addFile(QString::fromUtf8("/musique/été, \"live\".hqm"));
    ASSERT_TRUE(FileHistoryStore::saveFileHistory(saved));
    EXPECT_TRUE(QFileInfo::exists(historyFile()));
    EXPECT_FALSE(QFileInfo::exists(configurationFile()));

    auto loaded = std::make_shared<FileHistory>();
    // An entry from before the load must be gone afterwards: loading replaces the list and does
    // not add to it.
    loaded->addFile("/old.hqm");
    ASSERT_TRUE(FileHistoryStore::loadFileHistory(loaded));
    EXPECT_EQ(entries(*loaded), entries(*saved));

    // An empty list writes an empty array and loads as an empty list.
    ASSERT_TRUE(FileHistoryStore::saveFileHistory(std::make_shared<FileHistory>()));
    {
        // The block ends this transaction before the load below; without a commit it changes
        // nothing on disk.
        SettingsFileTransaction file(historyFile());
        EXPECT_EQ(file.settings().value("fileHistory/size").toInt(), 0);
    }
    ASSERT_TRUE(FileHistoryStore::loadFileHistory(loaded));
    EXPECT_TRUE(loaded->empty());
}

TEST_F(FileHistoryStoreTest, EditedFilesStillGiveAValidList)
{
    struct Case
    {
        std::vector<QString> stored;
        int recordedSize;
        std::vector<QString> expected;
    };
    std::vector<QString> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(pathNumber(i));
    // Ten paths are cut to the first eight. Of a repeated path the first place counts, so the
    // second "/a" is dropped. A size far beyond the stored paths adds no empty entries.
    const Case cases[] = {
        {ten, 10, std::vector<QString>(ten.begin(), ten.begin() + 8)},
        {{"/a", "/b", "/a", "/c"}, 4, {"/a", "/b", "/c"}},
        {{"/a", "/b"}, 2000000000, {"/a", "/b"}},  // a damaged size
    };
    for (const auto& c : cases) {
        // Otherwise path keys left from a longer case would still be in the file for the next one.
        QFile::remove(historyFile());
        writeIni(historyFile(), [&](QSettings& s) {
            for (size_t i = 0; i < c.stored.size(); ++i) {
                // QSettings numbers array entries from 1, so stored[0] goes to
                // "fileHistory/1/path".
                s.setValue(QString("fileHistory/%1/path").arg(i + 1), c.stored[i]);
            }
            s.setValue("fileHistory/size", c.recordedSize);
        });
        auto history = std::make_shared<FileHistory>();
        ASSERT_TRUE(FileHistoryStore::loadFileHistory(history));
        EXPECT_EQ(entries(*history), c.expected) << c.recordedSize;
    }

    auto history = std::make_shared<FileHistory>();
    history->addFile("/x");
    QFile::remove(historyFile());
    ASSERT_TRUE(FileHistoryStore::loadFileHistory(history));  // no file: an empty list
    EXPECT_TRUE(history->empty());
}

TEST_F(FileHistoryStoreTest, AListThatIsGoneIsNotStored)
{
    // A weak_ptr that never had an owner locks to null just as one whose list was destroyed.
    std::weak_ptr<FileHistory> gone;
    EXPECT_FALSE(FileHistoryStore::saveFileHistory(gone));
    EXPECT_FALSE(FileHistoryStore::loadFileHistory(gone));
}
}  // namespace
