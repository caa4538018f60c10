/*
 * Splits a path into the extension that selects a format and the bare name, without touching the
 * disk.
 */
#include "io/format_registry.hpp"

#include <algorithm>

namespace io
{
std::string fileExtensionOf(const std::string& path)
{
    // Only the file's own name counts: a "." in a folder name is no extension.
    const size_t slash = path.find_last_of('/');
    const size_t begin = (slash == std::string::npos) ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    std::string extension = (dot == std::string::npos || dot < begin) ? std::string() : path.substr(dot + 1);
    // Only A to Z are mapped, whatever the locale, so the bytes of UTF-8 letters stay unchanged.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension;
}

std::string fileBaseNameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    size_t begin = (slash == std::string::npos) ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    // "a/song.v2.dmp" gives "song.v2"; in "a.b/song" the dot lies before begin, so the whole
    // "song" stays.
    size_t end = (dot != std::string::npos && dot >= begin) ? dot : path.size();
    return path.substr(begin, end - begin);
}
}  // namespace io
