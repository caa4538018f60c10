/*
 * Loads a bank file, lets the user choose entries in a dialog where they can be played first, and
 * adds the chosen ones to the module as instruments. The path runs from the file dialog through
 * loading and choosing to the import loop. While the chooser is open, the dialog is held in a
 * member so that incoming MIDI keys can be routed to it. Previews may overwrite the chip's
 * samples, so a flag carries that fact back to the import, which then assigns the module's samples
 * again.
 */
#include "gui/main_window/bank_import.hpp"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/instrument_selection_dialog.hpp"
#include "gui/main_window/instrument_file_steps.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/seams/file_dialog_seam.hpp"
#include "io/bank_io_manager.hpp"
#include "io/file_storage.hpp"
#include "settings/configuration.hpp"

using namespace instrument_files;

namespace
{
// Looks texts up under the "MainWindow" context; a text translated only under another context
// comes back unchanged.
QString windowText(const char* text) { return QCoreApplication::translate("MainWindow", text); }
}  // namespace

// The list and the parent widget are kept by reference, so both must outlive this object.
BankImport::BankImport(QListWidget& list, HalvorQuintet& core, std::weak_ptr<Configuration> configuration,
                       InstrumentListCommands& commands, QWidget& parent, QList<QAction*> octaveKeys,
                       MainWindowHooks windowHooks)
    : instrumentList(list), controller(core), config(std::move(configuration)), listCommands(commands), window(parent),
      octaveActions(std::move(octaveKeys)), hooks(std::move(windowHooks))
{}

// Defined where InstrumentSelectionDialog is a complete type, which deleting the held dialog
// needs.
BankImport::~BankImport() = default;

// Turns the weak reference into an owning one for the caller's use, and throws rather than return
// null.
std::shared_ptr<Configuration> BankImport::lockedConfig() const
{
    auto locked = config.lock();
    if (!locked) throw std::logic_error("The configuration is gone");
    return locked;
}

// Returns true when the key is used up here, which includes keys swallowed during a preview load.
// A key-on first sends a key-off for the same note, so a repeated note is released before it
// sounds again.
bool BankImport::takeMidiKey(int note, bool isKeyOff)
{
    if (!bankInstrumentDialog || !bankInstrumentDialog->isVisible()) return false;
    if (isLoadingBankPreview) return true;
    bankInstrumentDialog->onJamKeyOffByMidi(note);
    if (!isKeyOff) bankInstrumentDialog->onJamKeyOnByMidi(note);
    return true;
}

void BankImport::importFromDialog()
{
    hooks.stopSong();
    const std::shared_ptr<Configuration> configuration = lockedConfig();
    OpenFilters filters(BankIOManager::getInstance(), configuration->getBankOpenFormat());
    const QString file = FileDialogSeam::instance().getOpenFileName(
        &window, windowText("Open bank"), startDirectory(*configuration), filters.joined(), &filters.selected);
    if (file.isEmpty()) return;
    // An index of -1 means no known filter was chosen, so the remembered format stays.
    if (filters.chosenIndex() != -1) configuration->setBankOpenFormat(filters.chosenIndex());
    importFromFile(file);
}

void BankImport::importFromFile(const QString& path)
{
    hooks.stopSong();
    const std::optional<ByteBuffer> bytes = io::readWholeFile(path.toStdString());
    if (!bytes) {
        FileIOErrorMessageBox::showOpenFailure(path, true, FileType::BANK, &window);
        return;
    }
    std::unique_ptr<AbstractBank> bank;
    reportingFileErrors(&window, path, true, FileType::BANK, [&] {
        bank = BankIOManager::getInstance().loadBank(*bytes, path.toStdString());
        // Comes after loadBank so that a file that throws while loading leaves the working
        // directory unchanged.
        lockedConfig()->setWorkingDirectory(directoryOf(path).toStdString());
    });
    if (!bank) return;
    // Changes the bank itself, so it has to precede both the chooser and the import, which read
    // from it.
    instrument_files::decodeShiftJisNames(*bank);

    bool previewWroteSamples = false;
    const std::optional<std::vector<std::size_t>> chosen = chooseFromBank(*bank, previewWroteSamples);
    if (!chosen || chosen->empty()) {
        // Nothing comes in; the chip gets back the module's samples a preview replaced.
        if (!chosen || previewWroteSamples) listCommands.assignADPCMSamples();
        return;
    }

    int row = instrumentList.currentRow();
    bool hasADPCM = false;
    reportingFileErrors(&window, path, true, FileType::BANK, [&] {
        // Entries imported before the numbers run out stay. With five chosen and two numbers free,
        // two come in, the third gets -1, the message shows once and row keeps the second number.
        for (const std::size_t index : *chosen) {
            const int number = controller.findFirstFreeInstrumentNumber();
            if (number == -1) {
                showInstrumentLimitMessage(&window, path);
                break;
            }
            controller.importInstrument(*bank, index, number);
            listCommands.pushAddedInstrument(number, true);
            if (controller.getInstrument(number)->getSoundSource() == SoundSource::ADPCM) hasADPCM = true;
            row = number;
        }
    });
    instrumentList.setCurrentRow(row);
    // Also when only FM instruments came in: a preview may have replaced the module's samples.
    if (hasADPCM || previewWroteSamples) listCommands.assignADPCMSamples();
}

// Gives no value when the dialog is cancelled, and an empty vector when it is accepted with
// nothing selected.
std::optional<std::vector<std::size_t>> BankImport::chooseFromBank(const AbstractBank& bank, bool& previewWroteSamples)
{
    bankInstrumentDialog =
        std::make_unique<InstrumentSelectionDialog>(bank, windowText("Select instruments to load:"), config, &window);
    InstrumentSelectionDialog* dialog = bankInstrumentDialog.get();

    // The entry last made ready to play (none yet) and its instrument, numbered 128 and
    // held by the controller's preview manager.
    struct Preview
    {
        std::size_t index = 128;
        std::shared_ptr<AbstractInstrument> instrument;
    };
    auto preview = std::make_shared<Preview>();
    auto prepare = [this, &bank, &previewWroteSamples, preview](std::size_t index) {
        // The index alone is not enough: an entry that failed to build has no instrument and is
        // tried again at the next key. Playing entry 3 twice loads it once; going on to 5 loads
        // anew.
        if (index == preview->index && preview->instrument) return true;
        isLoadingBankPreview = true;  // MIDI notes are dropped meanwhile
        preview->index = index;
        try {
            preview->instrument = controller.loadBankInstrumentForPreview(bank, index);
            if (preview->instrument->getSoundSource() == SoundSource::ADPCM) previewWroteSamples = true;
        } catch (const std::exception&) {
            preview->instrument.reset();  // an entry that cannot be built plays nothing
        }
        // Reached after a caught failure too; otherwise takeMidiKey would go on swallowing notes.
        isLoadingBankPreview = false;
        return preview->instrument != nullptr;
    };
    connect(dialog, &InstrumentSelectionDialog::jamKeyOnEvent, this,
            [this, prepare, preview](std::size_t index, JamKey key) {
                if (!prepare(index)) return;
                controller.jamKeyOnWithInstrument(key, preview->instrument->getSoundSource(),
                                                  !lockedConfig()->getFixJammingVolume(), preview->instrument);
            });
    connect(dialog, &InstrumentSelectionDialog::jamKeyOnMidiEvent, this,
            [this, prepare, preview](std::size_t index, int key) {
                if (!prepare(index)) return;
                controller.jamKeyOnByMidiWithInstrument(key, preview->instrument->getSoundSource(),
                                                        !lockedConfig()->getFixJammingVolume(), preview->instrument);
            });
    // Key-offs do not prepare an entry; with no instrument loaded there is nothing to release.
    connect(dialog, &InstrumentSelectionDialog::jamKeyOffEvent, this, [this, preview](JamKey key) {
        if (preview->instrument) controller.jamKeyOffWithSoundSource(key, preview->instrument->getSoundSource());
    });
    connect(dialog, &InstrumentSelectionDialog::jamKeyOffMidiEvent, this, [this, preview](int key) {
        if (preview->instrument) controller.jamKeyOffByMidiWithSoundSource(key, preview->instrument->getSoundSource());
    });
    dialog->addActions(octaveActions);

    const bool accepted = DialogSeam::exec(*dialog) == QDialog::Accepted;
    std::optional<std::vector<std::size_t>> chosen;
    // Read before the reset below destroys the dialog.
    if (accepted) chosen = dialog->getSelectedIndices();
    bankInstrumentDialog.reset();
    return chosen;
}
