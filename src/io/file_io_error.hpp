#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include "io/file_type.hpp"

namespace io
{
// The family of file problems. Callers catch FileIOError and word the message
// by the concrete class and the kind of file.
class FileIOError : public std::runtime_error
{
public:
    FileIOError(const std::string& text, FileType newType);
    ~FileIOError() override;
    FileType getFileType() const noexcept { return type; }

private:
    FileType type;
};

class FileNotExistError : public FileIOError
{
public:
    explicit FileNotExistError(FileType newType);
    ~FileNotExistError() override;
};

class FileUnsupportedError : public FileIOError
{
public:
    explicit FileUnsupportedError(FileType newType);
    ~FileUnsupportedError() override;
};

class FileVersionError : public FileIOError
{
public:
    explicit FileVersionError(FileType newType);
    ~FileVersionError() override;
};

// Carries the byte offset of the field whose check failed.
class FileCorruptionError : public FileIOError
{
public:
    FileCorruptionError(FileType newType, size_t newPosition);
    ~FileCorruptionError() override;
    uint64_t getFailedPosition() const noexcept { return position; }

private:
    uint64_t position;
};
}  // namespace io
