// Whole-module files: the window's slots and drops, each a call into ModuleFileCommands,
// which does the work and keeps the recent files and the modified state.
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSpinBox>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/dropped_file_kind.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/module_file_commands.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "settings/configuration.hpp"

// The window links the step field itself because the pattern editor and the configuration both
// need it. The module's own fields are linked by the callee.
void MainWindow::connectModuleAndSongFields()
{
    moduleFiles->connectModuleFields();
    connect(ui->editableStepSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        ui->patternEditor->setEditableStep(value);
        // The cast to size_t cannot wrap, because the form limits this spin box to 0 to 256.
        lockedConfig()->setEditableStep(static_cast<size_t>(value));
    });
}

bool MainWindow::passesSaveCheck() { return moduleFiles->passesSaveCheck(); }

// Brings the player and the window back to the stopped state together: the controller stops first,
// then the flag and the song selector follow, so neither is left showing a playback that has
// ended.
void MainWindow::stopPlayingForReplacement()
{
    controller->stopPlayback();
    isPlaying = false;
    ui->songComboBox->setEnabled(true);
}

void MainWindow::on_actionNew_triggered() { moduleFiles->newModule(); }

void MainWindow::on_actionOpen_triggered() { moduleFiles->openModuleFromDialog(); }

void MainWindow::openModule(const QString& path) { moduleFiles->openModule(path); }

bool MainWindow::on_actionSave_triggered() { return moduleFiles->save(); }

bool MainWindow::on_actionSave_As_triggered() { return moduleFiles->saveAs(); }

bool MainWindow::backupModule(const QString& path) { return moduleFiles->backupModule(path); }

void MainWindow::loadModule() { moduleFiles->loadModule(); }

void MainWindow::loadSong() { moduleFiles->loadSong(); }

void MainWindow::setWindowTitleFromModule() { moduleFiles->setWindowTitleFromModule(); }

QString MainWindow::getModuleBaseName() const { return moduleFiles->getModuleBaseName(); }

void MainWindow::updateFileHistoryMenu(const QString& path) { moduleFiles->updateFileHistoryMenu(path); }

void MainWindow::on_actionClear_triggered() { moduleFiles->clearRecentFiles(); }

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the drop only if the drag was accepted here, so dropEvent relies on this check
    // having let the files through.
    if (event->mimeData()->hasUrls() && acceptsDroppedFiles(event->mimeData()->urls())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    // Files are taken in the order dropped. Instruments add up, while the first module or bank
    // ends the loop. For example, two instruments, a module and a third instrument load the first
    // two, open the module and leave the third.
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        const QString file = url.toLocalFile();
        switch (droppedFileKindOf(file)) {
        case DroppedFileKind::MODULE:
            moduleFiles->openDroppedModule(file);
            return;
        case DroppedFileKind::INSTRUMENT:
            loadInstrumentFile(file);
            break;
        case DroppedFileKind::BANK:
            importInstrumentsFromBank(file);
            return;
        case DroppedFileKind::OTHER:
            break;
        }
    }
}
