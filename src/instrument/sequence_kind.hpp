#pragma once

#include <array>
#include <cstddef>
#include "instrument/abstract_instrument.hpp"
#include "model/sound_source.hpp"

/// The kinds of shared instrument sequence. The instruments manager keeps one table
/// of 128 properties per kind (the FM operator sequences one per envelope parameter).
enum class SequenceKind : int
{
    OPERATOR_SEQUENCE_FM = 0,
    ARPEGGIO_FM,
    PITCH_FM,
    PAN_FM,
    WAVEFORM_SSG,
    TONE_NOISE_SSG,
    ENVELOPE_SSG,
    ARPEGGIO_SSG,
    PITCH_SSG,
    ENVELOPE_ADPCM,
    ARPEGGIO_ADPCM,
    PITCH_ADPCM,
    PAN_ADPCM
};

constexpr std::size_t sequenceKindCount = 13;

/// Every kind, in the order of the enumeration.
constexpr std::array<SequenceKind, sequenceKindCount> allSequenceKinds = {SequenceKind::OPERATOR_SEQUENCE_FM,
                                                                          SequenceKind::ARPEGGIO_FM,
                                                                          SequenceKind::PITCH_FM,
                                                                          SequenceKind::PAN_FM,
                                                                          SequenceKind::WAVEFORM_SSG,
                                                                          SequenceKind::TONE_NOISE_SSG,
                                                                          SequenceKind::ENVELOPE_SSG,
                                                                          SequenceKind::ARPEGGIO_SSG,
                                                                          SequenceKind::PITCH_SSG,
                                                                          SequenceKind::ENVELOPE_ADPCM,
                                                                          SequenceKind::ARPEGGIO_ADPCM,
                                                                          SequenceKind::PITCH_ADPCM,
                                                                          SequenceKind::PAN_ADPCM};

/// The SSG waveform and envelope hold extend units (with sub-data); every other kind
/// holds base units.
constexpr bool hasExtendUnits(SequenceKind kind)
{
    return kind == SequenceKind::WAVEFORM_SSG || kind == SequenceKind::ENVELOPE_SSG;
}

/// The arpeggio and pitch kinds carry a SequenceType (absolute, fixed, relative).
constexpr bool hasSequenceType(SequenceKind kind)
{
    switch (kind) {
    case SequenceKind::ARPEGGIO_FM:
    case SequenceKind::PITCH_FM:
    case SequenceKind::ARPEGGIO_SSG:
    case SequenceKind::PITCH_SSG:
    case SequenceKind::ARPEGGIO_ADPCM:
    case SequenceKind::PITCH_ADPCM:
        return true;
    default:
        return false;
    }
}

/// The sound source that plays the kind.
constexpr SoundSource sourceOf(SequenceKind kind)
{
    if (kind <= SequenceKind::PAN_FM) return SoundSource::FM;
    if (kind <= SequenceKind::PITCH_SSG) return SoundSource::SSG;
    return SoundSource::ADPCM;
}

/// The type of the instruments that use the kind.
constexpr InstrumentType instrumentTypeOf(SequenceKind kind)
{
    switch (sourceOf(kind)) {
    case SoundSource::FM:
        return InstrumentType::FM;
    case SoundSource::SSG:
        return InstrumentType::SSG;
    default:
        return InstrumentType::ADPCM;
    }
}
