/*
 * Carries an instrument that was read against a scratch manager over to the module's own manager.
 * One traversal, renumberUsedProperties, serves every purpose: on a clone with a visitor that
 * changes nothing it lists properties, and on the final copy it rewrites them.
 * StagedInstrument::moveInto uses it to find the numbers in use, to plan free ones and to apply
 * the plan, and copies each property by writing its file record from the scratch manager and
 * reading that into the target. The constructor takes the scratch manager from a per-thread pool
 * and the destructor offers it back, restored by means of its write log.
 */
#include "io/staged_instrument.hpp"

#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>
#include "instrument/instruments_manager.hpp"
#include "io/file_io_error.hpp"
#include "io/property_restore.hpp"
#include "io/stored_sequence_kind.hpp"

namespace io
{
namespace property_kind
{
// The table lookup decides for the sequence kinds, so ids in the gaps, such as 0x2B or 0x35, are
// unknown. The other functions here that switch on a kind id dereference that lookup in their
// default branch, so an id taken from a file has to pass this test first.
bool isKnown(uint8_t id) { return id == envelopeFM || id == lfoFM || id == sampleADPCM || findStoredSequenceKind(id); }

// Does not check the id: one that is unknown gets the width 2 of the sequence kinds.
size_t lengthFieldWidth(uint8_t id)
{
    if (id == envelopeFM || id == lfoFM) return 1;
    if (id == sampleADPCM) return 4;
    return 2;
}
}  // namespace property_kind

namespace
{
namespace kind = property_kind;

// Relies on the enum values running in file order from 0: value 0 gives 0x02 and value 37 gives
// 0x27. The table in stored_sequence_kind.cpp computes its ids with the same sum, so the two must
// change together.
uint8_t operatorSequenceKind(FMEnvelopeParameter param)
{
    return static_cast<uint8_t>(kind::firstOperatorSequence + static_cast<int>(param));
}

template <class Instrument>
Instrument& as(AbstractInstrument& instrument)
{
    auto* typed = dynamic_cast<Instrument*>(&instrument);
    // Reached when getType() and the real class of the instrument disagree.
    if (!typed) throw std::invalid_argument("invalid instrument type");
    return *typed;
}

// One optional property: visited only while it is switched on.
template <class Instrument>
void renumberSwitched(Instrument& instrument, uint8_t kindId, bool (Instrument::*enabled)() const,
                      int (Instrument::*number)() const, void (Instrument::*setNumber)(int),
                      const std::function<int(uint8_t, int)>& renumber)
{
    // A switched-off property keeps the number it has, and renumber is not called for it.
    if ((instrument.*enabled)()) (instrument.*setNumber)(renumber(kindId, (instrument.*number)()));
}

// The order of these steps is the order of the file format, and the ordinals that moveInto counts
// depend on it. The envelope has no switch, so every FM instrument visits one.
void renumberFM(InstrumentFM& fm, const std::function<int(uint8_t, int)>& renumber)
{
    fm.setEnvelopeNumber(renumber(kind::envelopeFM, fm.getEnvelopeNumber()));
    renumberSwitched(fm, kind::lfoFM, &InstrumentFM::getLFOEnabled, &InstrumentFM::getLFONumber,
                     &InstrumentFM::setLFONumber, renumber);
    for (FMEnvelopeParameter param : operatorSequenceParameters()) {
        if (fm.getOperatorSequenceEnabled(param))
            fm.setOperatorSequenceNumber(param,
                                         renumber(operatorSequenceKind(param), fm.getOperatorSequenceNumber(param)));
    }
    for (FMOperatorTarget target : fmOperatorTargets()) {
        // Several targets may share one number, so renumber can be called repeatedly with the same
        // pair and has to answer the same each time.
        if (fm.getArpeggioEnabled(target))
            fm.setArpeggioNumber(target, renumber(kind::arpeggioFM, fm.getArpeggioNumber(target)));
    }
    for (FMOperatorTarget target : fmOperatorTargets()) {
        if (fm.getPitchEnabled(target)) fm.setPitchNumber(target, renumber(kind::pitchFM, fm.getPitchNumber(target)));
    }
    renumberSwitched(fm, kind::panFM, &InstrumentFM::getPanEnabled, &InstrumentFM::getPanNumber,
                     &InstrumentFM::setPanNumber, renumber);
}

void renumberSSG(InstrumentSSG& ssg, const std::function<int(uint8_t, int)>& renumber)
{
    renumberSwitched(ssg, kind::waveformSSG, &InstrumentSSG::getWaveformEnabled, &InstrumentSSG::getWaveformNumber,
                     &InstrumentSSG::setWaveformNumber, renumber);
    renumberSwitched(ssg, kind::toneNoiseSSG, &InstrumentSSG::getToneNoiseEnabled, &InstrumentSSG::getToneNoiseNumber,
                     &InstrumentSSG::setToneNoiseNumber, renumber);
    renumberSwitched(ssg, kind::envelopeSSG, &InstrumentSSG::getEnvelopeEnabled, &InstrumentSSG::getEnvelopeNumber,
                     &InstrumentSSG::setEnvelopeNumber, renumber);
    renumberSwitched(ssg, kind::arpeggioSSG, &InstrumentSSG::getArpeggioEnabled, &InstrumentSSG::getArpeggioNumber,
                     &InstrumentSSG::setArpeggioNumber, renumber);
    renumberSwitched(ssg, kind::pitchSSG, &InstrumentSSG::getPitchEnabled, &InstrumentSSG::getPitchNumber,
                     &InstrumentSSG::setPitchNumber, renumber);
}

void renumberADPCM(InstrumentADPCM& adpcm, const std::function<int(uint8_t, int)>& renumber)
{
    // The sample has no switch, so it is visited for every ADPCM instrument.
    adpcm.setSampleNumber(renumber(kind::sampleADPCM, adpcm.getSampleNumber()));
    renumberSwitched(adpcm, kind::envelopeADPCM, &InstrumentADPCM::getEnvelopeEnabled,
                     &InstrumentADPCM::getEnvelopeNumber, &InstrumentADPCM::setEnvelopeNumber, renumber);
    renumberSwitched(adpcm, kind::arpeggioADPCM, &InstrumentADPCM::getArpeggioEnabled,
                     &InstrumentADPCM::getArpeggioNumber, &InstrumentADPCM::setArpeggioNumber, renumber);
    renumberSwitched(adpcm, kind::pitchADPCM, &InstrumentADPCM::getPitchEnabled, &InstrumentADPCM::getPitchNumber,
                     &InstrumentADPCM::setPitchNumber, renumber);
    renumberSwitched(adpcm, kind::panADPCM, &InstrumentADPCM::getPanEnabled, &InstrumentADPCM::getPanNumber,
                     &InstrumentADPCM::setPanNumber, renumber);
}

void renumberDrumkit(InstrumentDrumkit& kit, const std::function<int(uint8_t, int)>& renumber)
{
    // Called once per assigned key, also when several keys play the same sample.
    for (int key : kit.getAssignedKeys())
        kit.setSampleNumber(key, renumber(kind::sampleADPCM, kit.getSampleNumber(key)));
}

// The numbers of a kind that the manager's reuse rule never hands out while
// the strict rule is on: used or edited. (Used ones are also excluded apart.)
std::vector<int> usedOrEditedNumbers(const InstrumentsManager& manager, uint8_t kindId)
{
    switch (kindId) {
    case kind::envelopeFM:
        return manager.getEditedEnvelopeFMIndices();
    case kind::lfoFM:
        return manager.getEditedLFOFMIndices();
    case kind::sampleADPCM:
        return manager.getUsedOrEditedSampleADPCMIndices();
    default:
        return findStoredSequenceKind(kindId)->usedOrEditedIndices(manager);
    }
}

// The manager's own search, which also resets what it hands out under the
// loose reuse rule.
int managerFirstFree(InstrumentsManager& manager, uint8_t kindId, int start)
{
    // Only the sample search takes `start`. The others begin where the manager chooses, which is
    // why moveInto calls them just for the first property of a kind.
    switch (kindId) {
    case kind::envelopeFM:
        return manager.findFirstFreeEnvelopeFM();
    case kind::lfoFM:
        return manager.findFirstFreeLFOFM();
    case kind::sampleADPCM:
        return manager.findFirstFreeSampleADPCM(start);
    default:
        return findStoredSequenceKind(kindId)->findFirstFree(manager);
    }
}

// Only the FM arpeggio and pitch are shared out among several targets of one
// instrument, so only they (and the samples, which the manager's search can
// start anywhere) ever need a second number of one kind during one load. The
// manager's search would hand out the first one again; these sequences are
// brought back to one unit without loops or release by hand, and the copy
// that follows sets everything else.
void clearSecondSequence(InstrumentsManager& manager, uint8_t kindId, int n)
{
    // Loops and release go first, so that none is left pointing at a unit that the shrinking below
    // removes.
    if (kindId == kind::arpeggioFM) {
        manager.clearArpeggioFMLoops(n);
        manager.setArpeggioFMRelease(n, InstrumentSequenceRelease());
        while (manager.getArpeggioFMSequence(n).size() > 1)
            manager.removeArpeggioFMSequenceData(n);
    } else if (kindId == kind::pitchFM) {
        manager.clearPitchFMLoops(n);
        manager.setPitchFMRelease(n, InstrumentSequenceRelease());
        while (manager.getPitchFMSequence(n).size() > 1)
            manager.removePitchFMSequenceData(n);
    } else {
        // A new kind that one instrument can use under several numbers needs a branch of its own
        // above.
        throw std::logic_error("StagedInstrument: a second property of a kind that instruments use once");
    }
}

// Kinds that no instrument uses get no entry, so callers have to look a kind up with find. The set
// folds numbers shared by several instruments into one.
std::map<uint8_t, std::set<int>> usedNumbersOf(const InstrumentsManager& manager)
{
    std::map<uint8_t, std::set<int>> used;
    for (int number : manager.getInstrumentIndices()) {
        forEachUsedProperty(*manager.getInstrumentSharedPtr(number),
                            [&used](uint8_t kindId, int n) { used[kindId].insert(n); });
    }
    return used;
}

// One planned copy from a scratch number to a target number. The whole list is complete before the
// first one is carried out.
struct Placement
{
    uint8_t kindId;
    int stagedNumber;
    int targetNumber;
    // Decides whether the manager's search or clearSecondSequence prepares the target property.
    bool firstOfKind;
};
}  // namespace

void renumberUsedProperties(AbstractInstrument& instrument, const std::function<int(uint8_t, int)>& renumber)
{
    switch (instrument.getType()) {
    case InstrumentType::FM:
        renumberFM(as<InstrumentFM>(instrument), renumber);
        break;
    case InstrumentType::SSG:
        renumberSSG(as<InstrumentSSG>(instrument), renumber);
        break;
    case InstrumentType::ADPCM:
        renumberADPCM(as<InstrumentADPCM>(instrument), renumber);
        break;
    case InstrumentType::DRUMKIT:
        renumberDrumkit(as<InstrumentDrumkit>(instrument), renumber);
        break;
    }
}

// Works on a clone because the traversal sets numbers as it goes. Returning each number unchanged
// makes it a plain visit, and sharing the traversal keeps the visiting order of listing and
// renumbering identical.
void forEachUsedProperty(const AbstractInstrument& instrument, const std::function<void(uint8_t, int)>& visit)
{
    std::unique_ptr<AbstractInstrument> copy = instrument.clone();
    renumberUsedProperties(*copy, [&visit](uint8_t kindId, int n) {
        visit(kindId, n);
        return n;
    });
}

void writePropertyRecord(ByteBuffer& out, const InstrumentsManager& manager, uint8_t kindId, int number, FileType type)
{
    switch (kindId) {
    case kind::envelopeFM:
        writeEnvelopeFMRecord(out, manager, number);
        break;
    case kind::lfoFM:
        writeLFOFMRecord(out, manager, number);
        break;
    case kind::sampleADPCM:
        writeSampleADPCMRecord(out, manager, number);
        break;
    default:
        writeSequenceRecord(out, manager, *findStoredSequenceKind(kindId), number, type);
        break;
    }
}

// The reader must stand at the record's length field. The rules reach only the sequence kinds; the
// envelope, LFO and sample records are read without them.
void readPropertyRecord(BoundedReader& in, InstrumentsManager& manager, uint8_t kindId, int number,
                        const PropertyReadRules& rules)
{
    switch (kindId) {
    case kind::envelopeFM:
        readEnvelopeFMRecord(in, manager, number);
        break;
    case kind::lfoFM:
        readLFOFMRecord(in, manager, number);
        break;
    case kind::sampleADPCM:
        readSampleADPCMRecord(in, manager, number);
        break;
    default:
        readSequenceRecord(in, manager, *findStoredSequenceKind(kindId), number, rules);
        break;
    }
}

void requireSectionId(const ByteBuffer& image, size_t pos, const std::string& id, FileType type)
{
    // The length is tested first, so an image that ends too early is reported as corrupt at `pos`
    // instead of being read past its end.
    if (!image.holds(pos, id.size()) || image.readString(pos, id.size()) != id) throw FileCorruptionError(type, pos);
}

uint32_t readInstrumentFileHeader(const ByteBuffer& image, const std::string& magic, uint32_t newestVersion,
                                  FileType type)
{
    constexpr size_t versionPos = 20;
    constexpr size_t instrumentIdPos = 24;
    requireSectionId(image, 0, magic, type);
    BoundedReader header(image, type);
    header.seek(versionPos);
    const uint32_t version = header.readUint32();
    // Tested before the section id, so a file from a newer format is reported as too new even if
    // its layout after the version differs.
    if (version > newestVersion) throw FileVersionError(type);
    requireSectionId(image, instrumentIdPos, "INSTRMNT", type);
    return version;
}

namespace
{
// Building a scratch manager makes thousands of default properties, more work
// than reading most instrument files, and a bank import stages every record.
// So a scratch manager that has served is put back as built and kept for the
// next one: every property record read into it (the only way the instrument
// and bank readers write to it) is restored from a twin that is never handed
// out, and it is kept only when those properties store the twin's records
// again, which is all that a staged instrument can carry to the module's
// manager.
struct ScratchPool
{
    // At most one manager, and null while it is lent out.
    std::unique_ptr<InstrumentsManager> spare;
    std::unique_ptr<InstrumentsManager> twin;
};

// Each thread has a pool of its own, so no locking is needed.
ScratchPool& scratchPool()
{
    thread_local ScratchPool pool;
    return pool;
}

std::unique_ptr<InstrumentsManager> takeScratch()
{
    ScratchPool& pool = scratchPool();
    // Moving leaves the spare null, so a second staged instrument alive at the same time builds
    // its own manager.
    if (pool.spare) return std::move(pool.spare);
    return std::make_unique<InstrumentsManager>(true);
}

void returnScratch(std::unique_ptr<InstrumentsManager> scratch, const ManagerWriteLog& log)
{
    ScratchPool& pool = scratchPool();
    // With two staged instruments alive together, the first one destroyed fills the pool and the
    // other's manager is dropped here.
    if (!scratch || pool.spare) return;
    // This runs from a destructor, where an escaping exception would end the program, and building
    // the twin can already throw.
    try {
        if (!pool.twin) pool.twin = std::make_unique<InstrumentsManager>(true);
        // Only properties are restored below, so a manager that still holds instruments would not
        // be as built.
        if (!scratch->getInstrumentIndices().empty()) return;
        restoreProperties(*scratch, *pool.twin, log.properties());
        if (sameProperties(*scratch, *pool.twin, log.properties())) pool.spare = std::move(scratch);
    } catch (...) {
        // A scratch that cannot be put back is simply dropped.
    }
}
}  // namespace

// The log is built on *scratch, so `scratch` has to stay declared before `scratchLog` in the
// class.
StagedInstrument::StagedInstrument(FileType newType)
    : type(newType), scratch(takeScratch()), scratchLog(std::make_unique<ManagerWriteLog>(*scratch))
{}

StagedInstrument::~StagedInstrument() { returnScratch(std::move(scratch), *scratchLog); }

// Works in three passes: plan the numbers, copy the properties, then renumber a clone of `staged`.
// The clone is only returned; adding it to `target` is left to the caller.
std::unique_ptr<AbstractInstrument> StagedInstrument::moveInto(const AbstractInstrument& staged,
                                                               InstrumentsManager& target,
                                                               const FailurePosition& failurePosition) const
{
    // Plan every number first, touching nothing.
    const std::map<uint8_t, std::set<int>> used = usedNumbersOf(target);
    const bool strict = target.getOverwriteUnusedUnedited();
    std::map<std::pair<uint8_t, int>, int> numbers;
    std::map<uint8_t, int> ordinals;
    std::map<uint8_t, int> nextCandidate;
    std::vector<Placement> placements;
    forEachUsedProperty(staged, [&](uint8_t kindId, int stagedNumber) {
        // Counted before the duplicate test, so repeats count too: pitches 3, 3 and 5 have the
        // ordinals 0, 1 and 2, and a failure for 5 reports 2.
        const int ordinal = ordinals[kindId]++;
        if (numbers.count({kindId, stagedNumber})) return;

        const auto usedOfKind = used.find(kindId);
        std::set<int> unavailable;
        if (usedOfKind != used.end()) unavailable = usedOfKind->second;
        // Under the loose rule a number that was edited but that no instrument uses may be taken.
        if (strict) {
            for (int n : usedOrEditedNumbers(target, kindId))
                unavailable.insert(n);
        }
        // Numbers taken in this load are ascending, so the search goes on above the last.
        int n = nextCandidate.count(kindId) ? nextCandidate[kindId] : 0;
        // With 0 and 2 unavailable, the first property gets 1; the next search starts at 2, skips
        // it and gets 3.
        while (n < InstrumentsManager::slotCount && unavailable.count(n))
            ++n;
        if (n >= InstrumentsManager::slotCount)
            throw FileCorruptionError(type, failurePosition(kindId, stagedNumber, ordinal));

        // Has to come before nextCandidate is set, since the missing entry is what marks the first
        // of its kind.
        placements.push_back({kindId, stagedNumber, n, !nextCandidate.count(kindId)});
        nextCandidate[kindId] = n + 1;
        numbers[{kindId, stagedNumber}] = n;
    });

    for (const Placement& placement : placements) {
        // Noted before the search, because the search itself may already reset the property.
        ManagerWriteLog::noteProperty(target, placement.kindId, placement.targetNumber);
        if (placement.kindId == kind::sampleADPCM || placement.firstOfKind) {
            // Needed for its resetting effect as well as its answer, which must match the number
            // planned above.
            const int handedOut = managerFirstFree(target, placement.kindId, placement.targetNumber);
            if (handedOut != placement.targetNumber)
                throw std::logic_error("StagedInstrument: the manager's free property differs from the plan");
        } else {
            clearSecondSequence(target, placement.kindId, placement.targetNumber);
        }
        // Going through the record means that only what the file format stores is carried over.
        // The record was written just now, so the default read rules apply to it.
        ByteBuffer record;
        writePropertyRecord(record, *scratch, placement.kindId, placement.stagedNumber, type);
        BoundedReader in(record, type);
        readPropertyRecord(in, target, placement.kindId, placement.targetNumber, PropertyReadRules());
    }

    std::unique_ptr<AbstractInstrument> moved = staged.clone();
    // The owner changes before the numbers, because the new numbers have a meaning only in
    // `target`.
    moved->setOwner(&target);
    // The same traversal filled `numbers`, so at() finds each pair. Each slot is rewritten once,
    // so a plan of 0 to 1 and 1 to 3 does not chain 0 on to 3.
    renumberUsedProperties(*moved, [&numbers](uint8_t kindId, int n) { return numbers.at({kindId, n}); });
    return moved;
}
}  // namespace io
