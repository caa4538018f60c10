#pragma once

#include <QString>

/// The estimated length of a song as minutes and two-digit seconds after rounding to
/// the nearest second, halves away from zero: 125.4 reads "2m05s", 60 "1m00s".
QString songLengthText(double seconds);
