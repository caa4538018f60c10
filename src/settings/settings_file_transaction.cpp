#include "settings/settings_file_transaction.hpp"

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <stdexcept>
#include <utility>
#include <vector>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

namespace
{
/// Whether a value read back from an INI file stands for the value that was set: the file
/// keeps numbers and truth values as text, so those compare by their text.
bool sameSetting(const QVariant& set, const QVariant& readBack)
{
    return set == readBack || (set.typeId() != QMetaType::QStringList && set.toString() == readBack.toString());
}

/// Whether `written`, whose bytes are `contents`, holds every key of `expected` with its
/// value and no other key: a write that a full disk cut short loses the keys after the cut,
/// the end of one value, or at least the line end that closes every line QSettings writes.
bool holdsEverySetting(QSettings& expected, QSettings& written, const QByteArray& contents)
{
    if (!contents.isEmpty() && !contents.endsWith('\n')) return false;
    QStringList keys = expected.allKeys();
    QStringList found = written.allKeys();
    keys.sort();
    found.sort();
    if (keys != found) return false;
    for (const QString& key : keys) {
        if (!sameSetting(expected.value(key), written.value(key))) return false;
    }
    return true;
}

/// Writes all of `contents` into the open, unbuffered `file`; false with the reason in
/// `error` when they did not all reach the disk. Unbuffered, a disk with room for part of
/// the bytes takes a short write and the next write gives the system's reason, where a
/// buffered flush that stops short reports none ("Unknown error").
bool writeAll(QFileDevice& file, const QByteArray& contents, QString& error)
{
    qint64 written = 0;
    while (written < contents.size()) {
        const qint64 n = file.write(contents.constData() + written, contents.size() - written);
        if (n <= 0) {
            error = file.errorString();
            return false;
        }
        written += n;
    }
    if (file.error() == QFileDevice::NoError && file.size() == contents.size()) return true;
    error = file.errorString();
    return false;
}

/// Writes `contents` over `path` in one rename, or leaves the file as it was and returns
/// false with the reason in `error`. QSaveFile::commit() alone would rename a file whose
/// last piece failed to reach the disk, so the write and the size are checked before it.
bool replaceFile(const QString& path, const QByteArray& contents, QString& error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    if (!writeAll(file, contents, error)) {
        file.cancelWriting();
        return false;
    }
    if (file.commit()) return true;
    error = file.errorString();
    return false;
}

/// Writes the bytes of `contents` into the working copy `copy` and closes it; false with
/// the reason in `error` when they did not all reach the disk. A QTemporaryFile buffers
/// what it is given, so the bytes go through an unbuffered handle of its own file.
bool writeWhole(QTemporaryFile& copy, const QByteArray& contents, QString& error)
{
    QFile direct(copy.fileName());
    if (!direct.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        error = direct.errorString();
        return false;
    }
    const bool written = writeAll(direct, contents, error);
    direct.close();
    copy.close();
    if (written && QFileInfo(copy.fileName()).size() != contents.size()) {
        error = QString("the copy holds %1 of %2 bytes").arg(QFileInfo(copy.fileName()).size()).arg(contents.size());
        return false;
    }
    return written;
}

std::runtime_error failure(const QString& what, const QString& reason)
{
    return std::runtime_error(QString("%1: %2").arg(what, reason).toStdString());
}

QString describe(const QFileDevice& file)
{
    return file.errorString().isEmpty() ? QString("unknown error") : file.errorString();
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

const QString workingCopyPrefix = "halvor_quintet_settings_";

/// Where the first byte of `contents` lies that no INI text holds, or -1: a control
/// character other than tab, line feed, form feed and carriage return. QSettings writes
/// every other one escaped and an editor types none, while the zeros or the random bytes
/// that a power loss or a broken disk leaves in a file hold some at once.
qsizetype firstForeignByte(const QByteArray& contents)
{
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const auto byte = static_cast<unsigned char>(contents[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r') return i;
    }
    return -1;
}

/// An open, empty working copy for the file at `path`. Its name holds the number of this
/// process, so that a later start can tell whether the copy is still in use.
std::unique_ptr<QTemporaryFile> makeWorkingCopy(const QString& path)
{
    auto copy = std::make_unique<QTemporaryFile>(
        QString("%1/%2%3_XXXXXX.ini").arg(QDir::tempPath(), workingCopyPrefix).arg(QCoreApplication::applicationPid()));
    if (!copy->open())
        throw failure(
            QString("Could not copy %1 into the temporary folder %2").arg(native(path), native(QDir::tempPath())),
            describe(*copy));
    return copy;
}

void fillWorkingCopy(QTemporaryFile& copy, const QByteArray& contents, const QString& path)
{
    QString reason;
    if (!writeWhole(copy, contents, reason))
        throw failure(
            QString("Could not copy %1 into the temporary folder %2").arg(native(path), native(QDir::tempPath())),
            reason.isEmpty() ? QString("unknown error") : reason);
}

std::unique_ptr<QSettings> openSettings(const QTemporaryFile& copy)
{
    auto settings = std::make_unique<QSettings>(copy.fileName(), QSettings::IniFormat);
    settings->setAtomicSyncRequired(true);
    return settings;
}

/// Whether the process with the number `pid` still runs (possibly as another user).
bool processRuns(qint64 pid)
{
    if (pid == QCoreApplication::applicationPid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
}  // namespace

SettingsFileTransaction::SettingsFileTransaction(const QString& filePath)
    : path(filePath), workingCopy(makeWorkingCopy(filePath))
{
    QByteArray contents;
    if (QFileInfo::exists(filePath)) {
        QFile original(filePath);
        const QString readFailure = QString("Could not read %1").arg(native(filePath));
        if (!original.open(QIODevice::ReadOnly)) throw failure(readFailure, describe(original));
        contents = original.readAll();
        if (original.error() != QFileDevice::NoError) throw failure(readFailure, describe(original));
    }
    const qsizetype foreign = firstForeignByte(contents);
    if (foreign >= 0) {
        damage_ = QString("%1 is damaged: it holds bytes that no settings file holds, the first at byte %2")
                      .arg(native(filePath))
                      .arg(foreign);
        damagedBytes = contents;
        // What stands before the line of the damage is still worth reading.
        contents.truncate(contents.lastIndexOf('\n', foreign) + 1);
    }
    fillWorkingCopy(*workingCopy, contents, filePath);
    workingSettings = openSettings(*workingCopy);
    // QSettings parses a group when it is first read; reading every key makes a line that
    // is not in the INI form show in status() now.
    workingSettings->allKeys();
    if (workingSettings->status() != QSettings::NoError) {
        if (damage_.isEmpty()) {
            damage_ = QString("%1 is damaged: some of its lines are not in the INI form").arg(native(filePath));
            damagedBytes = contents;
        }
        rewriteReadableSettings();
    }
}

SettingsFileTransaction::~SettingsFileTransaction() = default;

void SettingsFileTransaction::rewriteReadableSettings()
{
    // QSettings keeps a read error for good, and would report every later write as failed:
    // the settings it could read move to a fresh copy.
    std::vector<std::pair<QString, QVariant>> readable;
    for (const QString& key : workingSettings->allKeys())
        readable.emplace_back(key, workingSettings->value(key));
    auto clean = makeWorkingCopy(path);
    fillWorkingCopy(*clean, QByteArray(), path);
    workingSettings.reset();
    workingCopy = std::move(clean);
    workingSettings = openSettings(*workingCopy);
    for (const auto& [key, value] : readable)
        workingSettings->setValue(key, value);
}

QSettings& SettingsFileTransaction::settings() { return *workingSettings; }

QString SettingsFileTransaction::damage() const { return damage_; }

bool SettingsFileTransaction::keepDamagedFile()
{
    if (damage_.isEmpty() || !keptCopy.isEmpty()) return true;
    constexpr int mostCopies = 100;
    for (int number = 1; number <= mostCopies; ++number) {
        const QString candidate = path + (number == 1 ? QString(".damaged") : QString(".damaged-%1").arg(number));
        QFile copy(candidate);
        if (copy.exists()) {
            if (copy.open(QIODevice::ReadOnly) && copy.readAll() == damagedBytes) {
                keptCopy = candidate;
                return true;
            }
            continue;
        }
        // NewOnly: a file that appeared meanwhile is not written over.
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (copy.exists()) continue;
            error =
                QString("Could not keep the damaged %1 as %2: %3").arg(native(path), native(candidate), describe(copy));
            return false;
        }
        const bool written = copy.write(damagedBytes) == damagedBytes.size() && copy.flush() &&
                             copy.error() == QFileDevice::NoError && copy.size() == damagedBytes.size();
        const QString reason = describe(copy);
        copy.close();
        if (written && copy.error() == QFileDevice::NoError) {
            keptCopy = candidate;
            return true;
        }
        copy.remove();
        error = QString("Could not keep the damaged %1 as %2: %3").arg(native(path), native(candidate), reason);
        return false;
    }
    error = QString("Could not keep the damaged %1: %2 copies of it are kept beside it already")
                .arg(native(path))
                .arg(mostCopies);
    return false;
}

QString SettingsFileTransaction::damagedCopyPath() const { return keptCopy; }

bool SettingsFileTransaction::commit()
{
    if (!keepDamagedFile()) return false;
    const QString tempFolder = native(QDir::tempPath());
    const QString target = native(path);
    // A writer that stopped on an error may have left a group open.
    while (!workingSettings->group().isEmpty())
        workingSettings->endGroup();
    workingSettings->sync();
    if (workingSettings->status() != QSettings::NoError) {
        error = QString("Could not write the new %1 in the temporary folder %2").arg(target, tempFolder);
        return false;
    }

    // QSettings too renames its file into place without noticing a failed last write, so
    // the working copy is read back, under a name QSettings has not cached, and compared
    // with what was set before it may replace the file.
    const QString cutShort = QString("The new %1 did not reach the temporary folder %2 whole (the folder may be full)")
                                 .arg(target, tempFolder);
    if (!workingCopy->rename(workingCopy->fileName() + ".written")) {
        error = QString("%1: %2").arg(cutShort, describe(*workingCopy));
        return false;
    }
    QFile copy(workingCopy->fileName());
    if (!copy.open(QIODevice::ReadOnly)) {
        error = QString("%1: %2").arg(cutShort, describe(copy));
        return false;
    }
    const QByteArray contents = copy.readAll();
    QSettings written(workingCopy->fileName(), QSettings::IniFormat);
    if (copy.error() != QFileDevice::NoError || written.status() != QSettings::NoError ||
        !holdsEverySetting(*workingSettings, written, contents)) {
        error = cutShort;
        return false;
    }

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QString("Could not make the folder %1").arg(native(folder));
        return false;
    }
    QString reason;
    if (replaceFile(path, contents, reason)) return true;
    error = QString("Could not write %1: %2").arg(target, reason.isEmpty() ? QString("unknown error") : reason);
    return false;
}

QString SettingsFileTransaction::errorString() const { return error; }

QString SettingsFileTransaction::userFilePath(const QString& application)
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "HalvorQuintet", application).fileName();
}

void SettingsFileTransaction::removeStaleWorkingCopies()
{
    // The number of the process, then what QTemporaryFile put in for XXXXXX; ".written"
    // once the copy was read back. Older copies lack the number.
    static const QRegularExpression copyName(
        QString(R"(^%1(?:(\d{1,9})_)?[A-Za-z0-9]{6}\.ini(?:\.written)?$)").arg(workingCopyPrefix));
    constexpr qint64 untouchedSeconds = 3600;
    const QDateTime now = QDateTime::currentDateTime();
    const QDir folder(QDir::tempPath());
    for (const QFileInfo& entry : folder.entryInfoList({workingCopyPrefix + "*"}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = copyName.match(entry.fileName());
        if (!match.hasMatch()) continue;
        const bool stale = match.hasCaptured(1) ? !processRuns(match.captured(1).toLongLong())
                                                : entry.lastModified().secsTo(now) > untouchedSeconds;
        if (stale) QFile::remove(entry.filePath());
    }
}
