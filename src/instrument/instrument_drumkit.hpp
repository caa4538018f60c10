#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include "instrument/abstract_instrument.hpp"

/// A drum kit for the ADPCM track: each assigned key (the note that plays it)
/// sounds an ADPCM sample with its own pitch shift and pan.
///
/// The getters raise std::out_of_range for an unassigned key; the setters of an
/// unassigned key do nothing.
class InstrumentDrumkit final : public AbstractInstrument
{
public:
    InstrumentDrumkit(int newNumber, const std::string& newName, InstrumentsManager* newOwner);
    std::unique_ptr<AbstractInstrument> clone() const override;

    bool isAssignedKey(int key) const;
    /// On: the key becomes sample 0, pitch 0, pan 3, also when already assigned.
    /// Off: the key is removed.
    void setKeyEnabled(int key, bool enabled);
    /// Ascending.
    std::vector<int> getAssignedKeys() const;

    int getSampleNumber(int key) const;
    void setSampleNumber(int key, int n);
    int getPitch(int key) const;
    void setPitch(int key, int pitch);
    int getPan(int key) const;
    void setPan(int key, int pan);

    int getSampleRootKeyNumber(int key) const;
    int getSampleRootDeltaN(int key) const;
    bool getSampleRepeatEnabled(int key) const;
    std::vector<std::uint8_t> getRawSample(int key) const;
    std::size_t getSampleStartAddress(int key) const;
    std::size_t getSampleStopAddress(int key) const;

private:
    struct KitProperty
    {
        int sampleNumber;
        int pitch;
        int pan;
    };
    std::unordered_map<int, KitProperty> keys;
};
