/*
 * Helpers for loading settings that may be hand-edited or damaged. A load calls
 * keepDamagedSettingsFile before reading and replaceDamagedSettingsFile at the end, both on the
 * same transaction.
 */
#include "settings/settings_reading.hpp"

#include <algorithm>
#include <QDir>
#include <QStringList>
#include "settings/settings_file_transaction.hpp"

QString settingsText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
    return value.toString();
}

int readableArraySize(QSettings& settings, const QString& array)
{
    // The array is closed at once, so that the group below opens from the same level.
    const int recorded = settings.beginReadArray(array);
    settings.endArray();

    // QSettings numbers the elements from 1 in the file.
    int highest = 0;
    settings.beginGroup(array);
    for (const QString& element : settings.childGroups()) {
        bool isNumber = false;
        const int number = element.toInt(&isNumber);
        if (isNumber) highest = std::max(highest, number);
    }
    settings.endGroup();
    // A recorded size of 2000000000 with elements 1 to 3 gives 3; a size of 2 with five elements
    // gives 2.
    return std::min(recorded, highest);
}

bool reportSettingsFailure(QString* failure, const QString& reason)
{
    if (failure) *failure = reason.isEmpty() ? QString("Unknown error") : reason;
    return false;
}

bool keepDamagedSettingsFile(SettingsFileTransaction& file, QString* failure)
{
    if (file.keepDamagedFile()) return true;
    return reportSettingsFailure(failure,
                                 QString("%1. %2; it is left as it is").arg(file.damage(), file.errorString()));
}

void replaceDamagedSettingsFile(SettingsFileTransaction& file, QString* damage)
{
    if (file.damage().isEmpty()) return;
    // The path is filled in by keepDamagedFile(), so that step must have succeeded before this
    // one.
    QString report = QString("%1. The settings it still held were read; the damaged file is kept as %2.")
                         .arg(file.damage(), QDir::toNativeSeparators(file.damagedCopyPath()));
    // A failed commit only lengthens the report, as the settings were already read. This uses up
    // the transaction's single commit.
    if (!file.commit()) report += QString(" It stays in place until the next save: %1").arg(file.errorString());
    if (damage) *damage = report;
}
