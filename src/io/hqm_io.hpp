#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include "io/abstract_module_io.hpp"
#include "io/byte_buffer.hpp"

class Module;
class InstrumentsManager;

namespace io
{
// The system's own module file (.hqm): a 24-byte header, then the MODULE,
// INSTRMNT, INSTPROP, GROOVE and SONG sections. The reader accepts every older
// version and converts it; it trusts no length, count or number in the file.
class HqmIO final : public AbstractModuleIO
{
public:
    static constexpr uint32_t fileVersion = 0x10600;  // 1.6.0
    // The steps the songs of one file may make the model allocate (the patterns
    // that orders name or steps are written to): about 16 million, some 3 GB,
    // far beyond any module a person would write, but not beyond what a damaged
    // file of a few bytes could otherwise demand.
    static constexpr size_t defaultStepBudget = size_t{1} << 24;

    explicit HqmIO(size_t newStepBudget = defaultStepBudget);

    // Loads into a freshly created module and a freshly cleared manager. A damaged
    // file fails with io::FileCorruptionError at the field that failed, a newer
    // one with io::FileVersionError; what was read before stays for the caller.
    void load(const ByteBuffer& container, std::weak_ptr<Module> module,
              std::weak_ptr<InstrumentsManager> instrumentsManager) const override;
    // Appends the whole image; a value the format cannot hold fails with an
    // io::FileIOError that says which.
    void save(ByteBuffer& container, std::weak_ptr<Module> module,
              std::weak_ptr<InstrumentsManager> instrumentsManager) const override;

    // Reads an INSTRMNT section whose length field is at `pos`; returns the
    // position of the next section.
    static size_t loadInstrumentSection(InstrumentsManager& instrumentsManager, const ByteBuffer& buffer, size_t pos,
                                        uint32_t version);

private:
    size_t stepBudget;
};
}  // namespace io
