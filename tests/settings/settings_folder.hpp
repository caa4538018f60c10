#pragma once

#include <ostream>
#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "settings/fm_envelope_text.hpp"
#include "settings/settings_file_transaction.hpp"

// Readable failure messages for the Qt and settings types the tests compare.
// NOLINTBEGIN(readability-identifier-naming): GoogleTest prints a value through this name.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << '"' << bytes.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << texts.join(" | ").toStdString(); }
inline void PrintTo(const QColor& color, std::ostream* out) { *out << color.name(QColor::HexArgb).toStdString(); }
inline void PrintTo(const FMEnvelopeText& text, std::ostream* out)
{
    *out << '"' << text.name << "\":";
    for (auto code : text.order)
        *out << ' ' << static_cast<int>(code);
}
// NOLINTEND(readability-identifier-naming)

/// Points the per-user INI settings at a fresh temporary folder for one test, so that no
/// test ever reads or writes the user's real settings.
class SettingsFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    }

    QString configurationFile() const { return folder.filePath("HalvorQuintet/HalvorQuintet.ini"); }
    QString historyFile() const { return folder.filePath("HalvorQuintet/FileHistory.ini"); }

    /// Adds keys to an INI file through QSettings itself, as an older version or a user
    /// with an editor would have left them.
    template <typename Fill>
    static void writeIni(const QString& path, Fill fill)
    {
        SettingsFileTransaction edit(path);
        fill(edit.settings());
        ASSERT_TRUE(edit.commit());
    }

    static void writeRawFile(const QString& path, const QByteArray& contents)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};
