#pragma once

#include <memory>
#include <string>
#include "io/byte_buffer.hpp"
#include "io/format_info.hpp"

class AbstractInstrument;
class InstrumentsManager;

namespace io
{
// An instrument file format. `load` returns a new instrument numbered
// `instrumentNumber` for the caller to add (its properties are already in the
// manager); the defaults throw io::FileUnsupportedError for an instrument.
class AbstractInstrumentIO : public FormatInfo
{
public:
    AbstractInstrumentIO(const std::string& newExtension, const std::string& newName, bool newLoadable,
                         bool newSavable);
    virtual ~AbstractInstrumentIO();

    virtual std::unique_ptr<AbstractInstrument> load(const ByteBuffer& container, const std::string& instrumentName,
                                                     std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                     int instrumentNumber) const;
    virtual void save(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
                      int instrumentNumber) const;
};
}  // namespace io
