/*
 * Damages settings files in several ways and checks what three stores make of them: the
 * configuration, the recent files and the colour scheme. A case saves a known value, spoils the
 * bytes on disk, loads them through the store and then saves again. The configuration and
 * recent-file stores read what is left, put a clean file in place and keep the damaged bytes in a
 * ".damaged" file beside it. The colour scheme store refuses the file and leaves it alone until
 * the next save. The last two tests cover the naming of the kept files and a disk with no room for
 * one.
 */
#include <functional>
#include <memory>
#include <QRandomGenerator>
#include "helpers/small_tmpfs.hpp"
#include "settings/color_palette_store.hpp"
#include "settings/configuration_store.hpp"
#include "settings/file_history_store.hpp"
#include "settings/settings_file_transaction.hpp"
#include "settings_folder.hpp"

namespace
{
// The fixed seed gives the same bytes on every run, so a failing case can be repeated.
QByteArray randomBytes(qsizetype count, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(count, '\0');
    // bounded(256) excludes its limit, so the bytes cover 0 to 255.
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

/// What becomes of a whole settings file: a line a person typed, garbage after the end,
/// the zeros some file systems leave after a power loss, bytes of something else.
struct Damage
{
    const char* name;
    // Works on the bytes of a file the store has just saved, so the damage always starts from a
    // valid file.
    std::function<QByteArray(const QByteArray&)> apply;
    bool leavesTheSettings;  ///< the settings before the damage are still there
};

// The first damage puts its line after the first line end: for "[a]\nb=1\n" indexOf gives 3, so
// the line goes in at offset 4. Zero-filled and random bytes keep the size of the file but nothing
// of its content.
const Damage damages[] = {
    {"a line without =",
     [](const QByteArray& whole) {
         const qsizetype secondLine = whole.indexOf('\n') + 1;
         return whole.left(secondLine) + "a line without an equals sign\n" + whole.mid(secondLine);
     },
     true},
    {"a garbage tail", [](const QByteArray& whole) { return whole + randomBytes(200, 7); }, true},
    {"zero-filled", [](const QByteArray& whole) { return QByteArray(whole.size(), '\0'); }, false},
    {"random bytes", [](const QByteArray& whole) { return randomBytes(whole.size(), 11); }, false},
};

// The messages of the stores show paths with the platform's separators, so the expected paths need
// the same form.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Gives the three stores one common shape, so that a single loop can try every damage on each of
// them.
class DamagedSettingsFileTest : public SettingsFolderTest
{
protected:
    QString schemeFile() const { return folder.filePath("scheme.ini"); }

    /// One settings file through its store: a save of `value`, and a load that gives the
    /// value it read (or -1 for none) and what the store said.
    struct StoredFile
    {
        const char* name;
        QString path;
        // The value must differ from valueOfNone, or a load that read nothing would look like a
        // success. It must also fit a colour channel, 0 to 255, because the colour scheme stores
        // it as red.
        std::function<bool(int)> save;
        std::function<bool(QString* failure, QString* damage, int* value)> load;
        // What load reports when nothing could be read: the default of the option, or -1 for an
        // empty list of recent files.
        int valueOfNone;
        bool readsWhatIsLeft;  ///< false: the store reads nothing of a damaged file
    };

    std::vector<StoredFile> storedFiles() const
    {
        return {
            {"configuration", configurationFile(),
             [](int value) {
                 auto config = std::make_shared<Configuration>();
                 config->setEditableStep(static_cast<size_t>(value));
                 return ConfigurationStore::saveConfiguration(config);
             },
             [](QString* failure, QString* damage, int* value) {
                 // A new object for each load, so the value can come only from the file or from
                 // the defaults.
                 auto config = std::make_shared<Configuration>();
                 const bool read = ConfigurationStore::loadConfiguration(config, failure, damage);
                 *value = static_cast<int>(config->getEditableStep());
                 // The value is filled in even when the load fails, so the test can see that
                 // nothing came in.
                 return read;
             },
             static_cast<int>(Configuration().getEditableStep()), true},
            {"recent files", historyFile(),
             [](int value) {
                 auto history = std::make_shared<FileHistory>();
                 history->addFile(QString("/music/song %1.hqm").arg(value));
                 return FileHistoryStore::saveFileHistory(history);
             },
             [](QString* failure, QString* damage, int* value) {
                 auto history = std::make_shared<FileHistory>();
                 // The number is cut back out of the path: for "/music/song 5.hqm" the part after
                 // the space is "5.hqm", the part of that before the dot is "5", and toInt gives
                 // 5.
                 const bool read = FileHistoryStore::loadFileHistory(history, failure, damage);
                 *value = history->empty() ? -1 : history->at(0).section(' ', 1).section('.', 0, 0).toInt();
                 return read;
             },
             -1, true},
            {"colour scheme", schemeFile(),
             [path = schemeFile()](int value) {
                 ColorPalette palette;
                 palette.patternEditor.noteText = QColor(value, 2, 3);
                 return ColorPaletteStore::savePalette(palette, path);
             },
             [path = schemeFile()](QString* failure, QString*, int* value) {
                 // The damage string has no name here because loadPalette reports only a failure;
                 // for this store the caller's string stays empty.
                 ColorPalette palette;
                 const bool read = ColorPaletteStore::loadPalette(palette, path, failure);
                 *value = palette.patternEditor.noteText.red();
                 return read;
             },
             ColorPalette().patternEditor.noteText.red(), false},
        };
    }

    // Each case has to start without kept files. The pattern also matches numbered names such as
    // ".damaged-2"; a leftover would take the name that the next case expects to be free.
    static void removeDamagedCopies(const QString& path)
    {
        const QFileInfo file(path);
        for (const QString& name : file.dir().entryList({file.fileName() + ".damaged*"}, QDir::Files))
            QFile::remove(file.dir().filePath(name));
    }
};
}  // namespace

TEST_F(DamagedSettingsFileTest, ADamagedFileIsSaidKeptBesideAndSavedWholeAgain)
{
    for (const StoredFile& file : storedFiles()) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(file.name) + ", " + damage.name);
            removeDamagedCopies(file.path);
            ASSERT_TRUE(file.save(5));
            const QByteArray damaged = damage.apply(readFile(file.path));
            writeRawFile(file.path, damaged);

            QString failure, said;
            // No load gives -2, so this value would show that load never set it.
            int value = -2;
            const bool read = file.load(&failure, &said, &value);
            if (file.readsWhatIsLeft) {
                // Read as far as it goes, said with both names, replaced by a clean file.
                EXPECT_TRUE(read) << failure.toStdString();
                EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
                EXPECT_TRUE(said.startsWith(native(file.path) + " is damaged")) << said.toStdString();
                EXPECT_TRUE(said.contains(native(file.path + ".damaged"))) << said.toStdString();
                EXPECT_EQ(value, damage.leavesTheSettings ? 5 : file.valueOfNone);
                // The load has already replaced the file: opening it again finds no damage, while
                // the bytes as they were are in the ".damaged" file.
                EXPECT_TRUE(SettingsFileTransaction(file.path).damage().isEmpty());
                EXPECT_EQ(readFile(file.path + ".damaged"), damaged);
            } else {
                // An import takes nothing of a damaged scheme, says why and leaves the file.
                EXPECT_FALSE(read);
                EXPECT_TRUE(failure.startsWith(native(file.path) + " is damaged")) << failure.toStdString();
                EXPECT_EQ(value, file.valueOfNone);
                EXPECT_EQ(readFile(file.path), damaged);
            }

            // The next save writes a whole file, and the damaged one stays beside it.
            ASSERT_TRUE(file.save(9));
            failure.clear();
            said.clear();
            EXPECT_TRUE(file.load(&failure, &said, &value));
            EXPECT_EQ(value, 9);
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
            EXPECT_EQ(readFile(file.path + ".damaged"), damaged);
        }
    }
}

TEST_F(DamagedSettingsFileTest, EachDamagedFileIsKeptOnceUnderAFreeName)
{
    ASSERT_TRUE(storedFiles()[0].save(5));
    const QByteArray whole = readFile(configurationFile());
    const QByteArray first = whole + randomBytes(200, 1);
    const QByteArray second = QByteArray(whole.size(), '\0');
    // Takes the second name beforehand. The first damage then goes to ".damaged", its repeat finds
    // the same bytes there and adds nothing, and the zero-filled file has to pass over both names
    // and becomes ".damaged-3".
    writeRawFile(configurationFile() + ".damaged-2", "a file of the user's");
    auto config = std::make_shared<Configuration>();
    for (const QByteArray& damaged : {first, first, second}) {
        writeRawFile(configurationFile(), damaged);
        QString damage;
        ASSERT_TRUE(ConfigurationStore::loadConfiguration(config, nullptr, &damage));
        EXPECT_FALSE(damage.isEmpty());
    }
    // The same damage twice is kept once; no file is written over.
    EXPECT_EQ(readFile(configurationFile() + ".damaged"), first);
    EXPECT_EQ(readFile(configurationFile() + ".damaged-2"), "a file of the user's");
    EXPECT_EQ(readFile(configurationFile() + ".damaged-3"), second);
    const QFileInfo file(configurationFile());
    EXPECT_EQ(file.dir().entryList({"*.damaged*"}, QDir::Files).size(), 3);
}

TEST_F(DamagedSettingsFileTest, ADamagedFileThatCannotBeKeptIsLeftAsItIs)
{
    SmallTmpfs settingsFolder;
    if (!settingsFolder.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    // Moves the user's settings onto the small disk. This must come before userFilePath and the
    // first save, which both depend on it.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    const QString path = SettingsFileTransaction::userFilePath("HalvorQuintet");
    auto stored = std::make_shared<Configuration>();
    stored->setEditableStep(5);
    // Makes the file more than 3000 bytes long, so keeping a copy needs real space on the disk.
    stored->setWorkingDirectory(QString(3000, 'w').toStdString());
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(stored));
    const QByteArray damaged = readFile(path) + randomBytes(200, 3);
    writeRawFile(path, damaged);
    // Filled only now, because the settings and the damaged bytes had to fit on the disk first.
    settingsFolder.fill();

    auto config = std::make_shared<Configuration>();
    QString failure, damage;
    // Elsewhere a damaged configuration loads with true and a note about the damage. Here its
    // bytes cannot be kept, so the load fails, the reason goes to failure and the file is not
    // replaced.
    EXPECT_FALSE(ConfigurationStore::loadConfiguration(config, &failure, &damage));
    EXPECT_TRUE(failure.startsWith(native(path) + " is damaged")) << failure.toStdString();
    EXPECT_TRUE(failure.contains("No space left on device")) << failure.toStdString();
    EXPECT_TRUE(damage.isEmpty());
    // The step of 5 is still readable in the file, but a failed load hands over none of it.
    EXPECT_EQ(config->getEditableStep(), Configuration().getEditableStep());
    // Nor does a save write over it.
    EXPECT_FALSE(ConfigurationStore::saveConfiguration(config, &failure));
    EXPECT_EQ(readFile(path), damaged);
    EXPECT_FALSE(QFileInfo::exists(path + ".damaged"));
}
