#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include "gui/main_window/instrument_file_dialog_texts.hpp"
#include "gui/widgets/file_io_error_message_box.hpp"
#include "io/file_io_error.hpp"
#include "io/file_type.hpp"

class Configuration;
class QWidget;

/// The steps the instrument files and the bank import share: where their dialogs start,
/// their filters, and how a failure is reported.
namespace instrument_files
{
QString directoryOf(const QString& path);
/// The working folder; "./" when none is set.
QString startDirectory(const Configuration& configuration);
/// Every instrument number is taken: the file's instruments cannot come in.
void showInstrumentLimitMessage(QWidget* parent, const QString& path);

/// The filter list of an open dialog for one format registry, with the filter chosen
/// the previous time preselected.
struct OpenFilters
{
    template <class Registry>
    OpenFilters(const Registry& formats, int storedIndex)
        : entries(dialogFilters(formats.getLoadFilterList(), formats.getLoadFilterExtensions())),
          selected(filterAt(entries, storedIndex))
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
}  // namespace instrument_files
