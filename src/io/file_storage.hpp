#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include "io/byte_buffer.hpp"

namespace io
{
// Writes the whole image to `path` (UTF-8) through a temporary file in the same
// folder, which replaces the old file only once every byte is on disk. On any
// failure (full disk, write error, missing folder) the old file is left as it
// was, the temporary file is removed, false is returned and `errorText` (when
// given) receives the system's reason.
bool writeFileAtomically(const std::string& path, const ByteBuffer& image, std::string* errorText = nullptr);
bool writeFileAtomically(const std::string& path, const char* data, size_t size, std::string* errorText = nullptr);

// Reads a whole file into a byte container; nothing when it cannot be opened or
// read, or when it is larger than `maxSize` bytes.
std::optional<ByteBuffer> readWholeFile(const std::string& path, std::string* errorText = nullptr,
                                        size_t maxSize = size_t{1} << 31);
}  // namespace io
