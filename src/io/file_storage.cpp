#include "io/file_storage.hpp"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <vector>

namespace io
{
namespace
{
bool fail(std::string* errorText, const QString& reason)
{
    if (errorText) *errorText = reason.toStdString();
    return false;
}
}  // namespace

bool writeFileAtomically(const std::string& path, const char* data, size_t size, std::string* errorText)
{
    QSaveFile file(QString::fromStdString(path));
    // Never fall back to truncating the user's file in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return fail(errorText, file.errorString());

    size_t written = 0;
    while (written < size) {
        qint64 n = file.write(data + written, static_cast<qint64>(size - written));
        if (n <= 0) {
            QString reason = file.errorString();
            file.cancelWriting();
            return fail(errorText, reason);
        }
        written += static_cast<size_t>(n);
    }
    // commit() flushes, syncs and renames; a late failure (the disk filling up
    // while buffered bytes go out) is reported here and removes the temporary file.
    if (!file.commit()) return fail(errorText, file.errorString());
    return true;
}

bool writeFileAtomically(const std::string& path, const ByteBuffer& image, std::string* errorText)
{
    std::vector<char> bytes = image.toVector();
    return writeFileAtomically(path, bytes.data(), bytes.size(), errorText);
}

std::optional<ByteBuffer> readWholeFile(const std::string& path, std::string* errorText, size_t maxSize)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        fail(errorText, file.errorString());
        return std::nullopt;
    }
    if (file.size() < 0 || static_cast<unsigned long long>(file.size()) > maxSize) {
        fail(errorText, QStringLiteral("The file is too large."));
        return std::nullopt;
    }

    ByteBuffer buffer;
    std::vector<uint8_t> chunk(1 << 16);
    for (;;) {
        qint64 n = file.read(reinterpret_cast<char*>(chunk.data()), static_cast<qint64>(chunk.size()));
        if (n < 0) {
            fail(errorText, file.errorString());
            return std::nullopt;
        }
        if (n == 0) break;
        buffer.appendArray(chunk.data(), static_cast<size_t>(n));
        if (buffer.size() > maxSize) {
            fail(errorText, QStringLiteral("The file is too large."));
            return std::nullopt;
        }
    }
    return buffer;
}
}  // namespace io
