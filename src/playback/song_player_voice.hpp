/*
 * Lets one template body in the song player serve four sound sources: SongPlayerVoice<S> is picked
 * at compile time and turns a common call into the controller's call for that source. The structs
 * hold no state; channel, volume and instrument go straight to the OPNAController passed in. The
 * step reader sets volume and instrument first, then runs the stored effects, and keys on last,
 * while the tick reader uses the temporary volume, cut, transpose and retrigger calls. The sources
 * differ in substance in how they take instruments, what a cut does, and how effect digits become
 * signed amounts.
 */
#pragma once

// The YM2608 controller's operations of each sound source under common names, for
// the song player's step and tick rules, which differ little between the sources.
// Only the song player's own files include this.

#include <memory>
#include <utility>
#include "instrument/instruments_manager.hpp"
#include "model/sound_source.hpp"
#include "playback/note_pitch.hpp"
#include "playback/opna_controller.hpp"

namespace song_player_voice
{
// Gives shared ownership of the instrument only if it exists and has the wanted type, otherwise
// null, so callers can test the result in an if and leave the channel alone. Kind and type must
// name the same sort of instrument: with a mismatched pair the type test may pass, but the dynamic
// cast then yields null and the instrument is silently ignored.
template <class Kind>
inline std::shared_ptr<Kind> instrumentOf(const InstrumentsManager& manager, int number, InstrumentType type)
{
    std::shared_ptr<AbstractInstrument> instrument = manager.getInstrumentSharedPtr(number);
    if (!instrument || instrument->getType() != type) return nullptr;
    return std::dynamic_pointer_cast<Kind>(std::move(instrument));
}

/// One source's operations. The ADPCM source has one channel, so its operations
/// ignore the channel number.
template <SoundSource S>
struct SongPlayerVoice;

template <>
struct SongPlayerVoice<SoundSource::FM>
{
    // Exclusive upper bound: the step reader calls setVolume only for 0 up to volumeLimit - 1 and
    // passes over other values, which leaves the channel's volume as it was.
    static constexpr int volumeLimit = stepVolumeLimit(SoundSource::FM);
    static void setVolume(OPNAController& c, int ch, int v) { c.setVolumeFM(ch, v); }
    static void setTemporaryVolume(OPNAController& c, int ch, int v) { c.setTemporaryVolumeFM(ch, v); }
    // Three outcomes: -1 restores the release rates, an FM instrument is set, and a number that
    // yields no FM instrument calls nothing. The step reader calls this on each step it reads,
    // before the key on.
    static void setInstrument(OPNAController& c, int ch, const InstrumentsManager& manager, int number)
    {
        // A step without instrument ends a pending envelope reset.
        if (number == -1)
            c.restoreFMReleaseRates(ch);
        else if (auto fm = instrumentOf<InstrumentFM>(manager, number, InstrumentType::FM))
            c.setInstrumentFM(ch, fm);
    }
    // The step reader passes only 0 to 95 here; key off and echo notes go to their own functions.
    static void keyOn(OPNAController& c, int ch, int note) { c.keyOnFM(ch, noteNumberToNote(note), false); }
    // n counts back from Step::firstEchoNote: that note gives 0, the number just below it gives 1.
    static void keyOnEcho(OPNAController& c, int ch, int n) { c.keyOnFMByEchoBuffer(ch, n); }
    static void keyOff(OPNAController& c, int ch) { c.keyOffFM(ch, false); }
    // For a pitched source a cut is simply a key off; it has its own name because the rhythm
    // source needs something else.
    static void cut(OPNAController& c, int ch) { c.keyOffFM(ch, false); }
    static void retrigger(OPNAController& c, int ch, int v) { c.retriggerFM(ch, v); }
    static void transpose(OPNAController& c, int ch, int v) { c.setTransposeEffectFM(ch, v); }
    static void arpeggio(OPNAController& c, int ch, int x, int y) { c.setArpeggioEffectFM(ch, x, y); }
    static void portamento(OPNAController& c, int ch, int v, bool tone) { c.setPortamentoEffectFM(ch, v, tone); }
    static void vibrato(OPNAController& c, int ch, int x, int y) { c.setVibratoEffectFM(ch, x, y); }
    static void tremolo(OPNAController& c, int ch, int x, int y) { c.setTremoloEffectFM(ch, x, y); }
    static void volumeSlide(OPNAController& c, int ch, int v, bool up) { c.setVolumeSlideFM(ch, v, up); }
    static void detune(OPNAController& c, int ch, int v) { c.setDetuneFM(ch, v); }
    static void fineDetune(OPNAController& c, int ch, int v) { c.setFineDetuneFM(ch, v); }
    static void noteSlide(OPNAController& c, int ch, int x, int y) { c.setNoteSlideFM(ch, x, y); }
    static void pan(OPNAController& c, int ch, int v) { c.setPanFM(ch, v); }
    // FM volumes are attenuations: a low digit makes the note louder.
    static int retriggerVolume(int x, int) { return x < 8 ? -(x % 8) : x % 8; }
    // x gives only the sign and y the semitones: x = 2, y = 5 gives 5, while x = 9, y = 5 gives
    // -5.
    static int transposeSemitones(int x, int y) { return x >= 8 ? -y : y; }
};

template <>
struct SongPlayerVoice<SoundSource::SSG>
{
    static constexpr int volumeLimit = stepVolumeLimit(SoundSource::SSG);
    static void setVolume(OPNAController& c, int ch, int v) { c.setVolumeSSG(ch, v); }
    static void setTemporaryVolume(OPNAController& c, int ch, int v) { c.setTemporaryVolumeSSG(ch, v); }
    static void setInstrument(OPNAController& c, int ch, const InstrumentsManager& manager, int number)
    {
        // A null result calls nothing, so the channel keeps its instrument.
        if (auto ssg = instrumentOf<InstrumentSSG>(manager, number, InstrumentType::SSG)) c.setInstrumentSSG(ch, ssg);
    }
    static void keyOn(OPNAController& c, int ch, int note) { c.keyOnSSG(ch, noteNumberToNote(note), false); }
    static void keyOnEcho(OPNAController& c, int ch, int n) { c.keyOnSSGByEchoBuffer(ch, n); }
    static void keyOff(OPNAController& c, int ch) { c.keyOffSSG(ch, false); }
    static void cut(OPNAController& c, int ch) { c.keyOffSSG(ch, false); }
    static void retrigger(OPNAController& c, int ch, int v) { c.retriggerSSG(ch, v); }
    static void transpose(OPNAController& c, int ch, int v) { c.setTransposeEffectSSG(ch, v); }
    static void arpeggio(OPNAController& c, int ch, int x, int y) { c.setArpeggioEffectSSG(ch, x, y); }
    static void portamento(OPNAController& c, int ch, int v, bool tone) { c.setPortamentoEffectSSG(ch, v, tone); }
    static void vibrato(OPNAController& c, int ch, int x, int y) { c.setVibratoEffectSSG(ch, x, y); }
    static void tremolo(OPNAController& c, int ch, int x, int y) { c.setTremoloEffectSSG(ch, x, y); }
    static void volumeSlide(OPNAController& c, int ch, int v, bool up) { c.setVolumeSlideSSG(ch, v, up); }
    static void detune(OPNAController& c, int ch, int v) { c.setDetuneSSG(ch, v); }
    static void fineDetune(OPNAController& c, int ch, int v) { c.setFineDetuneSSG(ch, v); }
    static void noteSlide(OPNAController& c, int ch, int x, int y) { c.setNoteSlideSSG(ch, x, y); }
    // Empty because the SSG part of the chip has no stereo placement; the name stays so that
    // shared code can call it for this source too.
    static void pan(OPNAController&, int, int) {}
    // The sign is opposite to FM, since a higher SSG volume is louder: x = 3 gives 3 and x = 11
    // gives -3, where FM gives -3 and 3. Both 0 and 8 give 0.
    static int retriggerVolume(int x, int) { return x >= 8 ? -(x % 8) : x % 8; }
    static int transposeSemitones(int x, int y) { return x >= 8 ? -y : y; }
};

// Has no transpose, arpeggio, portamento, slide or detune members, so shared code must keep such
// calls behind if constexpr, as the tick reader does for transpose; a plain if would not compile.
template <>
struct SongPlayerVoice<SoundSource::RHYTHM>
{
    static constexpr int volumeLimit = stepVolumeLimit(SoundSource::RHYTHM);
    static void setVolume(OPNAController& c, int ch, int v) { c.setVolumeRhythm(ch, v); }
    static void setTemporaryVolume(OPNAController& c, int ch, int v) { c.setTemporaryVolumeRhythm(ch, v); }
    // Drums take no instrument, but the step reader calls this for every source.
    static void setInstrument(OPNAController&, int, const InstrumentsManager&, int) {}
    // The note number is dropped: whichever note a step holds, the channel number alone selects
    // what is struck.
    static void keyOn(OPNAController& c, int ch, int) { c.keyOnRhythm(ch); }
    static void keyOnEcho(OPNAController& c, int ch, int) { c.keyOnRhythm(ch); }
    static void keyOff(OPNAController& c, int ch) { c.keyOffRhythm(ch); }
    // A drum has no note to cut: modules use the cut to strike the drum again.
    static void cut(OPNAController& c, int ch) { c.keyOnRhythm(ch); }
    static void retrigger(OPNAController& c, int ch, int v) { c.retriggerRhythm(ch, v); }
    static void pan(OPNAController& c, int ch, int v) { c.setPanRhythm(ch, v); }
    static int retriggerVolume(int x, int) { return x >= 8 ? -(x % 8) : x % 8; }
};

template <>
struct SongPlayerVoice<SoundSource::ADPCM>
{
    static constexpr int volumeLimit = stepVolumeLimit(SoundSource::ADPCM);
    static void setVolume(OPNAController& c, int, int v) { c.setVolumeADPCM(v); }
    static void setTemporaryVolume(OPNAController& c, int, int v) { c.setTemporaryVolumeADPCM(v); }
    static void setInstrument(OPNAController& c, int, const InstrumentsManager& manager, int number)
    {
        // This channel accepts two kinds of instrument. An instrument reports a single type, so at
        // most one branch acts; if neither fits, the current one stays.
        if (auto adpcm = instrumentOf<InstrumentADPCM>(manager, number, InstrumentType::ADPCM))
            c.setInstrumentADPCM(adpcm);
        else if (auto kit = instrumentOf<InstrumentDrumkit>(manager, number, InstrumentType::DRUMKIT))
            c.setInstrumentDrumkit(kit);
    }
    static void keyOn(OPNAController& c, int, int note) { c.keyOnADPCM(noteNumberToNote(note), false); }
    static void keyOnEcho(OPNAController& c, int, int n) { c.keyOnADPCMByEchoBuffer(n); }
    static void keyOff(OPNAController& c, int) { c.keyOffADPCM(false); }
    static void cut(OPNAController& c, int) { c.keyOffADPCM(false); }
    static void retrigger(OPNAController& c, int, int v) { c.retriggerADPCM(v); }
    static void transpose(OPNAController& c, int, int v) { c.setTransposeEffectADPCM(v); }
    static void arpeggio(OPNAController& c, int, int x, int y) { c.setArpeggioEffectADPCM(x, y); }
    static void portamento(OPNAController& c, int, int v, bool tone) { c.setPortamentoEffectADPCM(v, tone); }
    static void vibrato(OPNAController& c, int, int x, int y) { c.setVibratoEffectADPCM(x, y); }
    static void tremolo(OPNAController& c, int, int x, int y) { c.setTremoloEffectADPCM(x, y); }
    static void volumeSlide(OPNAController& c, int, int v, bool up) { c.setVolumeSlideADPCM(v, up); }
    static void detune(OPNAController& c, int, int v) { c.setDetuneADPCM(v); }
    static void fineDetune(OPNAController& c, int, int v) { c.setFineDetuneADPCM(v); }
    static void noteSlide(OPNAController& c, int, int x, int y) { c.setNoteSlideADPCM(x, y); }
    static void pan(OPNAController& c, int, int v) { c.setPanADPCM(v); }
    // The ADPCM channel reads both amounts from other digits than FM and SSG do;
    // modules written for it depend on that.
    static int retriggerVolume(int x, int y) { return x >= 8 ? -y : y; }
    // The reverse of FM and SSG: x holds both sign and amount, limited to -7 to 7, and y is
    // ignored. So x = 3 gives 3 and x = 10 gives -2. In retriggerVolume above, y is the amount
    // instead: x = 9, y = 4 gives -4, where SSG would give -1.
    static int transposeSemitones(int x, int) { return x >= 8 ? -(x % 8) : x % 8; }
};
}  // namespace song_player_voice
