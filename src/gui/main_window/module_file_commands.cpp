/*
 * Moves modules between disk, controller and the window's fields. Commands that replace the module
 * ask passesSaveCheck first, let the controller make or load it, then call loadModule, which fills
 * the module's fields and calls loadSong for those of the song. Saving runs through backupModule,
 * writeModuleFile and markSaved, in that order. The modified state has two sources: the undo
 * stack, and a separate mark for edits that have no undo command. Hooks bracket a load: views are
 * frozen and the stream or the ticks halted before it, and released afterwards.
 */
#include "gui/main_window/module_file_commands.hpp"
#include "gui/widgets/plain_text_box.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QUndoStack>
#include <stdexcept>
#include "controller/halvor_quintet.hpp"
#include "controller/mixer_preset.hpp"
#include "gui/dialogs/module_save_check_dialog.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/menu_enabling_rules.hpp"
#include "gui/main_window/target_file_name.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/seams/file_dialog_seam.hpp"
#include "gui/widgets/file_io_error_message_box.hpp"
#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "settings/configuration.hpp"
#include "settings/file_history.hpp"

namespace
{
/// The module texts keep the window's translation context.
QString windowText(const char* text) { return QCoreApplication::translate("MainWindow", text); }

QString moduleFilter() { return windowText("HalvorQuintet module (*.hqm)") + ";;" + windowText("All files (*)"); }

// Puts the cursor at the start so that a text longer than the field shows its beginning.
void showText(QLineEdit& edit, const std::string& text)
{
    edit.setText(QString::fromStdString(text));
    edit.setCursorPosition(0);
}

// "/music/song.hqm" gives "/music"; a bare file name gives ".".
QString directoryOf(const QString& path) { return QFileInfo(path).dir().path(); }
}  // namespace

ModuleFileCommands::ModuleFileCommands(Widgets widgetsUsed, HalvorQuintet& newController,
                                       std::weak_ptr<Configuration> newConfig, QUndoStack& newUndoStack,
                                       InstrumentListCommands& newInstrumentList, MenuEnablingRules& newMenuRules,
                                       QWidget& newWindow, MainWindowHooks newHooks)
    : widgets(widgetsUsed), controller(newController), config(std::move(newConfig)), undoStack(newUndoStack),
      instrumentList(newInstrumentList), menuRules(newMenuRules), window(newWindow), hooks(std::move(newHooks)),
      fileHistory(std::make_shared<FileHistory>())
{}

// The configuration is held weakly, so each use locks it again. Callers never get a null pointer,
// and the returned pointer keeps the configuration alive while they hold it.
std::shared_ptr<Configuration> ModuleFileCommands::lockedConfig() const
{
    auto locked = config.lock();
    if (!locked) throw std::logic_error("The configuration is gone");
    return locked;
}

bool ModuleFileCommands::isModified() const { return !undoStack.isClean() || modifiedOutsideHistory; }

// For edits that have no undo command, such as the title or the tempo. Undoing every command does
// not remove this mark; saving or clearModifiedMark does.
void ModuleFileCommands::markModifiedWithoutCommand()
{
    modifiedOutsideHistory = true;
    window.setWindowModified(true);
}

// Leaves the undo stack alone. After a load that is enough, because loadModule has already emptied
// the stack, and an empty stack counts as clean.
void ModuleFileCommands::clearModifiedMark()
{
    modifiedOutsideHistory = false;
    window.setWindowModified(false);
}

void ModuleFileCommands::connectModuleFields()
{
    // textEdited fires for the user's typing only, not for setText, so showing a loaded module's
    // texts does not mark it as modified.
    connect(widgets.modTitleLineEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        controller.setModuleTitle(text.toStdString());
        markModifiedWithoutCommand();
    });
    connect(widgets.authorLineEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        controller.setModuleAuthor(text.toStdString());
        markModifiedWithoutCommand();
    });
    connect(widgets.copyrightLineEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        controller.setModuleCopyright(text.toStdString());
        markModifiedWithoutCommand();
    });
}

void ModuleFileCommands::connectSongFields()
{
    connect(widgets.songComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ModuleFileCommands::switchSong);
    connect(widgets.tempoSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        const int song = controller.getCurrentSongNumber();
        // loadSong puts the controller's own tempo into the box, which fires this handler too. An
        // equal value is therefore no edit and must not mark the module; the speed box has the
        // same test.
        if (value == controller.getSongTempo(song)) return;
        controller.setSongTempo(song, value);
        markModifiedWithoutCommand();
    });
    connect(widgets.speedSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        const int song = controller.getCurrentSongNumber();
        if (value == controller.getSongSpeed(song)) return;
        controller.setSongSpeed(song, value);
        markModifiedWithoutCommand();
    });
    connect(widgets.patternSizeSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        controller.setDefaultPatternSize(controller.getCurrentSongNumber(), static_cast<size_t>(value));
        widgets.patternEditor->onDefaultPatternSizeChanged();
        markModifiedWithoutCommand();
    });
    connect(widgets.grooveSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        controller.setSongGroove(controller.getCurrentSongNumber(), value);
        markModifiedWithoutCommand();
    });
}

// True means the caller may discard the current module: nothing was changed, the user gave it up,
// or it has just been saved.
bool ModuleFileCommands::passesSaveCheck()
{
    if (!window.isWindowModified()) return true;
    ModuleSaveCheckDialog check(controller.getModuleTitle(), &window);
    switch (DialogSeam::exec(check)) {
    case QMessageBox::Yes:
        // If the write fails or the file dialog is cancelled, save returns false, and the caller
        // stops instead of dropping unsaved work.
        return save();
    case QMessageBox::No:
        return true;
    // Cancelling or closing the question counts as a refusal.
    default:
        return false;
    }
}

void ModuleFileCommands::newModule()
{
    if (!passesSaveCheck()) return;
    // Playback, views and stream are halted before the controller swaps the module, so nothing
    // plays or draws it halfway through the change.
    hooks.stopPlayback();
    hooks.freezeViews();
    hooks.pauseStream();
    controller.makeNewModule();
    loadModule();
    instrumentList.selectFirstInstrument();
    // Comes after loadModule, because filling the spin boxes there can fire the handlers that mark
    // the module as modified.
    clearModifiedMark();
    hooks.resumeStream();
    instrumentList.assignADPCMSamples();
}

void ModuleFileCommands::openModuleFromDialog()
{
    if (!passesSaveCheck()) return;
    QString dir = QString::fromStdString(lockedConfig()->getWorkingDirectory());
    if (dir.isEmpty()) dir = "./";
    const QString file =
        FileDialogSeam::instance().getOpenFileName(&window, windowText("Open module"), dir, moduleFilter());
    // A cancelled dialog leaves before playback is stopped, so the music goes on.
    if (file.isEmpty()) return;
    hooks.stopPlayback();
    openModule(file);
}

void ModuleFileCommands::openDroppedModule(const QString& path)
{
    if (!passesSaveCheck()) return;
    hooks.stopPlayback();
    openModule(path);
}

// Expects the caller to have asked passesSaveCheck, since the current module is lost whatever
// happens here. It ends with the loaded module or, after a failure, with a new empty one, and both
// ways reach the common steps at the end.
void ModuleFileCommands::openModule(const QString& path)
{
    hooks.freezeViews();
    hooks.stopTicks();

    bool opened = false;
    try {
        // An unreadable file comes back as an empty result and goes to the else branch; bad
        // contents are reported by exceptions.
        if (auto bytes = io::readWholeFile(path.toStdString())) {
            controller.loadModule(*bytes);
            // Set before loadModule runs, because the window title built there reads the path from
            // the controller.
            controller.setModulePath(path.toStdString());
            loadModule();
            lockedConfig()->setWorkingDirectory(directoryOf(path).toStdString());
            updateFileHistoryMenu(path);
            // Set last, so an exception in any step above leaves it false and leads to the new
            // module below.
            opened = true;
        } else {
            FileIOErrorMessageBox::showOpenFailure(path, true, FileType::MODULE, &window);
        }
    } catch (const io::FileIOError& error) {
        FileIOErrorMessageBox(path, true, error, &window).exec();
    } catch (const std::exception& error) {
        FileIOErrorMessageBox(path, true, FileType::MODULE, QString::fromStdString(error.what()), &window).exec();
    }
    if (!opened) {
        // What was there before is gone: the window goes on with a new module.
        hooks.freezeViews();
        controller.makeNewModule();
        loadModule();
    }

    clearModifiedMark();
    // Matches stopTicks above and comes after the fallback, so ticks never run on a half-loaded
    // module.
    hooks.startTicks();
    instrumentList.selectFirstInstrument();
    instrumentList.assignADPCMSamples();
}

// The path is taken out of the action before openModule starts. The action must not be used after
// that call, because a successful load rebuilds the menu and deletes its entries, this one
// included.
void ModuleFileCommands::openRecentFile(QAction* action)
{
    // Clear sits in the same menu but carries no file.
    if (action == widgets.actionClear) return;
    if (!passesSaveCheck()) return;
    // The controller stops playback while it loads.
    openModule(action->data().toString());
}

bool ModuleFileCommands::save()
{
    const QString path = QString::fromStdString(controller.getModulePath());
    // A new module, or one whose file went away, needs a name first.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return saveAs();
    // The backup comes first because the write replaces the file it copies. If the backup fails,
    // nothing is written and the old file stays.
    if (!backupModule(path) || !writeModuleFile(path)) return false;
    markSaved();
    return true;
}

// Asks for a name, then backs up, writes and marks the module as saved. Every refusal or failure
// returns false and leaves the module under its earlier path.
bool ModuleFileCommands::saveAs()
{
    const QString dir = QString::fromStdString(lockedConfig()->getWorkingDirectory());
    // A working directory "/music" and a module "song" propose "/music/song.hqm". Both texts go
    // into a single arg call, so a "%2" inside a folder name is not taken for a placeholder.
    const QString proposed = QString("%1/%2.hqm").arg(dir.isEmpty() ? QString(".") : dir, getModuleBaseName());
    QString file =
        FileDialogSeam::instance().getSaveFileName(&window, windowText("Save module"), proposed, moduleFilter());
    if (file.isEmpty()) return false;
    // The name may come back changed, so the steps below use the returned one; an empty name ends
    // the save.
    file = withExtensionConfirmed(&window, windowText("Save module"), file, ".hqm");
    if (file.isEmpty()) return false;
    // Only a file that is already there can be backed up; for a new name there is nothing to copy.
    if (QFileInfo::exists(file) && !backupModule(file)) return false;
    const std::string previousPath = controller.getModulePath();
    controller.setModulePath(file.toStdString());
    if (!writeModuleFile(file)) {
        // Nothing was written there: the module stays with its own file (and Save with it).
        controller.setModulePath(previousPath);
        return false;
    }
    markSaved();
    lockedConfig()->setWorkingDirectory(directoryOf(file).toStdString());
    updateFileHistoryMenu(file);
    return true;
}

// Every failure shows its own box here, so callers only need the result and must not report it
// again.
bool ModuleFileCommands::writeModuleFile(const QString& path)
{
    try {
        // The whole module is built in memory before the file is touched, so an error while
        // building it leaves the old file as it was.
        ByteBuffer image;
        controller.saveModule(image);
        std::string reason;
        if (io::writeFileAtomically(path.toStdString(), image, &reason)) return true;
        FileIOErrorMessageBox(path, false, FileType::MODULE, QString::fromStdString(reason), &window).exec();
    } catch (const io::FileIOError& error) {
        FileIOErrorMessageBox(path, false, error, &window).exec();
    } catch (const std::exception& error) {
        FileIOErrorMessageBox(path, false, FileType::MODULE, QString::fromStdString(error.what()), &window).exec();
    }
    return false;
}

void ModuleFileCommands::markSaved()
{
    // Dropped before setClean, which can emit cleanChanged: a slot that asks isModified then
    // already gets the new answer.
    modifiedOutsideHistory = false;
    savedSinceOpen = true;
    // From here on "modified" means "differs from this file", whichever way the stack moves.
    undoStack.setClean();
    window.setWindowModified(false);
    setWindowTitleFromModule();
}

// Copies the file at path to the same name with ".bak" added, so "song.hqm" becomes
// "song.hqm.bak". True means the save may go on, not that a copy was made.
bool ModuleFileCommands::backupModule(const QString& path)
{
    // After the first save since loading no further copy is made; otherwise the second save would
    // replace the backup of the file as it was opened with one from this session.
    if (savedSinceOpen || !lockedConfig()->getBackupModule()) return true;
    // The copy goes to a temporary name beside the old backup and replaces it only when
    // whole, so a full disk leaves the old backup in place.
    std::string reason;
    const auto module = io::readWholeFile(path.toStdString(), &reason);
    if (module && io::writeFileAtomically((path + ".bak").toStdString(), *module, &reason)) return true;
    execPlainTextBox(&window, QMessageBox::Critical, windowText("Error"),
                     windowText("Failed to backup module.") + "\n" + QString::fromStdString(reason), QMessageBox::Ok,
                     QMessageBox::Ok);
    return false;
}

// The controller already holds the new module at this point; this brings the window in line with
// it. Callers freeze the views beforehand, and loadSong releases them.
void ModuleFileCommands::loadModule()
{
    instrumentList.clearForNewModule();

    showText(*widgets.modTitleLineEdit, controller.getModuleTitle());
    showText(*widgets.authorLineEdit, controller.getModuleAuthor());
    showText(*widgets.copyrightLineEdit, controller.getModuleCopyright());
    {
        // Clearing and refilling the box moves its current index, and without the blocker each
        // move would run switchSong on a half-filled list. loadSong selects the entry afterwards.
        const QSignalBlocker blocker(widgets.songComboBox);
        widgets.songComboBox->clear();
        for (size_t i = 0; i < controller.getSongCount(); ++i) {
            const QString title = QString::fromStdString(controller.getSongTitle(static_cast<int>(i)));
            // Numbers count from 0 as in the controller, so a first song without a title reads "#0
            // Untitled".
            widgets.songComboBox->addItem(
                QString("#%1 %2").arg(QString::number(i), title.isEmpty() ? windowText("Untitled") : title));
        }
    }
    emit stepHighlightsLoaded(static_cast<int>(controller.getModuleStepHighlight1Distance()),
                              static_cast<int>(controller.getModuleStepHighlight2Distance()));

    instrumentList.addModuleInstruments();
    // The next save is again the first one for this module, so it makes a backup if the setting
    // asks for it.
    savedSinceOpen = false;
    loadSong();

    const int frequency = controller.getModuleTickFrequency();
    hooks.setTickFrequency(frequency);
    emit tickFrequencyTextChanged(QString::number(frequency) + "Hz");
    applyModuleMixer();
    emit moduleCommentLoaded(QString::fromStdString(controller.getModuleComment()));
    ClipboardSeam::instance().setText(QString());

    // The window's stack and the controller's history are emptied together. Steps made on the
    // previous module must not be undone on this one, and clearing just one would put the two out
    // of step.
    undoStack.clear();
    controller.clearCommandHistory();
}

// The first call sets the levels; the rest only chooses the text to show. Type 0 gives a dash,
// type 1 "Custom", a type with a preset its caption, translated here, and any other type an empty
// text.
void ModuleFileCommands::applyModuleMixer()
{
    applyModuleMixerLevels(controller, *lockedConfig());
    const int type = controller.getModuleMixerType();
    if (type == 0) {
        emit mixerTextChanged("-");
    } else if (type == 1) {
        emit mixerTextChanged(windowText("Custom"));
    } else if (const auto preset = fixedMixerPreset(type)) {
        emit mixerTextChanged(windowText(preset->caption));
    } else {
        emit mixerTextChanged(QString());
    }
}

// Shows the controller's current song from its beginning. It serves both a freshly loaded module
// and a switch of songs, so it also ends the freeze of the views that either caller began.
void ModuleFileCommands::loadSong()
{
    const auto configuration = lockedConfig();
    // The song selector may already list the new songs: the controller's number decides.
    const int count = static_cast<int>(controller.getSongCount());
    // The number may be left over from a module with more songs: 4 with three songs becomes 2,
    // while 1 stays 1. The module needs at least one song, as a count of 0 would give -1.
    const int current = controller.getCurrentSongNumber();
    controller.setCurrentSongNumber(current >= count ? count - 1 : current);
    // Order, track and step go back to 0 before the editors reload, so no position from the
    // previous song is used on a shorter one.
    controller.setCurrentOrderNumber(0);
    controller.setCurrentTrack(0);
    controller.setCurrentStepNumber(0);
    widgets.orderList->onSongLoaded();
    hooks.fitOrderListWidth();
    widgets.patternEditor->onSongLoaded();
    // Released only after both editors have taken over the new song.
    hooks.unfreezeViews();

    const int song = controller.getCurrentSongNumber();
    // A changed index runs the song switch (and this refresh) once more before going on.
    widgets.songComboBox->setCurrentIndex(song);
    widgets.tempoSpinBox->setValue(controller.getSongTempo(song));
    widgets.speedSpinBox->setValue(controller.getSongSpeed(song));
    widgets.patternSizeSpinBox->setValue(static_cast<int>(controller.getDefaultPatternSize(song)));
    widgets.grooveSpinBox->setValue(controller.getSongGroove(song));
    widgets.grooveSpinBox->setMaximum(static_cast<int>(controller.getGrooveCount()) - 1);
    // A song runs either by tempo and speed or by a groove, so enabling one set of boxes disables
    // the other.
    const bool byTempo = controller.isUsedTempoInSong(song);
    widgets.tempoSpinBox->setEnabled(byTempo);
    widgets.speedSpinBox->setEnabled(byTempo);
    widgets.grooveCheckBox->setChecked(!byTempo);
    widgets.grooveSpinBox->setEnabled(!byTempo);

    menuRules.followCurrentTrack();
    setWindowTitleFromModule();
    const SongLayout layout = controller.getSongLayout(song);
    if (layout.type == SongType::STANDARD)
        emit songTypeTextChanged(windowText("Standard"));
    else if (layout.type == SongType::FM3CH_EXPANDED)
        emit songTypeTextChanged(windowText("FM3ch expanded"));
    // Two digits are enough in hexadecimal where decimal takes three: 255 is FF.
    emit positionTextChanged(configuration->getShowRowNumberInHex() ? "00/00" : "000/000");
    emit songLoaded();

    // Collects track indices, not positions on the screen: of four tracks with the third hidden,
    // the list is 0, 1, 3.
    std::vector<int> visible;
    for (int track = 0; track < static_cast<int>(layout.tracks.size()); ++track)
        if (controller.isVisibleTrack(song, track)) visible.push_back(track);
    widgets.orderList->setVisibleTracks(visible);
    // Fitted a second time, because the first fit came before the visible tracks were set.
    hooks.fitOrderListWidth();
    widgets.patternEditor->setVisibleTracks(visible);
}

void ModuleFileCommands::switchSong(int index)
{
    // The box reports -1 when it has no current entry, which is no song to switch to.
    if (index == -1) return;
    hooks.freezeViews();
    // The stream rests while the song changes, and the views frozen above are released inside
    // loadSong.
    hooks.pauseStream();
    controller.setCurrentSongNumber(index);
    loadSong();
    hooks.resumeStream();
}

void ModuleFileCommands::setWindowTitleFromModule()
{
    const QString path = QString::fromStdString(controller.getModulePath());
    const QString file = path.isEmpty() ? windowText("Untitled") : QFileInfo(path).fileName();
    const int song = controller.getCurrentSongNumber();
    const QString songTitle = QString::fromStdString(controller.getSongTitle(song));
    // Qt shows "[*]" as an asterisk while the window is marked as modified and hides it otherwise,
    // so the title needs no rebuilding for that.
    window.setWindowTitle(
        QString("%1[*] [#%2 %3] - HalvorQuintet")
            .arg(file, QString::number(song), songTitle.isEmpty() ? windowText("Untitled") : songTitle));
}

// Only the last suffix is cut: "my.song.hqm" gives "my.song", to which saveAs adds its extension
// again.
QString ModuleFileCommands::getModuleBaseName() const
{
    const QString path = QString::fromStdString(controller.getModulePath());
    return path.isEmpty() ? windowText("Untitled") : QFileInfo(path).completeBaseName();
}

void ModuleFileCommands::updateFileHistoryMenu(const QString& path)
{
    // One entry per file, whatever folder the program was started from and whichever
    // way (relative, through a link) the file was named.
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist; the absolute path stands in for
    // it then.
    fileHistory->addFile(canonical.isEmpty() ? file.absoluteFilePath() : canonical);
    rebuildRecentFilesMenu();
}

void ModuleFileCommands::rebuildRecentFilesMenu()
{
    QMenu& menu = *widgets.recentFilesMenu;
    // The first two entries are Clear and its separator.
    const QList<QAction*> actions = menu.actions();
    // Works on a copy of the menu's list, so removing entries does not shift the indices: with
    // five entries, 4, 3 and 2 go. removeAction only detaches an action, so it is deleted
    // separately.
    for (qsizetype i = actions.size() - 1; i >= 2; --i) {
        menu.removeAction(actions[i]);
        delete actions[i];
    }
    for (size_t i = 0; i < fileHistory->size(); ++i) {
        const QString file = fileHistory->at(i);
        // The ampersand makes the digit after it the entry's key. Since the text carries a number,
        // the plain path is kept as the action's data, where openRecentFile reads it.
        QAction* action = menu.addAction(QString("&%1 %2").arg(QString::number(i + 1), file));
        action->setData(file);
    }
}

void ModuleFileCommands::clearRecentFiles()
{
    fileHistory->clearHistory();
    rebuildRecentFilesMenu();
}
