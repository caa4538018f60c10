/*
 * Builds the texts and list items that show an instrument; the item text is composed from the
 * number text, so both write the digits alike.
 */
#include "gui/widgets/instrument_list_item.hpp"

#include <QIcon>
#include <QListWidgetItem>
#include <unordered_map>

// Two is the least width, not a limit: 10 gives "0A", 255 gives "FF" and 256 would give "100".
QString instrumentNumberText(int number) { return QString("%1").arg(number, 2, 16, QChar('0')).toUpper(); }

QString instrumentListItemText(int number, const QString& name)
{
    // The number is upper-cased before the name goes in, so the name keeps its case.
    return QString("%1: ").arg(instrumentNumberText(number)) + name;
}

QListWidgetItem* createInstrumentListItem(int number, InstrumentType type, const QString& name)
{
    // Built once, on the first call; a new instrument type needs an icon here before it can be
    // listed.
    static const std::unordered_map<InstrumentType, QString> icons = {{InstrumentType::FM, ":/icon/inst_fm"},
                                                                      {InstrumentType::SSG, ":/icon/inst_ssg"},
                                                                      {InstrumentType::ADPCM, ":/icon/inst_adpcm"},
                                                                      {InstrumentType::DRUMKIT, ":/icon/inst_kit"}};
    auto* item = new QListWidgetItem(QIcon(icons.at(type)), instrumentListItemText(number, name));
    item->setSizeHint(QSize(130, 17));
    // Stored as an integer so that readers need not parse the hexadecimal text.
    item->setData(Qt::UserRole, number);
    return item;
}

bool usesADPCMSamples(InstrumentType type) { return type == InstrumentType::ADPCM || type == InstrumentType::DRUMKIT; }
