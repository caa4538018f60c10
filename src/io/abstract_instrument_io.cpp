/*
 * Supplies the base behaviour of an instrument format, passing the extension, name and two flags
 * to FormatInfo and refusing both loading and saving by default.
 */
#include "io/abstract_instrument_io.hpp"

#include "instrument/abstract_instrument.hpp"
#include "io/file_io_error.hpp"

namespace io
{
AbstractInstrumentIO::AbstractInstrumentIO(const std::string& newExtension, const std::string& newName,
                                           bool newLoadable, bool newSavable)
    : FormatInfo(newExtension, newName, newLoadable, newSavable)
{}

AbstractInstrumentIO::~AbstractInstrumentIO() = default;

// The parameters are unnamed because nothing is read from them, and the refusal does not depend on
// the flags given to the constructor.
std::unique_ptr<AbstractInstrument> AbstractInstrumentIO::load(const ByteBuffer&, const std::string&,
                                                               std::weak_ptr<InstrumentsManager>, int) const
{
    throw FileUnsupportedError(FileType::INSTRUMENT);
}

void AbstractInstrumentIO::save(ByteBuffer&, std::weak_ptr<InstrumentsManager>, int) const
{
    throw FileUnsupportedError(FileType::INSTRUMENT);
}
}  // namespace io
