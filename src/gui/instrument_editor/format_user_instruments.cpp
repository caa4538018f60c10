/*
 * Formats instrument numbers as hexadecimal text; upper-casing the joined string leaves its commas
 * unchanged.
 */
#include "gui/instrument_editor/format_user_instruments.hpp"

#include <QStringList>

QString formatUserInstruments(const std::set<int>& users)
{
    QStringList numbers;
    for (int number : users)
        numbers << QString("%1").arg(number, 2, 16, QChar('0'));
    return numbers.join(",").toUpper();
}
