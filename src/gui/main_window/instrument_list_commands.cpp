/*
 * Adds, removes, clones, swaps and renames instruments for the list widget. An edit reaches the
 * controller first and is then pushed as an undo command that receives the list; pushing runs the
 * command's redo at once. List items carry the instrument number, so the code converts rows to
 * numbers before it calls the controller. A rename in progress lives in renamingItem and
 * renameLineEdit, which are set and cleared together and watched through the list's model and an
 * event filter. Samples are reassigned with playback and ticks stopped.
 */
#include "gui/main_window/instrument_list_commands.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QUndoStack>
#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include "controller/halvor_quintet.hpp"
#include "gui/command/add_instrument_qt_command.hpp"
#include "gui/command/change_instrument_name_qt_command.hpp"
#include "gui/command/clone_instrument_qt_command.hpp"
#include "gui/command/deep_clone_instrument_qt_command.hpp"
#include "gui/command/remove_instrument_qt_command.hpp"
#include "gui/command/swap_instruments_qt_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/main_window/menu_enabling_rules.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instrument_drumkit.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
/// The list's texts keep the window's translation context.
QString windowText(const char* text) { return QCoreApplication::translate("MainWindow", text); }

// The number is read from the item and not taken from its row, because rows close up after a
// removal: with instruments 0 and 2 left, number 2 can sit in row 1.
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
    // The size test comes first, so an empty set is never dereferenced. For instrument 3, the
    // users {3} give true, while {3, 5} and {} give false.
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
}  // namespace

InstrumentListCommands::InstrumentListCommands(Widgets widgetsUsed, HalvorQuintet& newController,
                                               std::weak_ptr<Configuration> newConfig, QUndoStack& newUndoStack,
                                               std::weak_ptr<InstrumentFormManager> newForms,
                                               MenuEnablingRules& newMenuRules, QWidget& newWindow,
                                               MainWindowHooks newHooks)
    : widgets(widgetsUsed), controller(newController), config(std::move(newConfig)), undoStack(newUndoStack),
      forms(std::move(newForms)), menuRules(newMenuRules), window(newWindow), hooks(std::move(newHooks))
{
    watchRenamedItem();
}

// Throws instead of returning null, so callers use the result without a test. The shared pointer
// keeps the configuration alive while they hold it.
std::shared_ptr<Configuration> InstrumentListCommands::lockedConfig() const
{
    auto locked = config.lock();
    if (!locked) throw std::logic_error("The configuration is gone");
    return locked;
}

// Compares the stored numbers and returns the row count when none matches: with three rows, 3
// means not found. removeInstrumentsForCleanUp tests for this.
int InstrumentListCommands::findRowOfInstrument(int number) const
{
    const int count = widgets.instrumentList->count();
    for (int row = 0; row < count; ++row)
        if (numberOf(*widgets.instrumentList->item(row)) == number) return row;
    return count;
}

void InstrumentListCommands::selectInstrument(int number)
{
    widgets.instrumentList->setCurrentRow(findRowOfInstrument(number));
}

void InstrumentListCommands::onSelectionChanged()
{
    const int row = widgets.instrumentList->currentRow();
    // No current row becomes number -1, which the controller is given too, so that it does not
    // keep an instrument that is no longer selected.
    const int number = row == -1 ? -1 : numberOf(*widgets.instrumentList->currentItem());
    controller.setCurrentInstrument(number);
    const bool hasInstrument = row != -1 && number != -1;
    emit statusTextChanged(hasInstrument ? windowText("Instrument: %1").arg(instrumentNumberText(number))
                                         : windowText("No instrument"));
    menuRules.followInstrumentSelection(hasInstrument);
}

void InstrumentListCommands::selectFirstInstrument()
{
    // Without instruments there is no row to select, so the state for no selection is set here
    // directly.
    if (controller.getInstrumentIndices().empty()) {
        controller.setCurrentInstrument(-1);
        emit statusTextChanged(windowText("No instrument"));
        return;
    }
    widgets.instrumentList->setCurrentRow(0);
}

void InstrumentListCommands::addInstrumentForCurrentTrack()
{
    const auto type = newInstrumentTypeFor(controller.getCurrentTrackDescriptor().source);
    if (type) addNewInstrument(*type);
}

void InstrumentListCommands::addNewInstrument(InstrumentType type)
{
    const int number = controller.findFirstFreeInstrumentNumber();
    if (number == -1) return;
    const QString name = windowText("Instrument %1").arg(number);
    controller.addInstrument(number, type, name.toStdString());
    undoStack.push(new AddInstrumentQtCommand(widgets.instrumentList, number, name, type, forms, this,
                                              lockedConfig()->getWriteOnlyUsedSamples(), false));
    // Row and number agree here as long as the rows are in number order, because all numbers below
    // the first free one are taken. With 0, 1 and 3 in use, the new number is 2 and two rows come
    // before it.
    widgets.instrumentList->setCurrentRow(number);
}

void InstrumentListCommands::removeInstrument(int row)
{
    if (row < 0) return;
    QListWidgetItem* item = widgets.instrumentList->item(row);
    if (!item) return;
    const int number = numberOf(*item);
    // Fetched before the removal, since the undo command needs its name and type afterwards.
    const auto instrument = controller.getInstrument(number);
    if (!instrument) return;
    // Must be decided while the controller still counts this instrument as a user of its samples;
    // after the removal the sole-user test would fail.
    const bool upload = lockedConfig()->getWriteOnlyUsedSamples() && isSoleUserOfASample(controller, *instrument);
    controller.removeInstrument(number);
    if (item == renamingItem) dropInstrumentRename();  // the rename goes with its instrument
    undoStack.push(new RemoveInstrumentQtCommand(widgets.instrumentList, number, row,
                                                 QString::fromStdString(instrument->getName()), instrument->getType(),
                                                 forms, this, upload));
}

void InstrumentListCommands::cloneCurrentInstrument(bool deep)
{
    const int number = controller.findFirstFreeInstrumentNumber();
    QListWidgetItem* current = widgets.instrumentList->currentItem();
    if (number == -1 || !current) return;
    const int source = numberOf(*current);
    if (deep)
        controller.deepCloneInstrument(number, source);
    else
        controller.cloneInstrument(number, source);
    // Name and type are read back from the controller's clone, so the undo command matches what
    // was stored.
    const auto clone = controller.getInstrument(number);
    const QString name = QString::fromStdString(clone->getName());
    const bool writeOnlyUsedSamples = lockedConfig()->getWriteOnlyUsedSamples();
    if (deep)
        undoStack.push(new DeepCloneInstrumentQtCommand(widgets.instrumentList, number, clone->getType(), name, forms,
                                                        this, writeOnlyUsedSamples));
    else
        undoStack.push(new CloneInstrumentQtCommand(widgets.instrumentList, number, clone->getType(), name, forms, this,
                                                    writeOnlyUsedSamples));
}

// The arguments are rows, while the controller swaps by number. A drop onto itself or onto a row
// without an item changes nothing.
void InstrumentListCommands::swapDroppedInstruments(int dropped, int target)
{
    if (dropped == target) return;
    QListWidgetItem* droppedItem = widgets.instrumentList->item(dropped);
    QListWidgetItem* targetItem = widgets.instrumentList->item(target);
    if (!droppedItem || !targetItem) return;
    const int droppedNumber = numberOf(*droppedItem);
    const int targetNumber = numberOf(*targetItem);
    // Both names are read before the swap, while each number still belongs to its own item.
    const QString droppedName = QString::fromStdString(controller.getInstrument(droppedNumber)->getName());
    const QString targetName = QString::fromStdString(controller.getInstrument(targetNumber)->getName());
    controller.swapInstruments(droppedNumber, targetNumber, lockedConfig()->getReflectInstNumChange());
    undoStack.push(
        new SwapInstrumentsQtCommand(widgets.instrumentList, dropped, target, droppedName, targetName, forms, this));
}

// Edits the name in place, one rename at a time: a second call on the item being edited finishes
// it, and a call on another item finishes the open one first.
void InstrumentListCommands::renameCurrentInstrument()
{
    QListWidgetItem* item = widgets.instrumentList->currentItem();
    if (!item) return;
    if (item == renamingItem) {
        finishRenamingInstrument();
        return;
    }
    if (renamingItem) finishRenamingInstrument();

    renamingItem = item;
    const auto instrument = controller.getInstrument(numberOf(*item));
    renameLineEdit = new QLineEdit(QString::fromStdString(instrument ? instrument->getName() : std::string()));
    // This signal covers the Return key, the event filter a loss of focus. Both may report the
    // same end; the later call finds the fields cleared and returns.
    connect(renameLineEdit, &QLineEdit::editingFinished, this, &InstrumentListCommands::finishRenamingInstrument);
    renameLineEdit->installEventFilter(this);
    // The list takes ownership of the editor, so renameLineEdit only points to it and must be
    // cleared when the item's widget is removed.
    widgets.instrumentList->setItemWidget(item, renameLineEdit);
    renameLineEdit->selectAll();
    renameLineEdit->setFocus(Qt::OtherFocusReason);
}

void InstrumentListCommands::watchRenamedItem()
{
    // Whatever takes the renamed item out of the list (a removal, an undo or redo, a
    // module replacing this one) ends the rename before the item goes.
    QAbstractItemModel* model = widgets.instrumentList->model();
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                // The list is flat, so a valid parent does not concern its rows. The signal comes
                // before the removal, so row() still finds the item.
                if (!renamingItem || parent.isValid()) return;
                const int row = widgets.instrumentList->row(renamingItem);
                if (row >= first && row <= last) dropInstrumentRename();
            });
    // Clearing the whole list resets the model instead of announcing removed rows.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &InstrumentListCommands::dropInstrumentRename);
}

// Ends the rename without keeping the typed text: no controller call and no undo command.
void InstrumentListCommands::dropInstrumentRename()
{
    if (!renamingItem) return;
    QListWidgetItem* item = renamingItem;
    // Cleared before the editor is removed, because its focus loss can call
    // finishRenamingInstrument, which then returns at its first test.
    renamingItem = nullptr;
    renameLineEdit = nullptr;
    widgets.instrumentList->setItemWidget(item, nullptr);
}

void InstrumentListCommands::finishRenamingInstrument()
{
    if (!renamingItem || !renameLineEdit) return;
    // The list hides the editor of an item it is taking out, and the editor's focus loss
    // lands here before the list tells which rows go: no rename without its item.
    if (renameLineEdit->isHidden()) {
        dropInstrumentRename();
        return;
    }
    // Must be read before the editor is removed. The focus goes to the list only if the editor
    // still had it, so a click into another widget leaves the focus there.
    const bool hadFocus = renameLineEdit->hasFocus();
    const int number = numberOf(*renamingItem);
    const int row = findRowOfInstrument(number);
    const auto instrument = controller.getInstrument(number);
    const QString oldName = QString::fromStdString(instrument ? instrument->getName() : std::string());
    const QString newName = renameLineEdit->text();
    // Clear the state first: removing the editor moves the focus, which comes back here.
    QListWidgetItem* item = renamingItem;
    renamingItem = nullptr;
    renameLineEdit = nullptr;
    widgets.instrumentList->setItemWidget(item, nullptr);
    if (newName != oldName) {
        controller.setInstrumentName(number, newName.toStdString());
        undoStack.push(new ChangeInstrumentNameQtCommand(widgets.instrumentList, number, row, forms, oldName, newName));
    }
    if (hadFocus) widgets.instrumentList->setFocus(Qt::OtherFocusReason);
}

bool InstrumentListCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (renameLineEdit && watched == renameLineEdit && event->type() == QEvent::FocusOut) finishRenamingInstrument();
    // False lets the editor handle the event as well; true would swallow it.
    return false;
}

// The menu borrows the window's actions and does not own them, so they outlive it and keep their
// enabled state in it.
std::unique_ptr<QMenu> InstrumentListCommands::makeContextMenu() const
{
    auto menu = std::make_unique<QMenu>();
    menu->addActions({widgets.actionNew_Instrument, widgets.actionNew_Drumki_t, widgets.actionRemove_Instrument});
    menu->addSeparator();
    menu->addAction(widgets.actionRename_Instrument);
    menu->addSeparator();
    menu->addActions({widgets.actionClone_Instrument, widgets.actionDeep_Clone_Instrument});
    menu->addSeparator();
    menu->addActions({widgets.actionLoad_From_File, widgets.actionSave_To_File});
    menu->addSeparator();
    menu->addActions({widgets.actionImport_From_Bank_File, widgets.actionExport_To_Bank_File});
    menu->addSeparator();
    menu->addAction(widgets.actionEdit);
    return menu;
}

void InstrumentListCommands::showContextMenu(const QPoint& pos)
{
    makeContextMenu()->exec(widgets.instrumentList->mapToGlobal(pos));
}

void InstrumentListCommands::removeInstrumentsForCleanUp(const std::vector<int>& numbers)
{
    for (const int number : numbers) {
        // Looked up anew for each number, since a removal moves the rows below it up: once number
        // 1 is gone from 0 to 3, number 3 is in row 2.
        const int row = findRowOfInstrument(number);
        if (row < widgets.instrumentList->count()) removeInstrument(row);
    }
    // Comes last, so that properties used only by the removed instruments count as unused.
    controller.clearUnusedInstrumentProperties();
}

void InstrumentListCommands::removeUnusedInstruments()
{
    removeInstrumentsForCleanUp(controller.getUnusedInstrumentIndices());
}

void InstrumentListCommands::removeDuplicateInstruments()
{
    std::vector<int> duplicates;
    for (const auto& [duplicate, kept] : controller.replaceDuplicateInstrumentsInPatterns())
        duplicates.push_back(duplicate);
    // Gives the undo commands an ascending number order, whatever order the controller reported.
    std::sort(duplicates.begin(), duplicates.end());
    removeInstrumentsForCleanUp(duplicates);
}

void InstrumentListCommands::removeUnusedSamples()
{
    controller.clearUnusedADPCMSamples();
    assignADPCMSamples();
}

// The controller must already hold this number, because the instrument is used without a null
// test.
void InstrumentListCommands::pushAddedInstrument(int number, bool suppressFirstUpload)
{
    const std::unique_ptr<AbstractInstrument> instrument = controller.getInstrument(number);
    undoStack.push(new AddInstrumentQtCommand(
        widgets.instrumentList, number, QString::fromStdString(instrument->getName()), instrument->getType(), forms,
        this, lockedConfig()->getWriteOnlyUsedSamples(), suppressFirstUpload));
}

void InstrumentListCommands::clearForNewModule()
{
    if (auto manager = forms.lock()) manager->clearAll();
    widgets.instrumentList->clear();
    // The list is empty now, so this passes -1 to the controller, shows "No instrument" and
    // updates the menu rules.
    onSelectionChanged();
}

void InstrumentListCommands::addModuleInstruments()
{
    // The module uploads its samples once by itself, so the items come without an upload.
    for (const int number : controller.getInstrumentIndices())
        pushAddedInstrument(number, true);
}

void InstrumentListCommands::updateColors(const ColorPalette& palette)
{
    const auto& colors = palette.instrumentList;
    // HexArgb keeps the alpha value, which the default colour name drops: half-transparent black
    // gives "#80000000".
    const QString text = colors.defaultText.name(QColor::HexArgb);
    auto rule = [&text](const char* selector, const QColor& background) {
        return QString("%1 { color: %2; background: %3; }").arg(selector, text, background.name(QColor::HexArgb));
    };
    widgets.instrumentList->setStyleSheet(rule("QListWidget", colors.background) +
                                          rule("QListWidget::item:hover", colors.hoveredBackground) +
                                          rule("QListWidget::item:selected", colors.selectedBackground) +
                                          rule("QListWidget::item:selected:hover", colors.selectedHoveredBackground));
}

void InstrumentListCommands::detachFromList()
{
    // The editor is a child of the list's viewport and not of the list itself; findChildren
    // searches all levels and so finds it.
    for (QLineEdit* editor : widgets.instrumentList->findChildren<QLineEdit*>()) {
        editor->disconnect(this);
        editor->removeEventFilter(this);
    }
    // Ends both connections made in watchRenamedItem, so rows removed later no longer reach this
    // object.
    widgets.instrumentList->model()->disconnect(this);
}

void InstrumentListCommands::assignADPCMSamples()
{
    // Playback and ticks stop first, so that neither runs while the controller assigns the sample
    // memory.
    hooks.stopPlayback();
    hooks.stopTicks();
    const bool fits = controller.assignADPCMSamples();
    if (auto manager = forms.lock()) manager->onInstrumentADPCMSampleMemoryUpdated();
    if (!fits) {
        QMessageBox box(QMessageBox::Warning, windowText("Warning"),
                        windowText("Insufficient memory size to load ADPCM samples. Please delete the unused samples."),
                        QMessageBox::Ok, &window);
        DialogSeam::exec(box);
    }
    // Reached only after the box is closed, so the ticks stay stopped while it is open. They
    // restart whether or not the samples fit; playback does not.
    hooks.startTicks();
}

void InstrumentListCommands::redrawPatterns() { widgets.patternEditor->onPatternDataGlobalChanged(); }
