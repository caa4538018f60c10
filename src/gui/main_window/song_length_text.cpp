/*
 * Formats a duration, rounding before the split: 59.6 reads "1m00s".
 */
#include "gui/main_window/song_length_text.hpp"

#include <cmath>

QString songLengthText(double seconds)
{
    const long long whole = std::llround(seconds);
    return QString("%1m%2s").arg(whole / 60).arg(whole % 60, 2, 10, QChar('0'));
}
