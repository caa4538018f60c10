// Instrument and bank files: loading instrument files into the lowest free numbers,
// saving one, importing from a bank (BankImport) and exporting chosen instruments as a
// bank.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/widgets/plain_text_box.hpp"
#include "gui/widgets/file_io_error_message_box.hpp"
#include "gui/instrument_editor/instrument_selection_dialog.hpp"
#include "gui/main_window/bank_import.hpp"
#include "gui/main_window/instrument_file_dialog_texts.hpp"
#include "gui/main_window/instrument_file_steps.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/keyboard_actions.hpp"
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

using namespace instrument_files;

namespace
{
/// Asks whether an existing file that the file dialog did not ask about may be replaced.
bool confirmReplacing(QWidget* parent, const QString& title, const QString& file)
{
    // Only the file name goes into the question, not its folder. No is the preselected button, so
    // confirming the box without a choice keeps the existing file.
    const QString question =
        MainWindow::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(file).fileName());
    return execPlainTextBox(parent, QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) == QMessageBox::Yes;
}

/// Writes the image in place of the file, which stays as it was when the write fails;
/// false after the failure was reported.
bool writeImage(QWidget* parent, const QString& file, const ByteBuffer& image, FileType type)
{
    // Filled by the write when it can tell why it failed. It stays empty for a failure without a
    // text, and that difference picks the box below.
    std::string reason;
    if (io::writeFileAtomically(file.toStdString(), image, &reason)) return true;
    // A failure without a reason is reported as a file that could not be opened; one with a reason
    // shows that text. Either way the caller gets false and must not treat the file as saved.
    if (reason.empty())
        FileIOErrorMessageBox::showOpenFailure(file, false, type, parent);
    else
        FileIOErrorMessageBox(file, false, type, QString::fromStdString(reason), parent).exec();
    return false;
}
}  // namespace

void MainWindow::on_actionLoad_From_File_triggered()
{
    const std::shared_ptr<Configuration> configuration = lockedConfig();
    // The dialog starts with the filter stored by an earlier load. An index of -1 afterwards means
    // the chosen filter is not in the list, and the stored one is then kept.
    OpenFilters filters(InstrumentIOManager::getInstance(), configuration->getInstrumentOpenFormat());
    const QStringList files = FileDialogSeam::instance().getOpenFileNames(
        this, tr("Open instrument"), startDirectory(*configuration), filters.joined(), &filters.selected);
    // A cancelled dialog gives an empty list and leaves the stored filter alone, even if the user
    // switched it before cancelling.
    if (files.isEmpty()) return;
    if (filters.chosenIndex() != -1) configuration->setInstrumentOpenFormat(filters.chosenIndex());
    // Each file asks for a free number itself, after the one before it was loaded: with 0, 1 and 3
    // in use, two files go to 2 and 4. A file that cannot be read ends only its own call, and the
    // next one is still tried.
    for (const QString& file : files)
        loadInstrumentFile(file);
}

void MainWindow::loadInstrumentFile(const QString& path)
{
    // The number is looked up before the file is read, so a full list (-1) is reported without
    // touching the disk.
    const int number = controller->findFirstFreeInstrumentNumber();
    if (number == -1) {
        showInstrumentLimitMessage(this, path);
        return;
    }
    const std::optional<ByteBuffer> bytes = io::readWholeFile(path.toStdString());
    if (!bytes) {
        FileIOErrorMessageBox::showOpenFailure(path, true, FileType::INSTRUMENT, this);
        return;
    }
    reportingFileErrors(this, path, true, FileType::INSTRUMENT, [&] {
        // The instrument must exist in the controller before the list gets its item. If loading
        // throws, the remaining steps are skipped: no item is added, the selection stays and the
        // working directory is not changed.
        controller->loadInstrument(*bytes, path.toStdString(), number);
        // With 0, 1 and 3 in use the new number is 2: rows 0 and 1 come before it, so row 2 is
        // selected below. That holds only while the lowest free number is used; with gaps below
        // it, row and number would differ.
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
    // The number comes from the item's data and not from its row, because numbers may have gaps:
    // in a list of 0, 2 and 5, row 1 is instrument 2.
    const int number = item->data(Qt::UserRole).toInt();
    // Used for the proposed file name only. The bytes are made further down by the controller,
    // from the number.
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
    // From here on this name alone counts: for the question about replacing, the write, the error
    // boxes and the stored directory. If the name typed already had its extension, both are equal
    // and no second question is asked.
    const QString file = instrument_files::withInstrumentExtension(chosen);
    // The dialog asked about the name as typed, not about the one with the extension.
    if (file != chosen && QFileInfo::exists(file) && !confirmReplacing(this, tr("Save instrument"), file)) return;

    reportingFileErrors(this, file, false, FileType::INSTRUMENT, [&] {
        // The whole image is built in memory before the disk is touched, so an exception while
        // saving the instrument leaves an existing file as it was.
        ByteBuffer image;
        controller->saveInstrument(image, number);
        // The directory is remembered only after a successful write; a failed one was already
        // reported by writeImage.
        if (writeImage(this, file, image, FileType::INSTRUMENT))
            configuration->setWorkingDirectory(directoryOf(file).toStdString());
    });
}

void MainWindow::on_actionImport_From_Bank_File_triggered() { bankImport->importFromDialog(); }

// The same BankImport object serves the dialog and a given path. midiKeyEvent also offers it each
// note before an instrument may play it, so it has to live as long as the window takes MIDI input.
void MainWindow::importInstrumentsFromBank(const QString& path) { bankImport->importFromFile(path); }

void MainWindow::on_actionExport_To_Bank_File_triggered()
{
    // The dialog answers with positions in this list, not with instrument numbers. The list is
    // therefore kept until the selection has been translated back below.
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
    // Turns positions into numbers: with instruments 0, 3 and 7 listed, positions 1 and 2 export 3
    // and 7. at() throws for a position outside the list instead of reading past its end.
    for (const std::size_t index : dialog.getSelectedIndices())
        chosen.push_back(numbers.at(index));
    // Accepting the dialog with nothing selected ends here, before a file is created or replaced.
    if (chosen.empty()) return;

    // Written under exactly the name chosen: the user may keep a name without extension.
    reportingFileErrors(this, file, false, FileType::BANK, [&] {
        // The name is not altered after the file dialog, so confirmReplacing is not needed here as
        // it is for a single instrument. The image is again complete before the write begins.
        ByteBuffer image;
        controller->exportInstrumentsToBankFile(image, chosen);
        if (writeImage(this, file, image, FileType::BANK))
            lockedConfig()->setWorkingDirectory(directoryOf(file).toStdString());
    });
}
