#include "settings/settings_file_transaction.hpp"

#include <stdexcept>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

SettingsFileTransaction::SettingsFileTransaction(const QString& path)
    : path(path), workingCopy(QDir::tempPath() + "/halvor_quintet_settings_XXXXXX.ini")
{
    if (!workingCopy.open()) throw std::runtime_error("cannot create a working copy of the settings");
    if (QFileInfo::exists(path)) {
        QFile original(path);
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
    workingSettings->sync();
    if (workingSettings->status() != QSettings::NoError) return false;

    QFile copy(workingCopy.fileName());
    if (!copy.open(QIODevice::ReadOnly)) return false;
    const QByteArray contents = copy.readAll();
    if (copy.error() != QFileDevice::NoError) return false;

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(contents);
    return file.commit();  // false, and the file untouched, when any write failed
}

QString SettingsFileTransaction::userFilePath(const QString& application)
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "HalvorQuintet", application).fileName();
}
