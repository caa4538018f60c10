/*
 * Keeps a bank's instrument numbers, names and undecoded records in parallel vectors, so one index
 * addresses the same instrument in each. Listing needs only the numbers and names; importing
 * passes the chosen record to HqbIO::loadInstrument.
 */
#include "io/hq_bank.hpp"

#include <utility>
#include "instrument/abstract_instrument.hpp"
#include "io/hqb_io.hpp"

HqBank::HqBank(std::vector<int> newInstrumentNumbers, std::vector<std::string> newNames,
               std::vector<ByteBuffer> newInstrumentRecords, ByteBuffer newPropertyData, uint32_t newVersion)
    : instrumentRecords(std::move(newInstrumentRecords)), propertyData(std::move(newPropertyData)),
      instrumentNumbers(std::move(newInstrumentNumbers)), names(std::move(newNames)), version(newVersion)
{}

// With no records stored, loadInstrument throws std::out_of_range from at() for any index.
HqBank::HqBank(std::vector<int> newInstrumentNumbers, std::vector<std::string> newNames)
    : HqBank(std::move(newInstrumentNumbers), std::move(newNames), {}, ByteBuffer(), 0)
{}

size_t HqBank::getNumInstruments() const { return instrumentNumbers.size(); }

std::string HqBank::getInstrumentIdentifier(size_t index) const { return std::to_string(instrumentNumbers.at(index)); }

std::string HqBank::getInstrumentName(size_t index) const { return names.at(index); }

std::unique_ptr<AbstractInstrument> HqBank::loadInstrument(size_t index,
                                                           std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                           int instrumentNumber) const
{
    // The record refers to its properties by number, so the property data of the whole bank goes
    // with it, and the version selects the reading rules.
    return io::HqbIO::loadInstrument(instrumentRecords.at(index), propertyData, std::move(instrumentsManager),
                                     instrumentNumber, version);
}
