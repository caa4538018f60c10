#pragma once

#include <memory>
#include <string>
#include <vector>
#include "io/abstract_instrument_io.hpp"
#include "io/byte_buffer.hpp"
#include "io/format_registry.hpp"

class AbstractInstrument;
class InstrumentsManager;

// Instrument files by extension. Saving always writes the system's own "hqi"
// format; loading picks the format by the path's extension, or reads an "hqi" file
// by its content when no format has that extension.
class InstrumentIOManager : public io::FormatRegistry<io::AbstractInstrumentIO>
{
public:
    static InstrumentIOManager& getInstance();

    // Throws std::out_of_range while no "hqi" format is registered.
    void saveInstrument(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
                        int instrumentNumber) const;
    // The file's base name is offered to formats that store no name. Throws
    // std::out_of_range for an extension that no format has.
    std::unique_ptr<AbstractInstrument> loadInstrument(const ByteBuffer& container, const std::string& path,
                                                       std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                       int instrumentNumber) const;

private:
    InstrumentIOManager();
};
