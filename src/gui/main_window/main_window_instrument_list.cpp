// The instrument list: items and selection, every instrument operation (each runs the
// controller's command, then pushes its mirror on the window's stack), rename in place,
// swap by drag, the context menu, the module clean-ups, the sample upload, program
// changes from MIDI, the list's colours and the window's event filter.
#include <QComboBox>
#include <QEvent>
#include <algorithm>
#include <optional>
#include <set>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QUndoStack>
#include "controller/halvor_quintet.hpp"
#include "gui/command/change_instrument_name_qt_command.hpp"
#include "gui/command/clone_instrument_qt_command.hpp"
#include "gui/command/deep_clone_instrument_qt_command.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/command/add_instrument_qt_command.hpp"
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/main_window/export_commands.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/command/remove_instrument_qt_command.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/command/swap_instruments_qt_command.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instrument_drumkit.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
int numberOf(const QListWidgetItem& item) { return item.data(Qt::UserRole).toInt(); }

std::optional<InstrumentType> newInstrumentTypeFor(SoundSource source)
{
    switch (source) {
    case SoundSource::FM:
        return InstrumentType::FM;
    case SoundSource::SSG:
        return InstrumentType::SSG;
    case SoundSource::ADPCM:
        return InstrumentType::ADPCM;
    default:
        return std::nullopt;  // the rhythm tracks play no instrument
    }
}

/// Whether the instrument is the only user of one of its samples, so that removing it
/// changes what "write only used samples" puts into the chip's memory.
bool isSoleUserOfASample(const HalvorQuintet& controller, const AbstractInstrument& instrument)
{
    auto soleUser = [&](int sample) {
        const std::set<int> users = controller.getSampleADPCMUsers(sample);
        return users.size() == 1 && *users.begin() == instrument.getNumber();
    };
    if (auto adpcm = dynamic_cast<const InstrumentADPCM*>(&instrument)) return soleUser(adpcm->getSampleNumber());
    if (auto kit = dynamic_cast<const InstrumentDrumkit*>(&instrument)) {
        for (const int key : kit->getAssignedKeys())
            if (soleUser(kit->getSampleNumber(key))) return true;
    }
    return false;
}

template <class Form>
bool storeEditorSize(QObject* watched, QEvent* event, Configuration& configuration, int& number,
                     void (Configuration::*setWidth)(int), void (Configuration::*setHeight)(int))
{
    auto* form = qobject_cast<Form*>(watched);
    if (!form) return false;
    number = form->getInstrumentNumber();
    if (event->type() == QEvent::Resize) {
        (configuration.*setWidth)(form->geometry().width());
        (configuration.*setHeight)(form->geometry().height());
    }
    return true;
}
}  // namespace

int MainWindow::findRowOfInstrument(int number) const
{
    const int count = ui->instrumentList->count();
    for (int row = 0; row < count; ++row)
        if (numberOf(*ui->instrumentList->item(row)) == number) return row;
    return count;
}

void MainWindow::on_instrumentList_itemSelectionChanged()
{
    const int row = ui->instrumentList->currentRow();
    const int number = row == -1 ? -1 : numberOf(*ui->instrumentList->currentItem());
    controller->setCurrentInstrument(number);
    const bool hasInstrument = row != -1 && number != -1;
    instrumentStatusLabel->setText(hasInstrument ? tr("Instrument: %1").arg(instrumentNumberText(number))
                                                 : tr("No instrument"));
    const bool hasFree = controller->findFirstFreeInstrumentNumber() != -1;
    ui->actionLoad_From_File->setEnabled(hasFree);
    ui->actionImport_From_Bank_File->setEnabled(hasFree);
    for (QAction* action :
         {ui->actionRemove_Instrument, ui->actionClone_Instrument, ui->actionDeep_Clone_Instrument,
          ui->actionSave_To_File, ui->actionExport_To_Bank_File, ui->actionRename_Instrument, ui->actionEdit})
        action->setEnabled(hasInstrument);
}

void MainWindow::selectFirstInstrument()
{
    if (controller->getInstrumentIndices().empty()) {
        controller->setCurrentInstrument(-1);
        instrumentStatusLabel->setText(tr("No instrument"));
        return;
    }
    ui->instrumentList->setCurrentRow(0);
}

void MainWindow::midiProgramEvent(uchar, uchar program)
{
    if (exports->isRunning()) return;
    ui->instrumentList->setCurrentRow(findRowOfInstrument(program));
}

void MainWindow::on_actionNew_Instrument_triggered() { addInstrumentForCurrentTrack(); }

void MainWindow::addInstrumentForCurrentTrack()
{
    const auto type = newInstrumentTypeFor(controller->getCurrentTrackDescriptor().source);
    if (type) addNewInstrument(*type);
}

void MainWindow::on_actionNew_Drumki_t_triggered() { addNewInstrument(InstrumentType::DRUMKIT); }

void MainWindow::addNewInstrument(InstrumentType type)
{
    const int number = controller->findFirstFreeInstrumentNumber();
    if (number == -1) return;
    const QString name = tr("Instrument %1").arg(number);
    controller->addInstrument(number, type, name.toStdString());
    undoStack->push(new AddInstrumentQtCommand(ui->instrumentList, number, name, type, instrumentForms, this,
                                               lockedConfig()->getWriteOnlyUsedSamples(), false));
    ui->instrumentList->setCurrentRow(number);
}

void MainWindow::on_actionRemove_Instrument_triggered() { removeInstrument(ui->instrumentList->currentRow()); }

void MainWindow::removeInstrument(int row)
{
    if (row < 0) return;
    QListWidgetItem* item = ui->instrumentList->item(row);
    if (!item) return;
    const int number = numberOf(*item);
    const auto instrument = controller->getInstrument(number);
    if (!instrument) return;
    const bool upload = lockedConfig()->getWriteOnlyUsedSamples() && isSoleUserOfASample(*controller, *instrument);
    controller->removeInstrument(number);
    if (item == renamingItem) dropInstrumentRename();  // the rename goes with its instrument
    undoStack->push(new RemoveInstrumentQtCommand(ui->instrumentList, number, row,
                                                  QString::fromStdString(instrument->getName()), instrument->getType(),
                                                  instrumentForms, this, upload));
}

void MainWindow::on_actionClone_Instrument_triggered() { cloneCurrentInstrument(false); }

void MainWindow::on_actionDeep_Clone_Instrument_triggered() { cloneCurrentInstrument(true); }

void MainWindow::cloneCurrentInstrument(bool deep)
{
    const int number = controller->findFirstFreeInstrumentNumber();
    QListWidgetItem* current = ui->instrumentList->currentItem();
    if (number == -1 || !current) return;
    const int source = numberOf(*current);
    if (deep)
        controller->deepCloneInstrument(number, source);
    else
        controller->cloneInstrument(number, source);
    const auto clone = controller->getInstrument(number);
    const QString name = QString::fromStdString(clone->getName());
    if (deep)
        undoStack->push(new DeepCloneInstrumentQtCommand(ui->instrumentList, number, clone->getType(), name,
                                                         instrumentForms, this,
                                                         lockedConfig()->getWriteOnlyUsedSamples()));
    else
        undoStack->push(
            new CloneInstrumentQtCommand(ui->instrumentList, number, clone->getType(), name, instrumentForms));
}

void MainWindow::swapDroppedInstruments(int dropped, int target)
{
    if (dropped == target) return;
    QListWidgetItem* droppedItem = ui->instrumentList->item(dropped);
    QListWidgetItem* targetItem = ui->instrumentList->item(target);
    if (!droppedItem || !targetItem) return;
    const int droppedNumber = numberOf(*droppedItem);
    const int targetNumber = numberOf(*targetItem);
    const QString droppedName = QString::fromStdString(controller->getInstrument(droppedNumber)->getName());
    const QString targetName = QString::fromStdString(controller->getInstrument(targetNumber)->getName());
    controller->swapInstruments(droppedNumber, targetNumber, lockedConfig()->getReflectInstNumChange());
    undoStack->push(new SwapInstrumentsQtCommand(ui->instrumentList, dropped, target, droppedName, targetName,
                                                 instrumentForms, ui->patternEditor));
}

void MainWindow::on_actionRename_Instrument_triggered()
{
    QListWidgetItem* item = ui->instrumentList->currentItem();
    if (!item) return;
    if (item == renamingItem) {
        finishRenamingInstrument();
        return;
    }
    if (renamingItem) finishRenamingInstrument();

    renamingItem = item;
    const auto instrument = controller->getInstrument(numberOf(*item));
    renameLineEdit = new QLineEdit(QString::fromStdString(instrument ? instrument->getName() : std::string()));
    connect(renameLineEdit, &QLineEdit::editingFinished, this, &MainWindow::finishRenamingInstrument);
    renameLineEdit->installEventFilter(this);
    ui->instrumentList->setItemWidget(item, renameLineEdit);
    renameLineEdit->selectAll();
    renameLineEdit->setFocus(Qt::OtherFocusReason);
}

void MainWindow::watchRenamedItem()
{
    // Whatever takes the renamed item out of the list (a removal, an undo or redo, a
    // module replacing this one) ends the rename before the item goes.
    QAbstractItemModel* model = ui->instrumentList->model();
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!renamingItem || parent.isValid()) return;
                const int row = ui->instrumentList->row(renamingItem);
                if (row >= first && row <= last) dropInstrumentRename();
            });
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &MainWindow::dropInstrumentRename);
}

void MainWindow::dropInstrumentRename()
{
    if (!renamingItem) return;
    QListWidgetItem* item = renamingItem;
    renamingItem = nullptr;
    renameLineEdit = nullptr;
    ui->instrumentList->setItemWidget(item, nullptr);
}

void MainWindow::finishRenamingInstrument()
{
    if (!renamingItem || !renameLineEdit) return;
    // The list hides the editor of an item it is taking out, and the editor's focus loss
    // lands here before the list tells which rows go: no rename without its item.
    if (renameLineEdit->isHidden()) {
        dropInstrumentRename();
        return;
    }
    const bool hadFocus = renameLineEdit->hasFocus();
    const int number = numberOf(*renamingItem);
    const int row = findRowOfInstrument(number);
    const auto instrument = controller->getInstrument(number);
    const QString oldName = QString::fromStdString(instrument ? instrument->getName() : std::string());
    const QString newName = renameLineEdit->text();
    // Clear the state first: removing the editor moves the focus, which comes back here.
    QListWidgetItem* item = renamingItem;
    renamingItem = nullptr;
    renameLineEdit = nullptr;
    ui->instrumentList->setItemWidget(item, nullptr);
    if (newName != oldName) {
        controller->setInstrumentName(number, newName.toStdString());
        undoStack->push(
            new ChangeInstrumentNameQtCommand(ui->instrumentList, number, row, instrumentForms, oldName, newName));
    }
    if (hadFocus) ui->instrumentList->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<QMenu> MainWindow::makeInstrumentListContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->addActions({ui->actionNew_Instrument, ui->actionNew_Drumki_t, ui->actionRemove_Instrument});
    menu->addSeparator();
    menu->addAction(ui->actionRename_Instrument);
    menu->addSeparator();
    menu->addActions({ui->actionClone_Instrument, ui->actionDeep_Clone_Instrument});
    menu->addSeparator();
    menu->addActions({ui->actionLoad_From_File, ui->actionSave_To_File});
    menu->addSeparator();
    menu->addActions({ui->actionImport_From_Bank_File, ui->actionExport_To_Bank_File});
    menu->addSeparator();
    menu->addAction(ui->actionEdit);
    return menu;
}

void MainWindow::on_instrumentList_customContextMenuRequested(const QPoint& pos)
{
    makeInstrumentListContextMenu()->exec(ui->instrumentList->mapToGlobal(pos));
}

bool MainWindow::startCleanUp(const QString& question)
{
    if (!confirmHistoryReset(this, question)) return false;
    stopPlayingForReplacement();
    return true;
}

void MainWindow::finishCleanUp()
{
    controller->clearCommandHistory();
    undoStack->clear();
    markModifiedWithoutCommand();
}

void MainWindow::removeInstrumentsForCleanUp(const std::vector<int>& numbers)
{
    for (const int number : numbers) {
        const int row = findRowOfInstrument(number);
        if (row < ui->instrumentList->count()) removeInstrument(row);
    }
    controller->clearUnusedInstrumentProperties();
}

void MainWindow::on_actionRemove_Unused_Instruments_triggered()
{
    if (!startCleanUp(tr("Do you want to remove all unused instruments?"))) return;
    removeInstrumentsForCleanUp(controller->getUnusedInstrumentIndices());
    finishCleanUp();
}

void MainWindow::on_actionRemove_Duplicate_Instruments_triggered()
{
    if (!startCleanUp(tr("Do you want to remove all duplicate instruments?"))) return;
    std::vector<int> duplicates;
    for (const auto& [duplicate, kept] : controller->replaceDuplicateInstrumentsInPatterns())
        duplicates.push_back(duplicate);
    std::sort(duplicates.begin(), duplicates.end());
    removeInstrumentsForCleanUp(duplicates);
    finishCleanUp();
    ui->patternEditor->onDuplicateInstrumentsRemoved();
}

void MainWindow::on_actionRemove_Unused_Patterns_triggered()
{
    if (!startCleanUp(tr("Do you want to remove all unused patterns?"))) return;
    controller->clearUnusedPatterns();
    finishCleanUp();
}

void MainWindow::on_actionRemove_Unused_ADPCM_Samples_triggered()
{
    if (!startCleanUp(tr("Do you want to remove all unused ADPCM samples?"))) return;
    controller->clearUnusedADPCMSamples();
    assignADPCMSamples();
    finishCleanUp();
}

void MainWindow::assignADPCMSamples()
{
    stopPlayingForReplacement();
    sound->pauseTickSource();
    const bool fits = controller->assignADPCMSamples();
    instrumentForms->onInstrumentADPCMSampleMemoryUpdated();
    if (!fits) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"),
                        tr("Insufficient memory size to load ADPCM samples. Please delete the unused samples."),
                        QMessageBox::Ok, this);
        DialogSeam::exec(box);
    }
    sound->resumeTickSource();
}

void MainWindow::updateInstrumentListColors()
{
    const auto& colors = palette->instrumentList;
    const QString text = colors.defaultText.name(QColor::HexArgb);
    auto rule = [&text](const char* selector, const QColor& background) {
        return QString("%1 { color: %2; background: %3; }").arg(selector, text, background.name(QColor::HexArgb));
    };
    ui->instrumentList->setStyleSheet(rule("QListWidget", colors.background) +
                                      rule("QListWidget::item:hover", colors.hoveredBackground) +
                                      rule("QListWidget::item:selected", colors.selectedBackground) +
                                      rule("QListWidget::item:selected:hover", colors.selectedHoveredBackground));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto configuration = config.lock();
    if (!configuration) return false;
    int formNumber = -1;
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
        if (event->type() == QEvent::WindowActivate) ui->instrumentList->setCurrentRow(findRowOfInstrument(formNumber));
    } else if (watched == ui->instrumentList && event->type() == QEvent::FocusIn) {
        updateMenuByInstrumentList();
    } else if (renameLineEdit && watched == renameLineEdit && event->type() == QEvent::FocusOut) {
        finishRenamingInstrument();
    }
    return false;
}
