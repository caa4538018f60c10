#include "settings/settings_file_transaction.hpp"

#include <stdexcept>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

/// Writes `contents` over `path` in one rename, or leaves the file as it was and returns
/// false with the reason in `error`. QSaveFile::commit() alone would rename a file whose
/// last buffered piece failed to reach the disk, so the write count, the flush and the
/// size are checked before it.
bool replaceFile(const QString& path, const QByteArray& contents, QString& error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(contents) != contents.size() || !file.flush() || file.error() != QFileDevice::NoError ||
        file.size() != contents.size()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.commit()) return true;
    error = file.errorString();
    return false;
}

/// Writes the bytes of `contents` into the open `copy` and closes it; false when they did
/// not all reach the disk. A QTemporaryFile buffers what it is given: a full folder shows
/// only in the flush, the close or the size of the file left behind.
bool writeWhole(QTemporaryFile& copy, const QByteArray& contents)
{
    const bool written = copy.write(contents) == contents.size() && copy.flush() &&
                         copy.error() == QFileDevice::NoError && copy.size() == contents.size();
    copy.close();
    return written && copy.error() == QFileDevice::NoError && QFileInfo(copy.fileName()).size() == contents.size();
}

std::runtime_error failure(const QString& what, const QString& reason)
{
    return std::runtime_error(QString("%1: %2").arg(what, reason).toStdString());
}

QString describe(const QFileDevice& file)
{
    return file.errorString().isEmpty() ? QString("unknown error") : file.errorString();
}
}  // namespace

SettingsFileTransaction::SettingsFileTransaction(const QString& filePath)
    : path(filePath), workingCopy(QDir::tempPath() + "/halvor_quintet_settings_XXXXXX.ini")
{
    const QString copyFailure =
        QString("Could not copy %1 into the temporary folder %2")
            .arg(QDir::toNativeSeparators(filePath), QDir::toNativeSeparators(QDir::tempPath()));
    if (!workingCopy.open()) throw failure(copyFailure, describe(workingCopy));
    QByteArray contents;
    if (QFileInfo::exists(filePath)) {
        QFile original(filePath);
        const QString readFailure = QString("Could not read %1").arg(QDir::toNativeSeparators(filePath));
        if (!original.open(QIODevice::ReadOnly)) throw failure(readFailure, describe(original));
        contents = original.readAll();
        if (original.error() != QFileDevice::NoError) throw failure(readFailure, describe(original));
    }
    if (!writeWhole(workingCopy, contents)) throw failure(copyFailure, describe(workingCopy));
    workingSettings = std::make_unique<QSettings>(workingCopy.fileName(), QSettings::IniFormat);
    workingSettings->setAtomicSyncRequired(true);
}

SettingsFileTransaction::~SettingsFileTransaction() = default;

QSettings& SettingsFileTransaction::settings() { return *workingSettings; }

bool SettingsFileTransaction::commit()
{
    const QString tempFolder = QDir::toNativeSeparators(QDir::tempPath());
    const QString target = QDir::toNativeSeparators(path);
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
    if (!workingCopy.rename(workingCopy.fileName() + ".written")) {
        error = QString("%1: %2").arg(cutShort, describe(workingCopy));
        return false;
    }
    QFile copy(workingCopy.fileName());
    if (!copy.open(QIODevice::ReadOnly)) {
        error = QString("%1: %2").arg(cutShort, describe(copy));
        return false;
    }
    const QByteArray contents = copy.readAll();
    QSettings written(workingCopy.fileName(), QSettings::IniFormat);
    if (copy.error() != QFileDevice::NoError || written.status() != QSettings::NoError ||
        !holdsEverySetting(*workingSettings, written, contents)) {
        error = cutShort;
        return false;
    }

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QString("Could not make the folder %1").arg(QDir::toNativeSeparators(folder));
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
