#pragma once

#include <vector>
#include "instrument/envelope_fm.hpp"
#include "instrument/instrument_fm.hpp"
#include "instrument/sequence_kind.hpp"

/// Names one of the sequences of a kind: the FM operator sequences come one per
/// envelope parameter, and an FM instrument holds an arpeggio and a pitch per operator
/// target. The property tables depend on the kind and the parameter; an instrument's
/// slot on the kind and its parameter or target. Other kinds ignore both.
struct SequenceId
{
    SequenceKind kind;
    FMEnvelopeParameter parameter = FMEnvelopeParameter::AL;
    FMOperatorTarget target = FMOperatorTarget::ALL;

    SequenceId(SequenceKind newKind) : kind(newKind) {}
    /// The operator sequence of the parameter.
    SequenceId(FMEnvelopeParameter newParameter) : kind(SequenceKind::OPERATOR_SEQUENCE_FM), parameter(newParameter) {}
    /// The FM arpeggio or pitch of the target.
    SequenceId(SequenceKind newKind, FMOperatorTarget newTarget) : kind(newKind), target(newTarget) {}
};

/// Every sequence an instrument of the type holds, each once: for FM the operator
/// sequences AL to DT4, the arpeggio and the pitch of each target ALL to OP4, and the
/// pan; nothing for a drum kit.
const std::vector<SequenceId>& sequencesOf(InstrumentType type);
