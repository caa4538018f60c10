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
/// false. QSaveFile::commit() alone would rename a file whose last buffered piece failed to
/// reach the disk, so the write count, the flush and the size are checked before it.
bool replaceFile(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(contents) != contents.size() || !file.flush() || file.error() != QFileDevice::NoError ||
        file.size() != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
}  // namespace

SettingsFileTransaction::SettingsFileTransaction(const QString& newPath)
    : path(newPath), workingCopy(QDir::tempPath() + "/halvor_quintet_settings_XXXXXX.ini")
{
    if (!workingCopy.open()) throw std::runtime_error("cannot create a working copy of the settings");
    if (QFileInfo::exists(newPath)) {
        QFile original(newPath);
        if (!original.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the settings file");
        const QByteArray contents = original.readAll();
        if (original.error() != QFileDevice::NoError || workingCopy.write(contents) != contents.size()) {
            throw std::runtime_error("cannot copy the settings file");
        }
    }
    workingCopy.close();
    workingSettings = std::make_unique<QSettings>(workingCopy.fileName(), QSettings::IniFormat);
    workingSettings->setAtomicSyncRequired(true);
}

SettingsFileTransaction::~SettingsFileTransaction() = default;

QSettings& SettingsFileTransaction::settings() { return *workingSettings; }

bool SettingsFileTransaction::commit()
{
    // A writer that stopped on an error may have left a group open.
    while (!workingSettings->group().isEmpty())
        workingSettings->endGroup();
    workingSettings->sync();
    if (workingSettings->status() != QSettings::NoError) return false;

    // QSettings too renames its file into place without noticing a failed last write, so
    // the working copy is read back, under a name QSettings has not cached, and compared
    // with what was set before it may replace the file.
    if (!workingCopy.rename(workingCopy.fileName() + ".written")) return false;
    QFile copy(workingCopy.fileName());
    if (!copy.open(QIODevice::ReadOnly)) return false;
    const QByteArray contents = copy.readAll();
    if (copy.error() != QFileDevice::NoError) return false;
    QSettings written(workingCopy.fileName(), QSettings::IniFormat);
    if (written.status() != QSettings::NoError || !holdsEverySetting(*workingSettings, written, contents)) {
        return false;
    }

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return replaceFile(path, contents);
}

QString SettingsFileTransaction::userFilePath(const QString& application)
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "HalvorQuintet", application).fileName();
}
