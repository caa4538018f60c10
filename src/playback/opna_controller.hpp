#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include "instrument/envelope_fm.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instrument_drumkit.hpp"
#include "instrument/instrument_fm.hpp"
#include "instrument/instrument_ssg.hpp"
#include "instrument/lfo_fm.hpp"
#include "instrument/retired_instruments.hpp"
#include "chip/probed_mutex.hpp"
#include "chip/real_chip_entry.hpp"
#include "model/song_type.hpp"
#include "model/sound_source.hpp"
#include "playback/adpcm_channel_state.hpp"
#include "playback/fm_track_state.hpp"
#include "playback/note_pitch.hpp"
#include "playback/rhythm_channel_state.hpp"
#include "playback/ssg_channel_state.hpp"

namespace chip
{
class OPNA;
class AbstractRegisterWriteLogger;
}  // namespace chip

/// The register-level driver of the YM2608: turns musical requests (an instrument
/// on FM track 3, a note on SSG channel 1, a vibrato, one tick) into register
/// writes, and keeps for every track the state those writes depend on.
///
/// Writes go to the chip's queue in the order of the operations; only the rhythm
/// key bits and the direct register writes wait for updateRegisterStates, so that
/// all drums of a step start together.
///
/// No lock of its own guards the channel states: every caller that changes them
/// (ticks on the audio thread, jam notes and instrument edits on the GUI thread)
/// runs under the song player's mutex. Register writes and resets go through the
/// chip's queue, so a GUI-thread caller never holds the chip's lock while a stream
/// mixes (see sendRegisterWrites). Channels share ownership of their instruments,
/// and their sequence iterators share ownership of the properties they walk, so an
/// instrument or property replaced in the manager stays valid for as long as a
/// channel holds it; what a channel lets go of as its last holder is retired, not
/// destroyed on the audio thread. The output history has its own mutex, which the
/// audio thread only ever try-locks.
///
/// Values from instrument and sequence data (file data) are masked or clamped where
/// they enter, so no operation reachable from a tick throws.
class OPNAController
{
public:
    static constexpr std::size_t historyFrames = 1024;
    static constexpr std::size_t historySamples = 2 * historyFrames;

    /// Makes the chip object with the given emulator (0 the block core, 1 the sample-step core), clock in
    /// Hz, output rate in Hz (0 = the chip's internal rate) and buffer duration.
    OPNAController(int emulator, int clock, int rate, int duration);
    /// Drives a chip object made elsewhere (a chip whose emulator records writes,
    /// for instance); its memory size is taken from the chip.
    explicit OPNAController(std::unique_ptr<chip::OPNA> newChip);
    ~OPNAController();
    OPNAController(const OPNAController&) = delete;
    OPNAController& operator=(const OPNAController&) = delete;

    /// Silences the chip and returns every channel to its initial state; mutes,
    /// base pitches and the ADPCM memory cursor are kept.
    void reset();
    /// Stores the song type (6 or 9 FM tracks) and resets. A type other than
    /// standard or FM3ch expanded throws std::invalid_argument "Invalid SongType."
    void setMode(SongType newMode);
    SongType getMode() const { return mode; }

    /// Deferred direct register write (0X/0Y/0Z effects), sent by updateRegisterStates.
    void queueRegisterWrite(std::uint32_t address, int value);
    /// Rhythm key-ons, then rhythm key-offs, then the queued writes.
    void updateRegisterStates();

    /// Register writes wait in the chip's queue and never take the chip's lock where
    /// they are made: while a stream runs, its mix sends them (so a jam note or an
    /// instrument edit on the GUI thread never holds the lock the audio thread mixes
    /// under). Outside the audio stream's callback (a tick of the real chip's timer, an
    /// export's tick) this sends them at once when the lock is free; inside, the mix
    /// that follows the tick sends them.
    void sendRegisterWrites();
    /// Sends the queued writes, waiting for the lock: only where no stream mixes
    /// (exports, the tests that read what reached the chip).
    void flushRegisterWrites();
    /// Destroys the instruments, sequences and loop nodes that channels let go of as
    /// their last holders (call it on the GUI thread under the playback lock; see
    /// RetiredInstruments).
    void releaseRetiredInstruments() { retired.release(); }

    void setMuteState(SoundSource source, int channel, bool isMute);
    /// std::invalid_argument "Invalid sound source" for an unknown source.
    bool isMute(SoundSource source, int channel) const;
    /// One tick of a track without a new step.
    void tickEvent(SoundSource source, int channel);

    /// Renders `frames` interleaved stereo frames and records the last 1024 of them.
    void mixSamples(std::int16_t* buffer, std::size_t frames);
    /// Copies the last 1024 output frames (2048 samples), oldest first.
    void getOutputHistory(std::int16_t* destination);

    // Forwarders to the chip object.
    std::size_t getDRAMSize() const;
    std::size_t getADPCMMemorySize() const { return getDRAMSize(); }
    /// kind 0 none, 1 SCCI, 2 C86CTL.
    bool connectToRealChip(int kind, std::unique_ptr<RealChipEntry> entry);
    int getRealChipInterface() const;
    int getRealChipType() const { return getRealChipInterface(); }
    bool hasConnectedToRealChip() const;
    int getRate() const;
    void setRate(int rate);
    int getDuration() const;
    void setDuration(int duration);
    void setMasterVolume(int percentage);
    void setMasterVolumeFM(double dB);
    void setMasterVolumeSSG(double dB);
    void setRegisterWriteLogger(std::shared_ptr<chip::AbstractRegisterWriteLogger> logger);
    /// The chip's parts that reach the output, by standard track (bit 0 FM1 ... bit 15
    /// ADPCM); the others keep playing unheard.
    void setAudibleOutputs(std::uint32_t mask);

    // ---- FM ----
    void setInstrumentFM(int track, std::shared_ptr<InstrumentFM> instrument);
    /// After an edit of the instrument's envelope, LFO, sequences or reset flags.
    /// std::invalid_argument "Invalid SongType." for an unknown mode.
    void updateInstrumentFM(int instrumentNumber);
    void updateEnvelopeFMParameter(int envelopeNumber, FMEnvelopeParameter param);
    void updateEnvelopeFMOperatorEnabled(int envelopeNumber, int operatorIndex);
    void updateLFOFMParameter(int lfoNumber, LFOFMParameter param);
    /// 0 (loudest) to 127.
    void setVolumeFM(int track, int volume);
    /// Until the next key on.
    void setTemporaryVolumeFM(int track, int volume);

    void keyOnFM(int track, const NotePitch& note, bool isJam = false);
    /// Replays the n-th newest note (0 to 3); nothing when fewer are held.
    void keyOnFMByEchoBuffer(int track, int n);
    void keyOffFM(int track, bool isJam = false);
    void retriggerFM(int track, int volumeStep);
    /// Keys off with the release rates at maximum, so the next note starts from silence.
    void resetFMEnvelope(int track);
    void restoreFMReleaseRates(int track);

    void setArpeggioEffectFM(int track, int second, int third);
    void setPortamentoEffectFM(int track, int depth, bool isTonePortamento = false);
    void setVibratoEffectFM(int track, int period, int depth);
    void setTremoloEffectFM(int track, int period, int depth);
    void setVolumeSlideFM(int track, int depth, bool isUp);
    void setDetuneFM(int track, int pitch);
    void setFineDetuneFM(int track, int pitch);
    void setNoteSlideFM(int track, int speed, int semitones);
    void setTransposeEffectFM(int track, int semitones);
    void setPanFM(int track, int pan);
    void setFBControlFM(int track, int value);
    void setTLControlFM(int track, int operatorIndex, int value);
    void setMLControlFM(int track, int operatorIndex, int value);
    void setARControlFM(int track, int operatorIndex, int value);
    void setDRControlFM(int track, int operatorIndex, int value);
    void setRRControlFM(int track, int operatorIndex, int value);
    /// Raises (or lowers) the modulators that feed the carriers directly.
    void setBrightnessFM(int track, int amount);
    void haltSequencesFM(int track);

    bool isKeyOnFM(int track) const;
    bool isTonePortamentoFM(int track) const;
    bool isFMEnvelopeResetEnabled(int track) const;
    /// The newest echo note; the base pitch while no note was played yet.
    NotePitch getLastNoteFM(int track) const;
    bool isMuteFM(int track) const;

    // ---- SSG ----
    void setInstrumentSSG(int channel, std::shared_ptr<InstrumentSSG> instrument);
    void updateInstrumentSSG(int instrumentNumber);
    /// 0 to 15; larger values are ignored.
    void setVolumeSSG(int channel, int volume);
    void setTemporaryVolumeSSG(int channel, int volume);
    void keyOnSSG(int channel, const NotePitch& note, bool isJam = false);
    void keyOnSSGByEchoBuffer(int channel, int n);
    void keyOffSSG(int channel, bool isJam = false);
    void retriggerSSG(int channel, int volumeStep);

    void setArpeggioEffectSSG(int channel, int second, int third);
    void setPortamentoEffectSSG(int channel, int depth, bool isTonePortamento = false);
    void setVibratoEffectSSG(int channel, int period, int depth);
    void setTremoloEffectSSG(int channel, int period, int depth);
    void setVolumeSlideSSG(int channel, int depth, bool isUp);
    void setDetuneSSG(int channel, int pitch);
    void setFineDetuneSSG(int channel, int pitch);
    void setNoteSlideSSG(int channel, int speed, int semitones);
    void setTransposeEffectSSG(int channel, int semitones);
    /// Bit 0 tone on, bit 1 noise on; written at the channel's next tick or note.
    void setToneNoiseMixSSG(int channel, int mix);
    void setNoisePitchSSG(int channel, int pitch);
    void setHardEnvelopePeriodSSG(int channel, bool high, int period);
    /// shift -8 (x = 0) takes the period from the period effects; others follow the
    /// tone period. Shape 0 switches the hardware envelope off.
    void setAutoEnvelopeSSG(int channel, int shift, int shape);
    void haltSequencesSSG(int channel);

    bool isKeyOnSSG(int channel) const;
    bool isTonePortamentoSSG(int channel) const;
    NotePitch getLastNoteSSG(int channel) const;
    bool isMuteSSG(int channel) const;

    // ---- Rhythm ----
    void keyOnRhythm(int channel);
    void keyOffRhythm(int channel);
    /// 0 to 31; larger values are ignored.
    void setVolumeRhythm(int channel, int volume);
    void setTemporaryVolumeRhythm(int channel, int volume);
    void setPanRhythm(int channel, int pan);
    /// Total level 0 to 63.
    void setMasterVolumeRhythm(int volume);
    void retriggerRhythm(int channel, int volumeStep);
    bool isMuteRhythm(int channel) const;

    // ---- ADPCM ----
    /// Stores the bytes at the memory cursor and gives their first and last block
    /// (32 bytes each). False, with nothing stored, when they do not fit.
    bool uploadADPCMSample(const std::vector<std::uint8_t>& sample, std::size_t& startAddress,
                           std::size_t& stopAddress);
    /// Frees the whole memory for the next uploads.
    void clearSamples();
    std::size_t getADPCMStoredSize() const;

    void setInstrumentADPCM(std::shared_ptr<InstrumentADPCM> instrument);
    void setInstrumentDrumkit(std::shared_ptr<InstrumentDrumkit> kit);
    void updateInstrumentADPCM(int instrumentNumber);
    /// The channel reads a kit's keys at every key on, so nothing is to be done.
    void updateInstrumentDrumkit() {}
    /// 0 to 255; larger values are ignored.
    void setVolumeADPCM(int volume);
    void setTemporaryVolumeADPCM(int volume);
    void setPanADPCM(int pan);
    void keyOnADPCM(const NotePitch& note, bool isJam = false);
    void keyOnADPCMByEchoBuffer(int n);
    void keyOffADPCM(bool isJam = false);
    void retriggerADPCM(int volumeStep);

    void setArpeggioEffectADPCM(int second, int third);
    void setPortamentoEffectADPCM(int depth, bool isTonePortamento = false);
    void setVibratoEffectADPCM(int period, int depth);
    void setTremoloEffectADPCM(int period, int depth);
    void setVolumeSlideADPCM(int depth, bool isUp);
    void setDetuneADPCM(int pitch);
    void setFineDetuneADPCM(int pitch);
    void setNoteSlideADPCM(int speed, int semitones);
    void setTransposeEffectADPCM(int semitones);
    void haltSequencesADPCM();

    bool isKeyOnADPCM() const;
    bool isTonePortamentoADPCM() const;
    NotePitch getLastNoteADPCM() const;
    bool isMuteADPCM() const;

private:
    static constexpr int fmChannelCount = 6;
    static constexpr int fmTrackSlots = 9;
    static constexpr int fmOperatorSequenceCount = 38;
    static constexpr int ssgChannelCount = 3;
    static constexpr int rhythmChannelCount = 6;

    std::unique_ptr<chip::OPNA> chip;
    SongType mode;
    RetiredInstruments retired;
    std::vector<std::pair<std::uint32_t, int>> registerQueue;

    std::unique_ptr<std::int16_t[]> historyRing;
    std::size_t historyRingPosition;
    std::unique_ptr<std::int16_t[]> history;
    chip::ProbedMutex historyMutex;
    /// Set by reset on any thread; the audio thread empties the ring before its next
    /// append, so only it ever touches the ring.
    std::atomic<bool> historyRingClearPending;

    // FM
    std::array<FMTrackState, fmTrackSlots> fm;
    std::array<std::shared_ptr<InstrumentFM>, fmChannelCount> instrumentFM;
    std::array<std::unique_ptr<EnvelopeFM>, fmChannelCount> envelopeMirror;
    std::array<std::uint8_t, fmChannelCount> operatorMask;
    std::array<std::uint8_t, fmChannelCount> panFM;
    std::array<BaseIteratorSlot, fmChannelCount> panIteratorFM;
    int lfoFrequency;
    std::array<int, fmChannelCount> lfoStartCount;
    std::array<std::array<BaseIteratorSlot, fmOperatorSequenceCount>, fmChannelCount> operatorSequenceIterators;
    std::array<bool, fmChannelCount> isFBOverridden;
    using OperatorFlags = std::array<std::array<bool, 4>, fmChannelCount>;
    OperatorFlags isTLOverridden;
    OperatorFlags isMLOverridden;
    OperatorFlags isAROverridden;
    OperatorFlags isDROverridden;
    OperatorFlags isRROverridden;
    OperatorFlags isBrightnessOverridden;

    // SSG
    std::array<SSGChannelState, ssgChannelCount> ssg;
    std::uint8_t ssgMixer;
    std::uint8_t ssgNoisePeriod;
    int hardEnvelopePeriodHigh;
    int hardEnvelopePeriodLow;

    // Rhythm
    std::array<RhythmChannelState, rhythmChannelCount> rhythm;
    std::uint8_t rhythmKeyOnMask;
    std::uint8_t rhythmKeyOffMask;
    int rhythmTotalLevel;

    // ADPCM
    ADPCMChannelState adpcm;
    std::size_t adpcmMemoryCursor;
    std::size_t adpcmStartAddress;
    std::size_t adpcmStopAddress;
    /// The blocks where an uploaded sample without sound starts (all its bytes zero, as in
    /// a new instrument's): played, its zero codes would only drift the output to a DC step.
    std::bitset<1 << 16> soundlessSampleStarts;
    bool startsSoundlessSample(std::size_t start) const;

    void writeRegister(std::uint32_t address, int value);
    /// Calls `visit` with every sequence iterator slot of every channel.
    template <class Visit>
    void forEachSequenceSlot(Visit&& visit);
    void initChip();
    void fillOutputHistory(const std::int16_t* frames, std::size_t count);
    int fmTrackCount() const;

    // FM registers (opna_controller_fm.cpp)
    void initFM();
    std::uint32_t getFMChannelOffset(int track, bool forFrequency = false) const;
    int calculateTL(int track, int tl) const;
    int volumeTrackOfOperator(int channel, int operatorNumber) const;
    bool takesVolume(int channel, int operatorNumber) const;
    void writeFMEnvelopeParameter(int channel, FMEnvelopeParameter param, int value);
    void writeFMRegisterOf(int channel, FMEnvelopeParameter param);
    void writeFMInstrumentRegisters(int channel);
    void writeFMLFOParameter(int channel, LFOFMParameter param);
    void writeFMLFO(int channel);
    void checkLFOUsed();
    void writeFMVolume(FMTrackState& state);
    void applyVolumeEffectsFM(FMTrackState& state);
    void writeFMPan(FMTrackState& state, int pan);
    void writeFMFrequency(FMTrackState& state);
    void updateFMEnvelopeResetFlag(FMTrackState& state);
    void clearOverrideFlagOf(int channel, FMEnvelopeParameter param);
    void setOperatorControlFM(int track, FMEnvelopeParameter param, OperatorFlags& flags, int value);
    int amOfOperator(int channel, int operatorNumber) const;

    // FM notes (opna_controller_fm_notes.cpp)
    void setMuteStateFM(int track, bool isMute);
    /// Key on (front), key off (release) or a tick (next) of every sequence and effect.
    void stepFMSequences(FMTrackState& state, SequenceMove move);
    void checkOperatorSequenceFM(FMTrackState& state, SequenceMove move);
    void checkPanSequenceFM(FMTrackState& state, SequenceMove move);
    void writeFMKeyOn(FMTrackState& state);
    int fm3KeyedOperators() const;
    void writeReleaseRates(const FMTrackState& state, bool fromInstrument);

    // SSG (opna_controller_ssg.cpp, opna_controller_ssg_notes.cpp)
    void initSSG();
    void writeSSGVolume(SSGChannelState& state);
    void updateVolumeSSG(SSGChannelState& state);
    void setSquareWaveformSSG(SSGChannelState& state);
    void applyWaveformSSG(SSGChannelState& state);
    void applyEnvelopeSSG(SSGChannelState& state);
    void applyToneNoiseSSG(SSGChannelState& state);
    void writeSquareMixerSSG(SSGChannelState& state);
    void applyToneNoiseEffectSSG(SSGChannelState& state);
    void writeSSGPitch(SSGChannelState& state);
    void writeEnvelopePeriodFromTone(SSGChannelState& state, double tonePeriod);
    void writeTonePeriodFromEnvelope(SSGChannelState& state, double envelopePeriod, bool isTriangle);
    void writeSSGTonePeriodRegisters(int channel, int period);
    void writeSSGEnvelopePeriodRegisters(int period);
    void stepSequencesSSG(SSGChannelState& state, SequenceMove move);
    void stepSSGEnvelope(SSGChannelState& state, SequenceMove move);

    // Rhythm (opna_controller_rhythm.cpp)
    void initRhythm();
    void flushRhythmKeys();
    void writeRhythmLevel(int channel, int level);

    // ADPCM (opna_controller_adpcm.cpp)
    void initADPCM();
    void writeADPCMVolume();
    void writePanADPCM(int pan);
    void checkPanSequenceADPCM(SequenceMove move);
    void writeADPCMDeltaN(int pitch, int rootDeltaN);
    void writeADPCMPitch();
    void startADPCMPlayback(std::size_t start, std::size_t stop, bool repeat);
    void startADPCMSound();
    int drumkitKey();
    void stepSequencesADPCM(SequenceMove move);
    void stepADPCMEnvelope(SequenceMove move);
    void tickEventADPCM();
    bool hasADPCMInstrument() const { return adpcm.instrument || adpcm.drumkit; }
};
