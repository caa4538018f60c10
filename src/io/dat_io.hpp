#pragma once

#include <memory>
#include <string>
#include "io/abstract_bank_io.hpp"

class InstrumentFM;

namespace io
{
// MUCOM88 voice files (.dat): exactly 256 records of 32 bytes, a byte that is
// not read, 25 voice bytes and a name of up to 6 characters each.
class DatIO final : public AbstractBankIO
{
public:
    DatIO();
    std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const override;

    // One record's 25 voice bytes as a new FM instrument with the given name.
    static std::unique_ptr<InstrumentFM> loadInstrument(const ByteBuffer& voice, const std::string& name,
                                                        std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                        int instrumentNumber);
};
}  // namespace io
