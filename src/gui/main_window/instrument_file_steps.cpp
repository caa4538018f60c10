/*
 * Finds the folder for a file dialog and reports a full instrument list in a modal box.
 */
#include "gui/main_window/instrument_file_steps.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include "settings/configuration.hpp"

namespace instrument_files
{
// Works on the path text, so the file need not exist: "a/b.hqi" gives "a", a bare "b.hqi" gives
// ".".
QString directoryOf(const QString& path) { return QFileInfo(path).dir().path(); }

QString startDirectory(const Configuration& configuration)
{
    const QString dir = QString::fromStdString(configuration.getWorkingDirectory());
    return dir.isEmpty() ? QString("./") : dir;
}

void showInstrumentLimitMessage(QWidget* parent, const QString& path)
{
    FileIOErrorMessageBox(
        path, true, FileType::INSTRUMENT,
        QCoreApplication::translate("MainWindow", "The number of instruments has reached the upper limit."), parent)
        .exec();
}
}  // namespace instrument_files
