// The named families of the shared-sequence operations: each calls the operation of any
// kind with its own kind.

#include "controller/halvor_quintet.hpp"

// OperatorSequenceFM

void HalvorQuintet::addOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int unit)
{
    // The envelope parameter itself becomes the sequence id, so this one family covers the
    // operator sequences of every parameter, and its methods carry the parameter where the other
    // families name a fixed kind. The plain integer is wrapped into a unit here, because the
    // general operation accepts units.
    addSequenceData(param, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removeOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n)
{
    // This takes data out of sequence n; it does not delete the sequence or detach the instruments
    // that use it.
    removeSequenceData(param, n);
}
void HalvorQuintet::setOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int index, int unit)
{
    // The sequence number comes before the index within it. Both are plain integers, so swapping
    // them would compile and change a different sequence.
    setSequenceData(param, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, const InstrumentSequenceLoop& loop)
{
    // Loops need no conversion, so the reference is passed straight on and the manager's answer
    // comes back as the result.
    return addSequenceLoop(param, n, loop);
}
void HalvorQuintet::removeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int begin, int end)
{
    // The two positions together name the loop to remove; n is still the number of the sequence.
    removeSequenceLoop(param, n, begin, end);
}
bool HalvorQuintet::changeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int prevBegin, int prevEnd,
                                                 const InstrumentSequenceLoop& loop)
{
    // The old positions select the loop and the new ones arrive inside the loop object, so the two
    // pairs cannot be mixed up.
    return changeSequenceLoop(param, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearOperatorSequenceFMLoops(FMEnvelopeParameter param, int n) { clearSequenceLoops(param, n); }
void HalvorQuintet::setOperatorSequenceFMRelease(FMEnvelopeParameter param, int n,
                                                 const InstrumentSequenceRelease& release)
{
    // The release is handed on by reference and used before the call returns, so a temporary will
    // do as the argument.
    setSequenceRelease(param, n, release);
}
std::set<int> HalvorQuintet::getOperatorSequenceFMUsers(FMEnvelopeParameter param, int n) const
{
    // Users are looked up per parameter: sequence 3 of one parameter and sequence 3 of another are
    // different sequences with their own users.
    return getSequenceUsers(param, n);
}

// ArpeggioFM

void HalvorQuintet::addArpeggioFMSequenceData(int n, int unit)
{
    // The kind is given without an operator target, though assigning an FM arpeggio takes one. The
    // target matters for which part of an instrument uses the sequence, while the contents are
    // shared, so one edit reaches every target that has this arpeggio.
    addSequenceData(SequenceKind::ARPEGGIO_FM, n, InstrumentSequenceExtendUnit::fromData(unit));
}
// Each of these edits takes the playback lock for itself inside the general operation, so nothing
// here locks.
void HalvorQuintet::removeArpeggioFMSequenceData(int n) { removeSequenceData(SequenceKind::ARPEGGIO_FM, n); }
void HalvorQuintet::setArpeggioFMSequenceData(int n, int index, int unit)
{
    // The unit is replaced as a whole by one made from the integer, so there is no way here to
    // change just a part of it.
    setSequenceData(SequenceKind::ARPEGGIO_FM, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addArpeggioFMLoop(int n, const InstrumentSequenceLoop& loop)
{
    // Ignoring the result would hide a loop that the manager did not accept.
    return addSequenceLoop(SequenceKind::ARPEGGIO_FM, n, loop);
}
void HalvorQuintet::removeArpeggioFMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ARPEGGIO_FM, n, begin, end);
}
bool HalvorQuintet::changeArpeggioFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    // Changing a loop is one edit under one lock. Removing it and adding it again would be two,
    // and a tick could fall between them and find the sequence without its loop.
    return changeSequenceLoop(SequenceKind::ARPEGGIO_FM, n, prevBegin, prevEnd, loop);
}
// Clears the loops in one edit, so the caller does not need to know their positions.
void HalvorQuintet::clearArpeggioFMLoops(int n) { clearSequenceLoops(SequenceKind::ARPEGGIO_FM, n); }
void HalvorQuintet::setArpeggioFMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::ARPEGGIO_FM, n, release);
}
// The arpeggio and pitch families have a type setter; the operator, pan, waveform, tone/noise and
// envelope families do not. The type belongs to the sequence, so it changes for all its users
// together.
void HalvorQuintet::setArpeggioFMType(int n, int type) { setSequenceType(SequenceKind::ARPEGGIO_FM, n, type); }
// An instrument that uses this arpeggio for several operator targets still appears once, because
// getSequenceUsers removes the repeats.
std::set<int> HalvorQuintet::getArpeggioFMUsers(int n) const { return getSequenceUsers(SequenceKind::ARPEGGIO_FM, n); }

// PitchFM

void HalvorQuintet::addPitchFMSequenceData(int n, int unit)
{
    // As for the FM arpeggio, the target is left out: it belongs to the assignment made by
    // setInstrumentFMPitch, not to the contents.
    addSequenceData(SequenceKind::PITCH_FM, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removePitchFMSequenceData(int n) { removeSequenceData(SequenceKind::PITCH_FM, n); }
void HalvorQuintet::setPitchFMSequenceData(int n, int index, int unit)
{
    // The kind is what separates this from the arpeggio's setter, as the parameters are the same.
    // A wrong constant would compile and edit the arpeggio with the same number.
    setSequenceData(SequenceKind::PITCH_FM, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addPitchFMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PITCH_FM, n, loop);
}
void HalvorQuintet::removePitchFMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PITCH_FM, n, begin, end);
}
bool HalvorQuintet::changePitchFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    // A change of this loop is seen by each instrument that uses the pitch sequence, since the
    // loop is stored with the sequence and not with the instrument.
    return changeSequenceLoop(SequenceKind::PITCH_FM, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearPitchFMLoops(int n) { clearSequenceLoops(SequenceKind::PITCH_FM, n); }
void HalvorQuintet::setPitchFMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PITCH_FM, n, release);
}
void HalvorQuintet::setPitchFMType(int n, int type) { setSequenceType(SequenceKind::PITCH_FM, n, type); }
// As with arpeggios, a pitch sequence used for several targets of one instrument counts that
// instrument once.
std::set<int> HalvorQuintet::getPitchFMUsers(int n) const { return getSequenceUsers(SequenceKind::PITCH_FM, n); }

// PanFM

void HalvorQuintet::addPanFMSequenceData(int n, int unit)
{
    // Filling a sequence takes one call per unit, each with its own lock. Appending three units
    // makes three separate edits, so a playing channel may read the sequence after the first or
    // the second of them.
    addSequenceData(SequenceKind::PAN_FM, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removePanFMSequenceData(int n) { removeSequenceData(SequenceKind::PAN_FM, n); }
void HalvorQuintet::setPanFMSequenceData(int n, int index, int unit)
{
    // The index is a position within sequence n and reaches the manager as given.
    setSequenceData(SequenceKind::PAN_FM, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addPanFMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PAN_FM, n, loop);
}
void HalvorQuintet::removePanFMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PAN_FM, n, begin, end);
}
bool HalvorQuintet::changePanFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    // The pan loop is found by its old begin and end, so a caller that keeps its own copy of the
    // loops must update it after a change that succeeded, or the next call will look for the old
    // positions.
    return changeSequenceLoop(SequenceKind::PAN_FM, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearPanFMLoops(int n) { clearSequenceLoops(SequenceKind::PAN_FM, n); }
void HalvorQuintet::setPanFMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PAN_FM, n, release);
}
// Pan sequences are assigned to whole instruments rather than to operator targets; the lookup is
// the same as for the other kinds.
std::set<int> HalvorQuintet::getPanFMUsers(int n) const { return getSequenceUsers(SequenceKind::PAN_FM, n); }

// WaveformSSG

void HalvorQuintet::addWaveformSSGSequenceData(int n, const InstrumentSequenceExtendUnit& unit)
{
    // A waveform step arrives as a complete unit, not as an integer, so the caller builds it and
    // can fill in more than fromData would from one number.
    addSequenceData(SequenceKind::WAVEFORM_SSG, n, unit);
}
void HalvorQuintet::removeWaveformSSGSequenceData(int n) { removeSequenceData(SequenceKind::WAVEFORM_SSG, n); }
void HalvorQuintet::setWaveformSSGSequenceData(int n, int index, const InstrumentSequenceExtendUnit& unit)
{
    // The new unit replaces what the index held, so a caller that wants to alter one part of a
    // step has to pass the other parts along unchanged.
    setSequenceData(SequenceKind::WAVEFORM_SSG, n, index, unit);
}
bool HalvorQuintet::addWaveformSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::WAVEFORM_SSG, n, loop);
}
void HalvorQuintet::removeWaveformSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::WAVEFORM_SSG, n, begin, end);
}
bool HalvorQuintet::changeWaveformSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    // The positions refer to steps of the sequence, whatever data those steps carry, so loops work
    // the same here as in the families with integer data.
    return changeSequenceLoop(SequenceKind::WAVEFORM_SSG, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearWaveformSSGLoops(int n) { clearSequenceLoops(SequenceKind::WAVEFORM_SSG, n); }
void HalvorQuintet::setWaveformSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::WAVEFORM_SSG, n, release);
}
std::set<int> HalvorQuintet::getWaveformSSGUsers(int n) const
{
    // Useful before editing a shared waveform: each instrument in the set will change with it.
    return getSequenceUsers(SequenceKind::WAVEFORM_SSG, n);
}

// ToneNoiseSSG

void HalvorQuintet::addToneNoiseSSGSequenceData(int n, int unit)
{
    // Tone/noise data is a single integer again, so the wrapping into a unit is back, unlike in
    // the waveform family above.
    addSequenceData(SequenceKind::TONE_NOISE_SSG, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removeToneNoiseSSGSequenceData(int n) { removeSequenceData(SequenceKind::TONE_NOISE_SSG, n); }
void HalvorQuintet::setToneNoiseSSGSequenceData(int n, int index, int unit)
{
    // Adding and setting must convert the integer in the same way; otherwise a step would differ
    // in form depending on which call wrote it.
    setSequenceData(SequenceKind::TONE_NOISE_SSG, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addToneNoiseSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::TONE_NOISE_SSG, n, loop);
}
void HalvorQuintet::removeToneNoiseSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::TONE_NOISE_SSG, n, begin, end);
}
bool HalvorQuintet::changeToneNoiseSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    // Returns what the manager reports, as adding a loop does, so a caller should update its own
    // view of the loop when this is true.
    return changeSequenceLoop(SequenceKind::TONE_NOISE_SSG, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearToneNoiseSSGLoops(int n) { clearSequenceLoops(SequenceKind::TONE_NOISE_SSG, n); }
void HalvorQuintet::setToneNoiseSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::TONE_NOISE_SSG, n, release);
}
std::set<int> HalvorQuintet::getToneNoiseSSGUsers(int n) const
{
    // The kind is part of the lookup, so sequence 2 here and waveform 2 have separate sets of
    // users.
    return getSequenceUsers(SequenceKind::TONE_NOISE_SSG, n);
}

// EnvelopeSSG

void HalvorQuintet::addEnvelopeSSGSequenceData(int n, const InstrumentSequenceExtendUnit& unit)
{
    // The SSG envelope takes complete units, as the waveform does. The ADPCM envelope takes plain
    // integers, so code cannot be carried from one family to the other by changing the kind alone.
    addSequenceData(SequenceKind::ENVELOPE_SSG, n, unit);
}
void HalvorQuintet::removeEnvelopeSSGSequenceData(int n) { removeSequenceData(SequenceKind::ENVELOPE_SSG, n); }
void HalvorQuintet::setEnvelopeSSGSequenceData(int n, int index, const InstrumentSequenceExtendUnit& unit)
{
    // The unit goes through untouched; no conversion may be added here, as it would lose what the
    // unit holds beyond one integer.
    setSequenceData(SequenceKind::ENVELOPE_SSG, n, index, unit);
}
bool HalvorQuintet::addEnvelopeSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::ENVELOPE_SSG, n, loop);
}
void HalvorQuintet::removeEnvelopeSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ENVELOPE_SSG, n, begin, end);
}
bool HalvorQuintet::changeEnvelopeSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::ENVELOPE_SSG, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearEnvelopeSSGLoops(int n) { clearSequenceLoops(SequenceKind::ENVELOPE_SSG, n); }
void HalvorQuintet::setEnvelopeSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    // The release belongs to the envelope sequence, so setting it affects each instrument that
    // uses envelope n.
    setSequenceRelease(SequenceKind::ENVELOPE_SSG, n, release);
}
std::set<int> HalvorQuintet::getEnvelopeSSGUsers(int n) const
{
    return getSequenceUsers(SequenceKind::ENVELOPE_SSG, n);
}

// ArpeggioSSG

void HalvorQuintet::addArpeggioSSGSequenceData(int n, int unit)
{
    // FM, SSG and ADPCM arpeggios are separate kinds: arpeggio 0 here is not arpeggio 0 of the FM
    // family, and editing one leaves the other alone.
    addSequenceData(SequenceKind::ARPEGGIO_SSG, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removeArpeggioSSGSequenceData(int n) { removeSequenceData(SequenceKind::ARPEGGIO_SSG, n); }
void HalvorQuintet::setArpeggioSSGSequenceData(int n, int index, int unit)
{
    setSequenceData(SequenceKind::ARPEGGIO_SSG, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addArpeggioSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::ARPEGGIO_SSG, n, loop);
}
void HalvorQuintet::removeArpeggioSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ARPEGGIO_SSG, n, begin, end);
}
bool HalvorQuintet::changeArpeggioSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::ARPEGGIO_SSG, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearArpeggioSSGLoops(int n) { clearSequenceLoops(SequenceKind::ARPEGGIO_SSG, n); }
void HalvorQuintet::setArpeggioSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::ARPEGGIO_SSG, n, release);
}
// The type is a plain integer that goes to the manager as it is. It says how the sequence as a
// whole is treated, so no index is taken.
void HalvorQuintet::setArpeggioSSGType(int n, int type) { setSequenceType(SequenceKind::ARPEGGIO_SSG, n, type); }
std::set<int> HalvorQuintet::getArpeggioSSGUsers(int n) const
{
    return getSequenceUsers(SequenceKind::ARPEGGIO_SSG, n);
}

// PitchSSG

void HalvorQuintet::addPitchSSGSequenceData(int n, int unit)
{
    // The integer goes through fromData as in the FM pitch family; the sound source makes no
    // difference to the form of the data here.
    addSequenceData(SequenceKind::PITCH_SSG, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removePitchSSGSequenceData(int n) { removeSequenceData(SequenceKind::PITCH_SSG, n); }
void HalvorQuintet::setPitchSSGSequenceData(int n, int index, int unit)
{
    setSequenceData(SequenceKind::PITCH_SSG, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addPitchSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PITCH_SSG, n, loop);
}
void HalvorQuintet::removePitchSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PITCH_SSG, n, begin, end);
}
bool HalvorQuintet::changePitchSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::PITCH_SSG, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearPitchSSGLoops(int n) { clearSequenceLoops(SequenceKind::PITCH_SSG, n); }
void HalvorQuintet::setPitchSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PITCH_SSG, n, release);
}
// Changing the type is an edit of its own, so setting the type and then the data are two steps
// that a tick may fall between.
void HalvorQuintet::setPitchSSGType(int n, int type) { setSequenceType(SequenceKind::PITCH_SSG, n, type); }
std::set<int> HalvorQuintet::getPitchSSGUsers(int n) const { return getSequenceUsers(SequenceKind::PITCH_SSG, n); }

// EnvelopeADPCM

void HalvorQuintet::addEnvelopeADPCMSequenceData(int n, int unit)
{
    // Unlike the SSG envelope, a step here is one integer, which is wrapped before it is passed
    // on.
    addSequenceData(SequenceKind::ENVELOPE_ADPCM, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removeEnvelopeADPCMSequenceData(int n) { removeSequenceData(SequenceKind::ENVELOPE_ADPCM, n); }
void HalvorQuintet::setEnvelopeADPCMSequenceData(int n, int index, int unit)
{
    setSequenceData(SequenceKind::ENVELOPE_ADPCM, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addEnvelopeADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::ENVELOPE_ADPCM, n, loop);
}
void HalvorQuintet::removeEnvelopeADPCMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ENVELOPE_ADPCM, n, begin, end);
}
bool HalvorQuintet::changeEnvelopeADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    // Begin and end are given in the same order as in the removal above, old values first and the
    // new loop last.
    return changeSequenceLoop(SequenceKind::ENVELOPE_ADPCM, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearEnvelopeADPCMLoops(int n) { clearSequenceLoops(SequenceKind::ENVELOPE_ADPCM, n); }
void HalvorQuintet::setEnvelopeADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::ENVELOPE_ADPCM, n, release);
}
std::set<int> HalvorQuintet::getEnvelopeADPCMUsers(int n) const
{
    // This lists users of the ADPCM envelope sequence; an instrument with an SSG envelope of the
    // same number is not among them.
    return getSequenceUsers(SequenceKind::ENVELOPE_ADPCM, n);
}

// ArpeggioADPCM

void HalvorQuintet::addArpeggioADPCMSequenceData(int n, int unit)
{
    // The ADPCM kinds have no operator targets at all, so here the bare kind is the full id for
    // the assignment as well as for the contents.
    addSequenceData(SequenceKind::ARPEGGIO_ADPCM, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removeArpeggioADPCMSequenceData(int n) { removeSequenceData(SequenceKind::ARPEGGIO_ADPCM, n); }
void HalvorQuintet::setArpeggioADPCMSequenceData(int n, int index, int unit)
{
    setSequenceData(SequenceKind::ARPEGGIO_ADPCM, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addArpeggioADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::ARPEGGIO_ADPCM, n, loop);
}
void HalvorQuintet::removeArpeggioADPCMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ARPEGGIO_ADPCM, n, begin, end);
}
bool HalvorQuintet::changeArpeggioADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::ARPEGGIO_ADPCM, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearArpeggioADPCMLoops(int n) { clearSequenceLoops(SequenceKind::ARPEGGIO_ADPCM, n); }
void HalvorQuintet::setArpeggioADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::ARPEGGIO_ADPCM, n, release);
}
// The ADPCM arpeggio has a type like its FM and SSG counterparts, set per kind: changing it here
// leaves theirs as they were.
void HalvorQuintet::setArpeggioADPCMType(int n, int type) { setSequenceType(SequenceKind::ARPEGGIO_ADPCM, n, type); }
std::set<int> HalvorQuintet::getArpeggioADPCMUsers(int n) const
{
    return getSequenceUsers(SequenceKind::ARPEGGIO_ADPCM, n);
}

// PitchADPCM

void HalvorQuintet::addPitchADPCMSequenceData(int n, int unit)
{
    // A new general operation needs a forwarding method in each family that supports it, this one
    // included, since the kinds are written out by hand and not generated.
    addSequenceData(SequenceKind::PITCH_ADPCM, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removePitchADPCMSequenceData(int n) { removeSequenceData(SequenceKind::PITCH_ADPCM, n); }
void HalvorQuintet::setPitchADPCMSequenceData(int n, int index, int unit)
{
    setSequenceData(SequenceKind::PITCH_ADPCM, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addPitchADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PITCH_ADPCM, n, loop);
}
void HalvorQuintet::removePitchADPCMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PITCH_ADPCM, n, begin, end);
}
bool HalvorQuintet::changePitchADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::PITCH_ADPCM, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearPitchADPCMLoops(int n) { clearSequenceLoops(SequenceKind::PITCH_ADPCM, n); }
void HalvorQuintet::setPitchADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PITCH_ADPCM, n, release);
}
// This is the last of the six type setters; the pan family below has none.
void HalvorQuintet::setPitchADPCMType(int n, int type) { setSequenceType(SequenceKind::PITCH_ADPCM, n, type); }
std::set<int> HalvorQuintet::getPitchADPCMUsers(int n) const { return getSequenceUsers(SequenceKind::PITCH_ADPCM, n); }

// PanADPCM

void HalvorQuintet::addPanADPCMSequenceData(int n, int unit)
{
    // Pan data for ADPCM is wrapped like FM pan data, but stored under its own kind, so the two
    // sets of pan sequences are numbered separately.
    addSequenceData(SequenceKind::PAN_ADPCM, n, InstrumentSequenceExtendUnit::fromData(unit));
}
void HalvorQuintet::removePanADPCMSequenceData(int n) { removeSequenceData(SequenceKind::PAN_ADPCM, n); }
void HalvorQuintet::setPanADPCMSequenceData(int n, int index, int unit)
{
    setSequenceData(SequenceKind::PAN_ADPCM, n, index, InstrumentSequenceExtendUnit::fromData(unit));
}
bool HalvorQuintet::addPanADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PAN_ADPCM, n, loop);
}
void HalvorQuintet::removePanADPCMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PAN_ADPCM, n, begin, end);
}
bool HalvorQuintet::changePanADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::PAN_ADPCM, n, prevBegin, prevEnd, loop);
}
void HalvorQuintet::clearPanADPCMLoops(int n) { clearSequenceLoops(SequenceKind::PAN_ADPCM, n); }
void HalvorQuintet::setPanADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PAN_ADPCM, n, release);
}
// Like the other user lookups, this goes straight to the manager's lists and takes no playback
// lock, since it changes nothing.
std::set<int> HalvorQuintet::getPanADPCMUsers(int n) const { return getSequenceUsers(SequenceKind::PAN_ADPCM, n); }
