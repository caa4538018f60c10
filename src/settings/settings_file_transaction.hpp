#pragma once

#include <memory>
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
class SettingsFileTransaction
{
public:
    /// Copies the file (when it exists) into a working copy in the temporary folder.
    /// Throws std::runtime_error when the copy cannot be made or the file cannot be read.
    explicit SettingsFileTransaction(const QString& newPath);
    SettingsFileTransaction(const SettingsFileTransaction&) = delete;
    SettingsFileTransaction& operator=(const SettingsFileTransaction&) = delete;
    /// Drops the working copy; without commit() the file stays untouched.
    ~SettingsFileTransaction();

    /// The settings of the working copy, for reading and writing.
    QSettings& settings();

    /// Replaces the file with the working copy, creating its folder when needed. False
    /// when the working copy or the new file could not be written whole (a full disk) or
    /// the file could not be replaced, in which case the file keeps its previous contents.
    /// Call it at most once.
    bool commit();

    /// Where QSettings keeps the per-user INI file of an application of this program.
    static QString userFilePath(const QString& application);

private:
    QString path;
    QTemporaryFile workingCopy;
    std::unique_ptr<QSettings> workingSettings;
};
