/*
 * Passes the kept records to the base class along with FfIO::loadInstrument, which decodes them.
 */
#include "io/ff_bank.hpp"

#include "instrument/instrument_fm.hpp"
#include "io/ff_io.hpp"

FfBank::FfBank(io::VoiceRecords newRecords) : VoiceRecordBank(std::move(newRecords), &io::FfIO::loadInstrument) {}
