/*
 * Loads the toolkit's and the program's translations for the system locale from a folder beside
 * the executable, then installs both.
 */
#include "gui/translation_loader.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QTranslator>

namespace
{
void loadInto(QTranslator& translator, const QString& prefix, const QString& locale)
{
    const QString directory = translationDirectory();
    if (directory.isEmpty()) return;
    const QString fileName = prefix + locale;
    // A failed load leaves the translator empty, so texts appear untranslated.
    if (translator.load(fileName, directory)) qDebug() << "Translation" << fileName << "from" << directory;
}
}  // namespace

QString translationDirectory() { return QCoreApplication::applicationDirPath() + "/lang"; }

void installTranslations(QCoreApplication& application)
{
    const QString locale = QLocale::system().name();
    // Owned by the application, since installing a translator doesn't take ownership.
    auto* toolkit = new QTranslator(&application);
    auto* program = new QTranslator(&application);
    loadInto(*toolkit, "qt_", locale);
    loadInto(*program, "halvor_quintet_", locale);
    QCoreApplication::installTranslator(toolkit);
    // Installed last because Qt searches the newest translator first.
    QCoreApplication::installTranslator(program);
}
