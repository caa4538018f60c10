#pragma once

#include <memory>
#include "settings/file_history.hpp"

/// Keeps the recent-file list in a per-user INI file of its own (organisation
/// "HalvorQuintet", application "FileHistory"), as the array "fileHistory", newest first.
class FileHistoryStore
{
public:
    FileHistoryStore() = delete;

    /// Replaces the file in one step. False when the list is gone or the file could not
    /// be written.
    static bool saveFileHistory(std::weak_ptr<FileHistory> history);
    /// Replaces the list with the stored one; a missing file gives an empty list. A file
    /// edited to hold repeated or more than eight paths gives its eight newest distinct
    /// paths. False when the list is gone or the file cannot be read.
    static bool loadFileHistory(std::weak_ptr<FileHistory> history);
};
