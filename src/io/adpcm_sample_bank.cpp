/*
 * Turns raw ADPCM-B data found in bank files into instruments, in two separate stages. First
 * readBlockAddressedSamples walks an address table and copies each usable stretch out through
 * readSampleBytes, and AdpcmSampleBank keeps such copies. Later loadInstrument passes one of them
 * to createAdpcmSampleInstrument, the only stage that needs the instruments manager.
 */
#include "io/adpcm_sample_bank.hpp"

#include <algorithm>
#include <stdexcept>
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instruments_manager.hpp"
#include "io/file_io_error.hpp"
#include "io/import_image.hpp"

namespace io
{
namespace
{
constexpr int deltaNMax = 0xFFFF;
constexpr int64_t blockSize = 32;
}  // namespace

std::unique_ptr<InstrumentADPCM> createAdpcmSampleInstrument(const std::vector<uint8_t>& data,
                                                             const AdpcmSampleSettings& settings,
                                                             const std::weak_ptr<InstrumentsManager>& manager,
                                                             int instNum)
{
    // The shared pointer keeps the manager alive while the raw pointer from get() is used below.
    const std::shared_ptr<InstrumentsManager> owner = lockInstrumentsManager(manager);
    const int sample = owner->findFirstFreeSampleADPCM(0);
    // Checked before the instrument is made or any sample property is written, so running out of
    // samples leaves no partial import.
    if (sample < 0) throw FileCorruptionError(FileType::BANK, 0);

    auto instrument = std::make_unique<InstrumentADPCM>(instNum, "", owner.get());
    instrument->setSampleNumber(sample);
    owner->storeSampleADPCMRawSample(sample, data);
    owner->setSampleADPCMRootKeyNumber(sample, settings.rootKey);
    owner->setSampleADPCMRootDeltaN(sample, std::clamp(settings.rootDeltaN, 0, deltaNMax));
    if (settings.repeat) owner->setSampleADPCMRepeatEnabled(sample, *settings.repeat);
    return instrument;
}

std::optional<std::vector<uint8_t>> readSampleBytes(const ImportImage& file, int64_t offset, int64_t length,
                                                    size_t memoryStart)
{
    const auto size = static_cast<int64_t>(file.size());
    // The comparison is signed and 64 bits wide, so a negative offset is refused here, before the
    // casts to size_t could turn it into a huge position.
    if (offset < static_cast<int64_t>(memoryStart) || offset >= size || length <= 0) return std::nullopt;
    // With a file of 1024 bytes, offset 1000 and length 64 give the 24 bytes that are left.
    const int64_t available = std::min(length, size - offset);
    return file.slice(static_cast<size_t>(offset), static_cast<size_t>(available));
}

std::vector<AdpcmBankSample> readBlockAddressedSamples(const ImportImage& file, size_t tablePos, size_t entryCount,
                                                       size_t memoryPos, int64_t memoryAddress,
                                                       const AdpcmSampleSettings& settings)
{
    std::vector<AdpcmBankSample> samples;
    for (size_t i = 0; i < entryCount; ++i) {
        const int64_t start = file.u16le(tablePos + 4 * i);
        const int64_t stop = file.u16le(tablePos + 4 * i + 2);
        if (start >= stop) continue;
        // A start below memoryAddress gives a negative distance, which signed arithmetic preserves
        // for readSampleBytes to judge. With memoryAddress 0 and memoryPos 1024, start 2 and stop
        // 3 give offset 2 * 32 + 1024 = 1088 and length 2 * 32 = 64.
        const int64_t offset = (start - memoryAddress) * blockSize + static_cast<int64_t>(memoryPos);
        if (auto data = readSampleBytes(file, offset, (stop - start + 1) * blockSize, memoryPos)) {
            samples.push_back({static_cast<int>(i), std::move(*data), settings});
        }
    }
    return samples;
}
}  // namespace io

AdpcmSampleBank::AdpcmSampleBank(std::vector<io::AdpcmBankSample> newSamples) : samples(std::move(newSamples)) {}

size_t AdpcmSampleBank::getNumInstruments() const { return samples.size(); }

std::string AdpcmSampleBank::getInstrumentIdentifier(size_t index) const
{
    return std::to_string(samples.at(index).entryNumber);
}

std::string AdpcmSampleBank::getInstrumentName(size_t index) const
{
    // No element is read for the empty name, so the range is tested by hand to fail with the same
    // exception type as at() in the neighbouring methods.
    if (index >= samples.size()) throw std::out_of_range("AdpcmSampleBank: no sample " + std::to_string(index));
    return "";
}

std::unique_ptr<AbstractInstrument> AdpcmSampleBank::loadInstrument(
    size_t index, std::weak_ptr<InstrumentsManager> instrumentsManager, int instrumentNumber) const
{
    const io::AdpcmBankSample& sample = samples.at(index);
    return io::createAdpcmSampleInstrument(sample.data, sample.settings, instrumentsManager, instrumentNumber);
}
