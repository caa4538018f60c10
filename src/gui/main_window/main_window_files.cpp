// Whole-module files: New, Open, Save, Save As with the one-time backup, recent files,
// drops, and the refresh of every module and song field after the module or the current
// song was replaced.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QUndoStack>
#include "controller/halvor_quintet.hpp"
#include "gui/command/add_instrument_qt_command.hpp"
#include "gui/dialogs/bookmark_manager_form.hpp"
#include "gui/dialogs/comment_edit_dialog.hpp"
#include "gui/dialogs/key_signature_manager_form.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/dropped_file_kind.hpp"
#include "gui/widgets/file_io_error_message_box.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/main_window/mixer_preset.hpp"
#include "gui/dialogs/module_save_check_dialog.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/main_window/target_file_name.hpp"
#include "gui/seams/file_dialog_seam.hpp"
#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "settings/configuration.hpp"
#include "settings/file_history.hpp"

namespace
{
QString moduleFilter()
{
    return MainWindow::tr("HalvorQuintet module (*.hqm)") + ";;" + MainWindow::tr("All files (*)");
}

int askPlainBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    box.setTextFormat(Qt::PlainText);  // paths come from outside
    return DialogSeam::exec(box);
}

void showText(QLineEdit& edit, const std::string& text)
{
    edit.setText(QString::fromStdString(text));
    edit.setCursorPosition(0);
}

QString directoryOf(const QString& path) { return QFileInfo(path).dir().path(); }
}  // namespace

void MainWindow::connectModuleAndSongFields()
{
    connect(ui->modTitleLineEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        controller->setModuleTitle(text.toStdString());
        markModifiedWithoutCommand();
    });
    connect(ui->authorLineEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        controller->setModuleAuthor(text.toStdString());
        markModifiedWithoutCommand();
    });
    connect(ui->copyrightLineEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        controller->setModuleCopyright(text.toStdString());
        markModifiedWithoutCommand();
    });
    connect(ui->editableStepSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        ui->patternEditor->setEditableStep(value);
        lockedConfig()->setEditableStep(static_cast<size_t>(value));
    });
}

void MainWindow::connectSongFields()
{
    connect(ui->songComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &MainWindow::switchSong);
    connect(ui->tempoSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        const int song = controller->getCurrentSongNumber();
        if (value == controller->getSongTempo(song)) return;
        controller->setSongTempo(song, value);
        markModifiedWithoutCommand();
    });
    connect(ui->speedSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        const int song = controller->getCurrentSongNumber();
        if (value == controller->getSongSpeed(song)) return;
        controller->setSongSpeed(song, value);
        markModifiedWithoutCommand();
    });
    connect(ui->patternSizeSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        controller->setDefaultPatternSize(controller->getCurrentSongNumber(), static_cast<size_t>(value));
        ui->patternEditor->onDefaultPatternSizeChanged();
        markModifiedWithoutCommand();
    });
    connect(ui->grooveSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        controller->setSongGroove(controller->getCurrentSongNumber(), value);
        markModifiedWithoutCommand();
    });
}

bool MainWindow::passesSaveCheck()
{
    if (!isWindowModified()) return true;
    ModuleSaveCheckDialog check(controller->getModuleTitle(), this);
    switch (DialogSeam::exec(check)) {
    case QMessageBox::Yes:
        return on_actionSave_triggered();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void MainWindow::stopPlayingForReplacement()
{
    controller->stopPlayback();
    isPlaying = false;
    ui->songComboBox->setEnabled(true);
}

void MainWindow::clearModifiedMark()
{
    modifiedOutsideHistory = false;
    setWindowModified(false);
}

void MainWindow::on_actionNew_triggered()
{
    if (!passesSaveCheck()) return;
    stopPlayingForReplacement();
    freezeViews();
    sound->pauseStream();
    controller->makeNewModule();
    loadModule();
    selectFirstInstrument();
    clearModifiedMark();
    sound->resumeStream();
    assignADPCMSamples();
}

void MainWindow::on_actionOpen_triggered()
{
    if (!passesSaveCheck()) return;
    QString dir = QString::fromStdString(lockedConfig()->getWorkingDirectory());
    if (dir.isEmpty()) dir = "./";
    const QString file = FileDialogSeam::instance().getOpenFileName(this, tr("Open module"), dir, moduleFilter());
    if (file.isEmpty()) return;
    stopPlayingForReplacement();
    openModule(file);
}

void MainWindow::openModule(const QString& path)
{
    freezeViews();
    sound->pauseTickSource();

    bool opened = false;
    try {
        if (auto bytes = io::readWholeFile(path.toStdString())) {
            controller->loadModule(*bytes);
            controller->setModulePath(path.toStdString());
            loadModule();
            lockedConfig()->setWorkingDirectory(directoryOf(path).toStdString());
            updateFileHistoryMenu(path);
            opened = true;
        } else {
            FileIOErrorMessageBox::showOpenFailure(path, true, FileType::Module, this);
        }
    } catch (const io::FileIOError& error) {
        FileIOErrorMessageBox(path, true, error, this).exec();
    } catch (const std::exception& error) {
        FileIOErrorMessageBox(path, true, FileType::Module, QString::fromStdString(error.what()), this).exec();
    }
    if (!opened) {
        // What was there before is gone: the window goes on with a new module.
        freezeViews();
        controller->makeNewModule();
        loadModule();
    }

    clearModifiedMark();
    sound->resumeTickSource();
    selectFirstInstrument();
    assignADPCMSamples();
}

bool MainWindow::on_actionSave_triggered()
{
    const QString path = QString::fromStdString(controller->getModulePath());
    // A new module, or one whose file went away, needs a name first.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return on_actionSave_As_triggered();
    if (!backupModule(path) || !writeModuleFile(path)) return false;
    markSaved();
    return true;
}

bool MainWindow::on_actionSave_As_triggered()
{
    const QString dir = QString::fromStdString(lockedConfig()->getWorkingDirectory());
    const QString proposed = QString("%1/%2.hqm").arg(dir.isEmpty() ? QString(".") : dir, getModuleBaseName());
    QString file = FileDialogSeam::instance().getSaveFileName(this, tr("Save module"), proposed, moduleFilter());
    if (file.isEmpty()) return false;
    file = withExtensionConfirmed(this, tr("Save module"), file, ".hqm");
    if (file.isEmpty()) return false;
    if (QFileInfo::exists(file) && !backupModule(file)) return false;
    const std::string previousPath = controller->getModulePath();
    controller->setModulePath(file.toStdString());
    if (!writeModuleFile(file)) {
        // Nothing was written there: the module stays with its own file (and Save with it).
        controller->setModulePath(previousPath);
        return false;
    }
    markSaved();
    lockedConfig()->setWorkingDirectory(directoryOf(file).toStdString());
    updateFileHistoryMenu(file);
    return true;
}

bool MainWindow::writeModuleFile(const QString& path)
{
    try {
        ByteBuffer image;
        controller->saveModule(image);
        std::string reason;
        if (io::writeFileAtomically(path.toStdString(), image, &reason)) return true;
        FileIOErrorMessageBox(path, false, FileType::Module, QString::fromStdString(reason), this).exec();
    } catch (const io::FileIOError& error) {
        FileIOErrorMessageBox(path, false, error, this).exec();
    } catch (const std::exception& error) {
        FileIOErrorMessageBox(path, false, FileType::Module, QString::fromStdString(error.what()), this).exec();
    }
    return false;
}

void MainWindow::markSaved()
{
    modifiedOutsideHistory = false;
    savedSinceOpen = true;
    // From here on "modified" means "differs from this file", whichever way the stack moves.
    undoStack->setClean();
    setWindowModified(false);
    setWindowTitleFromModule();
}

bool MainWindow::backupModule(const QString& path)
{
    if (savedSinceOpen || !lockedConfig()->getBackupModule()) return true;
    // The copy goes to a temporary name beside the old backup and replaces it only when
    // whole, so a full disk leaves the old backup in place.
    std::string reason;
    const auto module = io::readWholeFile(path.toStdString(), &reason);
    if (module && io::writeFileAtomically((path + ".bak").toStdString(), *module, &reason)) return true;
    askPlainBox(this, QMessageBox::Critical, tr("Error"),
                tr("Failed to backup module.") + "\n" + QString::fromStdString(reason), QMessageBox::Ok,
                QMessageBox::Ok);
    return false;
}

void MainWindow::loadModule()
{
    const auto configuration = lockedConfig();
    instrumentForms->clearAll();
    ui->instrumentList->clear();
    on_instrumentList_itemSelectionChanged();

    showText(*ui->modTitleLineEdit, controller->getModuleTitle());
    showText(*ui->authorLineEdit, controller->getModuleAuthor());
    showText(*ui->copyrightLineEdit, controller->getModuleCopyright());
    {
        const QSignalBlocker blocker(ui->songComboBox);
        ui->songComboBox->clear();
        for (size_t i = 0; i < controller->getSongCount(); ++i) {
            const QString title = QString::fromStdString(controller->getSongTitle(static_cast<int>(i)));
            ui->songComboBox->addItem(
                QString("#%1 %2").arg(QString::number(i), title.isEmpty() ? tr("Untitled") : title));
        }
    }
    highlight1SpinBox->setValue(static_cast<int>(controller->getModuleStepHighlight1Distance()));
    highlight2SpinBox->setValue(static_cast<int>(controller->getModuleStepHighlight2Distance()));

    // The module uploads its samples once by itself, so the items come without an upload.
    for (const int number : controller->getInstrumentIndices()) {
        const auto instrument = controller->getInstrument(number);
        undoStack->push(new AddInstrumentQtCommand(
            ui->instrumentList, number, QString::fromStdString(instrument->getName()), instrument->getType(),
            instrumentForms, this, configuration->getWriteOnlyUsedSamples(), true));
    }
    savedSinceOpen = false;
    loadSong();

    const int frequency = controller->getModuleTickFrequency();
    sound->setTickFrequency(frequency);
    tickFrequencyStatusLabel->setText(QString::number(frequency) + "Hz");
    applyModuleMixer();
    if (commentDialog) commentDialog->setComment(QString::fromStdString(controller->getModuleComment()));
    ClipboardSeam::instance().setText(QString());

    undoStack->clear();
    controller->clearCommandHistory();
}

void MainWindow::applyModuleMixer()
{
    const auto configuration = lockedConfig();
    const int type = controller->getModuleMixerType();
    if (type == 0) {
        controller->setFMVolume(configuration->getMixerVolumeFM());
        controller->setSSGVolume(configuration->getMixerVolumeSSG());
        mixerStatusLabel->setText("-");
    } else if (type == 1) {
        controller->setFMVolume(controller->getModuleCustomMixerFMLevel());
        controller->setSSGVolume(controller->getModuleCustomMixerSSGLevel());
        mixerStatusLabel->setText(tr("Custom"));
    } else if (const auto preset = fixedMixerPreset(type)) {
        controller->setFMVolume(preset->fmLevel);
        controller->setSSGVolume(preset->ssgLevel);
        mixerStatusLabel->setText(tr(preset->caption));
    } else {
        mixerStatusLabel->clear();
    }
}

void MainWindow::loadSong()
{
    const auto configuration = lockedConfig();
    // The song selector may already list the new songs: the controller's number decides.
    const int count = static_cast<int>(controller->getSongCount());
    const int current = controller->getCurrentSongNumber();
    controller->setCurrentSongNumber(current >= count ? count - 1 : current);
    controller->setCurrentOrderNumber(0);
    controller->setCurrentTrack(0);
    controller->setCurrentStepNumber(0);
    ui->orderList->onSongLoaded();
    fitOrderListGroupWidth();
    ui->patternEditor->onSongLoaded();
    unfreezeViews();

    const int song = controller->getCurrentSongNumber();
    // A changed index runs the song switch (and this refresh) once more before going on.
    ui->songComboBox->setCurrentIndex(song);
    ui->tempoSpinBox->setValue(controller->getSongTempo(song));
    ui->speedSpinBox->setValue(controller->getSongSpeed(song));
    ui->patternSizeSpinBox->setValue(static_cast<int>(controller->getDefaultPatternSize(song)));
    ui->grooveSpinBox->setValue(controller->getSongGroove(song));
    ui->grooveSpinBox->setMaximum(static_cast<int>(controller->getGrooveCount()) - 1);
    const bool byTempo = controller->isUsedTempoInSong(song);
    ui->tempoSpinBox->setEnabled(byTempo);
    ui->speedSpinBox->setEnabled(byTempo);
    ui->grooveCheckBox->setChecked(!byTempo);
    ui->grooveSpinBox->setEnabled(!byTempo);

    onCurrentTrackChanged();
    setWindowTitleFromModule();
    const SongLayout layout = controller->getSongLayout(song);
    if (layout.type == SongType::STANDARD)
        songTypeStatusLabel->setText(tr("Standard"));
    else if (layout.type == SongType::FM3CH_EXPANDED)
        songTypeStatusLabel->setText(tr("FM3ch expanded"));
    positionStatusLabel->setText(configuration->getShowRowNumberInHex() ? "00/00" : "000/000");
    bookmarkManager->onCurrentSongNumberChanged();
    keySignatureManager->onCurrentSongNumberChanged();

    std::vector<int> visible;
    for (int track = 0; track < static_cast<int>(layout.tracks.size()); ++track)
        if (controller->isVisibleTrack(song, track)) visible.push_back(track);
    ui->orderList->setVisibleTracks(visible);
    fitOrderListGroupWidth();
    ui->patternEditor->setVisibleTracks(visible);
}

void MainWindow::switchSong(int index)
{
    if (index == -1) return;
    freezeViews();
    sound->pauseStream();
    controller->setCurrentSongNumber(index);
    loadSong();
    sound->resumeStream();
}

void MainWindow::setWindowTitleFromModule()
{
    const QString path = QString::fromStdString(controller->getModulePath());
    const QString file = path.isEmpty() ? tr("Untitled") : QFileInfo(path).fileName();
    const int song = controller->getCurrentSongNumber();
    const QString songTitle = QString::fromStdString(controller->getSongTitle(song));
    setWindowTitle(QString("%1[*] [#%2 %3] - HalvorQuintet")
                       .arg(file, QString::number(song), songTitle.isEmpty() ? tr("Untitled") : songTitle));
}

QString MainWindow::getModuleBaseName() const
{
    const QString path = QString::fromStdString(controller->getModulePath());
    return path.isEmpty() ? tr("Untitled") : QFileInfo(path).completeBaseName();
}

void MainWindow::updateFileHistoryMenu(const QString& path)
{
    // One entry per file, whatever folder the program was started from and whichever
    // way (relative, through a link) the file was named.
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    fileHistory->addFile(canonical.isEmpty() ? file.absoluteFilePath() : canonical);
    rebuildRecentFilesMenu();
}

void MainWindow::rebuildRecentFilesMenu()
{
    QMenu& menu = *ui->menu_Recent_Files;
    // The first two entries are Clear and its separator.
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = actions.size() - 1; i >= 2; --i) {
        menu.removeAction(actions[i]);
        delete actions[i];
    }
    for (size_t i = 0; i < fileHistory->size(); ++i) {
        const QString file = fileHistory->at(i);
        QAction* action = menu.addAction(QString("&%1 %2").arg(QString::number(i + 1), file));
        action->setData(file);
    }
}

void MainWindow::on_actionClear_triggered()
{
    fileHistory->clearHistory();
    rebuildRecentFilesMenu();
}

void MainWindow::openRecentFile(QAction* action)
{
    if (action == ui->actionClear) return;
    if (!passesSaveCheck()) return;
    // The controller stops playback while it loads.
    openModule(action->data().toString());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && acceptsDroppedFiles(event->mimeData()->urls())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        const QString file = url.toLocalFile();
        switch (droppedFileKindOf(file)) {
        case DroppedFileKind::Module:
            if (!passesSaveCheck()) return;
            stopPlayingForReplacement();
            openModule(file);
            return;
        case DroppedFileKind::Instrument:
            loadInstrumentFile(file);
            break;
        case DroppedFileKind::Bank:
            importInstrumentsFromBank(file);
            return;
        case DroppedFileKind::Other:
            break;
        }
    }
}
