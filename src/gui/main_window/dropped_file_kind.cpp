#include "gui/main_window/dropped_file_kind.hpp"

#include <QFileInfo>
#include "io/bank_io_manager.hpp"
#include "io/instrument_io_manager.hpp"
#include "io/module_io_manager.hpp"

DroppedFileKind droppedFileKindOf(const QString& path)
{
    const std::string extension = QFileInfo(path).suffix().toLower().toStdString();
    if (ModuleIOManager::getInstance().testLoadableFormat(extension)) return DroppedFileKind::Module;
    if (InstrumentIOManager::getInstance().testLoadableFormat(extension)) return DroppedFileKind::Instrument;
    if (BankIOManager::getInstance().testLoadableFormat(extension)) return DroppedFileKind::Bank;
    return DroppedFileKind::Other;
}

bool acceptsDroppedFiles(const QList<QUrl>& urls)
{
    if (urls.isEmpty()) return false;
    for (const QUrl& url : urls) {
        switch (droppedFileKindOf(url.toLocalFile())) {
        case DroppedFileKind::Module:
        case DroppedFileKind::Bank:
            return urls.size() == 1;
        case DroppedFileKind::Instrument:
            break;
        case DroppedFileKind::Other:
            return false;
        }
    }
    return true;
}
