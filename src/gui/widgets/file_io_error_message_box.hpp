#pragma once

#include <QObject>
#include <QString>
#include "io/file_type.hpp"

namespace io
{
class FileIOError;
}
class QWidget;

/// The one box for a failed load, save or export: the first line names the file and the
/// operation, the second says what went wrong.
class FileIOErrorMessageBox : public QObject
{
    Q_OBJECT

public:
    FileIOErrorMessageBox(const QString& path, bool isLoad, FileType type, const QString& newDetail, QWidget* parent);
    /// The second line follows the kind of the error.
    FileIOErrorMessageBox(const QString& path, bool isLoad, const io::FileIOError& error, QWidget* parent);

    /// Shows the box and returns when it was closed; a main window that is still starting
    /// up shows it once it is on the screen.
    void exec();
    /// The box for a file that could not be opened for reading or writing.
    static void showOpenFailure(const QString& path, bool isLoad, FileType type, QWidget* parent);

    QString text() const { return headline + "\n" + detail; }

private:
    QWidget* parentWidget;
    QString headline;
    QString detail;

    static void showCritical(QWidget* parent, const QString& message);
    static QString makeHeadline(const QString& path, bool isLoad, FileType type);
};
