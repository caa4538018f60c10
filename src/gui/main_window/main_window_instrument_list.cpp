// The instrument list's slots, each a call into InstrumentListCommands, the module
// clean-ups, program changes from MIDI and the window's event filter.
#include <QEvent>
#include <QMenu>
#include <QUndoStack>
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/main_window/export_commands.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "settings/configuration.hpp"

namespace
{
// Tells whether the watched object is an editor of this kind, whatever the event is. On true the
// number is set to the editor's instrument; on false it is left alone, so the caller can try one
// kind after another with the same variable.
template <class Form>
bool storeEditorSize(QObject* watched, QEvent* event, Configuration& configuration, int& number,
                     void (Configuration::*setWidth)(int), void (Configuration::*setHeight)(int))
{
    auto* form = qobject_cast<Form*>(watched);
    if (!form) return false;
    // Set for every event and not just for resizing, because the caller needs it when the window
    // is activated.
    number = form->getInstrumentNumber();
    // The geometry is already the new one when this event arrives. It leaves out the window frame,
    // as resize() in makeForm does, so a stored size gives the same window again instead of one
    // that grows each time.
    if (event->type() == QEvent::Resize) {
        (configuration.*setWidth)(form->geometry().width());
        (configuration.*setHeight)(form->geometry().height());
    }
    return true;
}
}  // namespace

int MainWindow::findRowOfInstrument(int number) const { return instrumentListCommands->findRowOfInstrument(number); }

void MainWindow::on_instrumentList_itemSelectionChanged() { instrumentListCommands->onSelectionChanged(); }

void MainWindow::selectFirstInstrument() { instrumentListCommands->selectFirstInstrument(); }

void MainWindow::midiProgramEvent(uchar, uchar program)
{
    // MIDI program changes are ignored during an export, as notes are in midiKeyEvent.
    if (exports->isRunning()) return;
    // The program is taken directly as an instrument number, not as a row: program 5 asks for
    // instrument 5, even if gaps put that one at row 3.
    instrumentListCommands->selectInstrument(program);
}

void MainWindow::on_actionNew_Instrument_triggered() { instrumentListCommands->addInstrumentForCurrentTrack(); }

void MainWindow::on_actionNew_Drumki_t_triggered()
{
    // The drumkit is asked for by its type, whereas the general New action leaves the kind to the
    // current track.
    instrumentListCommands->addNewInstrument(InstrumentType::DRUMKIT);
}

// Passes a row, not an instrument number. Qt gives -1 here while no item is current.
void MainWindow::on_actionRemove_Instrument_triggered() { removeInstrument(ui->instrumentList->currentRow()); }

void MainWindow::removeInstrument(int row) { instrumentListCommands->removeInstrument(row); }

void MainWindow::on_actionClone_Instrument_triggered() { instrumentListCommands->cloneCurrentInstrument(false); }

void MainWindow::on_actionDeep_Clone_Instrument_triggered() { instrumentListCommands->cloneCurrentInstrument(true); }

void MainWindow::on_actionRename_Instrument_triggered() { instrumentListCommands->renameCurrentInstrument(); }

void MainWindow::finishRenamingInstrument() { instrumentListCommands->finishRenamingInstrument(); }

std::unique_ptr<QMenu> MainWindow::makeInstrumentListContextMenu() { return instrumentListCommands->makeContextMenu(); }

void MainWindow::on_instrumentList_customContextMenuRequested(const QPoint& pos)
{
    instrumentListCommands->showContextMenu(pos);
}

bool MainWindow::startCleanUp(const QString& question)
{
    // The question comes first, so that answering No leaves the song playing and the module and
    // both histories untouched.
    if (!confirmHistoryReset(this, question)) return false;
    // Playback has to end before the caller removes instruments, patterns or samples that the song
    // may be using. After true the caller must call finishCleanUp once its removal is done.
    stopPlayingForReplacement();
    return true;
}

void MainWindow::finishCleanUp()
{
    // The controller's history and the undo stack describe the same steps and must be emptied
    // together. If only one were cleared, an undo would meet a step that the other side no longer
    // has, or one made for the module before the clean-up.
    controller->clearCommandHistory();
    undoStack->clear();
    // Has to follow the clearing: an emptied QUndoStack counts as clean, so without this mark the
    // clean-up could pass for a saved state.
    markModifiedWithoutCommand();
}

void MainWindow::on_actionRemove_Unused_Instruments_triggered()
{
    if (!startCleanUp(tr("Do you want to remove all unused instruments?"))) return;
    // Runs between startCleanUp and finishCleanUp, as in the other clean-ups: the removal itself
    // is no undo step, and older steps could refer to what it removes.
    instrumentListCommands->removeUnusedInstruments();
    finishCleanUp();
}

void MainWindow::on_actionRemove_Duplicate_Instruments_triggered()
{
    if (!startCleanUp(tr("Do you want to remove all duplicate instruments?"))) return;
    instrumentListCommands->removeDuplicateInstruments();
    finishCleanUp();
    // The only clean-up that also informs the pattern editor. It does so last, when the duplicates
    // are gone and the histories are empty.
    ui->patternEditor->onDuplicateInstrumentsRemoved();
}

void MainWindow::on_actionRemove_Unused_Patterns_triggered()
{
    if (!startCleanUp(tr("Do you want to remove all unused patterns?"))) return;
    // Patterns have no items in the instrument list, so this one goes straight to the controller.
    controller->clearUnusedPatterns();
    finishCleanUp();
}

void MainWindow::on_actionRemove_Unused_ADPCM_Samples_triggered()
{
    if (!startCleanUp(tr("Do you want to remove all unused ADPCM samples?"))) return;
    instrumentListCommands->removeUnusedSamples();
    finishCleanUp();
}

// Besides the slots here, the ADPCM and drumkit editors reach this through sampleAssignRequested,
// and setUpFirstModule calls it for a new module.
void MainWindow::assignADPCMSamples() { instrumentListCommands->assignADPCMSamples(); }

void MainWindow::updateInstrumentListColors() { instrumentListCommands->updateColors(*palette); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Without a configuration there is nowhere to store a size; the event is then passed on and
    // nothing is selected either.
    const auto configuration = config.lock();
    if (!configuration) return false;
    int formNumber = -1;
    // The chain stops at the first kind that matches. When the FM editor of instrument 3 is
    // activated, this first call sets formNumber to 3 and returns true, the other three are not
    // tried, no size is stored, and instrument 3 is selected.
    if (storeEditorSize<InstrumentEditorFMForm>(watched, event, *configuration, formNumber,
                                                &Configuration::setInstrumentFMWindowWidth,
                                                &Configuration::setInstrumentFMWindowHeight) ||
        storeEditorSize<InstrumentEditorSSGForm>(watched, event, *configuration, formNumber,
                                                 &Configuration::setInstrumentSSGWindowWidth,
                                                 &Configuration::setInstrumentSSGWindowHeight) ||
        storeEditorSize<InstrumentEditorADPCMForm>(watched, event, *configuration, formNumber,
                                                   &Configuration::setInstrumentADPCMWindowWidth,
                                                   &Configuration::setInstrumentADPCMWindowHeight) ||
        storeEditorSize<InstrumentEditorDrumkitForm>(watched, event, *configuration, formNumber,
                                                     &Configuration::setInstrumentDrumkitWindowWidth,
                                                     &Configuration::setInstrumentDrumkitWindowHeight)) {
        // Activating an editor window selects its instrument.
        if (event->type() == QEvent::WindowActivate) instrumentListCommands->selectInstrument(formNumber);
    } else if (watched == ui->instrumentList && event->type() == QEvent::FocusIn) {
        // Focus on the list switches the menu rules to it. Other events of the list need nothing
        // here.
        updateMenuByInstrumentList();
    }
    // False on every path: the filter only listens, and the watched widget still handles the event
    // itself.
    return false;
}
