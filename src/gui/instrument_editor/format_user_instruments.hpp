#pragma once

#include <QString>
#include <set>

/// The users line of an instrument editor: the numbers ascending, each in upper-case
/// hexadecimal of at least two digits, joined by "," ({0, 10, 127} gives "00,0A,7F").
QString formatUserInstruments(const std::set<int>& users);
