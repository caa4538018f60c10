#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>
#include "gui/main_window/main_window_hooks.hpp"

class AbstractBank;
class Configuration;
class HalvorQuintet;
class InstrumentListCommands;
class InstrumentSelectionDialog;
class QAction;
class QListWidget;
class QWidget;

/// Importing chosen instruments from a bank file into the lowest free numbers. The
/// selection dialog plays a note preview of each entry (its keys and MIDI notes); the
/// module's samples come back into the chip when a preview replaced them.
class BankImport : public QObject
{
    Q_OBJECT

public:
    /// `parent` is the parent of the dialogs and boxes; `octaveKeys` work in the
    /// selection dialog too. `windowHooks` must set stopSong.
    BankImport(QListWidget& list, HalvorQuintet& core, std::weak_ptr<Configuration> configuration,
               InstrumentListCommands& commands, QWidget& parent, QList<QAction*> octaveKeys,
               MainWindowHooks windowHooks);
    ~BankImport() override;

    /// Asks for a bank file and imports from it.
    void importFromDialog();
    void importFromFile(const QString& path);

    /// A MIDI note while the selection dialog is open plays its entry (none while an entry
    /// is being prepared); false when no dialog is open.
    bool takeMidiKey(int note, bool isKeyOff);

private:
    QListWidget& instrumentList;
    HalvorQuintet& controller;
    std::weak_ptr<Configuration> config;
    InstrumentListCommands& listCommands;
    QWidget& window;
    QList<QAction*> octaveActions;
    MainWindowHooks hooks;
    bool isLoadingBankPreview = false;
    std::unique_ptr<InstrumentSelectionDialog> bankInstrumentDialog;

    std::shared_ptr<Configuration> lockedConfig() const;
    /// Runs the bank dialog with its note preview; the chosen bank positions, nothing
    /// when it was cancelled. `previewWroteSamples` tells whether a previewed entry put
    /// its samples into the chip's memory.
    std::optional<std::vector<std::size_t>> chooseFromBank(const AbstractBank& bank, bool& previewWroteSamples);
};
