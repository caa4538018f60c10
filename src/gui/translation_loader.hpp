#pragma once

#include <QString>

class QCoreApplication;

/// Where the translations are looked for: the "lang" folder beside the program.
QString translationDirectory();

/// Loads and installs the toolkit's ("qt_") and the program's ("halvor_quintet_")
/// translations for the system locale from translationDirectory(). Missing files are no
/// error: the translators are installed empty and the texts stay English.
void installTranslations(QCoreApplication& application);
