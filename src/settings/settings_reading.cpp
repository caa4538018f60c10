#include "settings/settings_reading.hpp"

#include <algorithm>
#include <QStringList>

QString settingsText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
    return value.toString();
}

int readableArraySize(QSettings& settings, const QString& array)
{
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
    return std::min(recorded, highest);
}

bool reportSettingsFailure(QString* failure, const QString& reason)
{
    if (failure) *failure = reason.isEmpty() ? QString("Unknown error") : reason;
    return false;
}
