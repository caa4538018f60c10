#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

/// A stored value as text. A hand-edited INI value with unquoted commas reads back as a
/// list; it is joined again so that the text is what the file shows.
QString settingsText(const QVariant& value);

/// How many elements of the array to read: its recorded size, but no more than the
/// highest element number the file holds, so that a damaged size cannot make a reader
/// walk through billions of absent elements.
int readableArraySize(QSettings& settings, const QString& array);

/// Puts `reason` (or a general one when it is empty) into `failure`, when the caller asked
/// for it, and returns false: the result of a store operation that failed.
bool reportSettingsFailure(QString* failure, const QString& reason);

class SettingsFileTransaction;

/// The first step of a load from `file`: a damaged file is kept beside itself before
/// anything is read from it. False, with the reason naming the file in `failure` (when the
/// caller asked for it), when no copy could be made: the load then leaves the file and
/// what it fills as they are.
bool keepDamagedSettingsFile(SettingsFileTransaction& file, QString* failure);
/// The last step of a load from a damaged `file`: the settings it still held, in a clean
/// form, replace it at once, and `damage` (when the caller asked for it) says what was
/// wrong, that those settings were read and where the damaged file is kept. Nothing for a
/// file that is whole.
void replaceDamagedSettingsFile(SettingsFileTransaction& file, QString* damage);
