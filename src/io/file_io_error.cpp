#include "io/file_io_error.hpp"

namespace io
{
FileIOError::FileIOError(const std::string& text, FileType type) : std::runtime_error(text), type_(type) {}
FileIOError::~FileIOError() = default;

FileNotExistError::FileNotExistError(FileType type) : FileIOError("File does not exist error", type) {}
FileNotExistError::~FileNotExistError() = default;

FileUnsupportedError::FileUnsupportedError(FileType type) : FileIOError("File unsupported error", type) {}
FileUnsupportedError::~FileUnsupportedError() = default;

FileVersionError::FileVersionError(FileType type) : FileIOError("File version error", type) {}
FileVersionError::~FileVersionError() = default;

FileCorruptionError::FileCorruptionError(FileType type, size_t position)
    : FileIOError("File corruption error", type), position_(position)
{}
FileCorruptionError::~FileCorruptionError() = default;
}  // namespace io
