#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "io/abstract_bank.hpp"
#include "io/byte_buffer.hpp"

// The bank of a .hqb file: the stored instrument records, each decoded only when
// it is imported. Built from numbers and names alone, it is the list from which
// the instruments of a bank export are chosen, and holds nothing to import.
// Immutable once built.
class HqBank final : public AbstractBank
{
public:
    HqBank(std::vector<int> newInstrumentNumbers, std::vector<std::string> newNames,
           std::vector<ByteBuffer> newInstrumentRecords, ByteBuffer newPropertyData, uint32_t newVersion);
    HqBank(std::vector<int> newInstrumentNumbers, std::vector<std::string> newNames);

    size_t getNumInstruments() const override;
    // The stored instrument number in decimal.
    std::string getInstrumentIdentifier(size_t index) const override;
    std::string getInstrumentName(size_t index) const override;
    std::unique_ptr<AbstractInstrument> loadInstrument(size_t index,
                                                       std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                       int instrumentNumber) const override;

private:
    std::vector<ByteBuffer> instrumentRecords;
    ByteBuffer propertyData;
    std::vector<int> instrumentNumbers;
    std::vector<std::string> names;
    uint32_t version;
};
