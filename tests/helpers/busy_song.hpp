#pragma once

// The busy song: the most the audio thread has to do for every step. An FM3ch
// expanded song (19 tracks) at 20 steps a second at 60 Hz, with a note, an instrument
// and a volume on every step of every track and four effects on each; every
// instrument walks sequences (arpeggio, pitch, pan, operator, waveform, tone/noise,
// envelope), and the ADPCM track alternates between a sample and a drum kit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controller/halvor_quintet.hpp"
#include "instrument/instrument_sequence_extend_unit.hpp"
#include "instrument/instrument_sequence_loop.hpp"
#include "instrument/instrument_sequence_release.hpp"
#include "model/module.hpp"
#include "model/song.hpp"
#include "playback/jam_key.hpp"
#include "playback/note_pitch.hpp"

namespace busy_song
{
constexpr int orders = 2;
constexpr int patternSize = 64;
constexpr int fmInstrument = 0;
constexpr int ssgInstrument = 1;
constexpr int adpcmInstrument = 2;
constexpr int drumkit = 3;
constexpr int spareInstrument = 4;

inline void makeInstruments(HalvorQuintet& core)
{
    core.addInstrument(fmInstrument, InstrumentType::FM, "busy fm");
    core.addArpeggioFMSequenceData(0, 48);
    core.addArpeggioFMSequenceData(0, 52);
    core.addArpeggioFMSequenceData(0, 55);
    core.addArpeggioFMLoop(0, InstrumentSequenceLoop(0, 2, 1));
    core.setInstrumentFMArpeggio(fmInstrument, FMOperatorTarget::ALL, 0);
    core.setInstrumentFMArpeggioEnabled(fmInstrument, FMOperatorTarget::ALL, true);
    for (int data : {127, 131, 135, 131, 127, 123})
        core.addPitchFMSequenceData(0, data);
    core.addPitchFMLoop(0, InstrumentSequenceLoop(1, 5, 1));
    core.setInstrumentFMPitch(fmInstrument, FMOperatorTarget::ALL, 0);
    core.setInstrumentFMPitchEnabled(fmInstrument, FMOperatorTarget::ALL, true);
    for (int pan : {1, 3, 2})
        core.addPanFMSequenceData(0, pan);
    core.addPanFMLoop(0, InstrumentSequenceLoop(0, 2, 3));
    core.setInstrumentFMPan(fmInstrument, 0);
    core.setInstrumentFMPanEnabled(fmInstrument, true);
    for (int level : {4, 8, 12, 16})
        core.addOperatorSequenceFMSequenceData(FMEnvelopeParameter::TL1, 0, level);
    core.addOperatorSequenceFMLoop(FMEnvelopeParameter::TL1, 0, InstrumentSequenceLoop(0, 3, 1));
    core.setInstrumentFMOperatorSequence(fmInstrument, FMEnvelopeParameter::TL1, 0);
    core.setInstrumentFMOperatorSequenceEnabled(fmInstrument, FMEnvelopeParameter::TL1, true);
    core.setInstrumentFMLFOEnabled(fmInstrument, true);
    core.setInstrumentFMEnvelopeResetEnabled(fmInstrument, FMOperatorTarget::ALL, true);

    core.addInstrument(ssgInstrument, InstrumentType::SSG, "busy ssg");
    core.addWaveformSSGSequenceData(0, InstrumentSequenceExtendUnit(1, 0, 0));
    core.addWaveformSSGLoop(0, InstrumentSequenceLoop(0, 1, 1));
    core.setInstrumentSSGWaveformEnabled(ssgInstrument, true);
    for (int mix : {1, 3, 2})
        core.addToneNoiseSSGSequenceData(0, mix);
    core.setInstrumentSSGToneNoiseEnabled(ssgInstrument, true);
    for (int level : {14, 12, 10, 8, 6, 4})
        core.addEnvelopeSSGSequenceData(0, InstrumentSequenceExtendUnit(level, 0, 0));
    core.addEnvelopeSSGLoop(0, InstrumentSequenceLoop(1, 3, 1));
    core.setEnvelopeSSGRelease(0, InstrumentSequenceRelease(FIXED_RELEASE, 4));
    core.setInstrumentSSGEnvelopeEnabled(ssgInstrument, true);
    for (int data : {48, 60, 55})
        core.addArpeggioSSGSequenceData(0, data);
    core.setInstrumentSSGArpeggioEnabled(ssgInstrument, true);
    for (int data : {127, 129, 131})
        core.addPitchSSGSequenceData(0, data);
    core.addPitchSSGLoop(0, InstrumentSequenceLoop(0, 2, 1));
    core.setInstrumentSSGPitchEnabled(ssgInstrument, true);

    core.addInstrument(adpcmInstrument, InstrumentType::ADPCM, "busy adpcm");
    std::vector<std::uint8_t> sample(4096);
    for (std::size_t i = 0; i < sample.size(); ++i)
        sample[i] = static_cast<std::uint8_t>(i * 37 + (i >> 5));
    core.storeSampleADPCMRawSample(0, sample);
    core.setSampleADPCMRootKeyNumber(0, 60);
    core.setSampleADPCMRepeatEnabled(0, true);
    core.setInstrumentADPCMSample(adpcmInstrument, 0);
    for (int level : {255, 224, 192, 160})
        core.addEnvelopeADPCMSequenceData(0, level);
    core.addEnvelopeADPCMLoop(0, InstrumentSequenceLoop(2, 3, 1));
    core.setInstrumentADPCMEnvelopeEnabled(adpcmInstrument, true);
    for (int data : {48, 55})
        core.addArpeggioADPCMSequenceData(0, data);
    core.setInstrumentADPCMArpeggioEnabled(adpcmInstrument, true);
    for (int data : {127, 125, 127, 129})
        core.addPitchADPCMSequenceData(0, data);
    core.setInstrumentADPCMPitchEnabled(adpcmInstrument, true);
    for (int pan : {3, 1, 2})
        core.addPanADPCMSequenceData(0, pan);
    core.setInstrumentADPCMPanEnabled(adpcmInstrument, true);

    core.addInstrument(drumkit, InstrumentType::DRUMKIT, "busy kit");
    for (int key = 36; key < 60; ++key) {
        core.setInstrumentDrumkitSampleEnabled(drumkit, key, true);
        core.setInstrumentDrumkitSample(drumkit, key, 0);
    }
    core.assignADPCMSamples();
}

/// Four effects for a step of a track of the source: three that run through effect
/// iterators or every tick, and one from a rotation of the source's other effects.
inline std::vector<std::pair<std::string, int>> effectsOf(SoundSource source, int step)
{
    switch (source) {
    case SoundSource::RHYTHM: {
        static const std::pair<std::string, int> rotation[] = {{"0V", 0x30}, {"0S", 2}, {"0K", 0x12}};
        return {{"08", 1 + step % 3}, {"0K", 0x11}, {"0S", 1 + step % 2}, rotation[step % 3]};
    }
    case SoundSource::SSG: {
        static const std::pair<std::string, int> rotation[] = {{"0V", 3}, {"0W", 9}, {"0A", 0x02}, {"0R", 0x23}};
        return {{"00", 0x37}, {"04", 0x24 + step % 4}, {"07", 0x13}, rotation[step % 4]};
    }
    default: {
        static const std::pair<std::string, int> rotation[] = {{"0Q", 0x31}, {"0R", 0x22}, {"0A", 0x20}, {"08", 2}};
        return {{"00", 0x47}, {"04", 0x24 + step % 4}, {"07", 0x13}, rotation[step % 4]};
    }
    }
}

/// Fills the song with the busy song's steps, in its layout of the song type.
inline void fill(Song& song, SongType type)
{
    song.changeSongType(type);
    song.setDefaultPatternSize(patternSize);
    for (int order = 1; order < orders; ++order)
        song.insertOrderBelow(order - 1);
    song.setTempo(150);
    song.setSpeed(3);  // 3 ticks a step at 60 Hz: 20 steps a second

    for (const TrackDescriptor& track : song.getTrackDescriptors()) {
        for (int order = 0; order < orders; ++order) {
            Pattern& pattern = song.getTrack(track.number).getPatternFromOrder(order);
            for (int index = 0; index < patternSize; ++index) {
                Step& step = pattern.getStep(index);
                // Every eighth step releases the note, so the release parts play too.
                step.setNoteNumber(index % 8 == 7 ? -2 : 36 + (index * 5 + track.number * 3) % 48);
                switch (track.source) {
                case SoundSource::FM:
                    step.setInstrumentNumber(fmInstrument);
                    step.setVolume(index % 32);
                    break;
                case SoundSource::SSG:
                    step.setInstrumentNumber(ssgInstrument);
                    step.setVolume(8 + index % 8);
                    break;
                case SoundSource::RHYTHM:
                    step.setInstrumentNumber(0);
                    step.setVolume(16 + index % 16);
                    break;
                case SoundSource::ADPCM:
                    step.setInstrumentNumber(index / 16 % 2 == 0 ? adpcmInstrument : drumkit);
                    step.setVolume(128 + index);
                    break;
                }
                const auto effects = effectsOf(track.source, index);
                for (int column = 0; column < 4; ++column) {
                    step.setEffectId(column, effects[static_cast<std::size_t>(column)].first);
                    step.setEffectValue(column, effects[static_cast<std::size_t>(column)].second);
                }
            }
        }
    }
}

/// Makes song 0 of the core's module the busy song and selects it.
inline void build(HalvorQuintet& core, Module& module)
{
    makeInstruments(core);
    fill(module.getSong(0), SongType::FM3CH_EXPANDED);
    core.setCurrentSongNumber(0);
    // As after loading it from a file: the undo history starts here.
    core.clearCommandHistory();
}

/// One round of edits of the busy song as the window makes them while it plays:
/// typing, whole-pattern changes, bursts of 40 undos and redos, and, with
/// `instrumentEdit`, an instrument edit that writes to the chip. The round number
/// varies what is touched.
inline void editRound(HalvorQuintet& core, int round, bool instrumentEdit)
{
    constexpr int lastTrack = 18;
    constexpr int lastStep = patternSize - 1;
    const int order = round % orders;
    NotePitch pitch;
    pitch.octave = 2 + round % 4;
    pitch.note = round % 12;
    core.setStepNote(0, round % (lastTrack + 1), order, round % patternSize, pitch, false, false);
    core.transposeNoteInPattern(0, 0, order, 0, lastTrack, lastStep, round % 2 == 0 ? 1 : -1);
    core.eraseSelectedCells(0, 0, 0, order, 0, lastTrack, 10, lastStep);
    for (int i = 0; i < 40; ++i)
        core.undo();
    for (int i = 0; i < 40; ++i)
        core.redo();
    core.undo();  // the erase
    if (instrumentEdit) core.setEnvelopeFMParameter(0, FMEnvelopeParameter::FB, round % 8);
}

/// What a user does at the keyboard and the instrument windows while the song plays:
/// jam notes on and off on an FM and an SSG track, two FM envelope parameters, a unit
/// and the loop of the SSG envelope the SSG channels walk (the loop node they stand in
/// is taken out and made again), and an SSG instrument made, played and undone.
inline void playAlongRound(HalvorQuintet& core, int round)
{
    const auto key = static_cast<JamKey>(round % 12);
    core.setCurrentInstrument(fmInstrument);
    core.jamKeyOnWithInstrument(key, SoundSource::FM, false, nullptr);
    core.setEnvelopeFMParameter(0, FMEnvelopeParameter::AR1, 20 + round % 12);
    core.setEnvelopeFMParameter(0, FMEnvelopeParameter::FB, round % 8);
    core.jamKeyOffWithSoundSource(key, SoundSource::FM);

    core.setCurrentInstrument(ssgInstrument);
    core.jamKeyOnWithInstrument(key, SoundSource::SSG, false, nullptr);
    core.setEnvelopeSSGSequenceData(0, 2, InstrumentSequenceExtendUnit(10 - round % 4, 0, 0));
    core.removeEnvelopeSSGLoop(0, 1, 3);
    core.addEnvelopeSSGLoop(0, InstrumentSequenceLoop(1, 3, 1));
    core.jamKeyOffWithSoundSource(key, SoundSource::SSG);

    core.addInstrument(spareInstrument, InstrumentType::SSG, "jam");
    core.setInstrumentSSGEnvelopeEnabled(spareInstrument, true);
    core.setCurrentInstrument(spareInstrument);
    core.jamKeyOnWithInstrument(key, SoundSource::SSG, false, nullptr);
    core.undo();  // the instrument's creation, while its note sounds
    core.jamKeyOffWithSoundSource(key, SoundSource::SSG);
    core.setCurrentInstrument(fmInstrument);
}
}  // namespace busy_song
