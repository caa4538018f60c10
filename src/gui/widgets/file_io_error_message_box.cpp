/*
 * Turns a failed load, save or export into a two-line critical box. Both constructors settle the
 * headline and the detail, so text() is complete before exec() runs. exec() offers the finished
 * text to a parent that can hold boxes back during start-up and otherwise shows it at once; both
 * ways go through showCritical().
 */
#include "gui/widgets/file_io_error_message_box.hpp"

#include <QCoreApplication>
#include <QMessageBox>
#include <unordered_map>
#include "gui/seams/dialog_seam.hpp"
#include "gui/widgets/start_up_box_holder.hpp"
#include "io/file_io_error.hpp"

namespace
{
// These are source texts, only marked for translation; the lookup happens at run time and must use
// the same "FileType" context.
const std::unordered_map<FileType, const char*> fileTypeNames = {
    {FileType::MODULE, QT_TRANSLATE_NOOP("FileType", "module")},
    {FileType::INSTRUMENT, QT_TRANSLATE_NOOP("FileType", "instrument")},
    {FileType::WAV, QT_TRANSLATE_NOOP("FileType", "wav")},
    {FileType::VGM, QT_TRANSLATE_NOOP("FileType", "vgm")},
    {FileType::BANK, QT_TRANSLATE_NOOP("FileType", "bank")},
    {FileType::S98, QT_TRANSLATE_NOOP("FileType", "s98")},
};
}  // namespace

FileIOErrorMessageBox::FileIOErrorMessageBox(const QString& path, bool isLoad, FileType type, const QString& newDetail,
                                             QWidget* parent)
    : parentWidget(parent), headline(makeHeadline(path, isLoad, type)), detail(newDetail)
{}

FileIOErrorMessageBox::FileIOErrorMessageBox(const QString& path, bool isLoad, const io::FileIOError& error,
                                             QWidget* parent)
    : parentWidget(parent)
{
    // at() throws std::out_of_range for a type missing from the table, so a new FileType whose
    // errors arrive here needs an entry.
    const QString typeName = QCoreApplication::translate("FileType", fileTypeNames.at(error.getFileType()));
    // An error of none of these classes leaves the detail empty, and the box then shows the
    // headline followed by an empty line.
    if (dynamic_cast<const io::FileNotExistError*>(&error)) {
        detail = tr("Path does not exist.");
    } else if (dynamic_cast<const io::FileUnsupportedError*>(&error)) {
        detail = tr("Unsupported file format.");
    } else if (dynamic_cast<const io::FileVersionError*>(&error)) {
        detail = tr("Could not load the %1 properly. "
                    "Please make sure that you have the latest version of HalvorQuintet.")
                     .arg(path);
    } else if (auto corruption = dynamic_cast<const io::FileCorruptionError*>(&error)) {
        detail = tr("Could not load the %1. It may be corrupted. Stopped at %2.")
                     .arg(typeName)
                     .arg(corruption->getFailedPosition());
    }
    headline = makeHeadline(path, isLoad, error.getFileType());
}

QString FileIOErrorMessageBox::makeHeadline(const QString& path, bool isLoad, FileType type)
{
    if (isLoad) return tr("Failed to load %1.").arg(path);
    // These three types get the export wording and every other type counts as a save. For a load
    // the type plays no part.
    if (type == FileType::WAV || type == FileType::VGM || type == FileType::S98)
        return tr("Failed to export to %1.").arg(path);
    return tr("Failed to save the %1.").arg(path);
}

void FileIOErrorMessageBox::exec()
{
    // A file named on the command line fails while the window is still being built.
    if (auto* window = dynamic_cast<StartUpBoxHolder*>(parentWidget)) {
        // The callback takes copies of the text and the parent pointer, not this object, which may
        // be gone when it runs: showOpenFailure() calls exec() on a temporary.
        const QString message = text();
        QWidget* parent = parentWidget;
        if (window->holdStartUpBox([message, parent] { showCritical(parent, message); })) return;
    }
    showCritical(parentWidget, text());
}

void FileIOErrorMessageBox::showCritical(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, tr("Error"), message, QMessageBox::Ok, parent);
    // Paths and error texts come from outside; they are never read as markup.
    box.setTextFormat(Qt::PlainText);
    DialogSeam::exec(box);
}

void FileIOErrorMessageBox::showOpenFailure(const QString& path, bool isLoad, FileType type, QWidget* parent)
{
    FileIOErrorMessageBox(path, isLoad, type, tr("Could not open the file."), parent).exec();
}
