/*
 * Keeps paths unique by erasing an equal entry before pushing the path to the front, then trims
 * from the back, so a reopened file moves without displacing another.
 */
#include "settings/file_history.hpp"

#include <algorithm>

void FileHistory::addFile(const QString& path)
{
    const auto present = std::find(paths.begin(), paths.end(), path);
    if (present != paths.end()) paths.erase(present);
    paths.push_front(path);
    while (paths.size() > maximumSize)
        paths.pop_back();
}

QString FileHistory::at(size_t index) const { return paths.at(index); }

size_t FileHistory::size() const { return paths.size(); }

bool FileHistory::empty() const { return paths.empty(); }

void FileHistory::clearHistory() { paths.clear(); }
