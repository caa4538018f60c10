#include "io/ff_bank.hpp"

#include "instrument/instrument_fm.hpp"
#include "io/ff_io.hpp"

FfBank::FfBank(io::VoiceRecords records) : VoiceRecordBank(std::move(records), &io::FfIO::loadInstrument) {}
