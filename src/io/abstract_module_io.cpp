/*
 * Supplies the base behaviour of a module format: its descriptive data goes to FormatInfo, and
 * load and save throw at once, leaving the module, the instruments manager and the container
 * untouched.
 */
#include "io/abstract_module_io.hpp"

#include "io/file_io_error.hpp"

namespace io
{
AbstractModuleIO::AbstractModuleIO(const std::string& newExtension, const std::string& newName, bool newLoadable,
                                   bool newSavable)
    : FormatInfo(newExtension, newName, newLoadable, newSavable)
{}

AbstractModuleIO::~AbstractModuleIO() = default;

void AbstractModuleIO::load(const ByteBuffer&, std::weak_ptr<Module>, std::weak_ptr<InstrumentsManager>) const
{
    throw FileUnsupportedError(FileType::MODULE);
}

void AbstractModuleIO::save(ByteBuffer&, std::weak_ptr<Module>, std::weak_ptr<InstrumentsManager>) const
{
    throw FileUnsupportedError(FileType::MODULE);
}
}  // namespace io
