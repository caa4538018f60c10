/*
 * Assigns numbered properties (envelopes, LFOs, samples, sequences) to instruments and keeps each
 * property's record of its users in step. Envelope, LFO and sample setters use the typed
 * instrument directly. Sequence setters share one path: a SequenceId picks a slot holding a flag
 * and a number, getSequenceSlot reads it, the setter changes one field, and storeSequenceSlot
 * writes it back. The setters that toggle or move a use look up the instrument and the properties
 * first, so an invalid number or a wrong instrument type throws before anything has changed.
 */
#include "instrument/instruments_manager.hpp"

#include <stdexcept>

// An assignment in use (its flag on, or one without a flag) holds exactly one
// users entry in the property it names; one whose flag is off holds none but
// keeps its number.

template <class Inst>
std::shared_ptr<Inst> InstrumentsManager::instrumentAs(int number) const
{
    // A number outside the table throws std::out_of_range from at(). An empty slot casts to null
    // just as a wrong type does, so both end in the same invalid_argument and callers can use the
    // result without a null check.
    auto inst = std::dynamic_pointer_cast<Inst>(instruments.at(number));
    if (!inst) throw std::invalid_argument("invalid instrument type");
    return inst;
}

// Call this only when the flag has really changed. Registering for a flag that was already on
// would break the rule of one entry per assignment, which is why the callers return early when the
// flag already has the wanted value.
void InstrumentsManager::updateUse(AbstractInstrumentProperty& property, int instNum, bool inUse)
{
    if (inUse)
        property.registerUserInstrument(instNum);
    else
        property.deregisterUserInstrument(instNum);
}

// Moves one users entry between two properties of the same table. It does not store the new number
// in the instrument; the caller does that afterwards. For example, from 2 to 5 with inUse true
// takes the entry out of property 2 and adds it to property 5.
template <class P>
void InstrumentsManager::reassign(PropertyTable<P>& table, int instNum, bool inUse, int from, int to)
{
    auto& previous = table.at(from);
    auto& next = table.at(to);
    // This test has to stay below the two lookups: at() then refuses an invalid number even for an
    // assignment that is switched off, which would otherwise keep it until someone enabled it.
    if (!inUse) return;
    // When from and to are equal, the entry is taken out and put back, so the property still ends
    // up with one.
    previous->deregisterUserInstrument(instNum);
    next->registerUserInstrument(instNum);
}

// An FM envelope has no flag of its own, so the assignment always counts as in use and its entry
// always moves.
void InstrumentsManager::setInstrumentFMEnvelope(int instNum, int propNum)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    // The old number must be read before setEnvelopeNumber overwrites it; with the two steps
    // swapped, the entry would be removed from the new property and stay behind in the old one.
    reassign(envFM, instNum, true, fm->getEnvelopeNumber(), propNum);
    fm->setEnvelopeNumber(propNum);
}

int InstrumentsManager::getInstrumentFMEnvelope(int instNum) const
{
    return instrumentAs<InstrumentFM>(instNum)->getEnvelopeNumber();
}

void InstrumentsManager::setInstrumentFMLFOEnabled(int instNum, bool enabled)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    // The lookup comes before any change, so a stored number that is out of range throws while
    // flag and users still agree.
    auto& property = lfoFM.at(fm->getLFONumber());
    // Enabling an LFO that is already on must not add a second entry, and disabling one that is
    // off has no entry to remove.
    if (fm->getLFOEnabled() == enabled) return;
    fm->setLFOEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentFMLFOEnabled(int instNum) const
{
    return instrumentAs<InstrumentFM>(instNum)->getLFOEnabled();
}

// With the LFO off, only the number changes and no users entry moves. Going from 1 to 4 while off
// leaves both properties untouched; a later setInstrumentFMLFOEnabled then registers the
// instrument in 4.
void InstrumentsManager::setInstrumentFMLFO(int instNum, int propNum)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    reassign(lfoFM, instNum, fm->getLFOEnabled(), fm->getLFONumber(), propNum);
    fm->setLFONumber(propNum);
}

// Returns the remembered number even while the LFO is off, so callers that care must also ask for
// the flag.
int InstrumentsManager::getInstrumentFMLFO(int instNum) const
{
    return instrumentAs<InstrumentFM>(instNum)->getLFONumber();
}

// Like the FM envelope, the sample has no flag, so its users entry moves on every call.
void InstrumentsManager::setInstrumentADPCMSample(int instNum, int propNum)
{
    auto adpcm = instrumentAs<InstrumentADPCM>(instNum);
    reassign(sampADPCM, instNum, true, adpcm->getSampleNumber(), propNum);
    adpcm->setSampleNumber(propNum);
}

int InstrumentsManager::getInstrumentADPCMSample(int instNum) const
{
    return instrumentAs<InstrumentADPCM>(instNum)->getSampleNumber();
}

// ---- Sequence slots ----

InstrumentsManager::SequenceSlot InstrumentsManager::getSequenceSlot(const AbstractInstrument& instrument,
                                                                     SequenceId id)
{
    // Builds the exception without throwing it, so that each branch below can throw the same error
    // after its own failed cast.
    auto fail = [] { return std::invalid_argument("invalid instrument type"); };
    // The sound source decides which class to cast to, and the kind then picks the slot within it.
    // The pointer form of dynamic_cast gives null on a mismatch, which turns a sequence of the
    // wrong source into an exception.
    switch (sourceOf(id.kind)) {
    case SoundSource::FM: {
        const auto* fm = dynamic_cast<const InstrumentFM*>(&instrument);
        if (!fm) throw fail();
        switch (id.kind) {
        // Operator sequences are told apart by id.parameter, FM arpeggios and pitches by
        // id.target; the other kinds have one slot per instrument and ignore both.
        case SequenceKind::OPERATOR_SEQUENCE_FM:
            return {fm->getOperatorSequenceEnabled(id.parameter), fm->getOperatorSequenceNumber(id.parameter)};
        case SequenceKind::ARPEGGIO_FM:
            return {fm->getArpeggioEnabled(id.target), fm->getArpeggioNumber(id.target)};
        case SequenceKind::PITCH_FM:
            return {fm->getPitchEnabled(id.target), fm->getPitchNumber(id.target)};
        // Pan has no case label of its own. A new FM kind needs its own case here and in
        // storeSequenceSlot, or it would read and write the pan slot.
        default:
            return {fm->getPanEnabled(), fm->getPanNumber()};
        }
    }
    case SoundSource::SSG: {
        const auto* ssg = dynamic_cast<const InstrumentSSG*>(&instrument);
        if (!ssg) throw fail();
        switch (id.kind) {
        case SequenceKind::WAVEFORM_SSG:
            return {ssg->getWaveformEnabled(), ssg->getWaveformNumber()};
        case SequenceKind::TONE_NOISE_SSG:
            return {ssg->getToneNoiseEnabled(), ssg->getToneNoiseNumber()};
        case SequenceKind::ENVELOPE_SSG:
            return {ssg->getEnvelopeEnabled(), ssg->getEnvelopeNumber()};
        case SequenceKind::ARPEGGIO_SSG:
            return {ssg->getArpeggioEnabled(), ssg->getArpeggioNumber()};
        // The SSG pitch is the remaining kind here, so any SSG kind without a case is treated as
        // pitch.
        default:
            return {ssg->getPitchEnabled(), ssg->getPitchNumber()};
        }
    }
    // Every source other than FM and SSG is handled as ADPCM, and the cast rejects instruments of
    // another class.
    default: {
        const auto* adpcm = dynamic_cast<const InstrumentADPCM*>(&instrument);
        if (!adpcm) throw fail();
        switch (id.kind) {
        case SequenceKind::ENVELOPE_ADPCM:
            return {adpcm->getEnvelopeEnabled(), adpcm->getEnvelopeNumber()};
        case SequenceKind::ARPEGGIO_ADPCM:
            return {adpcm->getArpeggioEnabled(), adpcm->getArpeggioNumber()};
        case SequenceKind::PITCH_ADPCM:
            return {adpcm->getPitchEnabled(), adpcm->getPitchNumber()};
        default:
            return {adpcm->getPanEnabled(), adpcm->getPanNumber()};
        }
    }
    }
}

// Only after getSequenceSlot has read the same slot, so the type is known.
void InstrumentsManager::storeSequenceSlot(AbstractInstrument& instrument, SequenceId id, SequenceSlot slot)
{
    // The cases must match those of getSequenceSlot one for one, defaults included; otherwise a
    // slot read from one sequence would be written back to another. The static_casts check
    // nothing, so a mismatched instrument here is undefined behaviour.
    switch (sourceOf(id.kind)) {
    case SoundSource::FM: {
        auto& fm = static_cast<InstrumentFM&>(instrument);
        switch (id.kind) {
        case SequenceKind::OPERATOR_SEQUENCE_FM:
            // Flag and number are both written each time, so the caller must pass a complete slot:
            // the one it has just read with one field changed, or one it has filled in whole. No
            // users entry is touched here.
            fm.setOperatorSequenceEnabled(id.parameter, slot.enabled);
            fm.setOperatorSequenceNumber(id.parameter, slot.number);
            return;
        case SequenceKind::ARPEGGIO_FM:
            fm.setArpeggioEnabled(id.target, slot.enabled);
            fm.setArpeggioNumber(id.target, slot.number);
            return;
        case SequenceKind::PITCH_FM:
            fm.setPitchEnabled(id.target, slot.enabled);
            fm.setPitchNumber(id.target, slot.number);
            return;
        default:
            fm.setPanEnabled(slot.enabled);
            fm.setPanNumber(slot.number);
            return;
        }
    }
    case SoundSource::SSG: {
        auto& ssg = static_cast<InstrumentSSG&>(instrument);
        switch (id.kind) {
        case SequenceKind::WAVEFORM_SSG:
            ssg.setWaveformEnabled(slot.enabled);
            ssg.setWaveformNumber(slot.number);
            return;
        case SequenceKind::TONE_NOISE_SSG:
            ssg.setToneNoiseEnabled(slot.enabled);
            ssg.setToneNoiseNumber(slot.number);
            return;
        case SequenceKind::ENVELOPE_SSG:
            ssg.setEnvelopeEnabled(slot.enabled);
            ssg.setEnvelopeNumber(slot.number);
            return;
        case SequenceKind::ARPEGGIO_SSG:
            ssg.setArpeggioEnabled(slot.enabled);
            ssg.setArpeggioNumber(slot.number);
            return;
        // Stands for the SSG pitch, as the default in getSequenceSlot does.
        default:
            ssg.setPitchEnabled(slot.enabled);
            ssg.setPitchNumber(slot.number);
            return;
        }
    }
    default: {
        auto& adpcm = static_cast<InstrumentADPCM&>(instrument);
        switch (id.kind) {
        case SequenceKind::ENVELOPE_ADPCM:
            adpcm.setEnvelopeEnabled(slot.enabled);
            adpcm.setEnvelopeNumber(slot.number);
            return;
        case SequenceKind::ARPEGGIO_ADPCM:
            adpcm.setArpeggioEnabled(slot.enabled);
            adpcm.setArpeggioNumber(slot.number);
            return;
        case SequenceKind::PITCH_ADPCM:
            adpcm.setPitchEnabled(slot.enabled);
            adpcm.setPitchNumber(slot.number);
            return;
        // Stands for the ADPCM pan, again paired with the default on the reading side.
        default:
            adpcm.setPanEnabled(slot.enabled);
            adpcm.setPanNumber(slot.number);
            return;
        }
    }
    }
}

// Checks the type recorded in the instrument against the one the kind belongs to. The result is
// writable although the method is const, because constness of the table does not reach the object
// behind the pointer; getters and setters can therefore share it.
AbstractInstrument& InstrumentsManager::instrumentFor(int instNum, SequenceKind kind) const
{
    const auto& inst = instruments.at(instNum);
    // The null test must come first, since an empty slot has no getType() to ask.
    if (!inst || inst->getType() != instrumentTypeOf(kind)) throw std::invalid_argument("invalid instrument type");
    return *inst;
}

// Generic switch behind all the sequence flags. The number stays in the slot when the flag goes
// off, so switching it on again returns to the same property.
void InstrumentsManager::setInstrumentSequenceEnabled(int instNum, SequenceId id, bool enabled)
{
    AbstractInstrument& inst = instrumentFor(instNum, id.kind);
    SequenceSlot slot = getSequenceSlot(inst, id);
    // Resolved before the flag is compared or stored, so a number without a property throws with
    // nothing changed.
    const auto property = sequenceProperty(id, slot.number);
    if (slot.enabled == enabled) return;
    slot.enabled = enabled;
    // The slot is a copy, so the new flag reaches the instrument only through this call.
    storeSequenceSlot(inst, id, slot);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentSequenceEnabled(int instNum, SequenceId id) const
{
    return getSequenceSlot(instrumentFor(instNum, id.kind), id).enabled;
}

// Generic move behind all the sequence numbers. For a slot {on, 3} and propNum 7, the entry leaves
// property 3, enters 7, and {on, 7} is stored; for {off, 3} only the number becomes 7.
void InstrumentsManager::setInstrumentSequence(int instNum, SequenceId id, int propNum)
{
    AbstractInstrument& inst = instrumentFor(instNum, id.kind);
    SequenceSlot slot = getSequenceSlot(inst, id);
    const auto previous = sequenceProperty(id, slot.number);
    // Both properties are looked up even when the slot is off, so an invalid propNum never gets
    // stored.
    const auto next = sequenceProperty(id, propNum);
    if (slot.enabled) {
        // Only a slot that is on owns an entry. Removing one for a slot that is off could take
        // away the entry of another slot of this instrument that plays the same property.
        previous->deregisterUserInstrument(instNum);
        next->registerUserInstrument(instNum);
    }
    slot.number = propNum;
    storeSequenceSlot(inst, id, slot);
}

// The number is returned whether or not the slot is enabled.
int InstrumentsManager::getInstrumentSequence(int instNum, SequenceId id) const
{
    return getSequenceSlot(instrumentFor(instNum, id.kind), id).number;
}

// ---- The assignments of each kind ----

void InstrumentsManager::setInstrumentFMOperatorSequenceEnabled(int instNum, FMEnvelopeParameter param, bool enabled)
{
    // The parameter converts implicitly to a SequenceId, so these four methods pass it on alone.
    setInstrumentSequenceEnabled(instNum, param, enabled);
}
bool InstrumentsManager::getInstrumentFMOperatorSequenceEnabled(int instNum, FMEnvelopeParameter param) const
{
    return getInstrumentSequenceEnabled(instNum, param);
}
void InstrumentsManager::setInstrumentFMOperatorSequence(int instNum, FMEnvelopeParameter param, int propNum)
{
    setInstrumentSequence(instNum, param, propNum);
}
int InstrumentsManager::getInstrumentFMOperatorSequence(int instNum, FMEnvelopeParameter param) const
{
    return getInstrumentSequence(instNum, param);
}

void InstrumentsManager::setInstrumentFMArpeggioEnabled(int instNum, FMOperatorTarget target, bool enabled)
{
    // Arpeggio and pitch exist once per FM target, so the id is built from kind and target
    // together. Each target has its own flag and number and so its own users entry: two enabled
    // targets on property 4 put this instrument there twice.
    setInstrumentSequenceEnabled(instNum, SequenceId(SequenceKind::ARPEGGIO_FM, target), enabled);
}
bool InstrumentsManager::getInstrumentFMArpeggioEnabled(int instNum, FMOperatorTarget target) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceId(SequenceKind::ARPEGGIO_FM, target));
}
void InstrumentsManager::setInstrumentFMArpeggio(int instNum, FMOperatorTarget target, int propNum)
{
    setInstrumentSequence(instNum, SequenceId(SequenceKind::ARPEGGIO_FM, target), propNum);
}
int InstrumentsManager::getInstrumentFMArpeggio(int instNum, FMOperatorTarget target) const
{
    return getInstrumentSequence(instNum, SequenceId(SequenceKind::ARPEGGIO_FM, target));
}

void InstrumentsManager::setInstrumentFMPitchEnabled(int instNum, FMOperatorTarget target, bool enabled)
{
    setInstrumentSequenceEnabled(instNum, SequenceId(SequenceKind::PITCH_FM, target), enabled);
}
bool InstrumentsManager::getInstrumentFMPitchEnabled(int instNum, FMOperatorTarget target) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceId(SequenceKind::PITCH_FM, target));
}
void InstrumentsManager::setInstrumentFMPitch(int instNum, FMOperatorTarget target, int propNum)
{
    // Moves the pitch of this target alone; the other targets keep their numbers and entries.
    setInstrumentSequence(instNum, SequenceId(SequenceKind::PITCH_FM, target), propNum);
}
int InstrumentsManager::getInstrumentFMPitch(int instNum, FMOperatorTarget target) const
{
    return getInstrumentSequence(instNum, SequenceId(SequenceKind::PITCH_FM, target));
}

void InstrumentsManager::setInstrumentFMPanEnabled(int instNum, bool enabled)
{
    // Pan has a single slot for the whole FM instrument, so the kind alone converts to the
    // SequenceId.
    setInstrumentSequenceEnabled(instNum, SequenceKind::PAN_FM, enabled);
}
bool InstrumentsManager::getInstrumentFMPanEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::PAN_FM);
}
void InstrumentsManager::setInstrumentFMPan(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::PAN_FM, propNum);
}
int InstrumentsManager::getInstrumentFMPan(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::PAN_FM);
}

void InstrumentsManager::setInstrumentSSGWaveformEnabled(int instNum, bool enabled)
{
    // The SSG methods from here on differ only in the kind they pass. An instrument that is not
    // SSG is refused in instrumentFor, before any slot is read.
    setInstrumentSequenceEnabled(instNum, SequenceKind::WAVEFORM_SSG, enabled);
}
bool InstrumentsManager::getInstrumentSSGWaveformEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::WAVEFORM_SSG);
}
void InstrumentsManager::setInstrumentSSGWaveform(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::WAVEFORM_SSG, propNum);
}
int InstrumentsManager::getInstrumentSSGWaveform(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::WAVEFORM_SSG);
}

void InstrumentsManager::setInstrumentSSGToneNoiseEnabled(int instNum, bool enabled)
{
    setInstrumentSequenceEnabled(instNum, SequenceKind::TONE_NOISE_SSG, enabled);
}
bool InstrumentsManager::getInstrumentSSGToneNoiseEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::TONE_NOISE_SSG);
}
void InstrumentsManager::setInstrumentSSGToneNoise(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::TONE_NOISE_SSG, propNum);
}
int InstrumentsManager::getInstrumentSSGToneNoise(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::TONE_NOISE_SSG);
}

void InstrumentsManager::setInstrumentSSGEnvelopeEnabled(int instNum, bool enabled)
{
    setInstrumentSequenceEnabled(instNum, SequenceKind::ENVELOPE_SSG, enabled);
}
bool InstrumentsManager::getInstrumentSSGEnvelopeEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::ENVELOPE_SSG);
}
void InstrumentsManager::setInstrumentSSGEnvelope(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::ENVELOPE_SSG, propNum);
}
int InstrumentsManager::getInstrumentSSGEnvelope(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::ENVELOPE_SSG);
}

void InstrumentsManager::setInstrumentSSGArpeggioEnabled(int instNum, bool enabled)
{
    setInstrumentSequenceEnabled(instNum, SequenceKind::ARPEGGIO_SSG, enabled);
}
bool InstrumentsManager::getInstrumentSSGArpeggioEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::ARPEGGIO_SSG);
}
void InstrumentsManager::setInstrumentSSGArpeggio(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::ARPEGGIO_SSG, propNum);
}
int InstrumentsManager::getInstrumentSSGArpeggio(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::ARPEGGIO_SSG);
}

void InstrumentsManager::setInstrumentSSGPitchEnabled(int instNum, bool enabled)
{
    setInstrumentSequenceEnabled(instNum, SequenceKind::PITCH_SSG, enabled);
}
bool InstrumentsManager::getInstrumentSSGPitchEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::PITCH_SSG);
}
void InstrumentsManager::setInstrumentSSGPitch(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::PITCH_SSG, propNum);
}
int InstrumentsManager::getInstrumentSSGPitch(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::PITCH_SSG);
}

void InstrumentsManager::setInstrumentADPCMEnvelopeEnabled(int instNum, bool enabled)
{
    // The ADPCM methods follow the same pattern. This flag belongs to the sequence only; the
    // sample stays in use whatever it says.
    setInstrumentSequenceEnabled(instNum, SequenceKind::ENVELOPE_ADPCM, enabled);
}
bool InstrumentsManager::getInstrumentADPCMEnvelopeEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::ENVELOPE_ADPCM);
}
void InstrumentsManager::setInstrumentADPCMEnvelope(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::ENVELOPE_ADPCM, propNum);
}
int InstrumentsManager::getInstrumentADPCMEnvelope(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::ENVELOPE_ADPCM);
}

void InstrumentsManager::setInstrumentADPCMArpeggioEnabled(int instNum, bool enabled)
{
    setInstrumentSequenceEnabled(instNum, SequenceKind::ARPEGGIO_ADPCM, enabled);
}
bool InstrumentsManager::getInstrumentADPCMArpeggioEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::ARPEGGIO_ADPCM);
}
void InstrumentsManager::setInstrumentADPCMArpeggio(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::ARPEGGIO_ADPCM, propNum);
}
int InstrumentsManager::getInstrumentADPCMArpeggio(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::ARPEGGIO_ADPCM);
}

void InstrumentsManager::setInstrumentADPCMPitchEnabled(int instNum, bool enabled)
{
    setInstrumentSequenceEnabled(instNum, SequenceKind::PITCH_ADPCM, enabled);
}
bool InstrumentsManager::getInstrumentADPCMPitchEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::PITCH_ADPCM);
}
void InstrumentsManager::setInstrumentADPCMPitch(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::PITCH_ADPCM, propNum);
}
int InstrumentsManager::getInstrumentADPCMPitch(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::PITCH_ADPCM);
}

void InstrumentsManager::setInstrumentADPCMPanEnabled(int instNum, bool enabled)
{
    setInstrumentSequenceEnabled(instNum, SequenceKind::PAN_ADPCM, enabled);
}
bool InstrumentsManager::getInstrumentADPCMPanEnabled(int instNum) const
{
    return getInstrumentSequenceEnabled(instNum, SequenceKind::PAN_ADPCM);
}
void InstrumentsManager::setInstrumentADPCMPan(int instNum, int propNum)
{
    setInstrumentSequence(instNum, SequenceKind::PAN_ADPCM, propNum);
}
int InstrumentsManager::getInstrumentADPCMPan(int instNum) const
{
    return getInstrumentSequence(instNum, SequenceKind::PAN_ADPCM);
}

void InstrumentsManager::setInstrumentFMEnvelopeResetEnabled(int instNum, FMOperatorTarget target, bool enabled)
{
    // A plain setting of the instrument that names no property, so there is no users entry to
    // maintain.
    instrumentAs<InstrumentFM>(instNum)->setEnvelopeResetEnabled(target, enabled);
}

// Each assigned key of a drumkit holds its own entry in the sample it plays, so a kit appears in a
// property as many times as it has keys playing it.
void InstrumentsManager::setInstrumentDrumkitSampleEnabled(int instNum, int key, bool enabled)
{
    auto kit = instrumentAs<InstrumentDrumkit>(instNum);
    if (enabled) {
        // The new entry goes to property 0, so the count is right only if a freshly enabled key
        // starts out on sample 0. Fetching it first makes a missing property throw before the old
        // entry is dropped.
        auto& first = sampADPCM.at(0);
        // Assigning a key afresh drops its old sample, so the kit keeps one entry per key.
        if (kit->isAssignedKey(key)) sampADPCM.at(kit->getSampleNumber(key))->deregisterUserInstrument(instNum);
        kit->setKeyEnabled(key, true);
        first->registerUserInstrument(instNum);
    } else {
        // The sample number is read while the key is still enabled, because the entry to remove is
        // in the property the key names now.
        auto& sample = sampADPCM.at(kit->getSampleNumber(key));
        sample->deregisterUserInstrument(instNum);
        kit->setKeyEnabled(key, false);
    }
}

bool InstrumentsManager::getInstrumentDrumkitSampleEnabled(int instNum, int key) const
{
    return instrumentAs<InstrumentDrumkit>(instNum)->isAssignedKey(key);
}

// Expects the key to be assigned already, since the entry to move is the one made when it was
// enabled.
void InstrumentsManager::setInstrumentDrumkitSample(int instNum, int key, int propNum)
{
    auto kit = instrumentAs<InstrumentDrumkit>(instNum);
    reassign(sampADPCM, instNum, true, kit->getSampleNumber(key), propNum);
    kit->setSampleNumber(key, propNum);
}

int InstrumentsManager::getInstrumentDrumkitSample(int instNum, int key) const
{
    return instrumentAs<InstrumentDrumkit>(instNum)->getSampleNumber(key);
}

void InstrumentsManager::setInstrumentDrumkitPitch(int instNum, int key, int pitch)
{
    // Pitch and pan of a key are values kept in the kit itself, not property numbers, so no users
    // change.
    instrumentAs<InstrumentDrumkit>(instNum)->setPitch(key, pitch);
}

void InstrumentsManager::setInstrumentDrumkitPan(int instNum, int key, int pan)
{
    instrumentAs<InstrumentDrumkit>(instNum)->setPan(key, pan);
}

// The template body is in this source file only, so other sources can link against just the
// versions instantiated here. The creation code needs all four, and nothing else in this file
// would produce the SSG one. A new instrument class needs a line of its own.
template std::shared_ptr<InstrumentFM> InstrumentsManager::instrumentAs<InstrumentFM>(int) const;
template std::shared_ptr<InstrumentSSG> InstrumentsManager::instrumentAs<InstrumentSSG>(int) const;
template std::shared_ptr<InstrumentADPCM> InstrumentsManager::instrumentAs<InstrumentADPCM>(int) const;
template std::shared_ptr<InstrumentDrumkit> InstrumentsManager::instrumentAs<InstrumentDrumkit>(int) const;
