/*
 * Holds the bytes of a sample with its playback settings and its place in chip memory.
 * Construction and clearParameters set the same defaults that isEdited tests against, so the three
 * must change together.
 */
#include "instrument/sample_adpcm.hpp"

#include <utility>

namespace
{
constexpr int defaultRootKey = 60;         // o5 C
constexpr int defaultRootDeltaN = 0x49CD;  // about 16 kHz at the 8 MHz clock
}  // namespace

SampleADPCM::SampleADPCM(int newNumber)
    : AbstractInstrumentProperty(newNumber), rootKeyNumber(defaultRootKey), rootDeltaN(defaultRootDeltaN),
      repeat(false), startAddress(0), stopAddress(0)
{
    clearSample();
}

int SampleADPCM::getRootKeyNumber() const { return rootKeyNumber; }
void SampleADPCM::setRootKeyNumber(int key) { rootKeyNumber = key; }
int SampleADPCM::getRootDeltaN() const { return rootDeltaN; }
void SampleADPCM::setRootDeltaN(int deltaN) { rootDeltaN = deltaN; }
bool SampleADPCM::isRepeatable() const { return repeat; }
void SampleADPCM::setRepeatEnabled(bool enabled) { repeat = enabled; }

std::vector<std::uint8_t> SampleADPCM::getSamples() const { return rawSample; }

// Replaces the bytes only; the recorded addresses keep their old values until they are set again.
void SampleADPCM::storeSamples(const std::vector<std::uint8_t>& samples) { rawSample = samples; }

void SampleADPCM::storeSamples(std::vector<std::uint8_t>&& samples) { rawSample = std::move(samples); }

void SampleADPCM::clearSample()
{
    startAddress = 0;
    stopAddress = 0;
    rawSample.assign(1, 0);
}

std::size_t SampleADPCM::getStartAddress() const { return startAddress; }
void SampleADPCM::setStartAddress(std::size_t address) { startAddress = address; }
std::size_t SampleADPCM::getStopAddress() const { return stopAddress; }
void SampleADPCM::setStopAddress(std::size_t address) { stopAddress = address; }

bool SampleADPCM::isEdited() const
{
    // The size test also guards front(): an empty sample counts as edited before front() is
    // reached.
    return rootKeyNumber != defaultRootKey || rootDeltaN != defaultRootDeltaN || repeat || rawSample.size() != 1 ||
           rawSample.front() != 0;
}

void SampleADPCM::clearParameters()
{
    rootKeyNumber = defaultRootKey;
    rootDeltaN = defaultRootDeltaN;
    repeat = false;
    clearSample();
}

std::unique_ptr<SampleADPCM> SampleADPCM::clone() const
{
    auto copy = std::make_unique<SampleADPCM>(*this);
    // Copying the object brings along the user records of the base class, which belong to the
    // source property and must not count for the copy.
    copy->clearUserInstruments();
    return copy;
}

bool SampleADPCM::operator==(const SampleADPCM& other) const
{
    // The byte comparison comes last, so differing settings end the test before a long sample is
    // walked.
    return rootKeyNumber == other.rootKeyNumber && rootDeltaN == other.rootDeltaN && repeat == other.repeat &&
           rawSample == other.rawSample;
}
