/*
 * Supplies the fallback half of a bank format: the constructor hands the extension, name and two
 * flags to FormatInfo, and load and save throw whatever those flags say until a derived format
 * overrides them.
 */
#include "io/abstract_bank_io.hpp"

#include "io/file_io_error.hpp"

namespace io
{
AbstractBankIO::AbstractBankIO(const std::string& newExtension, const std::string& newName, bool newLoadable,
                               bool newSavable)
    : FormatInfo(newExtension, newName, newLoadable, newSavable)
{}

AbstractBankIO::~AbstractBankIO() = default;

std::unique_ptr<AbstractBank> AbstractBankIO::load(const ByteBuffer&) const
{
    throw FileUnsupportedError(FileType::BANK);
}

void AbstractBankIO::save(ByteBuffer&, std::weak_ptr<InstrumentsManager>, const std::vector<int>&) const
{
    throw FileUnsupportedError(FileType::BANK);
}
}  // namespace io
