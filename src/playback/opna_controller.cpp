// Structure of the controller: construction, reset, the deferred register queue,
// mute and tick dispatch, mixing, the output history and the chip forwarders.

#include "playback/opna_controller.hpp"

#include <algorithm>
#include <stdexcept>
#include "chip/callback_probe.hpp"
#include "chip/linear_resampler.hpp"
#include "chip/opna.hpp"

namespace
{
constexpr std::uint64_t adpcmMemorySize = 0x40000;
// Note number 48 is octave 4, note 0.
constexpr int defaultBasePitch = 48;
constexpr std::size_t queueReserve = 256;

// A negative duration becomes 0 before the conversion to unsigned, where it would turn into a huge
// value.
std::unique_ptr<chip::OPNA> makeChip(int emulator, int clock, int rate, int duration)
{
    return std::make_unique<chip::OPNA>(emulator, clock, rate, static_cast<std::uint64_t>(std::max(duration, 0)),
                                        adpcmMemorySize, std::make_unique<chip::LinearResampler>(),
                                        std::make_unique<chip::LinearResampler>());
}
}  // namespace

// The one list of sequence slots, shared by the constructor, which ties them to the retired store,
// and by reset, which makes them let go. A new slot in a channel state has to be added here to get
// both. The slots differ in type, so the visitor must be generic.
template <class Visit>
void OPNAController::forEachSequenceSlot(Visit&& visit)
{
    for (FMTrackState& state : fm) {
        visit(state.arpeggio);
        visit(state.pitch);
    }
    // Pan and operator sequences are kept per hardware channel, apart from the arpeggio and pitch
    // of each FM track above.
    for (int ch = 0; ch < fmChannelCount; ++ch) {
        visit(panIteratorFM[ch]);
        for (BaseIteratorSlot& slot : operatorSequenceIterators[ch])
            visit(slot);
    }
    for (SSGChannelState& state : ssg) {
        visit(state.arpeggio);
        visit(state.pitch);
        visit(state.waveformIterator);
        visit(state.envelopeIterator);
        visit(state.toneNoiseIterator);
    }
    visit(adpcm.arpeggio);
    visit(adpcm.pitch);
    visit(adpcm.panIterator);
    visit(adpcm.envelopeIterator);
}

OPNAController::OPNAController(int emulator, int clock, int rate, int duration)
    : OPNAController(makeChip(emulator, clock, rate, duration))
{}

OPNAController::OPNAController(std::unique_ptr<chip::OPNA> newChip)
    : chip(std::move(newChip)), mode(SongType::STANDARD), historyRingPosition(0), historyRingClearPending(false),
      lfoFrequency(-1), ssgMixer(0xFF), ssgNoisePeriod(0), hardEnvelopePeriodHigh(0), hardEnvelopePeriodLow(0),
      rhythmKeyOnMask(0), rhythmKeyOffMask(0), rhythmTotalLevel(63), adpcmMemoryCursor(0),
      adpcmStartAddress(static_cast<std::size_t>(-1)), adpcmStopAddress(static_cast<std::size_t>(-1))
{
    // Queueing a step's writes allocates only once more than 256 are waiting.
    registerQueue.reserve(queueReserve);
    const NotePitch defaultPitch = noteNumberToNote(defaultBasePitch);
    for (FMTrackState& state : fm)
        state.basePitch = defaultPitch;
    for (SSGChannelState& state : ssg)
        state.basePitch = defaultPitch;
    adpcm.basePitch = defaultPitch;
    operatorMask.fill(15);
    panFM.fill(3);
    lfoStartCount.fill(-1);

    // What the channels' iterators let go of on the audio thread waits there for the
    // GUI thread.
    forEachSequenceSlot([this](auto& slot) { slot.retireInto(retired); });
    initChip();

    // make_unique zeroes both arrays, so the history reads as silence until the first mix.
    historyRing = std::make_unique<std::int16_t[]>(historySamples);
    history = std::make_unique<std::int16_t[]>(historySamples);
}

OPNAController::~OPNAController() = default;

// Only the low eight bits are kept, so 0x130 goes out as 0x30. The write waits in the chip's
// queue, which is separate from registerQueue.
void OPNAController::writeRegister(std::uint32_t address, int value)
{
    // Never under the chip's lock: the mix, or whoever sends the queue next, sends it.
    chip->queueRegister(address, static_cast<std::uint8_t>(value & 0xFF));
}

void OPNAController::sendRegisterWrites()
{
    // Inside the audio stream's callback the mix that follows every tick sends them
    // under its own hold of the lock.
    if (!chip::CallbackProbe::isInsideCallback()) chip->sendQueuedRegisters();
}

void OPNAController::flushRegisterWrites() { chip->flushQueuedRegisters(); }

void OPNAController::initChip()
{
    writeRegister(0x29, 0x80);  // all six FM channels
    // Writes still held back from before would otherwise reach the freshly set up chip at the next
    // updateRegisterStates.
    registerQueue.clear();
    initFM();
    initSSG();
    initRhythm();
    initADPCM();
}

void OPNAController::reset()
{
    // In order with the writes around it, without the chip's lock.
    chip->queueReset();
    // Has to follow the queued reset, which would otherwise wipe these initial writes.
    initChip();
    // The module the channels played may be on its way out: their iterators let go of
    // its sequences now rather than at the next note.
    forEachSequenceSlot([](auto& slot) { slot.letGo(); });
    // The ring belongs to the audio thread; it empties it before its next append.
    historyRingClearPending = true;
    // Does not wait for the lock. If it is taken, the old history stays readable until a later mix
    // copies the cleared ring over it.
    if (historyMutex.try_lock()) {
        std::fill_n(history.get(), historySamples, 0);
        historyMutex.unlock();
    }
}

// The mode is stored first, so the initialisation in reset already runs under the new one.
void OPNAController::setMode(SongType newMode)
{
    mode = newMode;
    reset();
}

// Holds the write back until updateRegisterStates, whereas writeRegister hands it to the chip's
// queue at once.
void OPNAController::queueRegisterWrite(std::uint32_t address, int value)
{
    registerQueue.emplace_back(address, value);
}

// Rhythm keys go first, then the held writes in the order they were queued. They only move to the
// chip's queue here; sendRegisterWrites or the mix passes them on.
void OPNAController::updateRegisterStates()
{
    flushRhythmKeys();
    for (const auto& [address, value] : registerQueue)
        writeRegister(address, value);
    registerQueue.clear();
}

// Muting silences the channel at once instead of waiting for its next event, while unmuting SSG,
// rhythm or ADPCM only clears the flag. The channel must be a valid index for its source; ADPCM
// ignores it, and an unknown source does nothing.
void OPNAController::setMuteState(SoundSource source, int channel, bool isMute)
{
    switch (source) {
    case SoundSource::FM:
        setMuteStateFM(channel, isMute);
        break;
    case SoundSource::SSG:
        ssg[channel].isMute = isMute;
        if (isMute) {
            // The SSG level registers are consecutive, so channel 2 is silenced through 0x0A.
            writeRegister(0x08 + static_cast<std::uint32_t>(channel), 0);
            ssg[channel].isKeyOn = false;
        }
        break;
    case SoundSource::RHYTHM:
        rhythm[channel].isMute = isMute;
        if (isMute) {
            // One bit per drum: channel 3 sets 0x08. The flush sends the key off now rather than
            // with the next updateRegisterStates.
            rhythmKeyOffMask |= static_cast<std::uint8_t>(1u << channel);
            flushRhythmKeys();
        }
        break;
    case SoundSource::ADPCM:
        adpcm.isMute = isMute;
        if (isMute) {
            writeRegister(0x10B, 0);
            adpcm.isKeyOn = false;
        }
        break;
    default:
        break;
    }
}

// Unlike setMuteState, an unknown source throws here, as there is no flag to return.
bool OPNAController::isMute(SoundSource source, int channel) const
{
    switch (source) {
    case SoundSource::FM:
        return fm[channel].isMute;
    case SoundSource::SSG:
        return ssg[channel].isMute;
    case SoundSource::RHYTHM:
        return rhythm[channel].isMute;
    case SoundSource::ADPCM:
        return adpcm.isMute;
    default:
        throw std::invalid_argument("Invalid sound source");
    }
}

// Moves the channel's sequences on by one tick. The skip flag is tested before the mute flag, so a
// muted channel uses up its skipped tick too. Rhythm has no sequences to move and falls to the
// default.
void OPNAController::tickEvent(SoundSource source, int channel)
{
    switch (source) {
    case SoundSource::FM: {
        FMTrackState& state = fm[channel];
        if (state.skipNextTick)
            state.skipNextTick = false;
        else if (!state.isMute)
            stepFMSequences(state, SequenceMove::NEXT);
        break;
    }
    case SoundSource::SSG: {
        SSGChannelState& state = ssg[channel];
        if (state.skipNextTick)
            state.skipNextTick = false;
        else if (!state.isMute)
            stepSequencesSSG(state, SequenceMove::NEXT);
        break;
    }
    case SoundSource::ADPCM:
        tickEventADPCM();
        break;
    default:
        break;
    }
}

void OPNAController::mixSamples(std::int16_t* buffer, std::size_t frames)
{
    chip->mix(buffer, frames);
    // The history needs no more than its own length. When a mix is 100 frames longer, the first
    // 100 frames (200 interleaved stereo samples) are passed over and only the newest are stored.
    const std::size_t count = std::min(frames, historyFrames);
    fillOutputHistory(buffer + 2 * (frames - count), count);
}

// Appends to the ring, then unrolls it into the copy the GUI reads. count must not exceed
// historyFrames, since the ring is written in at most two pieces.
void OPNAController::fillOutputHistory(const std::int16_t* frames, std::size_t count)
{
    // The exchange takes the request and clears it in one step, so a reset arriving during the
    // fill is kept for the next call.
    if (historyRingClearPending.exchange(false)) {
        std::fill_n(historyRing.get(), historySamples, 0);
    }

    // With 10 frames left before the end and 25 to store, 10 go to the end, 15 to the start, and
    // the position becomes 15.
    const std::size_t untilEnd = std::min(count, historyFrames - historyRingPosition);
    std::copy_n(frames, 2 * untilEnd, historyRing.get() + 2 * historyRingPosition);
    std::copy_n(frames + 2 * untilEnd, 2 * (count - untilEnd), historyRing.get());
    historyRingPosition = (historyRingPosition + count) % historyFrames;

    // The GUI thread may be reading: skip this copy rather than wait, the ring keeps
    // everything for the next one.
    if (!historyMutex.try_lock()) return;
    // The next write position is also the oldest frame, so copying from there to the end and then
    // from the start puts the history in time order.
    const std::size_t oldest = 2 * historyRingPosition;
    std::copy(historyRing.get() + oldest, historyRing.get() + historySamples, history.get());
    std::copy_n(historyRing.get(), oldest, history.get() + (historySamples - oldest));
    historyMutex.unlock();
}

// The destination must hold historySamples values, oldest first. This side may wait for the lock,
// while the mix skips its copy when the lock is held here.
void OPNAController::getOutputHistory(std::int16_t* destination)
{
    std::lock_guard<chip::ProbedMutex> lock(historyMutex);
    std::copy_n(history.get(), historySamples, destination);
}

std::size_t OPNAController::getDRAMSize() const { return static_cast<std::size_t>(chip->getDRAMSize()); }

// Ownership of the entry passes to the chip's call, so the caller no longer holds it whatever the
// result.
bool OPNAController::connectToRealChip(int kind, std::unique_ptr<RealChipEntry> entry)
{
    return chip->connectToRealChip(kind, std::move(entry));
}

int OPNAController::getRealChipInterface() const { return chip->getRealChipType(); }

bool OPNAController::hasConnectedToRealChip() const { return chip->hasConnectedToRealChip(); }

int OPNAController::getRate() const { return static_cast<int>(chip->getRate()); }

// A negative rate is passed on as 0 instead of wrapping to a huge unsigned value.
void OPNAController::setRate(int rate) { chip->setRate(static_cast<std::uint32_t>(std::max(rate, 0))); }

int OPNAController::getDuration() const { return static_cast<int>(chip->getMaxDuration()); }

void OPNAController::setDuration(int duration)
{
    // Clamped as in makeChip, so later changes follow the same rule as construction.
    chip->setMaxDuration(static_cast<std::uint64_t>(std::max(duration, 0)));
}

void OPNAController::setMasterVolume(int percentage) { chip->setMasterVolume(percentage); }

void OPNAController::setMasterVolumeFM(double dB) { chip->setVolumeFM(dB); }

void OPNAController::setMasterVolumeSSG(double dB) { chip->setVolumeSSG(dB); }

void OPNAController::setRegisterWriteLogger(std::shared_ptr<chip::AbstractRegisterWriteLogger> logger)
{
    chip->setRegisterWriteLogger(std::move(logger));
}

void OPNAController::setAudibleOutputs(std::uint32_t mask) { chip->setOutputMask(mask); }
