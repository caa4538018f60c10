/*
 * Maps keys to a sample number, pitch and pan, and finds sample data in two steps: key to sample
 * number in the local map, then sample number to data at the owner. A key has to be enabled before
 * its values can be set or read. Enabling is the one way an entry comes into being.
 */
#include "instrument/instrument_drumkit.hpp"

#include <algorithm>
#include "instrument/instruments_manager.hpp"

namespace
{
constexpr int defaultPan = 3;  // both speakers
}  // namespace

InstrumentDrumkit::InstrumentDrumkit(int newNumber, const std::string& newName, InstrumentsManager* newOwner)
    : AbstractInstrument(newNumber, SoundSource::ADPCM, InstrumentType::DRUMKIT, newName, newOwner)
{}

std::unique_ptr<AbstractInstrument> InstrumentDrumkit::clone() const
{
    // Copies the whole key map, so later changes to the clone's keys leave this kit alone; the
    // sample numbers in both still refer to the same samples.
    return std::make_unique<InstrumentDrumkit>(*this);
}

bool InstrumentDrumkit::isAssignedKey(int key) const { return keys.count(key) != 0; }

void InstrumentDrumkit::setKeyEnabled(int key, bool enabled)
{
    // Do not enable a key just to make sure it exists: one holding {5, -2, 1} falls back to {0, 0,
    // 3}. Disabling an unassigned key does nothing.
    if (enabled)
        keys[key] = {0, 0, defaultPan};
    else
        keys.erase(key);
}

std::vector<int> InstrumentDrumkit::getAssignedKeys() const
{
    // Sorted so that files, editors and the manager's bookkeeping see one order.
    std::vector<int> assigned;
    assigned.reserve(keys.size());
    // An unordered_map yields its keys in no fixed order, hence the sort below: 40, 36, 38 becomes
    // 36, 38, 40.
    for (const auto& entry : keys)
        assigned.push_back(entry.first);
    std::sort(assigned.begin(), assigned.end());
    return assigned;
}

int InstrumentDrumkit::getSampleNumber(int key) const { return keys.at(key).sampleNumber; }
int InstrumentDrumkit::getPitch(int key) const { return keys.at(key).pitch; }
int InstrumentDrumkit::getPan(int key) const { return keys.at(key).pan; }

void InstrumentDrumkit::setSampleNumber(int key, int n)
{
    // Looking up with find keeps a stray call from creating an entry, which operator[] would do.
    // setPitch and setPan follow the same rule.
    auto it = keys.find(key);
    if (it != keys.end()) it->second.sampleNumber = n;
}

void InstrumentDrumkit::setPitch(int key, int pitch)
{
    auto it = keys.find(key);
    if (it != keys.end()) it->second.pitch = pitch;
}

void InstrumentDrumkit::setPan(int key, int pan)
{
    auto it = keys.find(key);
    if (it != keys.end()) it->second.pan = pan;
}

int InstrumentDrumkit::getSampleRootKeyNumber(int key) const
{
    // getSampleNumber raises for an unassigned key before the owner is asked, and so do the other
    // five sample getters.
    return owner->getSampleADPCMRootKeyNumber(getSampleNumber(key));
}
int InstrumentDrumkit::getSampleRootDeltaN(int key) const
{
    return owner->getSampleADPCMRootDeltaN(getSampleNumber(key));
}
bool InstrumentDrumkit::getSampleRepeatEnabled(int key) const
{
    return owner->getSampleADPCMRepeatEnabled(getSampleNumber(key));
}
std::vector<std::uint8_t> InstrumentDrumkit::getRawSample(int key) const
{
    return owner->getSampleADPCMRawSample(getSampleNumber(key));
}
std::size_t InstrumentDrumkit::getSampleStartAddress(int key) const
{
    return owner->getSampleADPCMStartAddress(getSampleNumber(key));
}
std::size_t InstrumentDrumkit::getSampleStopAddress(int key) const
{
    return owner->getSampleADPCMStopAddress(getSampleNumber(key));
}
