#pragma once

#include <memory>
#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QTemporaryFile>

/// Reads or rewrites one INI settings file through a private working copy. The file
/// itself is only ever replaced whole, in one rename (QSaveFile), so a crash or a full
/// disk during a save leaves the previous file in place rather than half of a new one.
/// Working on a fresh copy each time also keeps QSettings' per-file cache from serving
/// an outdated view of a file that was replaced behind its back.
///
/// The working copy holds exactly the bytes QSettings writes, so the file keeps the form
/// QSettings gives it, and keys that the caller does not touch stay as they were.
///
/// A damaged file (bytes that no text file holds, such as the zeros a power loss can
/// leave, or lines that are not in the INI form) is no reason to stop: the working copy
/// then holds, in a clean form, the settings that the file still holds before the damage,
/// and a commit keeps the damaged file beside the new one before it replaces it.
class SettingsFileTransaction
{
public:
    /// Copies the file (when it exists) into a working copy in the temporary folder.
    /// Throws std::runtime_error, whose text names the file and the reason, when the file
    /// cannot be read or the working copy cannot be written whole (a full temporary folder).
    explicit SettingsFileTransaction(const QString& filePath);
    SettingsFileTransaction(const SettingsFileTransaction&) = delete;
    SettingsFileTransaction& operator=(const SettingsFileTransaction&) = delete;
    /// Drops the working copy; without commit() the file stays untouched.
    ~SettingsFileTransaction();

    /// The settings of the working copy, for reading and writing.
    QSettings& settings();

    /// What is wrong with the file, naming it; empty when it is whole (or does not exist).
    QString damage() const;
    /// Keeps a copy of the damaged file beside it, under the first free one of the names
    /// "<file>.damaged", "<file>.damaged-2", ...; a copy there that holds the same bytes
    /// is kept instead of a second one. Never writes over a file. True when the file is
    /// not damaged; false, with the reason in errorString(), when no copy could be made.
    bool keepDamagedFile();
    /// Where keepDamagedFile() kept the damaged file; empty before.
    QString damagedCopyPath() const;

    /// Replaces the file with the working copy, creating its folder when needed; a damaged
    /// file is kept first (keepDamagedFile). False when the damaged file could not be kept,
    /// the working copy or the new file could not be written whole (a full disk) or the
    /// file could not be replaced, in which case the file keeps its previous contents.
    /// Call it at most once.
    bool commit();
    /// Why commit() or keepDamagedFile() failed, naming the file; empty before a failure.
    QString errorString() const;

    /// Where QSettings keeps the per-user INI file of an application of this program.
    static QString userFilePath(const QString& application);
    /// Removes from the temporary folder the working copies that runs of this program left
    /// behind when they ended during a save (killed, or on a power loss). A copy is known
    /// by its name, which holds the number of the process that made it: the copies of a
    /// process that still runs stay. Copies named before the number was part of the name
    /// go once nothing has touched them for an hour, far longer than any save takes.
    static void removeStaleWorkingCopies();

private:
    QString path;
    QString error;
    QString damage_;
    QByteArray damagedBytes;
    QString keptCopy;
    std::unique_ptr<QTemporaryFile> workingCopy;
    std::unique_ptr<QSettings> workingSettings;

    void openWorkingCopy(const QByteArray& contents);
    void rewriteReadableSettings();
};
