#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "io/abstract_bank.hpp"

class InstrumentADPCM;

namespace io
{
class ImportImage;

// What a sample bank format gives every sample it imports.
struct AdpcmSampleSettings
{
    int rootKey;
    int rootDeltaN;
    std::optional<bool> repeat;  // empty: the sample property's default
};

struct AdpcmBankSample
{
    int entryNumber;            // in the file's table; empty entries leave gaps
    std::vector<uint8_t> data;  // ADPCM-B
    AdpcmSampleSettings settings;
};

// A new unnamed ADPCM instrument numbered `instNum` with a free sample holding
// `data`. The root delta-N is limited to the chip's 16-bit field. No free
// sample fails as io::FileCorruptionError of the bank type at 0.
std::unique_ptr<InstrumentADPCM> createAdpcmSampleInstrument(const std::vector<uint8_t>& data,
                                                             const AdpcmSampleSettings& settings,
                                                             const std::weak_ptr<InstrumentsManager>& manager,
                                                             int instNum);

// The `length` bytes at `offset` of the file, cut at its end; empty when the
// sample would begin before `memoryStart` or at or past the end of the file,
// so that a table entry can never steer a read outside the sample data.
std::optional<std::vector<uint8_t>> readSampleBytes(const ImportImage& file, int64_t offset, int64_t length,
                                                    size_t memoryStart);

// The samples of a table of `entryCount` (start, stop) pairs of 16-bit block
// addresses at `tablePos`, a block being 32 bytes and the stop block included.
// An entry is a sample when its start lies below its stop. Block
// `memoryAddress` lies at file offset `memoryPos`, and every sample is read
// from its own address, whatever the order of the table; a sample that would
// start before `memoryPos` or past the end of the file is left out.
std::vector<AdpcmBankSample> readBlockAddressedSamples(const ImportImage& file, size_t tablePos, size_t entryCount,
                                                       size_t memoryPos, int64_t memoryAddress,
                                                       const AdpcmSampleSettings& settings);
}  // namespace io

// The samples of a sample bank file, identified by their entry numbers and
// unnamed.
class AdpcmSampleBank : public AbstractBank
{
public:
    explicit AdpcmSampleBank(std::vector<io::AdpcmBankSample> newSamples);

    size_t getNumInstruments() const override;
    std::string getInstrumentIdentifier(size_t index) const override;
    std::string getInstrumentName(size_t index) const override;
    std::unique_ptr<AbstractInstrument> loadInstrument(size_t index,
                                                       std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                       int instrumentNumber) const override;

private:
    std::vector<io::AdpcmBankSample> samples;
};
