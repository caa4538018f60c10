/*
 * Gives the base bank the records and the DAT loader.
 */
#include "io/mucom88_bank.hpp"

#include "instrument/instrument_fm.hpp"
#include "io/dat_io.hpp"

Mucom88Bank::Mucom88Bank(io::VoiceRecords newRecords)
    : VoiceRecordBank(std::move(newRecords), &io::DatIO::loadInstrument)
{}
