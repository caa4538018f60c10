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
    // Unbuffered, each piece reaches the file at once: on a disk with room for part of
    // the image the write stops short and the next one gives the system's reason, where a
    // buffered flush that stops short reports none ("Unknown error").
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(errorText, file.errorString());

    auto abandon = [&](const QString& fallback) {
        QString reason = file.errorString();
        if (reason.isEmpty() || file.error() == QFileDevice::NoError) reason = fallback;
        file.cancelWriting();
        return fail(errorText, reason);
    };
    size_t written = 0;
    while (written < size) {
        const qint64 wanted = static_cast<qint64>(size - written);
        const qint64 n = file.write(data + written, wanted);
        if (n <= 0 || n > wanted) return abandon(QStringLiteral("The file could not be written."));
        written += static_cast<size_t>(n);
    }
    // Some Qt versions ignore a failed flush in commit() (a full disk) and rename a
    // truncated file over the old one, so the flush is checked first, and so is the size
    // that reached the file.
    if (!file.flush()) return abandon(QStringLiteral("The file could not be written completely."));
    if (file.error() != QFileDevice::NoError || file.size() != static_cast<qint64>(size)) {
        return abandon(QStringLiteral("The file could not be written completely."));
    }
    if (!file.commit()) return fail(errorText, file.errorString());
    return true;
}

bool writeFileAtomically(const std::string& path, const ByteBuffer& image, std::string* errorText)
{
    return writeFileAtomically(path, reinterpret_cast<const char*>(image.data()), image.size(), errorText);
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
    buffer.reserve(static_cast<size_t>(file.size()));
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
