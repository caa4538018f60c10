/*
 * Creates instruments and clones them in two ways. A shared clone points at the same properties as
 * its source, while a deep clone gets copies of the properties the source plays, placed in
 * property slots without users. Both start from createInstrument, which leaves sequences switched
 * off on proposed numbers, and then replace those defaults. A deep clone checks for room before
 * creating anything, because createInstrument gives up what the target slot held.
 */
#include "instrument/instruments_manager.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <stdexcept>

namespace
{
// A full table shares its last property rather than failing the new instrument.
int orLastNumber(int found) { return found == -1 ? InstrumentsManager::slotCount - 1 : found; }

// Unused here means that no instrument is registered as a user, the same test
// copyPropertyToFirstUnused applies, so the count matches the number of copies that can be placed.
template <class P>
int countUnused(const InstrumentsManager::PropertyTable<P>& table)
{
    return static_cast<int>(
        std::count_if(table.begin(), table.end(), [](const std::shared_ptr<P>& p) { return !p->isUserInstrument(); }));
}

void requireRoom(bool enough)
{
    if (!enough) throw std::length_error("no free property for the deep clone");
}

// The table a sequence lies in: its kind, and the parameter of an operator sequence.
using SequenceTableKey = std::pair<SequenceKind, FMEnvelopeParameter>;
// Only operator sequences are split by parameter. For other kinds the parameter is fixed to AL, so
// that ids differing only in target, such as the FM arpeggios, get one key.
SequenceTableKey tableKeyOf(SequenceId id)
{
    return {id.kind, id.kind == SequenceKind::OPERATOR_SEQUENCE_FM ? id.parameter : FMEnvelopeParameter::AL};
}

// Has no default case, so a value outside the enumerators falls through to the final return.
bool isKnownType(InstrumentType type)
{
    switch (type) {
    case InstrumentType::FM:
    case InstrumentType::SSG:
    case InstrumentType::ADPCM:
    case InstrumentType::DRUMKIT:
        return true;
    }
    return false;
}
}  // namespace

void InstrumentsManager::createInstrument(int number, InstrumentType type, const std::string& name)
{
    // An out-of-range number is ignored silently, while an unknown type throws. Both tests come
    // before releaseSlot, so a rejected call leaves the existing instrument in place.
    if (number < 0 || number >= slotCount) return;
    if (!isKnownType(type)) throw std::invalid_argument("invalid instrument type");
    releaseSlot(number);

    std::shared_ptr<AbstractInstrument> created;
    switch (type) {
    case InstrumentType::FM: {
        auto fm = std::make_shared<InstrumentFM>(number, name, this);
        const int envelope = orLastNumber(findFirstFreeEnvelopeFM());
        fm->setEnvelopeNumber(envelope);
        // The envelope is in use from the start and is registered at once. The LFO below only gets
        // a number, because its entry is added when it is switched on.
        envFM[envelope]->registerUserInstrument(number);
        fm->setLFONumber(orLastNumber(findFirstFreeLFOFM()));
        created = fm;
        break;
    }
    case InstrumentType::SSG:
        created = std::make_shared<InstrumentSSG>(number, name, this);
        break;
    case InstrumentType::ADPCM: {
        auto adpcm = std::make_shared<InstrumentADPCM>(number, name, this);
        const int sample = orLastNumber(findFirstFreeSampleADPCM(0));
        adpcm->setSampleNumber(sample);
        sampADPCM[sample]->registerUserInstrument(number);
        created = adpcm;
        break;
    }
    case InstrumentType::DRUMKIT:
        created = std::make_shared<InstrumentDrumkit>(number, name, this);
        break;
    }
    // One free arpeggio and one free pitch serve every FM target.
    std::map<SequenceTableKey, int> freeNumbers;
    for (SequenceId id : sequencesOf(type)) {
        auto found = freeNumbers.find(tableKeyOf(id));
        if (found == freeNumbers.end())
            found = freeNumbers.emplace(tableKeyOf(id), orLastNumber(findFirstFreeSequence(id))).first;
        // The flag is stored as off, so no users entry is due yet; the number is only a proposal
        // for when the sequence is enabled.
        storeSequenceSlot(*created, id, {false, found->second});
    }
    instruments[number] = created;
}

void InstrumentsManager::cloneInstrumentShared(int number, int source)
{
    // Called only for its range check: createInstrument would return silently on a bad number.
    instruments.at(number);
    const auto original = instruments.at(source);  // held: the clone may replace it
    if (!original) throw std::invalid_argument("no instrument to clone");
    createInstrument(number, original->getType(), original->getName());

    switch (original->getType()) {
    case InstrumentType::FM: {
        auto src = std::static_pointer_cast<InstrumentFM>(original);
        setInstrumentFMEnvelope(number, src->getEnvelopeNumber());
        // The number is set while the clone's LFO is still off, so no entry moves; the next call
        // then registers the clone directly in the source's LFO if it is on.
        setInstrumentFMLFO(number, src->getLFONumber());
        setInstrumentFMLFOEnabled(number, src->getLFOEnabled());
        for (auto target : fmOperatorTargets())
            setInstrumentFMEnvelopeResetEnabled(number, target, src->getEnvelopeResetEnabled(target));
        break;
    }
    case InstrumentType::SSG:
        break;
    case InstrumentType::ADPCM:
        setInstrumentADPCMSample(number, std::static_pointer_cast<InstrumentADPCM>(original)->getSampleNumber());
        break;
    case InstrumentType::DRUMKIT: {
        auto src = std::static_pointer_cast<InstrumentDrumkit>(original);
        for (int key : src->getAssignedKeys()) {
            // Enabling registers the clone in sample 0 and the next call moves that entry. For a
            // key on sample 5, the entry goes to 0 first and then to 5.
            setInstrumentDrumkitSampleEnabled(number, key, true);
            setInstrumentDrumkitSample(number, key, src->getSampleNumber(key));
            setInstrumentDrumkitPitch(number, key, src->getPitch(key));
            setInstrumentDrumkitPan(number, key, src->getPan(key));
        }
        break;
    }
    }
    for (SequenceId id : sequencesOf(original->getType())) {
        const SequenceSlot slot = getSequenceSlot(*original, id);
        // Number before flag, as with the LFO. For a source slot {on, 4}, the clone first takes 4
        // without an entry and then registers once in 4. A slot that is off still passes on its
        // number.
        setInstrumentSequence(number, id, slot.number);
        setInstrumentSequenceEnabled(number, id, slot.enabled);
    }
}

// ---- Deep clone ----

template <class P>
int InstrumentsManager::copyPropertyToFirstUnused(PropertyTable<P>& table, int number)
{
    // Checked access, so an invalid source number throws before a slot is chosen.
    const auto& source = table.at(number);
    auto free =
        std::find_if(table.begin(), table.end(), [](const std::shared_ptr<P>& p) { return !p->isUserInstrument(); });
    if (free == table.end()) return -1;

    const int freeNumber = static_cast<int>(free - table.begin());
    std::shared_ptr<P> copy = source->clone();
    // The copy must carry the number of its new place, not that of the property it was cloned
    // from.
    copy->setNumber(freeNumber);
    table[freeNumber] = copy;
    return freeNumber;
}

template <class P>
int InstrumentsManager::copyForDeepClone(PropertyTable<P>& table, int number, int instNum)
{
    const int copied = copyPropertyToFirstUnused(table, number);
    // checkRoomForDeepClone rules this out; never index a table with -1.
    requireRoom(copied != -1);
    // Registering at once marks the slot as used, so the next copy picks a different one instead
    // of overwriting this one.
    table[copied]->registerUserInstrument(instNum);
    return copied;
}

// Copies a property the first time its number turns up and reuses that copy afterwards. If two
// keys play sample 4 and the first copy lands in 9, the second key also gets 9 and adds its own
// entry there, since every assignment holds one.
template <class P>
int InstrumentsManager::copyOnceForDeepClone(PropertyTable<P>& table, int number, int instNum,
                                             std::unordered_map<int, int>& copies)
{
    auto done = copies.find(number);
    if (done == copies.end()) return copies[number] = copyForDeepClone(table, number, instNum);
    table[done->second]->registerUserInstrument(instNum);
    return done->second;
}

// Throws length_error if the copies would not fit. It must demand at least as much room as the
// deepCopy methods use, so a change in what they copy belongs here too.
void InstrumentsManager::checkRoomForDeepClone(const AbstractInstrument& source) const
{
    switch (source.getType()) {
    case InstrumentType::FM: {
        const auto& fm = static_cast<const InstrumentFM&>(source);
        requireRoom(countUnused(envFM) >= 1);
        requireRoom(!fm.getLFOEnabled() || countUnused(lfoFM) >= 1);
        break;
    }
    case InstrumentType::SSG:
        break;
    case InstrumentType::ADPCM:
        requireRoom(countUnused(sampADPCM) >= 1);
        break;
    case InstrumentType::DRUMKIT: {
        const auto& kit = static_cast<const InstrumentDrumkit&>(source);
        // Keys that share a sample need one copy between them: three keys on samples 2, 2 and 7
        // need two unused slots.
        std::set<int> samples;
        for (int key : kit.getAssignedKeys())
            samples.insert(kit.getSampleNumber(key));
        requireRoom(static_cast<int>(samples.size()) <= countUnused(sampADPCM));
        break;
    }
    default:
        throw std::invalid_argument("invalid instrument type");
    }
    // Each table needs room for one copy of every number the source plays from it.
    std::map<SequenceTableKey, std::pair<SequenceId, std::set<int>>> played;
    for (SequenceId id : sequencesOf(source.getType())) {
        const SequenceSlot slot = getSequenceSlot(source, id);
        auto& use = played.try_emplace(tableKeyOf(id), id, std::set<int>()).first->second;
        // Slots that are off are not copied, so they need no room. Enabled arpeggios on 3, 3 and 5
        // count as two.
        if (slot.enabled) use.second.insert(slot.number);
    }
    for (const auto& entry : played) {
        const SequenceId table = entry.second.first;
        const int unused =
            hasExtendUnits(table.kind) ? countUnused(extendTable(table.kind)) : countUnused(baseTable(table));
        requireRoom(static_cast<int>(entry.second.second.size()) <= unused);
    }
}

void InstrumentsManager::cloneInstrumentDeep(int number, int source)
{
    instruments.at(number);
    const auto original = instruments.at(source);  // held: the clone may replace it
    if (!original) throw std::invalid_argument("no instrument to clone");
    // Has to run before createInstrument, so that a lack of room leaves the target slot as it was.
    checkRoomForDeepClone(*original);
    createInstrument(number, original->getType(), original->getName());

    switch (original->getType()) {
    case InstrumentType::FM:
        deepCopyFMProperties(*instrumentAs<InstrumentFM>(number), static_cast<const InstrumentFM&>(*original));
        break;
    case InstrumentType::SSG:
        deepCopySequences(*instrumentAs<InstrumentSSG>(number), *original);
        break;
    case InstrumentType::ADPCM:
        deepCopyADPCMProperties(*instrumentAs<InstrumentADPCM>(number), static_cast<const InstrumentADPCM&>(*original));
        break;
    case InstrumentType::DRUMKIT:
        deepCopyDrumkitProperties(*instrumentAs<InstrumentDrumkit>(number),
                                  static_cast<const InstrumentDrumkit&>(*original));
        break;
    }
}

void InstrumentsManager::deepCopyFMProperties(InstrumentFM& clone, const InstrumentFM& source)
{
    const int num = clone.getNumber();
    // Gives back the envelope createInstrument registered. If that was the last unused one, it is
    // free again for the copy on the next line.
    envFM.at(clone.getEnvelopeNumber())->deregisterUserInstrument(num);
    clone.setEnvelopeNumber(copyForDeepClone(envFM, source.getEnvelopeNumber(), num));

    // With the source's LFO off, the clone keeps the number proposed at creation and not the
    // source's, unlike in a shared clone.
    if (source.getLFOEnabled()) {
        clone.setLFOEnabled(true);
        clone.setLFONumber(copyForDeepClone(lfoFM, source.getLFONumber(), num));
    }
    deepCopySequences(clone, source);
    for (auto target : fmOperatorTargets())
        clone.setEnvelopeResetEnabled(target, source.getEnvelopeResetEnabled(target));
}

void InstrumentsManager::deepCopySequences(AbstractInstrument& clone, const AbstractInstrument& source)
{
    const int num = clone.getNumber();
    // One map per table, because equal numbers in different tables name unrelated properties.
    std::map<SequenceTableKey, std::unordered_map<int, int>> copies;
    for (SequenceId id : sequencesOf(source.getType())) {
        const SequenceSlot slot = getSequenceSlot(source, id);
        if (!slot.enabled) continue;
        auto& copied = copies[tableKeyOf(id)];
        const int number = hasExtendUnits(id.kind)
                               ? copyOnceForDeepClone(extendTable(id.kind), slot.number, num, copied)
                               : copyOnceForDeepClone(baseTable(id), slot.number, num, copied);
        // Written straight to the slot, since the copy step has already registered the clone;
        // setInstrumentSequenceEnabled would add a second entry.
        storeSequenceSlot(clone, id, {true, number});
    }
}

void InstrumentsManager::deepCopyADPCMProperties(InstrumentADPCM& clone, const InstrumentADPCM& source)
{
    const int num = clone.getNumber();
    // The sample assigned at creation is released first, for the same reason as the FM envelope.
    sampADPCM.at(clone.getSampleNumber())->deregisterUserInstrument(num);
    clone.setSampleNumber(copyForDeepClone(sampADPCM, source.getSampleNumber(), num));
    deepCopySequences(clone, source);
}

void InstrumentsManager::deepCopyDrumkitProperties(InstrumentDrumkit& clone, const InstrumentDrumkit& source)
{
    const int num = clone.getNumber();
    std::unordered_map<int, int> sampleCopies;  // keys sharing a sample share its copy
    for (int key : source.getAssignedKeys()) {
        // Adds this key's users entry as well, so the key is then enabled on the kit directly and
        // no entry goes to sample 0.
        const int copied = copyOnceForDeepClone(sampADPCM, source.getSampleNumber(key), num, sampleCopies);
        clone.setKeyEnabled(key, true);
        clone.setSampleNumber(key, copied);
        clone.setPitch(key, source.getPitch(key));
        clone.setPan(key, source.getPan(key));
    }
}
