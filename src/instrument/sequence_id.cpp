/*
 * Builds the list of sequences for each instrument type once, on first use, and hands out
 * references to it that stay valid for the rest of the program.
 */
#include "instrument/sequence_id.hpp"

namespace
{
std::vector<SequenceId> kindsOfSource(SoundSource source)
{
    std::vector<SequenceId> ids;
    for (SequenceKind kind : allSequenceKinds) {
        if (sourceOf(kind) == source) ids.emplace_back(kind);
    }
    return ids;
}

// FM cannot use kindsOfSource, which gives one id per kind: operator sequences need one id per
// parameter, and arpeggio and pitch one per target.
std::vector<SequenceId> fmSequences()
{
    std::vector<SequenceId> ids;
    for (FMEnvelopeParameter param : operatorSequenceParameters())
        ids.emplace_back(param);
    for (FMOperatorTarget target : fmOperatorTargets()) {
        ids.emplace_back(SequenceKind::ARPEGGIO_FM, target);
        ids.emplace_back(SequenceKind::PITCH_FM, target);
    }
    ids.emplace_back(SequenceKind::PAN_FM);
    return ids;
}
}  // namespace

const std::vector<SequenceId>& sequencesOf(InstrumentType type)
{
    static const std::vector<SequenceId> fm = fmSequences();
    static const std::vector<SequenceId> ssg = kindsOfSource(SoundSource::SSG);
    static const std::vector<SequenceId> adpcm = kindsOfSource(SoundSource::ADPCM);
    static const std::vector<SequenceId> none;
    switch (type) {
    case InstrumentType::FM:
        return fm;
    case InstrumentType::SSG:
        return ssg;
    case InstrumentType::ADPCM:
        return adpcm;
    default:
        return none;
    }
}
