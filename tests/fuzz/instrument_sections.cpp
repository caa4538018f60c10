// Feeds arbitrary bytes to the instrument and property section readers, which
// need no song model and so run many times faster than the whole module
// reader. The first byte picks the file version whose rules apply and which
// section the rest is; every input must be read or refused with an
// io::FileIOError.
#include <cstddef>
#include <cstdint>
#include <memory>
#include "instrument/instruments_manager.hpp"
#include "io/bounded_reader.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"
#include "io/instrument_section.hpp"
#include "io/property_section.hpp"
#include "io/manager_write_log.hpp"
#include "fuzz/reusable_manager.hpp"
#include "fuzz/seed_framing.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint32_t version = fuzz_support::sectionVersionOf(data[0]);
    const bool instruments = fuzz_support::isInstrumentSection(data[0]);
    ByteBuffer content;
    content.appendArray(data + 1, size - 1);

    static fuzz_support::ReusableManager reusable(true);
    InstrumentsManager& manager = *reusable.get();
    io::ManagerWriteLog log(manager);
    try {
        io::BoundedReader section(content, FileType::MODULE);
        if (instruments)
            io::readInstrumentSection(section, manager, io::InstrumentSectionRules::forModuleVersion(version));
        else
            io::readPropertySection(section, manager, io::PropertyReadRules::forModuleVersion(version));
    } catch (const io::FileIOError&) {}
    reusable.markWritten(log);
    return 0;
}
