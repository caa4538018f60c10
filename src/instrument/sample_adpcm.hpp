#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "instrument/abstract_instrument_property.hpp"

/// An ADPCM-B sample, already coded as the chip stores it. The start and stop
/// addresses record where the last upload put it in chip memory; they are not
/// part of the sample's identity.
class SampleADPCM final : public AbstractInstrumentProperty
{
public:
    explicit SampleADPCM(int newNumber);

    int getRootKeyNumber() const;
    void setRootKeyNumber(int key);
    int getRootDeltaN() const;
    void setRootDeltaN(int deltaN);
    bool isRepeatable() const;
    void setRepeatEnabled(bool enabled);

    std::vector<std::uint8_t> getSamples() const;
    void storeSamples(const std::vector<std::uint8_t>& samples);
    void storeSamples(std::vector<std::uint8_t>&& samples);
    /// One zero byte, addresses 0.
    void clearSample();

    std::size_t getStartAddress() const;
    void setStartAddress(std::size_t address);
    std::size_t getStopAddress() const;
    void setStopAddress(std::size_t address);

    bool isEdited() const override;
    void clearParameters() override;

    /// Same number and values (addresses included), no users.
    std::unique_ptr<SampleADPCM> clone() const;
    /// Root key, delta-N, repeat and bytes; addresses do not count.
    bool operator==(const SampleADPCM& other) const;
    bool operator!=(const SampleADPCM& other) const { return !(*this == other); }

private:
    int rootKeyNumber;
    int rootDeltaN;
    bool repeat;
    std::vector<std::uint8_t> rawSample;
    std::size_t startAddress;
    std::size_t stopAddress;
};
