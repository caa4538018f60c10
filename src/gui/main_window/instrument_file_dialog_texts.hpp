#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class AbstractBank;

/// The texts the instrument and bank file dialogs are given, and the names a bank shows.
namespace instrument_files
{
/// A format registry's filter list as dialog entries (order kept); for an open dialog
/// `loadExtensions` (the registry's "*.a *.b" text) adds "All supported formats" first.
QStringList dialogFilters(const std::vector<std::string>& filters, const std::string& loadExtensions = {});
/// The entry to preselect for a stored index: the first entry for an index outside the list.
QString filterAt(const QStringList& filters, int index);
/// "<folder>/<name>.hqi" in the working folder ("." when none), the name's path
/// separators replaced so that it cannot point the dialog into another folder.
QString proposedInstrumentFile(const QString& workingDirectory, const QString& name);
/// The name with ".hqi" appended unless it ends with it already (case-sensitive).
QString withInstrumentExtension(const QString& file);
/// Banks of the PC-98 formats store their names in Shift-JIS: these are decoded into
/// UTF-8 in place. Other banks, and every bank where no Shift-JIS decoder exists, keep
/// their names as stored.
void decodeShiftJisNames(AbstractBank& bank);
}  // namespace instrument_files
