#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include "io/abstract_instrument_io.hpp"
#include "io/property_records.hpp"

namespace io
{
// The system's own instrument file (.hqi): one instrument and the data of every
// property it uses. The file stores no numbers: the instrument names its
// arpeggios, pitches and drum-kit samples by their order among the property
// subsections of their kind, and loading places each stored property at a free
// number of the manager it loads into.
class HqiIO final : public AbstractInstrumentIO
{
public:
    static constexpr uint32_t fileVersion = 0x10500;  // 1.5.0

    HqiIO();

    // The stored name is used, not `instrumentName`. A damaged file, or one that
    // needs more free properties than the manager has, fails with an
    // io::FileIOError for an instrument and leaves the manager unchanged.
    std::unique_ptr<AbstractInstrument> load(const ByteBuffer& container, const std::string& instrumentName,
                                             std::weak_ptr<InstrumentsManager> instrumentsManager,
                                             int instrumentNumber) const override;
    // Appends the file of an existing instrument (std::invalid_argument for an
    // empty number); the container is untouched when the save fails.
    void save(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
              int instrumentNumber) const override;

    // Whether the bytes begin as an instrument file of ours, whatever the file is called.
    static bool hasSignature(const ByteBuffer& container);

    // How a file of the version reads its property records.
    static PropertyReadRules propertyReadRules(uint32_t version);
};
}  // namespace io
