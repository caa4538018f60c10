#pragma once

#include <memory>
#include <string>
#include <vector>
#include "io/abstract_bank.hpp"
#include "io/byte_buffer.hpp"
#include "io/format_info.hpp"

class InstrumentsManager;

namespace io
{
// A bank file format. `load` returns a new bank owned by the caller; the
// defaults throw io::FileUnsupportedError for a bank.
class AbstractBankIO : public FormatInfo
{
public:
    AbstractBankIO(const std::string& newExtension, const std::string& newName, bool newLoadable, bool newSavable);
    virtual ~AbstractBankIO();

    virtual std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const;
    virtual void save(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
                      const std::vector<int>& instrumentNumbers) const;
};
}  // namespace io
