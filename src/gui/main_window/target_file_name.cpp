/*
 * Settles the path a save will write to, and asks before an appended extension leads to an
 * existing file: "song" with ".wav" becomes "song.wav".
 */
#include "gui/main_window/target_file_name.hpp"
#include "gui/widgets/plain_text_box.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

QString withExtensionConfirmed(QWidget* parent, const QString& caption, const QString& path, const QString& extension)
{
    if (path.endsWith(extension)) return path;
    const QString file = path + extension;
    if (!QFileInfo::exists(file)) return file;
    const QString question = QCoreApplication::translate("MainWindow", "%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(file).fileName());
    // No is the default button, and any answer other than Yes gives the empty path, which callers
    // must take as a cancelled save.
    return execPlainTextBox(parent, QMessageBox::Warning, caption, question, QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) == QMessageBox::Yes
               ? file
               : QString();
}
