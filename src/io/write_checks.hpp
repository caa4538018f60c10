#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"

namespace io
{
// A value that a file field cannot hold fails the save with a clear message
// rather than writing a file that reads back as something else.
// The message is taken as plain characters and turned into text only on
// failure: the checks run for every field of every step.
inline void requireStorable(bool fits, const char* message, FileType type)
{
    if (!fits) throw FileIOError(message, type);
}
inline void requireStorable(bool fits, const std::string& message, FileType type)
{
    if (!fits) throw FileIOError(message, type);
}

inline bool fitsUint8(long long v) { return v >= 0 && v <= 0xFF; }
inline bool fitsInt8(long long v) { return v >= -128 && v <= 127; }
inline bool fitsUint16(long long v) { return v >= 0 && v <= 0xFFFF; }
inline bool fitsUint32(unsigned long long v) { return v <= 0xFFFFFFFFull; }

// Appends a length placeholder of `width` bytes and returns its position; the
// matching close writes the bytes appended since, counted from the placeholder.
size_t openLength(ByteBuffer& out, size_t width);
void closeLength(ByteBuffer& out, size_t pos, size_t width, FileType type);
}  // namespace io
