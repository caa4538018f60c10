/*
 * Builds the family of file errors: each concrete class hands a fixed text and the caller's file
 * kind to FileIOError, which gives the text to std::runtime_error for what() and keeps the kind.
 */
#include "io/file_io_error.hpp"

namespace io
{
FileIOError::FileIOError(const std::string& text, FileType newType) : std::runtime_error(text), type(newType) {}
FileIOError::~FileIOError() = default;

FileNotExistError::FileNotExistError(FileType newType) : FileIOError("File does not exist error", newType) {}
FileNotExistError::~FileNotExistError() = default;

FileUnsupportedError::FileUnsupportedError(FileType newType) : FileIOError("File unsupported error", newType) {}
FileUnsupportedError::~FileUnsupportedError() = default;

FileVersionError::FileVersionError(FileType newType) : FileIOError("File version error", newType) {}
FileVersionError::~FileVersionError() = default;

// The text leaves the offset out; a handler gets it from getFailedPosition().
FileCorruptionError::FileCorruptionError(FileType newType, size_t newPosition)
    : FileIOError("File corruption error", newType), position(newPosition)
{}
FileCorruptionError::~FileCorruptionError() = default;
}  // namespace io
