#pragma once

#include <cstddef>
#include <deque>
#include <QString>

/// The module files opened or saved under a new name most recently, newest first: at most
/// eight, no two equal (paths are compared case-sensitively).
class FileHistory
{
public:
    static constexpr size_t maximumSize = 8;

    /// Moves the path to the front (adding it when new) and drops the oldest beyond eight.
    void addFile(const QString& path);
    /// std::out_of_range for an index at or beyond size().
    QString at(size_t index) const;
    size_t size() const;
    bool empty() const;
    void clearHistory();

private:
    std::deque<QString> paths;
};
