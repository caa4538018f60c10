#pragma once

#include <memory>
#include <string>
#include "io/abstract_instrument_io.hpp"

namespace io
{
// MVSTracker instruments (.ins): a signature, a version digit, the voice's
// name and 25 bytes of FM parameters. The instrument takes the stored name.
class InsIO final : public AbstractInstrumentIO
{
public:
    InsIO();
    std::unique_ptr<AbstractInstrument> load(const ByteBuffer& container, const std::string& instrumentName,
                                             std::weak_ptr<InstrumentsManager> instrumentsManager,
                                             int instrumentNumber) const override;
};
}  // namespace io
