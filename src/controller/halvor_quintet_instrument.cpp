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
    // The lock is a local object, so it is held through the release of retired instruments, the
    // whole edit and the making of the result. Edits passed in run under it and need no lock of
    // their own.
    auto lock = songPlayer->lockPlayback();
    opnaController->releaseRetiredInstruments();
    // The result type follows the edit's: void for plain setters, bool for adding or changing a
    // loop. Returning a void expression is legal C++, so one template serves both.
    return edit(*instrumentsManager);
}

// Works like editInstruments, but then has the controller refresh the one instrument whose
// assignment changed, through the update call that fits its sound source. It is for changes to
// what an instrument uses; changes inside a shared property go through editInstruments. The edit's
// result is dropped, so an edit that reports success or failure does not belong here.
template <class Edit>
void HalvorQuintet::editInstrument(SoundSource source, int instrument, Edit&& edit)
{
    auto lock = songPlayer->lockPlayback();
    opnaController->releaseRetiredInstruments();
    edit(*instrumentsManager);
    // The refresh follows the edit so that it finds the new assignment in place, and it shares the
    // edit's lock so that no tick falls between the two. A source without a case here keeps the
    // edit but gets no refresh.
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
    // The manager takes the value first, because the controller's update call carries just the
    // envelope and the parameter, not the value. Both calls share one lock, so a tick sees either
    // the old state or the new one. No instrument number is involved: several instruments may use
    // the same envelope.
    editInstruments([&](InstrumentsManager& manager) {
        manager.setEnvelopeFMParameter(envelope, param, value);
        opnaController->updateEnvelopeFMParameter(envelope, param);
    });
}

void HalvorQuintet::setEnvelopeFMOperatorEnabled(int envelope, int operatorIndex, bool enabled)
{
    // The same order as for a parameter: the flag is stored, then the controller is told which
    // operator of which envelope changed, without the flag itself.
    editInstruments([&](InstrumentsManager& manager) {
        manager.setEnvelopeFMOperatorEnabled(envelope, operatorIndex, enabled);
        opnaController->updateEnvelopeFMOperatorEnabled(envelope, operatorIndex);
    });
}

// The manager may list an instrument more than once; the set keeps each number once and in
// ascending order.
std::set<int> HalvorQuintet::getEnvelopeFMUsers(int envelope) const
{
    return distinct(instrumentsManager->getEnvelopeFMUsers(envelope));
}

void HalvorQuintet::setLFOFMParameter(int lfo, LFOFMParameter param, int value)
{
    // An LFO is shared in the same way as an envelope, so the update names the LFO and its
    // parameter rather than an instrument.
    editInstruments([&](InstrumentsManager& manager) {
        manager.setLFOFMParameter(lfo, param, value);
        opnaController->updateLFOFMParameter(lfo, param);
    });
}

std::set<int> HalvorQuintet::getLFOFMUsers(int lfo) const { return distinct(instrumentsManager->getLFOFMUsers(lfo)); }

// ---- Instrument assignments ----

void HalvorQuintet::setInstrumentFMEnvelope(int instrument, int envelope)
{
    // Switching to another envelope concerns this one instrument, so the refresh is by instrument,
    // unlike setEnvelopeFMParameter, which reports a change of the envelope itself.
    editInstrument(SoundSource::FM, instrument,
                   [&](InstrumentsManager& manager) { manager.setInstrumentFMEnvelope(instrument, envelope); });
}

void HalvorQuintet::setInstrumentFMLFOEnabled(int instrument, bool enabled)
{
    editInstrument(SoundSource::FM, instrument,
                   [&](InstrumentsManager& manager) { manager.setInstrumentFMLFOEnabled(instrument, enabled); });
}

void HalvorQuintet::setInstrumentFMLFO(int instrument, int lfo)
{
    editInstrument(SoundSource::FM, instrument,
                   [&](InstrumentsManager& manager) { manager.setInstrumentFMLFO(instrument, lfo); });
}

void HalvorQuintet::setInstrumentFMEnvelopeResetEnabled(int instrument, FMOperatorTarget target, bool enabled)
{
    // The target selects the part of the instrument whose envelope reset is switched, but the
    // refresh that follows is for the instrument as a whole.
    editInstrument(SoundSource::FM, instrument, [&](InstrumentsManager& manager) {
        manager.setInstrumentFMEnvelopeResetEnabled(instrument, target, enabled);
    });
}

void HalvorQuintet::setInstrumentADPCMSample(int instrument, int sample)
{
    // This changes which sample number the instrument refers to and asks for no upload. Sample
    // bytes are put into the chip's memory by assignADPCMSamples.
    editInstrument(SoundSource::ADPCM, instrument,
                   [&](InstrumentsManager& manager) { manager.setInstrumentADPCMSample(instrument, sample); });
}

// The named assignment setters below that take a sequence number end here. The source of the
// refresh is derived from the kind in the id, so a caller cannot pass a source that disagrees with
// the sequence.
void HalvorQuintet::setInstrumentSequence(int instrument, SequenceId id, int n)
{
    editInstrument(sourceOf(id.kind), instrument,
                   [&](InstrumentsManager& manager) { manager.setInstrumentSequence(instrument, id, n); });
}

// The switch is separate from the choice of sequence: this takes no sequence number, and
// setInstrumentSequence takes no flag, so giving an instrument a sequence and turning it on takes
// two calls, each with its own lock and refresh.
void HalvorQuintet::setInstrumentSequenceEnabled(int instrument, SequenceId id, bool enabled)
{
    editInstrument(sourceOf(id.kind), instrument,
                   [&](InstrumentsManager& manager) { manager.setInstrumentSequenceEnabled(instrument, id, enabled); });
}

void HalvorQuintet::setInstrumentFMOperatorSequence(int instrument, FMEnvelopeParameter param, int n)
{
    // The envelope parameter converts implicitly to a SequenceId, so the parameter alone says
    // which operator sequence is meant.
    setInstrumentSequence(instrument, param, n);
}
void HalvorQuintet::setInstrumentFMOperatorSequenceEnabled(int instrument, FMEnvelopeParameter param, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, param, enabled);
}
void HalvorQuintet::setInstrumentFMArpeggio(int instrument, FMOperatorTarget target, int n)
{
    // An FM arpeggio is assigned per operator target, so the id is built from the kind and the
    // target. Passing the bare kind would compile too, but would lose the target.
    setInstrumentSequence(instrument, SequenceId(SequenceKind::ARPEGGIO_FM, target), n);
}
void HalvorQuintet::setInstrumentFMArpeggioEnabled(int instrument, FMOperatorTarget target, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceId(SequenceKind::ARPEGGIO_FM, target), enabled);
}
void HalvorQuintet::setInstrumentFMPitch(int instrument, FMOperatorTarget target, int n)
{
    // Pitch follows the arpeggio's pattern: the target must be part of the id here as well.
    setInstrumentSequence(instrument, SequenceId(SequenceKind::PITCH_FM, target), n);
}
void HalvorQuintet::setInstrumentFMPitchEnabled(int instrument, FMOperatorTarget target, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceId(SequenceKind::PITCH_FM, target), enabled);
}
void HalvorQuintet::setInstrumentFMPan(int instrument, int n)
{
    // Panning has no operator target, so the bare kind converts to the id and the assignment holds
    // for the whole instrument.
    setInstrumentSequence(instrument, SequenceKind::PAN_FM, n);
}
void HalvorQuintet::setInstrumentFMPanEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::PAN_FM, enabled);
}
void HalvorQuintet::setInstrumentSSGWaveform(int instrument, int n)
{
    // From here on the SSG and ADPCM setters need no target either: the kind alone forms the id,
    // and it also selects the refresh through sourceOf.
    setInstrumentSequence(instrument, SequenceKind::WAVEFORM_SSG, n);
}
void HalvorQuintet::setInstrumentSSGWaveformEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::WAVEFORM_SSG, enabled);
}
void HalvorQuintet::setInstrumentSSGToneNoise(int instrument, int n)
{
    setInstrumentSequence(instrument, SequenceKind::TONE_NOISE_SSG, n);
}
void HalvorQuintet::setInstrumentSSGToneNoiseEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::TONE_NOISE_SSG, enabled);
}
void HalvorQuintet::setInstrumentSSGEnvelope(int instrument, int n)
{
    setInstrumentSequence(instrument, SequenceKind::ENVELOPE_SSG, n);
}
void HalvorQuintet::setInstrumentSSGEnvelopeEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::ENVELOPE_SSG, enabled);
}
void HalvorQuintet::setInstrumentSSGArpeggio(int instrument, int n)
{
    setInstrumentSequence(instrument, SequenceKind::ARPEGGIO_SSG, n);
}
void HalvorQuintet::setInstrumentSSGArpeggioEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::ARPEGGIO_SSG, enabled);
}
void HalvorQuintet::setInstrumentSSGPitch(int instrument, int n)
{
    setInstrumentSequence(instrument, SequenceKind::PITCH_SSG, n);
}
void HalvorQuintet::setInstrumentSSGPitchEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::PITCH_SSG, enabled);
}
void HalvorQuintet::setInstrumentADPCMEnvelope(int instrument, int n)
{
    // The kind must be the ADPCM one: ENVELOPE_SSG would compile just as well, but would name
    // another sequence and could pick another refresh.
    setInstrumentSequence(instrument, SequenceKind::ENVELOPE_ADPCM, n);
}
void HalvorQuintet::setInstrumentADPCMEnvelopeEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::ENVELOPE_ADPCM, enabled);
}
void HalvorQuintet::setInstrumentADPCMArpeggio(int instrument, int n)
{
    setInstrumentSequence(instrument, SequenceKind::ARPEGGIO_ADPCM, n);
}
void HalvorQuintet::setInstrumentADPCMArpeggioEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::ARPEGGIO_ADPCM, enabled);
}
void HalvorQuintet::setInstrumentADPCMPitch(int instrument, int n)
{
    setInstrumentSequence(instrument, SequenceKind::PITCH_ADPCM, n);
}
void HalvorQuintet::setInstrumentADPCMPitchEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::PITCH_ADPCM, enabled);
}
void HalvorQuintet::setInstrumentADPCMPan(int instrument, int n)
{
    setInstrumentSequence(instrument, SequenceKind::PAN_ADPCM, n);
}
void HalvorQuintet::setInstrumentADPCMPanEnabled(int instrument, bool enabled)
{
    setInstrumentSequenceEnabled(instrument, SequenceKind::PAN_ADPCM, enabled);
}

// ---- Shared sequences ----

void HalvorQuintet::addSequenceData(SequenceId id, int n, const InstrumentSequenceExtendUnit& unit)
{
    // No instrument is refreshed after a change to a sequence's contents. The sequence may have
    // many users, and the channels read the properties at every tick, so they meet the new
    // contents there.
    editInstruments([&](InstrumentsManager& manager) { manager.addSequenceData(id, n, unit); });
}

void HalvorQuintet::removeSequenceData(SequenceId id, int n)
{
    // There is no index, unlike in setSequenceData: the manager decides which unit goes.
    editInstruments([&](InstrumentsManager& manager) { manager.removeSequenceData(id, n); });
}

void HalvorQuintet::setSequenceData(SequenceId id, int n, int index, const InstrumentSequenceExtendUnit& unit)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setSequenceData(id, n, index, unit); });
}

bool HalvorQuintet::addSequenceLoop(SequenceId id, int n, const InstrumentSequenceLoop& loop)
{
    // The manager's answer is passed back unchanged, so the caller can tell whether the loop was
    // taken.
    return editInstruments([&](InstrumentsManager& manager) { return manager.addSequenceLoop(id, n, loop); });
}

void HalvorQuintet::removeSequenceLoop(SequenceId id, int n, int begin, int end)
{
    // A loop has no number of its own; its begin and end together say which one is meant.
    editInstruments([&](InstrumentsManager& manager) { manager.removeSequenceLoop(id, n, begin, end); });
}

// The previous begin and end find the existing loop, and the loop argument describes its new
// state. To move a loop from 2 to 5 over to 3 to 6, pass 2 and 5 along with a loop that holds 3
// and 6.
bool HalvorQuintet::changeSequenceLoop(SequenceId id, int n, int prevBegin, int prevEnd,
                                       const InstrumentSequenceLoop& loop)
{
    return editInstruments(
        [&](InstrumentsManager& manager) { return manager.changeSequenceLoop(id, n, prevBegin, prevEnd, loop); });
}

void HalvorQuintet::clearSequenceLoops(SequenceId id, int n)
{
    editInstruments([&](InstrumentsManager& manager) { manager.clearSequenceLoops(id, n); });
}

void HalvorQuintet::setSequenceRelease(SequenceId id, int n, const InstrumentSequenceRelease& release)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setSequenceRelease(id, n, release); });
}

void HalvorQuintet::setSequenceType(SequenceId id, int n, int type)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setSequenceType(id, n, type); });
}

std::set<int> HalvorQuintet::getSequenceUsers(SequenceId id, int n) const
{
    // If the manager lists users 4, 4 and 7, the result is 4 and 7.
    return distinct(instrumentsManager->getSequenceUsers(id, n));
}

// ---- ADPCM samples ----

std::size_t HalvorQuintet::getADPCMMemorySize() const { return opnaController->getADPCMMemorySize(); }

// This asks the controller, not the manager, so it concerns what has been uploaded rather than the
// samples being edited.
std::size_t HalvorQuintet::getADPCMStoredSize() const { return opnaController->getADPCMStoredSize(); }

void HalvorQuintet::setSampleADPCMRootKeyNumber(int sample, int key)
{
    editInstruments([&](InstrumentsManager& manager) { manager.setSampleADPCMRootKeyNumber(sample, key); });
}

int HalvorQuintet::getSampleADPCMRootKeyNumber(int sample) const
{
    return instrumentsManager->getSampleADPCMRootKeyNumber(sample);
}

// The root key number and the root delta-N are set through separate calls, and neither setter here
// derives one from the other.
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

// The bytes go into the manager, not into the chip's memory. A new or changed sample has to be
// followed by assignADPCMSamples to be uploaded and given its addresses. This overload leaves the
// caller's vector as it was.
void HalvorQuintet::storeSampleADPCMRawSample(int sample, const std::vector<std::uint8_t>& bytes)
{
    editInstruments([&](InstrumentsManager& manager) { manager.storeSampleADPCMRawSample(sample, bytes); });
}

void HalvorQuintet::storeSampleADPCMRawSample(int sample, std::vector<std::uint8_t>&& bytes)
{
    // A named rvalue reference is an lvalue, so without the move this would pick the overload for
    // a const vector. The lambda runs before the method returns, so capturing the parameter by
    // reference is enough.
    editInstruments([&](InstrumentsManager& manager) { manager.storeSampleADPCMRawSample(sample, std::move(bytes)); });
}

std::vector<std::uint8_t> HalvorQuintet::getSampleADPCMRawSample(int sample) const
{
    return instrumentsManager->getSampleADPCMRawSample(sample);
}

void HalvorQuintet::clearSampleADPCMRawSample(int sample)
{
    // As with storing, this edits the manager and asks for no upload; the chip's memory is laid
    // out anew at the next assignADPCMSamples.
    editInstruments([&](InstrumentsManager& manager) { manager.clearSampleADPCMRawSample(sample); });
}

// The start and stop addresses are results of an upload: assignADPCMSamples records them once the
// controller has accepted the sample.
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

// On success the pair holds the start address first and the stop address second; the callers read
// it only when the result is true. No lock is taken here, because the callers already hold it.
bool HalvorQuintet::uploadSample(const std::vector<std::uint8_t>& bytes, std::pair<std::size_t, std::size_t>& addresses)
{
    return opnaController->uploadADPCMSample(bytes, addresses.first, addresses.second);
}

// Lays out the chip's sample memory from scratch and records each stored sample's new addresses in
// the manager. The result is true if every chosen sample was stored, which includes the case of no
// samples at all.
bool HalvorQuintet::assignADPCMSamples()
{
    auto lock = songPlayer->lockPlayback();
    // Starting from cleared samples keeps a repeated call from adding the same samples after those
    // of the previous run.
    opnaController->clearSamples();

    std::vector<int> samples;
    // With the option on, a sample needs at least one user to be uploaded: if just numbers 0 and 5
    // have users, the list is 0, 5. Otherwise edited samples are uploaded too, even when no
    // instrument uses them.
    if (writeOnlyUsedSamples) {
        for (int n = 0; n < InstrumentsManager::slotCount; ++n)
            if (!instrumentsManager->getSampleADPCMUsers(n).empty()) samples.push_back(n);
    } else {
        samples = instrumentsManager->getUsedOrEditedSampleADPCMIndices();
    }

    bool allFitted = true;
    for (int n : samples) {
        std::pair<std::size_t, std::size_t> addresses;
        // One failure does not end the loop, since a later and smaller sample may still fit. If 0,
        // 2 and 5 are chosen and 2 does not fit, 0 and 5 still get their addresses and the result
        // is false.
        if (uploadSample(instrumentsManager->getSampleADPCMRawSample(n), addresses)) {
            instrumentsManager->setSampleADPCMStartAddress(n, addresses.first);
            instrumentsManager->setSampleADPCMStopAddress(n, addresses.second);
        } else {
            allFitted = false;
        }
    }
    // The stream is stopped while the samples are uploaded: they reach the chip now,
    // not in the first callback after it starts again.
    opnaController->flushRegisterWrites();
    return allFitted;
}

// Takes the lock and hands over to the locked variant. The addresses go to the caller's map and
// are not written to any manager here. A null instrument gives false before anything is locked or
// cleared.
bool HalvorQuintet::assignADPCMSamplesOfInstrument(std::shared_ptr<AbstractInstrument> instrument,
                                                   ADPCMAddressMap& addresses)
{
    if (!instrument) return false;
    auto lock = songPlayer->lockPlayback();
    return assignSamplesOfInstrumentLocked(*instrument, addresses);
}

// The caller must hold the playback lock, which lets loadBankInstrumentForPreview use this inside
// its own locked section. Pass an empty map: for a kit, numbers already in it count as uploaded.
// Clearing also drops the song's samples, so assignADPCMSamples has to run again before the song
// uses them.
bool HalvorQuintet::assignSamplesOfInstrumentLocked(const AbstractInstrument& instrument, ADPCMAddressMap& addresses)
{
    if (auto adpcm = dynamic_cast<const InstrumentADPCM*>(&instrument)) {
        opnaController->clearSamples();
        // The preview builds the instrument in an emptied manager, where its sample is number 0.
        std::pair<std::size_t, std::size_t> stored;
        // A failed upload leaves the map without an entry, so the caller never applies empty
        // addresses.
        if (!uploadSample(adpcm->getRawSample(), stored)) return false;
        addresses[0] = stored;
        return true;
    }
    if (auto kit = dynamic_cast<const InstrumentDrumkit*>(&instrument)) {
        opnaController->clearSamples();
        bool allFitted = true;
        for (int key : kit->getAssignedKeys()) {
            const int sample = kit->getSampleNumber(key);
            // Several keys may share one sample, which is uploaded once. With keys on samples 1, 1
            // and 2, the second key is skipped and two uploads are made. A sample that did not fit
            // has no entry, so another key that uses it tries again.
            if (addresses.count(sample) != 0) continue;
            std::pair<std::size_t, std::size_t> stored;
            if (uploadSample(kit->getRawSample(key), stored))
                addresses[sample] = stored;
            else
                allFitted = false;
        }
        // False can mean a partial result: the map still holds the samples that did fit.
        return allFitted;
    }
    // An instrument that is neither an ADPCM one nor a drum kit has nothing to upload. The chip's
    // samples stay as they are, so false does not always mean that memory ran out.
    return false;
}

std::shared_ptr<AbstractInstrument> HalvorQuintet::loadBankInstrumentForPreview(const AbstractBank& bank,
                                                                                std::size_t index)
{
    // A preview note may sound on the audio thread, which reads this manager and the
    // sample addresses: everything changes under the lock.
    auto lock = songPlayer->lockPlayback();
    // Emptying the manager first removes the previous preview's properties, and the sample number
    // 0 used for a single ADPCM instrument depends on it. The instrument returned by an earlier
    // call was loaded into this same manager, so it should not be relied on after the next call.
    previewInstrumentsManager->clearAll();
    std::shared_ptr<AbstractInstrument> instrument = bank.loadInstrument(index, previewInstrumentsManager, 0);
    instrument->setNumber(128);
    ADPCMAddressMap addresses;
    // The result is not needed: the map lists just the samples that were stored, and for an FM or
    // SSG instrument it stays empty and the loop below does nothing.
    assignSamplesOfInstrumentLocked(*instrument, addresses);
    for (const auto& [sample, range] : addresses) {
        // The addresses go to the preview manager, the one the instrument was loaded into, and not
        // to the song's manager as in assignADPCMSamples.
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
    // A drum kit is refreshed as an ADPCM instrument, with the kit's number as the instrument
    // number.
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
