/*
 * Turns orders, steps and instrument numbers into zero-filled text and builds the bookmark and
 * key-signature rows from them.
 */
#include "gui/dialogs/row_texts.hpp"

QString formatRowNumber(int value, RowNumberFormat format)
{
    // The width is a minimum: 26 gives "1A" in hex or "026" in decimal, while 300 in hex gives
    // "12C".
    return QString("%1").arg(value, format.width, format.base, QChar('0')).toUpper();
}

QString makeBookmarkRowText(const QString& name, const QString& unnamedWord, int order, int step,
                            RowNumberFormat format)
{
    // One arg call fills the three places together, so a "%2" inside a name stays as typed.
    return QString("%1 (%2,%3)")
        .arg(name.isEmpty() ? unnamedWord : name, formatRowNumber(order, format), formatRowNumber(step, format));
}

QString makeKeySignatureRowText(const QString& keyName, int order, int step, RowNumberFormat format)
{
    return QString("%1,%2: %3").arg(formatRowNumber(order, format), formatRowNumber(step, format), keyName);
}

QString makeInstrumentNumberText(int number) { return formatRowNumber(number, RowNumberFormat::of(true)); }
