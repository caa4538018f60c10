#pragma once

#include <QString>

/// How the bookmark and key-signature forms write orders and steps: two upper-case
/// hexadecimal digits, or three decimal ones, as the pattern editor's row numbers.
struct RowNumberFormat
{
    int width = 2;
    int base = 16;

    static RowNumberFormat of(bool showHex) { return showHex ? RowNumberFormat{2, 16} : RowNumberFormat{3, 10}; }
};

inline bool operator==(const RowNumberFormat& a, const RowNumberFormat& b)
{
    return a.width == b.width && a.base == b.base;
}

inline bool operator!=(const RowNumberFormat& a, const RowNumberFormat& b) { return !(a == b); }

/// The number right-aligned and filled with '0' to the format's width, in upper case.
QString formatRowNumber(int value, RowNumberFormat format);

/// "name (order,step)"; an empty name shows as `unnamedWord`, the stored name stays empty.
QString makeBookmarkRowText(const QString& name, const QString& unnamedWord, int order, int step,
                            RowNumberFormat format);

/// "order,step: key name".
QString makeKeySignatureRowText(const QString& keyName, int order, int step, RowNumberFormat format);

/// An instrument number as the instrument list writes it: two upper-case hex digits.
QString makeInstrumentNumberText(int number);
