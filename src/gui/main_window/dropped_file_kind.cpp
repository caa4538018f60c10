/*
 * Sorts files by their extension alone, asking the format managers in turn with modules first, and
 * accepts or refuses a drop by the kinds of its files.
 */
#include "gui/main_window/dropped_file_kind.hpp"

#include <QFileInfo>
#include "io/bank_io_manager.hpp"
#include "io/instrument_io_manager.hpp"
#include "io/module_io_manager.hpp"

DroppedFileKind droppedFileKindOf(const QString& path)
{
    const std::string extension = QFileInfo(path).suffix().toLower().toStdString();
    if (ModuleIOManager::getInstance().testLoadableFormat(extension)) return DroppedFileKind::MODULE;
    if (InstrumentIOManager::getInstance().testLoadableFormat(extension)) return DroppedFileKind::INSTRUMENT;
    if (BankIOManager::getInstance().testLoadableFormat(extension)) return DroppedFileKind::BANK;
    return DroppedFileKind::OTHER;
}

bool acceptsDroppedFiles(const QList<QUrl>& urls)
{
    if (urls.isEmpty()) return false;
    for (const QUrl& url : urls) {
        switch (droppedFileKindOf(url.toLocalFile())) {
        case DroppedFileKind::MODULE:
        case DroppedFileKind::BANK:
            // A module or bank has to come alone: an instrument followed by a module makes two
            // files, so the drop is refused once the loop reaches the module.
            return urls.size() == 1;
        case DroppedFileKind::INSTRUMENT:
            break;
        case DroppedFileKind::OTHER:
            return false;
        }
    }
    return true;
}
