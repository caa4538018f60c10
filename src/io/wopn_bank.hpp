#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>
#include "io/abstract_bank.hpp"
#include "io/wopn2.hpp"

// The voices of a parsed WOPN2 bank, melodic banks first, blank voices left
// out. Identifiers read "M000:000:005": melodic or percussion, bank MSB, bank
// LSB, program.
class WopnBank final : public AbstractBank
{
public:
    explicit WopnBank(std::unique_ptr<wopn2::BankFile> newBank);

    size_t getNumInstruments() const override;
    std::string getInstrumentIdentifier(size_t index) const override;
    std::string getInstrumentName(size_t index) const override;
    std::unique_ptr<AbstractInstrument> loadInstrument(size_t index,
                                                       std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                       int instrumentNumber) const override;

private:
    struct Entry
    {
        bool percussion;
        size_t bank;
        int msb;
        int lsb;
        int program;
    };

    std::unique_ptr<wopn2::BankFile> bank;
    std::vector<Entry> entries;

    const wopn2::InstrumentRecord& recordOf(const Entry& entry) const;
};
