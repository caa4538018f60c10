#pragma once

#include <QString>
#include "instrument/abstract_instrument.hpp"

class QListWidgetItem;

/// The text of an instrument in the list and in its editor's title: "0A: name" (the
/// number in two upper-case hexadecimal digits, the name as it is).
QString instrumentListItemText(int number, const QString& name);

/// "0A": the number as the list and the status bar show it.
QString instrumentNumberText(int number);

/// A new, unattached list item for the instrument: its kind's icon, its text, the
/// number under Qt::UserRole. A type outside the four kinds throws std::out_of_range.
QListWidgetItem* createInstrumentListItem(int number, InstrumentType type, const QString& name);

/// An ADPCM instrument or a drum kit: the kinds whose samples live in the chip's memory.
bool usesADPCMSamples(InstrumentType type);
