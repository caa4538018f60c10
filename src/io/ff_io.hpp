#pragma once

#include <memory>
#include <string>
#include "io/abstract_bank_io.hpp"

class InstrumentFM;

namespace io
{
// PMD FF voice files (.ff): 1 to 256 records of 32 bytes, 25 voice bytes and a
// name of up to 7 characters each.
class FfIO final : public AbstractBankIO
{
public:
    FfIO();
    std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const override;

    // One record's 25 voice bytes as a new FM instrument with the given name.
    static std::unique_ptr<InstrumentFM> loadInstrument(const ByteBuffer& voice, const std::string& name,
                                                        std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                        int instrumentNumber);
};
}  // namespace io
