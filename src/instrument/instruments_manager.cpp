/*
 * Puts instruments into slots and takes them out while keeping the user lists of the shared
 * properties in step. propertiesUsedBy is the centre of this: it turns an instrument into one
 * pointer per use and raises on a wrong type or number, so callers run it before they change
 * anything. adoptInstrument registers the slot number with each entry, and releaseSlot deregisters
 * it by collecting the list again. The two lists have to agree, so code that alters a stored
 * instrument's flags or numbers must move its registrations too. Clean-up then renews the
 * properties whose user list is empty.
 */
#include "instrument/instruments_manager.hpp"

#include <stdexcept>
#include <utility>

namespace
{
using BaseSequence = InstrumentsManager::BaseSequence;
using ExtendSequence = InstrumentsManager::ExtendSequence;

std::shared_ptr<BaseSequence> makeBaseSequence(int n, int type, int data, int referenceLevel = 1)
{
    return std::make_shared<BaseSequence>(n, type, InstrumentSequenceBaseUnit(data), InstrumentSequenceBaseUnit(),
                                          referenceLevel);
}

std::shared_ptr<ExtendSequence> makeExtendSequence(int n, int data, int referenceLevel)
{
    return std::make_shared<ExtendSequence>(n, NO_SEQUENCE_TYPE, InstrumentSequenceExtendUnit::fromData(data),
                                            InstrumentSequenceExtendUnit(), referenceLevel);
}

// Default data: arpeggio 48 is the played note itself, pitch 127 is no bend,
// pan 3 is both speakers, 15 and 255 are full SSG and ADPCM volume.
std::shared_ptr<BaseSequence> makeOperatorSequence(int n) { return makeBaseSequence(n, NO_SEQUENCE_TYPE, 0); }
std::shared_ptr<BaseSequence> makeArpeggio(int n) { return makeBaseSequence(n, ABSOLUTE_SEQUENCE, 48); }
std::shared_ptr<BaseSequence> makePitch(int n) { return makeBaseSequence(n, ABSOLUTE_SEQUENCE, 127); }
std::shared_ptr<BaseSequence> makePan(int n) { return makeBaseSequence(n, ABSOLUTE_SEQUENCE, 3); }
std::shared_ptr<BaseSequence> makeToneNoise(int n) { return makeBaseSequence(n, NO_SEQUENCE_TYPE, 0); }
std::shared_ptr<ExtendSequence> makeWaveformSSG(int n) { return makeExtendSequence(n, 0, 1); }
std::shared_ptr<ExtendSequence> makeEnvelopeSSG(int n) { return makeExtendSequence(n, 15, 15); }
std::shared_ptr<BaseSequence> makeEnvelopeADPCM(int n) { return makeBaseSequence(n, NO_SEQUENCE_TYPE, 255, 127); }
std::shared_ptr<EnvelopeFM> makeEnvelopeFM(int n) { return std::make_shared<EnvelopeFM>(n); }
std::shared_ptr<LFOFM> makeLFOFM(int n) { return std::make_shared<LFOFM>(n); }
std::shared_ptr<SampleADPCM> makeSampleADPCM(int n) { return std::make_shared<SampleADPCM>(n); }

template <class P, class Make>
void renewUnused(InstrumentsManager::PropertyTable<P>& table, Make makeDefault)
{
    for (int n = 0; n < InstrumentsManager::slotCount; ++n) {
        // Replaces the object instead of resetting it, so a holder of the old pointer keeps the
        // old data. Being edited does not protect a property here; having a user does.
        if (!table[n]->isUserInstrument()) table[n] = makeDefault(n);
    }
}
}  // namespace

InstrumentsManager::InstrumentsManager(bool newOverwriteUnusedUnedited)
    : overwriteUnusedUnedited(newOverwriteUnusedUnedited)
{
    // The tables start as arrays of empty pointers, and renewUnused dereferences their entries
    // without a test, so they must be filled before anything else runs.
    clearAll();
}

void InstrumentsManager::setOverwriteUnusedUnedited(bool enabled) { overwriteUnusedUnedited = enabled; }

bool InstrumentsManager::getOverwriteUnusedUnedited() const { return overwriteUnusedUnedited; }

// The tables differ in type, so the visitor has to be generic. A property table left out here
// would keep empty pointers after clearAll and be skipped by clean-up.
template <class Visit>
void InstrumentsManager::forEachPropertyTable(Visit&& visit)
{
    visit(envFM, makeEnvelopeFM);
    visit(lfoFM, makeLFOFM);
    for (auto param : operatorSequenceParameters())
        visit(opSeqFM.at(param), makeOperatorSequence);
    visit(arpFM, makeArpeggio);
    visit(ptFM, makePitch);
    visit(panFM, makePan);
    visit(wfSSG, makeWaveformSSG);
    visit(tnSSG, makeToneNoise);
    visit(envSSG, makeEnvelopeSSG);
    visit(arpSSG, makeArpeggio);
    visit(ptSSG, makePitch);
    visit(sampADPCM, makeSampleADPCM);
    visit(envADPCM, makeEnvelopeADPCM);
    visit(arpADPCM, makeArpeggio);
    visit(ptADPCM, makePitch);
    visit(panADPCM, makePan);
}

void InstrumentsManager::clearAll()
{
    // Creates the map entries first, because forEachPropertyTable reaches them with at(), which
    // throws for a missing key.
    for (auto param : operatorSequenceParameters())
        opSeqFM[param];
    // Needs no deregistration, since the properties that list these instruments are all replaced
    // below.
    for (auto& slot : instruments)
        slot.reset();
    forEachPropertyTable([](auto& table, auto makeDefault) {
        for (int n = 0; n < slotCount; ++n)
            table[n] = makeDefault(n);
    });
}

void InstrumentsManager::clearUnusedInstrumentProperties()
{
    forEachPropertyTable([](auto& table, auto makeDefault) { renewUnused(table, makeDefault); });
}

void InstrumentsManager::clearUnusedADPCMSamples() { renewUnused(sampADPCM, makeSampleADPCM); }

// Collects first the properties that are not sequences, then the enabled sequences. The FM
// envelope and the ADPCM sample have no flag and always count. The casts confirm that the object
// really has the class its type claims.
std::vector<std::shared_ptr<AbstractInstrumentProperty>> InstrumentsManager::propertiesUsedBy(
    const AbstractInstrument& inst) const
{
    std::vector<std::shared_ptr<AbstractInstrumentProperty>> used;
    auto fail = [] { return std::invalid_argument("invalid instrument type"); };

    switch (inst.getType()) {
    case InstrumentType::FM: {
        auto* fm = dynamic_cast<const InstrumentFM*>(&inst);
        if (!fm) throw fail();
        used.push_back(envFM.at(fm->getEnvelopeNumber()));
        if (fm->getLFOEnabled()) used.push_back(lfoFM.at(fm->getLFONumber()));
        break;
    }
    case InstrumentType::SSG:
        if (!dynamic_cast<const InstrumentSSG*>(&inst)) throw fail();
        break;
    case InstrumentType::ADPCM: {
        auto* adpcm = dynamic_cast<const InstrumentADPCM*>(&inst);
        if (!adpcm) throw fail();
        used.push_back(sampADPCM.at(adpcm->getSampleNumber()));
        break;
    }
    case InstrumentType::DRUMKIT: {
        auto* kit = dynamic_cast<const InstrumentDrumkit*>(&inst);
        if (!kit) throw fail();
        // One entry per key, not per sample: three keys on samples 5, 5 and 0 give sample 5 twice,
        // so its user list holds the kit twice.
        for (int key : kit->getAssignedKeys())
            used.push_back(sampADPCM.at(kit->getSampleNumber(key)));
        break;
    }
    default:
        throw fail();
    }
    for (SequenceId id : sequencesOf(inst.getType())) {
        const SequenceSlot slot = getSequenceSlot(inst, id);
        if (slot.enabled) used.push_back(sequenceProperty(id, slot.number));
    }
    return used;
}

void InstrumentsManager::releaseSlot(int number)
{
    auto& slot = instruments.at(number);
    if (!slot) return;
    // Must come before the reset, as the instrument's own flags and numbers tell which properties
    // to leave.
    for (auto& property : propertiesUsedBy(*slot))
        property->deregisterUserInstrument(number);
    slot.reset();
}

void InstrumentsManager::adoptInstrument(std::unique_ptr<AbstractInstrument> instrument)
{
    if (!instrument) return;
    const int number = instrument->getNumber();
    auto& slot = instruments.at(number);
    // Resolved while the old instrument is still in place, so a bad number in the new one raises
    // with nothing changed.
    auto uses = propertiesUsedBy(*instrument);
    if (slot) propertiesUsedBy(*slot);  // raises now rather than half-way through

    releaseSlot(number);
    instrument->setOwner(this);
    slot = std::move(instrument);
    for (auto& property : uses)
        property->registerUserInstrument(number);
}

std::unique_ptr<AbstractInstrument> InstrumentsManager::detachInstrument(int number)
{
    auto& slot = instruments.at(number);
    if (!slot) return nullptr;
    // A shared pointer cannot give up its object to a unique one, and others may still hold it,
    // hence the copy. It is made before releaseSlot drops the slot's reference.
    auto copy = slot->clone();
    releaseSlot(number);
    return copy;
}

void InstrumentsManager::swapInstruments(int a, int b)
{
    auto& slotA = instruments.at(a);
    auto& slotB = instruments.at(b);
    // Stands after the range checks, so equal numbers outside the range still raise. For equal
    // valid numbers the stored object stays in place instead of being replaced by a copy.
    if (a == b) return;
    // The results are dropped; the calls serve to raise while both slots are still filled. Raising
    // after the first detach would lose that instrument.
    if (slotA) propertiesUsedBy(*slotA);
    if (slotB) propertiesUsedBy(*slotB);

    // Both come out before either goes in, because adopting into an occupied slot releases its
    // occupant. With slot 2 filled and 5 empty, swapping them leaves second empty, puts the copy
    // in 5 and leaves 2 free.
    auto first = detachInstrument(a);
    auto second = detachInstrument(b);
    if (first) {
        // adoptInstrument picks the slot from the instrument's own number, so this has to come
        // first.
        first->setNumber(b);
        adoptInstrument(std::move(first));
    }
    if (second) {
        second->setNumber(a);
        adoptInstrument(std::move(second));
    }
}

std::shared_ptr<AbstractInstrument> InstrumentsManager::getInstrumentSharedPtr(int number) const
{
    if (number < 0 || number >= slotCount) return nullptr;
    return instruments[static_cast<std::size_t>(number)];
}

std::string InstrumentsManager::getInstrumentName(int number) const
{
    const auto& slot = instruments.at(number);
    return slot ? slot->getName() : std::string();
}

void InstrumentsManager::setInstrumentName(int number, const std::string& name)
{
    auto& slot = instruments.at(number);
    if (slot) slot->setName(name);
}

// Empty slots are skipped, so a position here is not an instrument number: with slots 0 and 5
// filled, entry 1 names instrument 5. getInstrumentIndices skips the same slots in the same order
// and gives the matching numbers.
std::vector<std::string> InstrumentsManager::getInstrumentNameList() const
{
    std::vector<std::string> names;
    for (const auto& slot : instruments) {
        if (slot) names.push_back(slot->getName());
    }
    return names;
}

std::vector<int> InstrumentsManager::getInstrumentIndices() const
{
    std::vector<int> numbers;
    for (int n = 0; n < slotCount; ++n) {
        if (instruments[n]) numbers.push_back(n);
    }
    return numbers;
}

int InstrumentsManager::findFirstFreeInstrument() const
{
    for (int n = 0; n < slotCount; ++n) {
        if (!instruments[n]) return n;
    }
    return -1;
}
