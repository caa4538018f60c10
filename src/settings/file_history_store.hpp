#pragma once

#include <memory>
#include <QString>
#include "settings/file_history.hpp"

/// Keeps the recent-file list in a per-user INI file of its own (organisation
/// "HalvorQuintet", application "FileHistory"), as the array "fileHistory", newest first.
class FileHistoryStore
{
public:
    FileHistoryStore() = delete;

    /// Replaces the file in one step. False when the list is gone or the file could not
    /// be written, with the reason, naming the file, in `failure`.
    static bool saveFileHistory(std::weak_ptr<FileHistory> history, QString* failure = nullptr);
    /// Replaces the list with the stored one; a missing file gives an empty list. A file
    /// edited to hold repeated or more than eight paths gives its eight newest distinct
    /// paths. False when the list is gone or the file cannot be read (or copied whole into
    /// the temporary folder), or is damaged and cannot be kept beside itself, with the
    /// reason, naming the file, in `failure`; the list is then left as it was. A damaged
    /// file gives the paths it still held and counts as read: it is kept beside itself,
    /// those paths replace it in a clean form, and `damage` says so, naming both files.
    static bool loadFileHistory(std::weak_ptr<FileHistory> history, QString* failure = nullptr,
                                QString* damage = nullptr);
};
