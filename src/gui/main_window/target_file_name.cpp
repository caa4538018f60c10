#include "gui/main_window/target_file_name.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include "gui/seams/dialog_seam.hpp"

QString withExtensionConfirmed(QWidget* parent, const QString& caption, const QString& path, const QString& extension)
{
    if (path.endsWith(extension)) return path;
    const QString file = path + extension;
    if (!QFileInfo::exists(file)) return file;
    QMessageBox box(QMessageBox::Warning, caption,
                    QCoreApplication::translate("MainWindow", "%1 already exists.\nDo you want to replace it?")
                        .arg(QFileInfo(file).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);  // paths come from outside
    return DialogSeam::exec(box) == QMessageBox::Yes ? file : QString();
}
