/*
 * Sets a unit's data, -1 when no value is given.
 */
#include "instrument/instrument_sequence_base_unit.hpp"

InstrumentSequenceBaseUnit::InstrumentSequenceBaseUnit() : data(-1) {}

InstrumentSequenceBaseUnit::InstrumentSequenceBaseUnit(int newData) : data(newData) {}
