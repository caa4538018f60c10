#include "io/hq_bank.hpp"

#include <utility>
#include "instrument/abstract_instrument.hpp"
#include "io/hqb_io.hpp"

HqBank::HqBank(std::vector<int> instrumentNumbers, std::vector<std::string> names,
               std::vector<ByteBuffer> instrumentRecords, ByteBuffer propertyData, uint32_t version)
    : instrumentRecords_(std::move(instrumentRecords)), propertyData_(std::move(propertyData)),
      instrumentNumbers_(std::move(instrumentNumbers)), names_(std::move(names)), version_(version)
{}

HqBank::HqBank(std::vector<int> instrumentNumbers, std::vector<std::string> names)
    : HqBank(std::move(instrumentNumbers), std::move(names), {}, ByteBuffer(), 0)
{}

size_t HqBank::getNumInstruments() const { return instrumentNumbers_.size(); }

std::string HqBank::getInstrumentIdentifier(size_t index) const { return std::to_string(instrumentNumbers_.at(index)); }

std::string HqBank::getInstrumentName(size_t index) const { return names_.at(index); }

std::unique_ptr<AbstractInstrument> HqBank::loadInstrument(size_t index,
                                                           std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                           int instrumentNumber) const
{
    return io::HqbIO::loadInstrument(instrumentRecords_.at(index), propertyData_, std::move(instrumentsManager),
                                     instrumentNumber, version_);
}
