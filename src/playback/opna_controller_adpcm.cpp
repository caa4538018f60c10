// The ADPCM channel and the chip's sample memory.
//
//   0x100  control   | START REC MEMDATA REPEAT SPOFF - - RESET |
//   0x101  output    | L R - - - - RAMTYPE ROM |   (RAM type: ×8 DRAM, always set)
//   0x102/0x103 start, 0x104/0x105 stop, 0x10C/0x10D limit: in blocks of 32 bytes
//   0x108  memory data, 0x109/0x10A delta-N, 0x10B level, 0x110 flag control

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "playback/arpeggio_effect_iterator.hpp"
#include "playback/instrument_sequences.hpp"
#include "playback/opna_controller.hpp"
#include "playback/saturating.hpp"

namespace
{
// Full scale of the 8-bit level register, and the envelope's neutral value: an envelope unit of
// 255 takes nothing off the volume.
constexpr int maxADPCMVolume = 255;
constexpr std::size_t blockBytes = 32;
constexpr int highestKey = 95;
constexpr int outputsOffRamType = 0x02;
// Lies outside the 16-bit block numbers the address registers can hold, so a comparison with a
// real block finds a difference and the registers get written.
constexpr std::size_t noAddress = static_cast<std::size_t>(-1);

}  // namespace

// Puts the channel back to full volume with no instrument. The instrument and the kit go through
// the retired list, so being their last holder destroys nothing here. Sample memory and its cursor
// are not touched, so uploaded samples stay playable.
void OPNAController::initADPCM()
{
    adpcm.clearNotesAndEffects(maxADPCMVolume);
    retired.drop(adpcm.instrument);
    retired.drop(adpcm.drumkit);
    adpcmStartAddress = noAddress;
    adpcmStopAddress = noAddress;
    adpcm.panBits = 0xC0;
    adpcm.panIterator.reset();
    adpcm.volumeChanged = false;
    adpcm.envelopeIterator.reset();
    adpcm.drumKeyFound = false;
    adpcm.drumKey = -1;

    writeRegister(0x100, 0xA1);
    // The limit is the last block of memory, split over two registers: a shift by 5 gives the
    // block number, a shift by 13 its high byte. With 262144 bytes the last byte is 262143, the
    // block 0x1FFF, and the registers get 0xFF and 0x1F.
    const std::size_t last = getDRAMSize() - 1;
    writeRegister(0x10C, static_cast<int>((last >> 5) & 0xFF));
    writeRegister(0x10D, static_cast<int>((last >> 13) & 0xFF));
}

// Switches the chip to memory writing, stores the sample at the cursor if it fits, then leaves
// that mode whether or not anything was stored. The control register is shared with playback, so
// an upload interrupts a sounding sample. On refusal both address arguments keep the caller's
// values.
bool OPNAController::uploadADPCMSample(const std::vector<std::uint8_t>& sample, std::size_t& startAddress,
                                       std::size_t& stopAddress)
{
    writeRegister(0x110, 0x80);
    writeRegister(0x100, 0x61);
    writeRegister(0x100, 0x60);
    // The outputs stay off after the upload too; panBits keeps the pan, and the next sample start
    // writes it back.
    writeRegister(0x101, outputsOffRamType);
    const std::size_t memoryEnd = getDRAMSize() - 1;
    const std::size_t lastBlock = memoryEnd >> 5;
    writeRegister(0x10C, static_cast<int>(lastBlock & 0xFF));
    writeRegister(0x10D, static_cast<int>((memoryEnd >> 13) & 0xFF));

    // Samples are packed from block 0 on and never cut: one that does not fit
    // before the last block is refused whole, and the memory stays as it was.
    bool stored = false;
    // The order of the tests matters because the arithmetic is unsigned: an empty sample would
    // wrap size() - 1, and a cursor past the last block would wrap the difference. With last block
    // 8191 and cursor 8190, 32 bytes pass (0 < 1) and 33 bytes are refused (1 < 1 is false), so
    // the last block itself stays unused.
    if (!sample.empty() && adpcmMemoryCursor < lastBlock &&
        (sample.size() - 1) / blockBytes < lastBlock - adpcmMemoryCursor) {
        const std::size_t start = adpcmMemoryCursor;
        const std::size_t stop = start + (sample.size() - 1) / blockBytes;
        writeRegister(0x102, static_cast<int>(start & 0xFF));
        writeRegister(0x103, static_cast<int>((start >> 8) & 0xFF));
        writeRegister(0x104, static_cast<int>(stop & 0xFF));
        writeRegister(0x105, static_cast<int>((stop >> 8) & 0xFF));
        // Samples start on block boundaries, so the rest of a partly filled block is given up: 33
        // bytes at block 0 end in block 1, and the next sample starts at block 2.
        adpcmMemoryCursor = stop + 1;
        for (std::uint8_t byte : sample)
            writeRegister(0x108, byte);
        // Recorded under the start block, because that is what a later start knows of its sample;
        // startADPCMPlayback looks it up there.
        soundlessSampleStarts[start] = std::all_of(sample.begin(), sample.end(), [](std::uint8_t b) { return b == 0; });
        startAddress = start;
        stopAddress = stop;
        stored = true;
    }

    writeRegister(0x100, 0x00);
    writeRegister(0x110, 0x80);
    return stored;
}

// Only the bookkeeping is cleared and no register is written; the old bytes remain until later
// uploads overwrite them from block 0.
void OPNAController::clearSamples()
{
    adpcmMemoryCursor = 0;
    soundlessSampleStarts.reset();
    adpcmStartAddress = noAddress;
    adpcmStopAddress = noAddress;
}

// Counts whole blocks, so a single 33-byte sample counts as 64 bytes.
std::size_t OPNAController::getADPCMStoredSize() const { return adpcmMemoryCursor * blockBytes; }

void OPNAController::setInstrumentADPCM(std::shared_ptr<InstrumentADPCM> instrument)
{
    // A null instrument changes nothing: the channel goes on with the one it has.
    if (!instrument) return;
    retired.replace(adpcm.instrument, std::move(instrument));
    // The channel plays either an instrument or a kit. Each setter drops the other, and the
    // playing code relies on it by testing the instrument first.
    retired.drop(adpcm.drumkit);
    const InstrumentADPCM& current = *adpcm.instrument;
    followInstrumentSequence(current, SequenceKind::ENVELOPE_ADPCM, adpcm.envelopeIterator);
    // While an arpeggio effect runs it occupies the arpeggio slot, so the instrument's own
    // sequence must not replace it; setArpeggioEffectADPCM(0, 0) hands the slot back.
    if (!adpcm.isArpeggioEffect) followInstrumentSequence(current, SequenceKind::ARPEGGIO_ADPCM, adpcm.arpeggio);
    followInstrumentSequence(current, SequenceKind::PITCH_ADPCM, adpcm.pitch);
    followInstrumentSequence(current, SequenceKind::PAN_ADPCM, adpcm.panIterator);
}

void OPNAController::setInstrumentDrumkit(std::shared_ptr<InstrumentDrumkit> kit)
{
    if (!kit) return;
    retired.replace(adpcm.drumkit, std::move(kit));
    retired.drop(adpcm.instrument);
    // Iterators left from an earlier instrument would go on shaping the kit's level and pitch, and
    // a pan iterator would take precedence over the pan of the kit's keys.
    adpcm.envelopeIterator.reset();
    adpcm.arpeggio.reset();
    adpcm.pitch.reset();
    adpcm.panIterator.reset();
}

void OPNAController::updateInstrumentADPCM(int instrumentNumber)
{
    const auto& instrument = adpcm.instrument;
    // The number alone does not identify the instrument: the channel may still hold one that the
    // manager has since replaced under the same number.
    if (!instrument || !instrument->isRegisteredWithManager() || instrument->getNumber() != instrumentNumber) return;
    dropDisabledSequence(*instrument, SequenceKind::ENVELOPE_ADPCM, adpcm.envelopeIterator);
    dropDisabledSequence(*instrument, SequenceKind::ARPEGGIO_ADPCM, adpcm.arpeggio);
    dropDisabledSequence(*instrument, SequenceKind::PITCH_ADPCM, adpcm.pitch);
    dropDisabledSequence(*instrument, SequenceKind::PAN_ADPCM, adpcm.panIterator);
}

void OPNAController::setVolumeADPCM(int volume)
{
    if (volume < 0 || volume > maxADPCMVolume) return;
    adpcm.volume = volume;
    // -1 means no temporary volume. Without clearing it, the new volume would stay hidden behind
    // the temporary one.
    adpcm.temporaryVolume = -1;
    // With no key on, writing the level could make a released sample audible again; the new volume
    // is then picked up by a later level write.
    if (adpcm.isKeyOn) writeADPCMVolume();
}

void OPNAController::setTemporaryVolumeADPCM(int volume)
{
    if (volume < 0 || volume > maxADPCMVolume) return;
    adpcm.temporaryVolume = volume;
    if (adpcm.isKeyOn) writeADPCMVolume();
}

void OPNAController::writeADPCMVolume()
{
    // Sums in long long, since the slide sum saturates at the edge of its own type and adding to
    // it there could overflow. Example: volume 200 with envelope unit 155 gives 200 + 155 - 255 =
    // 100; a tremolo offset of -120 makes it -20, written as 0.
    long long level = adpcm.temporaryVolume == -1 ? adpcm.volume : adpcm.temporaryVolume;
    if (adpcm.envelopeIterator) {
        const int envelope = adpcm.envelopeIterator->getCurrentUnit().data;
        // A negative unit carries no level, so the volume passes unchanged.
        if (envelope >= 0) level += envelope - maxADPCMVolume;
    }
    level += waveOffset(adpcm.tremolo);
    level += adpcm.volumeSlideSum;
    writeRegister(0x10B, static_cast<int>(std::clamp<long long>(level, 0, maxADPCMVolume)));
    adpcm.volumeChanged = false;
}

void OPNAController::writePanADPCM(int pan)
{
    // Moves the two pan bits to the top of the register: 1 gives 0x40 (right), 2 gives 0x80
    // (left), 3 gives 0xC0 (both). The mask discards higher bits, so 7 also gives 0xC0.
    const auto bits = static_cast<std::uint8_t>((pan * 64) & 0xFF);
    if (bits == adpcm.panBits) return;
    adpcm.panBits = bits;
    writeRegister(0x101, bits | outputsOffRamType);
}

void OPNAController::setPanADPCM(int pan)
{
    // An explicit pan ends the instrument's pan sequence, whose next unit would otherwise
    // overwrite it.
    adpcm.panIterator.reset();
    writePanADPCM(pan);
}

int OPNAController::drumkitKey()
{
    normalizeIfMarked(adpcm.basePitch);
    // Transposition counts in 1/32 semitone and a key is a whole semitone. The division truncates
    // toward zero: 64 moves two keys up, -40 one key down.
    const int key = adpcm.transpose / 32 + noteToKeyNumber(adpcm.basePitch);
    return std::clamp(key, 0, highestKey);
}

void OPNAController::checkPanSequenceADPCM(SequenceMove move)
{
    int bits;
    if (adpcm.panIterator) {
        if (moveSequence(*adpcm.panIterator, move) == -1) return;
        bits = (adpcm.panIterator->getCurrentUnit().data * 64) & 0xFF;
    } else if (move == SequenceMove::FRONT && adpcm.drumkit) {
        // A drum kit without pan sequence takes the pan of the key at each note.
        const int key = drumkitKey();
        // A key without a sample leaves the pan as it was.
        if (!adpcm.drumkit->isAssignedKey(key)) return;
        bits = (adpcm.drumkit->getPan(key) * 64) & 0xFF;
    } else {
        return;
    }
    if (bits == adpcm.panBits) return;
    adpcm.panBits = static_cast<std::uint8_t>(bits);
    writeRegister(0x101, bits | outputsOffRamType);
}

void OPNAController::writeADPCMDeltaN(int pitch, int rootDeltaN)
{
    // pitch is in 1/32 semitone from the sample's root key: 384 is one octave.
    const double rate = std::pow(2.0, pitch / 384.0) * rootDeltaN;
    // Clamped before rounding, because llround has no defined result for a value beyond long long.
    // Example: pitch 384 with root delta-N 16384 gives 32768. The fine detune is then added in
    // delta-N steps, not in fractions of a semitone.
    const long long rounded = std::llround(std::clamp(rate, -1.0e9, 1.0e9));
    // A rate beyond the register would wrap to a low pitch: hold it at the top.
    const int deltaN = static_cast<int>(std::clamp<long long>(rounded + adpcm.fineDetune, 0, 0xFFFF));
    writeRegister(0x109, deltaN & 0xFF);
    writeRegister(0x10A, deltaN >> 8);
}

void OPNAController::writeADPCMPitch()
{
    if (adpcm.noNoteYet) return;
    if (adpcm.instrument) {
        const int fine = soundingFine(adpcm);
        const NotePitch pitch = normalizeNote(adpcm.basePitch.octave, adpcm.basePitch.note, fine);
        const InstrumentADPCM& instrument = *adpcm.instrument;
        // Both terms count in 1/32 semitone, so a note 12 keys above the root key gives 384 and
        // doubles the root rate.
        writeADPCMDeltaN(pitch.pitchIndex() - 32 * instrument.getSampleRootKeyNumber(),
                         instrument.getSampleRootDeltaN());
    } else if (adpcm.drumkit) {
        // Detune, vibrato and note slides do not act on a drum kit: a key is a sample.
        const int key = drumkitKey();
        if (adpcm.drumkit->isAssignedKey(key)) {
            writeADPCMDeltaN(32 * adpcm.drumkit->getPitch(key), adpcm.drumkit->getSampleRootDeltaN(key));
            // Hands the key over to startADPCMSound, which for a kit starts nothing unless this
            // mark is set.
            adpcm.drumKeyFound = true;
            adpcm.drumKey = key;
        }
    }
    adpcm.pitchChanged = false;
}

bool OPNAController::startsSoundlessSample(std::size_t start) const
{
    return start < soundlessSampleStarts.size() && soundlessSampleStarts[start];
}

void OPNAController::startADPCMPlayback(std::size_t start, std::size_t stop, bool repeat)
{
    // A sample without sound is not played: the channel stays reset, its outputs off.
    if (startsSoundlessSample(start)) return;
    // The channel is held in reset while the addresses change; the control write further down
    // drops the reset bit and sets the start bit.
    writeRegister(0x100, repeat ? 0x31 : 0x21);
    if (start != adpcmStartAddress) {
        writeRegister(0x102, static_cast<int>(start & 0xFF));
        writeRegister(0x103, static_cast<int>((start >> 8) & 0xFF));
        adpcmStartAddress = start;
    }
    if (stop != adpcmStopAddress) {
        writeRegister(0x104, static_cast<int>(stop & 0xFF));
        writeRegister(0x105, static_cast<int>((stop >> 8) & 0xFF));
        adpcmStopAddress = stop;
    }
    writeRegister(0x100, repeat ? 0xB0 : 0xA0);
    writeRegister(0x101, adpcm.panBits | outputsOffRamType);
}

void OPNAController::startADPCMSound()
{
    // Silences and resets the channel before choosing a sample, so the old one stops even when no
    // new one starts.
    writeRegister(0x101, outputsOffRamType);
    writeRegister(0x100, 0xA1);
    if (adpcm.instrument) {
        const InstrumentADPCM& instrument = *adpcm.instrument;
        startADPCMPlayback(instrument.getSampleStartAddress(), instrument.getSampleStopAddress(),
                           instrument.getSampleRepeatEnabled());
    } else if (adpcm.drumkit && adpcm.drumKeyFound) {
        // The key whose pitch was just written, transposed or not; the kit may have
        // lost it since, in which case nothing starts.
        const int key = adpcm.drumKey;
        // Used up by this start; left set, it would restart the sample at the next tick.
        adpcm.drumKeyFound = false;
        if (!adpcm.drumkit->isAssignedKey(key)) return;
        startADPCMPlayback(adpcm.drumkit->getSampleStartAddress(key), adpcm.drumkit->getSampleStopAddress(key),
                           adpcm.drumkit->getSampleRepeatEnabled(key));
    }
}

// The sequences restart at key on (front), advance at each tick (next) and enter
// their release part at key off (release).
void OPNAController::stepSequencesADPCM(SequenceMove move)
{
    // While muted, or without instrument or kit, nothing advances, so effects and sequences stay
    // where they are.
    if (adpcm.isMute || !hasADPCMInstrument()) return;

    if (adpcm.tremolo) {
        moveSequence(*adpcm.tremolo, move);
        adpcm.volumeChanged = true;
    }
    if (adpcm.volumeSlideDepth != 0) {
        // The slide accumulates at key on and key off as well as at ticks, and saturates instead
        // of overflowing in a long slide.
        saturatingAdd(adpcm.volumeSlideSum, adpcm.volumeSlideDepth);
        adpcm.volumeChanged = true;
    }
    // Comes after tremolo and slide, so that one level write covers all three.
    stepADPCMEnvelope(move);
    checkPanSequenceADPCM(move);
    stepPitchEffects(adpcm, move);

    // A key on writes the pitch even when it did not change, because for a kit this is also what
    // finds the key to start.
    if (move == SequenceMove::FRONT || adpcm.pitchChanged) writeADPCMPitch();
    // Limited to ticks, since keyOnADPCM and retriggerADPCM start the sample themselves after this
    // step.
    if (move == SequenceMove::NEXT && adpcm.drumKeyFound) {
        // A drum kit restarts its key's sample whenever its pitch moves, so an
        // arpeggio steps through the kit's keys.
        startADPCMSound();
    }
    // A key off never restarts a sample.
    if (move == SequenceMove::RELEASE) adpcm.drumKeyFound = false;
}

void OPNAController::stepADPCMEnvelope(SequenceMove move)
{
    if (move == SequenceMove::RELEASE) {
        // Without a release part the level drops to silence at once.
        if (adpcm.envelopeIterator && adpcm.envelopeIterator->release() != -1) {
            writeADPCMVolume();
        } else {
            // Only the level drops; the control register is not written, so the chip is not told
            // to stop the sample.
            writeRegister(0x10B, 0);
            // Tremolo or slide may have set this mark earlier in the same step, and left set it
            // would make the next tick write the level again.
            adpcm.volumeChanged = false;
        }
        return;
    }
    if (adpcm.envelopeIterator) {
        // A step whose envelope gives nothing new (-1) writes the level only if tremolo or slide
        // changed it.
        if (moveSequence(*adpcm.envelopeIterator, move) != -1 || adpcm.volumeChanged) writeADPCMVolume();
    } else if (move == SequenceMove::FRONT || adpcm.volumeChanged) {
        writeADPCMVolume();
    }
}

void OPNAController::keyOnADPCM(const NotePitch& note, bool isJam)
{
    if (adpcm.isMute || !hasADPCMInstrument()) return;

    // A glide (tone portamento after an earlier note) changes the pitch of the
    // playing sample without restarting it.
    const bool isGlide = startNote(adpcm, note);
    // A glide continues the sounding note, so it keeps that note's temporary volume; a new note
    // returns to the channel volume.
    if (!isGlide) adpcm.temporaryVolume = -1;
    // Must run before startADPCMSound: it sets level and delta-N, so the sample does not begin
    // with the previous note's values, and it finds the kit's key.
    stepSequencesADPCM(SequenceMove::FRONT);
    // A jam note has just made its first step outside the regular ticks; skipping the next tick
    // keeps that step from being cut short.
    adpcm.skipNextTick = isJam;
    if (!isGlide) {
        startADPCMSound();
        adpcm.isKeyOn = true;
    }
    adpcm.hasKeyedOn = true;
}

void OPNAController::keyOnADPCMByEchoBuffer(int n)
{
    // Passes a copy, because the pointer comes from the channel state that keyOnADPCM is about to
    // change.
    if (const NotePitch* echo = echoNote(adpcm, n)) keyOnADPCM(NotePitch(*echo), false);
}

void OPNAController::keyOffADPCM(bool isJam)
{
    // With no key on there is nothing to release, so the step counts as an ordinary tick.
    if (!adpcm.isKeyOn) {
        tickEventADPCM();
        return;
    }
    stepSequencesADPCM(SequenceMove::RELEASE);
    adpcm.skipNextTick = isJam;
    adpcm.isKeyOn = false;
}

void OPNAController::retriggerADPCM(int volumeStep)
{
    if (!adpcm.isKeyOn || adpcm.isMute || !hasADPCMInstrument()) return;
    // The stepped volume is stored as temporary, so the next note that is not a glide starts from
    // the channel volume again. A step of 0 repeats the note at its present volume.
    if (volumeStep != 0) adpcm.temporaryVolume = steppedVolume(adpcm, volumeStep, maxADPCMVolume);
    stepSequencesADPCM(SequenceMove::FRONT);
    startADPCMSound();
}

void OPNAController::tickEventADPCM()
{
    if (adpcm.skipNextTick) {
        adpcm.skipNextTick = false;
        return;
    }
    stepSequencesADPCM(SequenceMove::NEXT);
}

void OPNAController::setArpeggioEffectADPCM(int second, int third)
{
    if (adpcm.drumkit) return;
    if (second != 0 || third != 0) {
        setArpeggioEffect(adpcm, second, third);
        return;
    }
    // Both intervals zero end the effect: the slot goes back to the instrument's arpeggio
    // sequence, or is emptied when there is no instrument.
    const auto& instrument = adpcm.instrument;
    if (instrument)
        followInstrumentSequence(*instrument, SequenceKind::ARPEGGIO_ADPCM, adpcm.arpeggio);
    else
        adpcm.arpeggio.reset();
    adpcm.isArpeggioEffect = false;
}

void OPNAController::setPortamentoEffectADPCM(int depth, bool isTonePortamento)
{
    if (!adpcm.drumkit) setPortamentoEffect(adpcm, depth, isTonePortamento);
}

void OPNAController::setVibratoEffectADPCM(int period, int depth)
{
    if (!adpcm.drumkit) setWaveEffect(adpcm.vibrato, period, depth);
}

// Unlike the pitch effects this also acts on a kit, since it changes only the level.
void OPNAController::setTremoloEffectADPCM(int period, int depth) { setWaveEffect(adpcm.tremolo, period, depth); }

// Sets the signed amount added per step. A depth of 0 stops the slide but keeps the offset already
// reached.
void OPNAController::setVolumeSlideADPCM(int depth, bool isUp) { adpcm.volumeSlideDepth = isUp ? depth : -depth; }

void OPNAController::setDetuneADPCM(int pitch)
{
    if (!adpcm.drumkit) setDetuneEffect(adpcm, pitch);
}

void OPNAController::setFineDetuneADPCM(int pitch)
{
    if (!adpcm.drumkit) setFineDetuneEffect(adpcm, pitch);
}

void OPNAController::setNoteSlideADPCM(int speed, int semitones)
{
    if (!adpcm.drumkit) setNoteSlideEffect(adpcm, speed, semitones);
}

void OPNAController::setTransposeEffectADPCM(int semitones)
{
    // With a drum kit this moves the key.
    addTransposeEffect(adpcm, semitones);
}

void OPNAController::haltSequencesADPCM()
{
    // The iterators are ended but stay in their slots, so a later key on can move them to the
    // front again.
    if (adpcm.envelopeIterator) adpcm.envelopeIterator->end();
    if (adpcm.panIterator) adpcm.panIterator->end();
    endNoteEffects(adpcm);
}

bool OPNAController::isKeyOnADPCM() const { return adpcm.isKeyOn; }

bool OPNAController::isTonePortamentoADPCM() const { return adpcm.isTonePortamento; }

NotePitch OPNAController::getLastNoteADPCM() const { return lastNote(adpcm); }

bool OPNAController::isMuteADPCM() const { return adpcm.isMute; }
