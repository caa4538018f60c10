/*
 * Builds the strings for the instrument and bank file dialogs without opening a dialog or a file.
 * Only decodeShiftJisNames changes its argument: it rewrites the names inside the bank.
 */
#include "gui/main_window/instrument_file_dialog_texts.hpp"

#include <QCoreApplication>
#include <QStringDecoder>
#include "io/ff_bank.hpp"
#include "io/mucom88_bank.hpp"

namespace instrument_files
{
QStringList dialogFilters(const std::vector<std::string>& filters, const std::string& loadExtensions)
{
    QStringList entries;
    if (!loadExtensions.empty())
        entries << QCoreApplication::translate("MainWindow", "All supported formats (%1)")
                       .arg(QString::fromStdString(loadExtensions));
    for (const std::string& filter : filters)
        entries << QString::fromStdString(filter);
    return entries;
}

QString filterAt(const QStringList& filters, int index)
{
    if (filters.isEmpty()) return {};
    return index >= 0 && index < filters.size() ? filters.at(index) : filters.first();
}

QString proposedInstrumentFile(const QString& workingDirectory, const QString& name)
{
    QString safeName = name;
    safeName.replace('/', '_').replace('\\', '_');
    return QString("%1/%2.hqi").arg(workingDirectory.isEmpty() ? QString(".") : workingDirectory, safeName);
}

// "kick" and "kick.HQI" become "kick.hqi" and "kick.HQI.hqi".
QString withInstrumentExtension(const QString& file) { return file.endsWith(".hqi") ? file : file + ".hqi"; }

void decodeShiftJisNames(AbstractBank& bank)
{
    VoiceRecordBank* records = dynamic_cast<FfBank*>(&bank);
    if (!records) records = dynamic_cast<Mucom88Bank*>(&bank);
    if (!records) return;
    // Whether this decoder exists depends on the Qt installation. Testing before the loop keeps
    // the stored names from being overwritten with failed conversions.
    QStringDecoder probe("Shift-JIS");
    if (!probe.isValid()) return;
    for (size_t i = 0; i < records->getNumInstruments(); ++i) {
        const std::string stored = records->getInstrumentName(i);
        // A new decoder for each name, so an incomplete character at the end of one cannot carry
        // over into the next.
        QStringDecoder decoder("Shift-JIS");
        const QString name = stored.empty() ? QString() : decoder.decode(QByteArray::fromStdString(stored));
        records->setInstrumentName(i, name.toStdString());
    }
}
}  // namespace instrument_files
