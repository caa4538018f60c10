#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "io/abstract_bank_io.hpp"
#include "io/instrument_section.hpp"
#include "io/property_records.hpp"

class AbstractInstrument;

namespace io
{
// The system's own bank file (.hqb): chosen instruments of a module with the
// properties they use, each stored once under its number in the module. Reading
// only cuts the file into one container per instrument record and one for the
// property data (an HqBank); an instrument is decoded when it is imported.
class HqbIO final : public AbstractBankIO
{
public:
    static constexpr uint32_t fileVersion = 0x10300;  // 1.3.0
    // What findPropertyOffset answers when the property data has no such record.
    static constexpr size_t noRecord = static_cast<size_t>(-1);

    HqbIO();

    std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const override;
    // Whether the bytes begin as a bank file of ours, whatever the file is called.
    static bool hasSignature(const ByteBuffer& container);
    // Writes the given instruments in ascending order, whatever order they come
    // in (std::invalid_argument, with the container untouched, for a number
    // that holds no instrument).
    void save(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
              const std::vector<int>& instrumentNumbers) const override;

    // Builds the instrument of one stored record, placing the properties it
    // uses at free numbers of the manager. A damaged record, or one that needs
    // more free properties than the manager has, fails with an io::FileIOError
    // for a bank and leaves the manager unchanged.
    static std::unique_ptr<AbstractInstrument> loadInstrument(const ByteBuffer& record, const ByteBuffer& propertyData,
                                                              std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                              int instrumentNumber, uint32_t version);
    // The offset of the content (just past the length field) of the first record
    // of subsection id `kindId` numbered `number`, or noRecord.
    static size_t findPropertyOffset(const ByteBuffer& propertyData, int kindId, int number);

    static PropertyReadRules propertyReadRules(uint32_t version);
    static InstrumentSectionRules instrumentRules(uint32_t version);
};
}  // namespace io
