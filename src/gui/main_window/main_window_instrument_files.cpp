// Instrument and bank files: loading instrument files into the lowest free numbers,
// saving one, importing chosen instruments from a bank (with a note preview of each
// entry) and exporting chosen instruments as a bank.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/widgets/plain_text_box.hpp"
#include "gui/widgets/file_io_error_message_box.hpp"
#include "gui/instrument_editor/instrument_selection_dialog.hpp"
#include "gui/main_window/instrument_file_dialog_texts.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/seams/file_dialog_seam.hpp"
#include "io/bank_io_manager.hpp"
#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "io/hq_bank.hpp"
#include "io/instrument_io_manager.hpp"
#include "settings/configuration.hpp"

namespace
{
QString directoryOf(const QString& path) { return QFileInfo(path).dir().path(); }

QString startDirectory(const Configuration& configuration)
{
    const QString dir = QString::fromStdString(configuration.getWorkingDirectory());
    return dir.isEmpty() ? QString("./") : dir;
}

/// Asks whether an existing file that the file dialog did not ask about may be replaced.
bool confirmReplacing(QWidget* parent, const QString& title, const QString& file)
{
    const QString question =
        MainWindow::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(file).fileName());
    return execPlainTextBox(parent, QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) == QMessageBox::Yes;
}

/// Writes the image in place of the file, which stays as it was when the write fails;
/// false after the failure was reported.
bool writeImage(QWidget* parent, const QString& file, const ByteBuffer& image, FileType type)
{
    std::string reason;
    if (io::writeFileAtomically(file.toStdString(), image, &reason)) return true;
    if (reason.empty())
        FileIOErrorMessageBox::showOpenFailure(file, false, type, parent);
    else
        FileIOErrorMessageBox(file, false, type, QString::fromStdString(reason), parent).exec();
    return false;
}

/// The filter list of an open dialog for one format registry, with the filter chosen
/// the previous time preselected.
struct OpenFilters
{
    template <class Registry>
    OpenFilters(const Registry& formats, int storedIndex)
        : entries(instrument_files::dialogFilters(formats.getLoadFilterList(), formats.getLoadFilterExtensions())),
          selected(instrument_files::filterAt(entries, storedIndex))
    {}
    QString joined() const { return entries.join(";;"); }
    /// The index of the filter the dialog reports as chosen; -1 for a text not in the list.
    int chosenIndex() const { return entries.indexOf(selected); }

    QStringList entries;
    QString selected;
};

/// Runs the operation, reporting what it throws as a failure of the file.
template <class Operation>
void reportingFileErrors(QWidget* parent, const QString& file, bool isLoad, FileType type, Operation&& operation)
{
    try {
        operation();
    } catch (const io::FileIOError& error) {
        FileIOErrorMessageBox(file, isLoad, error, parent).exec();
    } catch (const std::exception& error) {
        FileIOErrorMessageBox(file, isLoad, type, QString::fromStdString(error.what()), parent).exec();
    }
}
}  // namespace

void MainWindow::showInstrumentLimitMessage(const QString& path)
{
    FileIOErrorMessageBox(path, true, FileType::INSTRUMENT,
                          tr("The number of instruments has reached the upper limit."), this)
        .exec();
}

void MainWindow::on_actionLoad_From_File_triggered()
{
    const std::shared_ptr<Configuration> configuration = lockedConfig();
    OpenFilters filters(InstrumentIOManager::getInstance(), configuration->getInstrumentOpenFormat());
    const QStringList files = FileDialogSeam::instance().getOpenFileNames(
        this, tr("Open instrument"), startDirectory(*configuration), filters.joined(), &filters.selected);
    if (files.isEmpty()) return;
    if (filters.chosenIndex() != -1) configuration->setInstrumentOpenFormat(filters.chosenIndex());
    for (const QString& file : files)
        loadInstrumentFile(file);
}

void MainWindow::loadInstrumentFile(const QString& path)
{
    const int number = controller->findFirstFreeInstrumentNumber();
    if (number == -1) {
        showInstrumentLimitMessage(path);
        return;
    }
    const std::optional<ByteBuffer> bytes = io::readWholeFile(path.toStdString());
    if (!bytes) {
        FileIOErrorMessageBox::showOpenFailure(path, true, FileType::INSTRUMENT, this);
        return;
    }
    reportingFileErrors(this, path, true, FileType::INSTRUMENT, [&] {
        controller->loadInstrument(*bytes, path.toStdString(), number);
        instrumentListCommands->pushAddedInstrument(number, false);
        // Every smaller number has an item, so the new one sits at the row of its number.
        ui->instrumentList->setCurrentRow(number);
        lockedConfig()->setWorkingDirectory(directoryOf(path).toStdString());
    });
}

void MainWindow::on_actionSave_To_File_triggered() { saveInstrumentFile(); }

void MainWindow::saveInstrumentFile()
{
    QListWidgetItem* item = ui->instrumentList->currentItem();
    if (!item) return;
    const int number = item->data(Qt::UserRole).toInt();
    const std::unique_ptr<AbstractInstrument> instrument = controller->getInstrument(number);
    if (!instrument) return;

    const std::shared_ptr<Configuration> configuration = lockedConfig();
    const QStringList filters = instrument_files::dialogFilters(InstrumentIOManager::getInstance().getSaveFilterList());
    QString selected = filters.first();
    const QString proposed = instrument_files::proposedInstrumentFile(
        QString::fromStdString(configuration->getWorkingDirectory()), QString::fromStdString(instrument->getName()));
    const QString chosen = FileDialogSeam::instance().getSaveFileName(this, tr("Save instrument"), proposed,
                                                                      filters.join(";;"), &selected);
    if (chosen.isEmpty()) return;
    const QString file = instrument_files::withInstrumentExtension(chosen);
    // The dialog asked about the name as typed, not about the one with the extension.
    if (file != chosen && QFileInfo::exists(file) && !confirmReplacing(this, tr("Save instrument"), file)) return;

    reportingFileErrors(this, file, false, FileType::INSTRUMENT, [&] {
        ByteBuffer image;
        controller->saveInstrument(image, number);
        if (writeImage(this, file, image, FileType::INSTRUMENT))
            configuration->setWorkingDirectory(directoryOf(file).toStdString());
    });
}

void MainWindow::on_actionImport_From_Bank_File_triggered()
{
    stopPlaySong();
    const std::shared_ptr<Configuration> configuration = lockedConfig();
    OpenFilters filters(BankIOManager::getInstance(), configuration->getBankOpenFormat());
    const QString file = FileDialogSeam::instance().getOpenFileName(
        this, tr("Open bank"), startDirectory(*configuration), filters.joined(), &filters.selected);
    if (file.isEmpty()) return;
    if (filters.chosenIndex() != -1) configuration->setBankOpenFormat(filters.chosenIndex());
    importInstrumentsFromBank(file);
}

void MainWindow::importInstrumentsFromBank(const QString& path)
{
    stopPlaySong();
    const std::optional<ByteBuffer> bytes = io::readWholeFile(path.toStdString());
    if (!bytes) {
        FileIOErrorMessageBox::showOpenFailure(path, true, FileType::BANK, this);
        return;
    }
    std::unique_ptr<AbstractBank> bank;
    reportingFileErrors(this, path, true, FileType::BANK, [&] {
        bank = BankIOManager::getInstance().loadBank(*bytes, path.toStdString());
        lockedConfig()->setWorkingDirectory(directoryOf(path).toStdString());
    });
    if (!bank) return;
    instrument_files::decodeShiftJisNames(*bank);

    bool previewWroteSamples = false;
    const std::optional<std::vector<std::size_t>> chosen = chooseFromBank(*bank, previewWroteSamples);
    if (!chosen || chosen->empty()) {
        // Nothing comes in; the chip gets back the module's samples a preview replaced.
        if (!chosen || previewWroteSamples) assignADPCMSamples();
        return;
    }

    int row = ui->instrumentList->currentRow();
    bool hasADPCM = false;
    reportingFileErrors(this, path, true, FileType::BANK, [&] {
        for (const std::size_t index : *chosen) {
            const int number = controller->findFirstFreeInstrumentNumber();
            if (number == -1) {
                showInstrumentLimitMessage(path);
                break;
            }
            controller->importInstrument(*bank, index, number);
            instrumentListCommands->pushAddedInstrument(number, true);
            if (controller->getInstrument(number)->getSoundSource() == SoundSource::ADPCM) hasADPCM = true;
            row = number;
        }
    });
    ui->instrumentList->setCurrentRow(row);
    // Also when only FM instruments came in: a preview may have replaced the module's samples.
    if (hasADPCM || previewWroteSamples) assignADPCMSamples();
}

std::optional<std::vector<std::size_t>> MainWindow::chooseFromBank(const AbstractBank& bank, bool& previewWroteSamples)
{
    bankInstrumentDialog =
        std::make_unique<InstrumentSelectionDialog>(bank, tr("Select instruments to load:"), config, this);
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
        if (index == preview->index && preview->instrument) return true;
        isLoadingBankPreview = true;  // MIDI notes are dropped meanwhile
        preview->index = index;
        try {
            preview->instrument = controller->loadBankInstrumentForPreview(bank, index);
            if (preview->instrument->getSoundSource() == SoundSource::ADPCM) previewWroteSamples = true;
        } catch (const std::exception&) {
            preview->instrument.reset();  // an entry that cannot be built plays nothing
        }
        isLoadingBankPreview = false;
        return preview->instrument != nullptr;
    };
    connect(dialog, &InstrumentSelectionDialog::jamKeyOnEvent, this,
            [this, prepare, preview](std::size_t index, JamKey key) {
                if (!prepare(index)) return;
                controller->jamKeyOnWithInstrument(key, preview->instrument->getSoundSource(),
                                                   !lockedConfig()->getFixJammingVolume(), preview->instrument);
            });
    connect(dialog, &InstrumentSelectionDialog::jamKeyOnMidiEvent, this,
            [this, prepare, preview](std::size_t index, int key) {
                if (!prepare(index)) return;
                controller->jamKeyOnByMidiWithInstrument(key, preview->instrument->getSoundSource(),
                                                         !lockedConfig()->getFixJammingVolume(), preview->instrument);
            });
    connect(dialog, &InstrumentSelectionDialog::jamKeyOffEvent, this, [this, preview](JamKey key) {
        if (preview->instrument) controller->jamKeyOffWithSoundSource(key, preview->instrument->getSoundSource());
    });
    connect(dialog, &InstrumentSelectionDialog::jamKeyOffMidiEvent, this, [this, preview](int key) {
        if (preview->instrument) controller->jamKeyOffByMidiWithSoundSource(key, preview->instrument->getSoundSource());
    });
    dialog->addActions(keyboard->octaveActions());

    const bool accepted = DialogSeam::exec(*dialog) == QDialog::Accepted;
    std::optional<std::vector<std::size_t>> chosen;
    if (accepted) chosen = dialog->getSelectedIndices();
    bankInstrumentDialog.reset();
    return chosen;
}

void MainWindow::on_actionExport_To_Bank_File_triggered()
{
    const std::vector<int> numbers = controller->getInstrumentIndices();
    const HqBank listed(numbers, controller->getInstrumentNames());
    InstrumentSelectionDialog dialog(listed, tr("Select instruments to save:"), config, this);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;

    const QStringList filters = instrument_files::dialogFilters(BankIOManager::getInstance().getSaveFilterList());
    QString selected = filters.first();
    const QString file = FileDialogSeam::instance().getSaveFileName(
        this, tr("Save bank"), startDirectory(*lockedConfig()), filters.join(";;"), &selected);
    if (file.isEmpty()) return;

    std::vector<int> chosen;
    for (const std::size_t index : dialog.getSelectedIndices())
        chosen.push_back(numbers.at(index));
    if (chosen.empty()) return;

    // Written under exactly the name chosen: the user may keep a name without extension.
    reportingFileErrors(this, file, false, FileType::BANK, [&] {
        ByteBuffer image;
        controller->exportInstrumentsToBankFile(image, chosen);
        if (writeImage(this, file, image, FileType::BANK))
            lockedConfig()->setWorkingDirectory(directoryOf(file).toStdString());
    });
}
