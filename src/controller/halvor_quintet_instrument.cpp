// Instrument editing: property values, sequences, instrument assignments, drum-kit
// keys and the ADPCM samples in the chip's memory.

#include "controller/halvor_quintet.hpp"

#include "instrument/instruments_manager.hpp"
#include "io/abstract_bank.hpp"
#include "playback/opna_controller.hpp"
#include "playback/song_player.hpp"

namespace
{
/// A property's users once each (an FM instrument may use one arpeggio for several
/// operator targets).
std::set<int> distinct(const std::multiset<int>& users) { return std::set<int>(users.begin(), users.end()); }
}  // namespace

// Channels on the audio thread read the instruments and their properties at every
// tick, so each change holds the playback lock.
template <class Edit>
auto HalvorQuintet::editInstruments(Edit&& edit) -> decltype(edit(std::declval<InstrumentsManager&>()))
{
    auto lock = songPlayer->lockPlayback();
    opnaController->releaseRetiredInstruments();
    return edit(*instrumentsManager);
}

template <class Edit>
void HalvorQuintet::editInstrument(SoundSource source, int instrument, Edit&& edit)
{
    auto lock = songPlayer->lockPlayback();
    opnaController->releaseRetiredInstruments();
    edit(*instrumentsManager);
    switch (source) {
    case SoundSource::FM:
        opnaController->updateInstrumentFM(instrument);
        break;
    case SoundSource::SSG:
        opnaController->updateInstrumentSSG(instrument);
        break;
    case SoundSource::ADPCM:
        opnaController->updateInstrumentADPCM(instrument);
        break;
    default:
        break;
    }
}

// ---- Instrument lists ----

int HalvorQuintet::findFirstFreeInstrumentNumber() const { return instrumentsManager->findFirstFreeInstrument(); }

std::vector<int> HalvorQuintet::getInstrumentIndices() const { return instrumentsManager->getInstrumentIndices(); }

std::vector<std::string> HalvorQuintet::getInstrumentNames() const
{
    return instrumentsManager->getInstrumentNameList();
}

// ---- FM envelopes and LFOs ----
// The split third FM channel's operator tracks play the third channel's instrument,
// so the refreshes of its six channels reach them too.

void HalvorQuintet::setEnvelopeFMParameter(int envelope, FMEnvelopeParameter param, int value)
{
    editInstruments([&](InstrumentsManager& manager) {
        manager.setEnvelopeFMParameter(envelope, param, value);
        opnaController->updateEnvelopeFMParameter(envelope, param);
    });
}

void HalvorQuintet::setEnvelopeFMOperatorEnabled(int envelope, int operatorIndex, bool enabled)
{
    editInstruments([&](InstrumentsManager& manager) {
        manager.setEnvelopeFMOperatorEnabled(envelope, operatorIndex, enabled);
        opnaController->updateEnvelopeFMOperatorEnabled(envelope, operatorIndex);
    });
}

std::set<int> HalvorQuintet::getEnvelopeFMUsers(int envelope) const
{
    return distinct(instrumentsManager->getEnvelopeFMUsers(envelope));
}

void HalvorQuintet::setLFOFMParameter(int lfo, LFOFMParameter param, int value)
{
    editInstruments([&](InstrumentsManager& manager) {
        manager.setLFOFMParameter(lfo, param, value);
        opnaController->updateLFOFMParameter(lfo, param);
    });
}

std::set<int> HalvorQuintet::getLFOFMUsers(int lfo) const { return distinct(instrumentsManager->getLFOFMUsers(lfo)); }

// ---- Instrument assignments ----

#define HQ_DEFINE_ASSIGNMENT(Name, Source, ValueType)                                                                  \
    void HalvorQuintet::Name(int instrument, ValueType value)                                                          \
    {                                                                                                                  \
        editInstrument(Source, instrument, [&](InstrumentsManager& manager) { manager.Name(instrument, value); });     \
    }
#define HQ_DEFINE_KEYED_ASSIGNMENT(Name, Source, KeyType, ValueType)                                                   \
    void HalvorQuintet::Name(int instrument, KeyType key, ValueType value)                                             \
    {                                                                                                                  \
        editInstrument(Source, instrument,                                                                             \
                       [&](InstrumentsManager& manager) { manager.Name(instrument, key, value); });                    \
    }

HQ_DEFINE_ASSIGNMENT(setInstrumentFMEnvelope, SoundSource::FM, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentFMLFOEnabled, SoundSource::FM, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentFMLFO, SoundSource::FM, int)
HQ_DEFINE_KEYED_ASSIGNMENT(setInstrumentFMEnvelopeResetEnabled, SoundSource::FM, FMOperatorTarget, bool)
HQ_DEFINE_KEYED_ASSIGNMENT(setInstrumentFMOperatorSequence, SoundSource::FM, FMEnvelopeParameter, int)
HQ_DEFINE_KEYED_ASSIGNMENT(setInstrumentFMOperatorSequenceEnabled, SoundSource::FM, FMEnvelopeParameter, bool)
HQ_DEFINE_KEYED_ASSIGNMENT(setInstrumentFMArpeggio, SoundSource::FM, FMOperatorTarget, int)
HQ_DEFINE_KEYED_ASSIGNMENT(setInstrumentFMArpeggioEnabled, SoundSource::FM, FMOperatorTarget, bool)
HQ_DEFINE_KEYED_ASSIGNMENT(setInstrumentFMPitch, SoundSource::FM, FMOperatorTarget, int)
HQ_DEFINE_KEYED_ASSIGNMENT(setInstrumentFMPitchEnabled, SoundSource::FM, FMOperatorTarget, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentFMPan, SoundSource::FM, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentFMPanEnabled, SoundSource::FM, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGWaveform, SoundSource::SSG, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGWaveformEnabled, SoundSource::SSG, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGToneNoise, SoundSource::SSG, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGToneNoiseEnabled, SoundSource::SSG, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGEnvelope, SoundSource::SSG, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGEnvelopeEnabled, SoundSource::SSG, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGArpeggio, SoundSource::SSG, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGArpeggioEnabled, SoundSource::SSG, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGPitch, SoundSource::SSG, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentSSGPitchEnabled, SoundSource::SSG, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentADPCMSample, SoundSource::ADPCM, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentADPCMEnvelope, SoundSource::ADPCM, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentADPCMEnvelopeEnabled, SoundSource::ADPCM, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentADPCMArpeggio, SoundSource::ADPCM, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentADPCMArpeggioEnabled, SoundSource::ADPCM, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentADPCMPitch, SoundSource::ADPCM, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentADPCMPitchEnabled, SoundSource::ADPCM, bool)
HQ_DEFINE_ASSIGNMENT(setInstrumentADPCMPan, SoundSource::ADPCM, int)
HQ_DEFINE_ASSIGNMENT(setInstrumentADPCMPanEnabled, SoundSource::ADPCM, bool)

#undef HQ_DEFINE_ASSIGNMENT
#undef HQ_DEFINE_KEYED_ASSIGNMENT

// ---- Shared sequences ----

#define HQ_DEFINE_SEQUENCE_EDITS(Kind, Unit)                                                                           \
    void HalvorQuintet::add##Kind##SequenceData(int n, Unit unit)                                                      \
    {                                                                                                                  \
        editInstruments([&](InstrumentsManager& manager) { manager.add##Kind##SequenceData(n, unit); });               \
    }                                                                                                                  \
    void HalvorQuintet::remove##Kind##SequenceData(int n)                                                              \
    {                                                                                                                  \
        editInstruments([&](InstrumentsManager& manager) { manager.remove##Kind##SequenceData(n); });                  \
    }                                                                                                                  \
    void HalvorQuintet::set##Kind##SequenceData(int n, int index, Unit unit)                                           \
    {                                                                                                                  \
        editInstruments([&](InstrumentsManager& manager) { manager.set##Kind##SequenceData(n, index, unit); });        \
    }                                                                                                                  \
    bool HalvorQuintet::add##Kind##Loop(int n, const InstrumentSequenceLoop& loop)                                     \
    {                                                                                                                  \
        return editInstruments([&](InstrumentsManager& manager) { return manager.add##Kind##Loop(n, loop); });         \
    }                                                                                                                  \
    void HalvorQuintet::remove##Kind##Loop(int n, int begin, int end)                                                  \
    {                                                                                                                  \
        editInstruments([&](InstrumentsManager& manager) { manager.remove##Kind##Loop(n, begin, end); });              \
    }                                                                                                                  \
    bool HalvorQuintet::change##Kind##Loop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)      \
    {                                                                                                                  \
        return editInstruments(                                                                                        \
            [&](InstrumentsManager& manager) { return manager.change##Kind##Loop(n, prevBegin, prevEnd, loop); });     \
    }                                                                                                                  \
    void HalvorQuintet::clear##Kind##Loops(int n)                                                                      \
    {                                                                                                                  \
        editInstruments([&](InstrumentsManager& manager) { manager.clear##Kind##Loops(n); });                          \
    }                                                                                                                  \
    void HalvorQuintet::set##Kind##Release(int n, const InstrumentSequenceRelease& release)                            \
    {                                                                                                                  \
        editInstruments([&](InstrumentsManager& manager) { manager.set##Kind##Release(n, release); });                 \
    }                                                                                                                  \
    std::set<int> HalvorQuintet::get##Kind##Users(int n) const                                                         \
    {                                                                                                                  \
        return distinct(instrumentsManager->get##Kind##Users(n));                                                      \
    }
#define HQ_DEFINE_SEQUENCE_TYPE(Kind)                                                                                  \
    void HalvorQuintet::set##Kind##Type(int n, int type)                                                               \
    {                                                                                                                  \
        editInstruments([&](InstrumentsManager& manager) { manager.set##Kind##Type(n, type); });                       \
    }

HQ_INSTRUMENT_SEQUENCE_KINDS(HQ_DEFINE_SEQUENCE_EDITS)
HQ_TYPED_INSTRUMENT_SEQUENCE_KINDS(HQ_DEFINE_SEQUENCE_TYPE)

#undef HQ_DEFINE_SEQUENCE_EDITS
#undef HQ_DEFINE_SEQUENCE_TYPE

void HalvorQuintet::addOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int unit)
{
    editInstruments([&](InstrumentsManager& manager) { manager.addOperatorSequenceFMSequenceData(param, n, unit); });
}

void HalvorQuintet::removeOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n)
{
    editInstruments([&](InstrumentsManager& manager) { manager.removeOperatorSequenceFMSequenceData(param, n); });
}

void HalvorQuintet::setOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int index, int unit)
{
    editInstruments(
        [&](InstrumentsManager& manager) { manager.setOperatorSequenceFMSequenceData(param, n, index, unit); });
}

bool HalvorQuintet::addOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, const InstrumentSequenceLoop& loop)
{
    return editInstruments(
        [&](InstrumentsManager& manager) { return manager.addOperatorSequenceFMLoop(param, n, loop); });
}

void HalvorQuintet::removeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int begin, int end)
{
    editInstruments([&](InstrumentsManager& manager) { manager.removeOperatorSequenceFMLoop(param, n, begin, end); });
}

bool HalvorQuintet::changeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int prevBegin, int prevEnd,
                                                 const InstrumentSequenceLoop& loop)
{
    return editInstruments([&](InstrumentsManager& manager) {
        return manager.changeOperatorSequenceFMLoop(param, n, prevBegin, prevEnd, loop);
    });
}

void HalvorQuintet::clearOperatorSequenceFMLoops(FMEnvelopeParameter param, int n)
{
    editInstruments([&](InstrumentsManager& manager) { manager.clearOperatorSequenceFMLoops(param, n); });
}

void HalvorQuintet::setOperatorSequenceFMRelease(FMEnvelopeParameter param, int n,
                                                 const InstrumentSequenceRelease& release)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setOperatorSequenceFMRelease(param, n, release); });
}

std::set<int> HalvorQuintet::getOperatorSequenceFMUsers(FMEnvelopeParameter param, int n) const
{
    return distinct(instrumentsManager->getOperatorSequenceFMUsers(param, n));
}

// ---- ADPCM samples ----

std::size_t HalvorQuintet::getADPCMMemorySize() const { return opnaController->getADPCMMemorySize(); }

std::size_t HalvorQuintet::getADPCMStoredSize() const { return opnaController->getADPCMStoredSize(); }

void HalvorQuintet::setSampleADPCMRootKeyNumber(int sample, int key)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setSampleADPCMRootKeyNumber(sample, key); });
}

int HalvorQuintet::getSampleADPCMRootKeyNumber(int sample) const
{
    return instrumentsManager->getSampleADPCMRootKeyNumber(sample);
}

void HalvorQuintet::setSampleADPCMRootDeltaN(int sample, int deltaN)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setSampleADPCMRootDeltaN(sample, deltaN); });
}

int HalvorQuintet::getSampleADPCMRootDeltaN(int sample) const
{
    return instrumentsManager->getSampleADPCMRootDeltaN(sample);
}

void HalvorQuintet::setSampleADPCMRepeatEnabled(int sample, bool enabled)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setSampleADPCMRepeatEnabled(sample, enabled); });
}

bool HalvorQuintet::getSampleADPCMRepeatEnabled(int sample) const
{
    return instrumentsManager->getSampleADPCMRepeatEnabled(sample);
}

void HalvorQuintet::storeSampleADPCMRawSample(int sample, const std::vector<std::uint8_t>& bytes)
{
    editInstruments([&](InstrumentsManager& manager) { manager.storeSampleADPCMRawSample(sample, bytes); });
}

void HalvorQuintet::storeSampleADPCMRawSample(int sample, std::vector<std::uint8_t>&& bytes)
{
    editInstruments([&](InstrumentsManager& manager) { manager.storeSampleADPCMRawSample(sample, std::move(bytes)); });
}

std::vector<std::uint8_t> HalvorQuintet::getSampleADPCMRawSample(int sample) const
{
    return instrumentsManager->getSampleADPCMRawSample(sample);
}

void HalvorQuintet::clearSampleADPCMRawSample(int sample)
{
    editInstruments([&](InstrumentsManager& manager) { manager.clearSampleADPCMRawSample(sample); });
}

std::size_t HalvorQuintet::getSampleADPCMStartAddress(int sample) const
{
    return instrumentsManager->getSampleADPCMStartAddress(sample);
}

std::size_t HalvorQuintet::getSampleADPCMStopAddress(int sample) const
{
    return instrumentsManager->getSampleADPCMStopAddress(sample);
}

std::set<int> HalvorQuintet::getSampleADPCMUsers(int sample) const
{
    return distinct(instrumentsManager->getSampleADPCMUsers(sample));
}

bool HalvorQuintet::uploadSample(const std::vector<std::uint8_t>& bytes, std::pair<std::size_t, std::size_t>& addresses)
{
    return opnaController->uploadADPCMSample(bytes, addresses.first, addresses.second);
}

bool HalvorQuintet::assignADPCMSamples()
{
    auto lock = songPlayer->lockPlayback();
    opnaController->clearSamples();

    std::vector<int> samples;
    if (writeOnlyUsedSamples) {
        for (int n = 0; n < InstrumentsManager::SLOT_COUNT; ++n)
            if (!instrumentsManager->getSampleADPCMUsers(n).empty()) samples.push_back(n);
    } else {
        samples = instrumentsManager->getUsedOrEditedSampleADPCMIndices();
    }

    bool allFitted = true;
    for (int n : samples) {
        std::pair<std::size_t, std::size_t> addresses;
        if (uploadSample(instrumentsManager->getSampleADPCMRawSample(n), addresses)) {
            instrumentsManager->setSampleADPCMStartAddress(n, addresses.first);
            instrumentsManager->setSampleADPCMStopAddress(n, addresses.second);
        } else {
            allFitted = false;
        }
    }
    return allFitted;
}

bool HalvorQuintet::assignADPCMSamplesOfInstrument(std::shared_ptr<AbstractInstrument> instrument,
                                                   ADPCMAddressMap& addresses)
{
    if (!instrument) return false;
    auto lock = songPlayer->lockPlayback();
    return assignSamplesOfInstrumentLocked(*instrument, addresses);
}

bool HalvorQuintet::assignSamplesOfInstrumentLocked(const AbstractInstrument& instrument, ADPCMAddressMap& addresses)
{
    if (auto adpcm = dynamic_cast<const InstrumentADPCM*>(&instrument)) {
        opnaController->clearSamples();
        // The preview builds the instrument in an emptied manager, where its sample is number 0.
        std::pair<std::size_t, std::size_t> stored;
        if (!uploadSample(adpcm->getRawSample(), stored)) return false;
        addresses[0] = stored;
        return true;
    }
    if (auto kit = dynamic_cast<const InstrumentDrumkit*>(&instrument)) {
        opnaController->clearSamples();
        bool allFitted = true;
        for (int key : kit->getAssignedKeys()) {
            const int sample = kit->getSampleNumber(key);
            if (addresses.count(sample) != 0) continue;
            std::pair<std::size_t, std::size_t> stored;
            if (uploadSample(kit->getRawSample(key), stored))
                addresses[sample] = stored;
            else
                allFitted = false;
        }
        return allFitted;
    }
    return false;
}

std::shared_ptr<AbstractInstrument> HalvorQuintet::loadBankInstrumentForPreview(const AbstractBank& bank,
                                                                                std::size_t index)
{
    // A preview note may sound on the audio thread, which reads this manager and the
    // sample addresses: everything changes under the lock.
    auto lock = songPlayer->lockPlayback();
    previewInstrumentsManager->clearAll();
    std::shared_ptr<AbstractInstrument> instrument = bank.loadInstrument(index, previewInstrumentsManager, 0);
    instrument->setNumber(128);
    ADPCMAddressMap addresses;
    assignSamplesOfInstrumentLocked(*instrument, addresses);
    for (const auto& [sample, range] : addresses) {
        previewInstrumentsManager->setSampleADPCMStartAddress(sample, range.first);
        previewInstrumentsManager->setSampleADPCMStopAddress(sample, range.second);
    }
    return instrument;
}

// ---- Drum kits ----

void HalvorQuintet::setInstrumentDrumkitSample(int kit, int key, int sample)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setInstrumentDrumkitSample(kit, key, sample); });
}

void HalvorQuintet::setInstrumentDrumkitSampleEnabled(int kit, int key, bool enabled)
{
    editInstrument(SoundSource::ADPCM, kit,
                   [&](InstrumentsManager& manager) { manager.setInstrumentDrumkitSampleEnabled(kit, key, enabled); });
}

void HalvorQuintet::setInstrumentDrumkitPitch(int kit, int key, int pitch)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setInstrumentDrumkitPitch(kit, key, pitch); });
}

void HalvorQuintet::setInstrumentDrumkitPan(int kit, int key, int pan)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setInstrumentDrumkitPan(kit, key, pan); });
}
