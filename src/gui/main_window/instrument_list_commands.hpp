#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>
#include "gui/command/instrument_list_target.hpp"
#include "gui/main_window/main_window_hooks.hpp"
#include "instrument/abstract_instrument.hpp"

class QAction;
class PatternEditor;
class DropDetectListWidget;
class ColorPalette;
class Configuration;
class HalvorQuintet;
class InstrumentFormManager;
class MenuEnablingRules;
class QLineEdit;
class QListWidgetItem;
class QMenu;
class QPoint;
class QUndoStack;
class QWidget;

/// The main window's instrument list: its items and selection, every instrument
/// operation (each runs the controller's command, then pushes its mirror on the window's
/// undo stack, whose first redo changes the list), rename in place, swap by drag, the
/// context menu, the instrument clean-ups and the upload of the samples into the chip.
class InstrumentListCommands : public QObject, public InstrumentListTarget
{
    Q_OBJECT

public:
    /// The list, the pattern editor it redraws and the instrument actions it enables.
    struct Widgets
    {
        QAction* actionNew_Instrument = nullptr;
        QAction* actionNew_Drumki_t = nullptr;
        QAction* actionRemove_Instrument = nullptr;
        QAction* actionRename_Instrument = nullptr;
        QAction* actionClone_Instrument = nullptr;
        QAction* actionDeep_Clone_Instrument = nullptr;
        QAction* actionLoad_From_File = nullptr;
        QAction* actionSave_To_File = nullptr;
        QAction* actionImport_From_Bank_File = nullptr;
        QAction* actionExport_To_Bank_File = nullptr;
        QAction* actionEdit = nullptr;
        DropDetectListWidget* instrumentList = nullptr;
        PatternEditor* patternEditor = nullptr;
    };

    /// `newWindow` is the parent of the boxes; `newHooks` must set stopPlayback, stopTicks and
    /// startTicks.
    InstrumentListCommands(Widgets widgetsUsed, HalvorQuintet& newController, std::weak_ptr<Configuration> newConfig,
                           QUndoStack& newUndoStack, std::weak_ptr<InstrumentFormManager> newForms,
                           MenuEnablingRules& newMenuRules, QWidget& newWindow, MainWindowHooks newHooks);

    /// The row of the item carrying the number; the item count when none does.
    int findRowOfInstrument(int number) const;
    /// Makes the item of the instrument current; no item is current when there is none.
    void selectInstrument(int number);
    /// The current item's instrument becomes the controller's current one.
    void onSelectionChanged();
    void selectFirstInstrument();

    /// A new instrument of the cursor track's kind; nothing on a rhythm track.
    void addInstrumentForCurrentTrack();
    void addNewInstrument(InstrumentType type);
    void removeInstrument(int row);
    void cloneCurrentInstrument(bool deep);
    void swapDroppedInstruments(int dropped, int target);
    /// Opens the rename editor on the current item, or commits the rename in progress.
    void renameCurrentInstrument();
    void finishRenamingInstrument();

    std::unique_ptr<QMenu> makeContextMenu() const;
    void showContextMenu(const QPoint& pos);

    /// The clean-ups' work; asking first and resetting the histories is the caller's.
    void removeUnusedInstruments();
    void removeDuplicateInstruments();
    void removeUnusedSamples();

    /// Adds the item of instrument n after the controller added it.
    void pushAddedInstrument(int number, bool suppressFirstUpload);
    /// Empties the list for a module that replaces the current one...
    void clearForNewModule();
    /// ...and fills it with the module's instruments, whose samples the caller uploads.
    void addModuleInstruments();

    void updateColors(const ColorPalette& palette);
    /// Stops following the list and its rename editors, for a window being torn down.
    void detachFromList();

    void assignADPCMSamples() override;
    void redrawPatterns() override;

signals:
    /// The status bar's instrument text: the current instrument or "No instrument".
    void statusTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Widgets widgets;
    HalvorQuintet& controller;
    std::weak_ptr<Configuration> config;
    QUndoStack& undoStack;
    std::weak_ptr<InstrumentFormManager> forms;  ///< the window's, which outlives the list
    MenuEnablingRules& menuRules;
    QWidget& window;
    MainWindowHooks hooks;
    QListWidgetItem* renamingItem = nullptr;
    QLineEdit* renameLineEdit = nullptr;

    std::shared_ptr<Configuration> lockedConfig() const;
    /// Ends a rename whenever its item is taken out of the list.
    void watchRenamedItem();
    /// Ends a rename in progress without renaming (its item goes from the list).
    void dropInstrumentRename();
    void removeInstrumentsForCleanUp(const std::vector<int>& numbers);
};
