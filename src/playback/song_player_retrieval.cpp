// Song player: before a start in the middle of a song, give every channel the
// latest instrument, volume and lasting effect the song set before the start, and
// the latest tempo, speed or groove.

#include <bitset>
#include <vector>
#include "instrument/instruments_manager.hpp"
#include "model/module.hpp"
#include "model/sound_source.hpp"
#include "playback/opna_controller.hpp"
#include "playback/song_player.hpp"

namespace
{
// Marks of what has been found, by effect kind. The three portamento kinds share
// one mark; the slots above the effect kinds mark the step fields and the tempo.
using Marks = std::bitset<64>;
constexpr std::size_t instrumentMark = 60;
constexpr std::size_t volumeMark = 61;
constexpr std::size_t tempoMark = 62;
constexpr std::size_t speedMark = 63;
constexpr std::size_t grooveMark = static_cast<std::size_t>(EffectKind::GROOVE);

std::size_t markOf(EffectKind kind)
{
    switch (kind) {
    case EffectKind::PORTAMENTO_DOWN:
    case EffectKind::TONE_PORTAMENTO:
        return static_cast<std::size_t>(EffectKind::PORTAMENTO_UP);
    default:
        return static_cast<std::size_t>(kind);
    }
}

/// What each source restores from its channel effects, and which of those the chip
/// has only once for the whole source.
bool isRestored(SoundSource source, EffectKind kind)
{
    switch (kind) {
    case EffectKind::ARPEGGIO:
    case EffectKind::PORTAMENTO_UP:
    case EffectKind::PORTAMENTO_DOWN:
    case EffectKind::TONE_PORTAMENTO:
    case EffectKind::VIBRATO:
    case EffectKind::TREMOLO:
    case EffectKind::VOLUME_SLIDE:
    case EffectKind::DETUNE:
    case EffectKind::FINE_DETUNE:
        return source != SoundSource::RHYTHM;
    case EffectKind::PAN:
        return source != SoundSource::SSG;
    case EffectKind::FB_CONTROL:
    case EffectKind::TL_CONTROL:
    case EffectKind::ML_CONTROL:
    case EffectKind::AR_CONTROL:
    case EffectKind::DR_CONTROL:
    case EffectKind::RR_CONTROL:
    case EffectKind::BRIGHTNESS:
        return source == SoundSource::FM;
    case EffectKind::TONE_NOISE_MIX:
    case EffectKind::NOISE_PITCH:
    case EffectKind::HARDWARE_ENVELOPE_PERIOD_HIGH:
    case EffectKind::HARDWARE_ENVELOPE_PERIOD_LOW:
    case EffectKind::AUTO_ENVELOPE:
        return source == SoundSource::SSG;
    case EffectKind::MASTER_VOLUME:
        return source == SoundSource::RHYTHM;
    default:
        return false;
    }
}

bool isSharedBySource(EffectKind kind)
{
    switch (kind) {
    case EffectKind::NOISE_PITCH:
    case EffectKind::HARDWARE_ENVELOPE_PERIOD_HIGH:
    case EffectKind::HARDWARE_ENVELOPE_PERIOD_LOW:
    case EffectKind::AUTO_ENVELOPE:
    case EffectKind::MASTER_VOLUME:
        return true;
    default:
        return false;
    }
}

/// A value that playback would refuse does not count as found, except for the kinds
/// whose every value names a state (the FM controls, brightness, volume slide).
bool countsAsFound(EffectKind kind, int value)
{
    switch (kind) {
    case EffectKind::PAN:
    case EffectKind::TONE_NOISE_MIX:
        return value >= 0 && value <= 3;
    case EffectKind::NOISE_PITCH:
        return value >= 0 && value <= 31;
    case EffectKind::MASTER_VOLUME:
        return value >= 0 && value <= 63;
    default:
        return true;
    }
}

bool claim(Marks& marks, std::size_t mark)
{
    if (marks.test(mark)) return false;
    marks.set(mark);
    return true;
}
}  // namespace

void SongPlayer::retrieveChannelStates()
{
    const int fmChannelCount = fmChannelCountOf(songLayout.type);
    const Module& module = *session.module;
    const InstrumentsManager& instruments = *session.instruments;
    OPNAController& c = *opnaController;

    std::vector<Marks> marksOfTrack(songLayout.tracks.size());
    Marks songMarks;          // timing, and the states the chip has once per source
    bool isApplying = false;  // the start step itself is read when it plays

    auto restoreTiming = [&](const StepEffect& effect) {
        if (effect.type == EffectKind::SPEED_TEMPO_CHANGE) {
            if (songMarks.test(grooveMark)) return;
            if (effect.value > 0x1F) {
                if (claim(songMarks, tempoMark) && isApplying) setTempoByEffect(effect.value);
            } else if (claim(songMarks, speedMark) && isApplying) {
                setSpeedByEffect(effect.value);
            }
        } else if (effect.value >= 0 && static_cast<std::size_t>(effect.value) < module.getGrooveCount() &&
                   !songMarks.test(speedMark) && !songMarks.test(tempoMark) && claim(songMarks, grooveMark) &&
                   isApplying) {
            // The latest timing effect is a groove: it hides every older one.
            setGrooveByEffect(effect.value);
        }
    };

    auto restoreFields = [&](const TrackDescriptor& track, const Step& step, Marks& marks) {
        const int ch = track.channelInSource;
        const int volume = step.getVolume();
        if (volume >= 0 && volume < stepVolumeLimit(track.source) && claim(marks, volumeMark) && isApplying) {
            switch (track.source) {
            case SoundSource::FM:
                c.setVolumeFM(ch, volume);
                break;
            case SoundSource::SSG:
                c.setVolumeSSG(ch, volume);
                break;
            case SoundSource::RHYTHM:
                c.setVolumeRhythm(ch, volume);
                break;
            case SoundSource::ADPCM:
                c.setVolumeADPCM(volume);
                break;
            }
        }

        const std::shared_ptr<AbstractInstrument> instrument =
            instruments.getInstrumentSharedPtr(step.getInstrumentNumber());
        if (!instrument || marks.test(instrumentMark)) return;
        const InstrumentType type = instrument->getType();
        const bool fits =
            (track.source == SoundSource::FM && type == InstrumentType::FM) ||
            (track.source == SoundSource::SSG && type == InstrumentType::SSG) ||
            (track.source == SoundSource::ADPCM && (type == InstrumentType::ADPCM || type == InstrumentType::DRUMKIT));
        if (!fits) return;  // an instrument of another source is passed over
        marks.set(instrumentMark);
        if (!isApplying) return;
        switch (type) {
        case InstrumentType::FM:
            c.setInstrumentFM(ch, std::dynamic_pointer_cast<InstrumentFM>(instrument));
            break;
        case InstrumentType::SSG:
            c.setInstrumentSSG(ch, std::dynamic_pointer_cast<InstrumentSSG>(instrument));
            break;
        case InstrumentType::ADPCM:
            c.setInstrumentADPCM(std::dynamic_pointer_cast<InstrumentADPCM>(instrument));
            break;
        case InstrumentType::DRUMKIT:
            c.setInstrumentDrumkit(std::dynamic_pointer_cast<InstrumentDrumkit>(instrument));
            break;
        }
    };

    auto restoreEffect = [&](const TrackDescriptor& track, const StepEffect& effect, Marks& marks) {
        if (effect.type == EffectKind::SPEED_TEMPO_CHANGE || effect.type == EffectKind::GROOVE) {
            restoreTiming(effect);
            return;
        }
        if (!isRestored(track.source, effect.type) || !countsAsFound(effect.type, effect.value)) return;
        Marks& owner = isSharedBySource(effect.type) ? songMarks : marks;
        if (claim(owner, markOf(effect.type)) && isApplying)
            applyEffect(track.source, track.channelInSource, channelOf(track), effect);
    };

    int order = playingOrder;
    int stepNumber = playingStep;
    while (true) {
        for (std::size_t i = songLayout.tracks.size(); i-- > 0;) {
            const TrackDescriptor& track = songLayout.tracks[i];
            const Step& step = stepAt(track, order, stepNumber);
            for (int column = Step::effectColumnCount - 1; column >= 0; --column) {
                restoreEffect(
                    track,
                    StepEffect::makeEffectData(track.source, step.getEffectId(column), step.getEffectValue(column)),
                    marksOfTrack[i]);
            }
            restoreFields(track, step, marksOfTrack[i]);
        }

        --stepNumber;
        while (stepNumber < 0 && order > 0)
            stepNumber = patternSizeOf(--order) - 1;
        if (stepNumber < 0) break;
        isApplying = true;
    }

    // Nothing may move before the first step is read.
    for (int track = 0; track < fmChannelCount; ++track)
        c.haltSequencesFM(track);
    for (int channel = 0; channel < 3; ++channel)
        c.haltSequencesSSG(channel);
    c.haltSequencesADPCM();
}
