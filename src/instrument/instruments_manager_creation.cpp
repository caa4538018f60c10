#include "instrument/instruments_manager.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace
{
// A full table shares its last property rather than failing the new instrument.
int orLastNumber(int found) { return found == -1 ? InstrumentsManager::SLOT_COUNT - 1 : found; }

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
    if (number < 0 || number >= SLOT_COUNT) return;
    if (!isKnownType(type)) throw std::invalid_argument("invalid instrument type");
    releaseSlot(number);

    std::shared_ptr<AbstractInstrument> created;
    switch (type) {
    case InstrumentType::FM: {
        auto fm = std::make_shared<InstrumentFM>(number, name, this);
        const int envelope = orLastNumber(findFirstFreeEnvelopeFM());
        fm->setEnvelopeNumber(envelope);
        envFM[envelope]->registerUserInstrument(number);
        fm->setLFONumber(orLastNumber(findFirstFreeLFOFM()));
        for (auto param : operatorSequenceParameters())
            fm->setOperatorSequenceNumber(param, orLastNumber(findFirstFreeOperatorSequenceFM(param)));
        // One free arpeggio and one free pitch serve every target.
        const int arpeggio = orLastNumber(findFirstFreeArpeggioFM());
        const int pitch = orLastNumber(findFirstFreePitchFM());
        for (auto target : fmOperatorTargets()) {
            fm->setArpeggioNumber(target, arpeggio);
            fm->setPitchNumber(target, pitch);
        }
        fm->setPanNumber(orLastNumber(findFirstFreePanFM()));
        created = fm;
        break;
    }
    case InstrumentType::SSG: {
        auto ssg = std::make_shared<InstrumentSSG>(number, name, this);
        ssg->setWaveformNumber(orLastNumber(findFirstFreeWaveformSSG()));
        ssg->setToneNoiseNumber(orLastNumber(findFirstFreeToneNoiseSSG()));
        ssg->setEnvelopeNumber(orLastNumber(findFirstFreeEnvelopeSSG()));
        ssg->setArpeggioNumber(orLastNumber(findFirstFreeArpeggioSSG()));
        ssg->setPitchNumber(orLastNumber(findFirstFreePitchSSG()));
        created = ssg;
        break;
    }
    case InstrumentType::ADPCM: {
        auto adpcm = std::make_shared<InstrumentADPCM>(number, name, this);
        const int sample = orLastNumber(findFirstFreeSampleADPCM(0));
        adpcm->setSampleNumber(sample);
        sampADPCM[sample]->registerUserInstrument(number);
        adpcm->setEnvelopeNumber(orLastNumber(findFirstFreeEnvelopeADPCM()));
        adpcm->setArpeggioNumber(orLastNumber(findFirstFreeArpeggioADPCM()));
        adpcm->setPitchNumber(orLastNumber(findFirstFreePitchADPCM()));
        adpcm->setPanNumber(orLastNumber(findFirstFreePanADPCM()));
        created = adpcm;
        break;
    }
    case InstrumentType::DRUMKIT:
        created = std::make_shared<InstrumentDrumkit>(number, name, this);
        break;
    }
    instruments[number] = created;
}

void InstrumentsManager::cloneInstrumentShared(int number, int source)
{
    instruments.at(number);
    const auto original = instruments.at(source);  // held: the clone may replace it
    if (!original) throw std::invalid_argument("no instrument to clone");
    createInstrument(number, original->getType(), original->getName());

    switch (original->getType()) {
    case InstrumentType::FM: {
        auto src = std::static_pointer_cast<InstrumentFM>(original);
        setInstrumentFMEnvelope(number, src->getEnvelopeNumber());
        setInstrumentFMLFO(number, src->getLFONumber());
        setInstrumentFMLFOEnabled(number, src->getLFOEnabled());
        for (auto param : operatorSequenceParameters()) {
            setInstrumentFMOperatorSequence(number, param, src->getOperatorSequenceNumber(param));
            setInstrumentFMOperatorSequenceEnabled(number, param, src->getOperatorSequenceEnabled(param));
        }
        for (auto target : fmOperatorTargets()) {
            setInstrumentFMArpeggio(number, target, src->getArpeggioNumber(target));
            setInstrumentFMArpeggioEnabled(number, target, src->getArpeggioEnabled(target));
            setInstrumentFMPitch(number, target, src->getPitchNumber(target));
            setInstrumentFMPitchEnabled(number, target, src->getPitchEnabled(target));
            setInstrumentFMEnvelopeResetEnabled(number, target, src->getEnvelopeResetEnabled(target));
        }
        setInstrumentFMPan(number, src->getPanNumber());
        setInstrumentFMPanEnabled(number, src->getPanEnabled());
        break;
    }
    case InstrumentType::SSG: {
        auto src = std::static_pointer_cast<InstrumentSSG>(original);
        setInstrumentSSGWaveform(number, src->getWaveformNumber());
        setInstrumentSSGWaveformEnabled(number, src->getWaveformEnabled());
        setInstrumentSSGToneNoise(number, src->getToneNoiseNumber());
        setInstrumentSSGToneNoiseEnabled(number, src->getToneNoiseEnabled());
        setInstrumentSSGEnvelope(number, src->getEnvelopeNumber());
        setInstrumentSSGEnvelopeEnabled(number, src->getEnvelopeEnabled());
        setInstrumentSSGArpeggio(number, src->getArpeggioNumber());
        setInstrumentSSGArpeggioEnabled(number, src->getArpeggioEnabled());
        setInstrumentSSGPitch(number, src->getPitchNumber());
        setInstrumentSSGPitchEnabled(number, src->getPitchEnabled());
        break;
    }
    case InstrumentType::ADPCM: {
        auto src = std::static_pointer_cast<InstrumentADPCM>(original);
        setInstrumentADPCMSample(number, src->getSampleNumber());
        setInstrumentADPCMEnvelope(number, src->getEnvelopeNumber());
        setInstrumentADPCMEnvelopeEnabled(number, src->getEnvelopeEnabled());
        setInstrumentADPCMArpeggio(number, src->getArpeggioNumber());
        setInstrumentADPCMArpeggioEnabled(number, src->getArpeggioEnabled());
        setInstrumentADPCMPitch(number, src->getPitchNumber());
        setInstrumentADPCMPitchEnabled(number, src->getPitchEnabled());
        setInstrumentADPCMPan(number, src->getPanNumber());
        setInstrumentADPCMPanEnabled(number, src->getPanEnabled());
        break;
    }
    case InstrumentType::DRUMKIT: {
        auto src = std::static_pointer_cast<InstrumentDrumkit>(original);
        for (int key : src->getAssignedKeys()) {
            setInstrumentDrumkitSampleEnabled(number, key, true);
            setInstrumentDrumkitSample(number, key, src->getSampleNumber(key));
            setInstrumentDrumkitPitch(number, key, src->getPitch(key));
            setInstrumentDrumkitPan(number, key, src->getPan(key));
        }
        break;
    }
    }
}

// ---- Deep clone ----

template <class P>
int InstrumentsManager::copyPropertyToFirstUnused(PropertyTable<P>& table, int number)
{
    const auto& source = table.at(number);
    auto free =
        std::find_if(table.begin(), table.end(), [](const std::shared_ptr<P>& p) { return !p->isUserInstrument(); });
    if (free == table.end()) return -1;

    const int freeNumber = static_cast<int>(free - table.begin());
    std::shared_ptr<P> copy = source->clone();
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
    table[copied]->registerUserInstrument(instNum);
    return copied;
}

template <class P>
int InstrumentsManager::copyOnceForDeepClone(PropertyTable<P>& table, int number, int instNum,
                                             std::unordered_map<int, int>& copies)
{
    auto done = copies.find(number);
    if (done == copies.end()) return copies[number] = copyForDeepClone(table, number, instNum);
    table[done->second]->registerUserInstrument(instNum);
    return done->second;
}

void InstrumentsManager::checkRoomForDeepClone(const AbstractInstrument& source) const
{
    switch (source.getType()) {
    case InstrumentType::FM: {
        const auto& fm = static_cast<const InstrumentFM&>(source);
        requireRoom(countUnused(envFM) >= 1);
        requireRoom(!fm.getLFOEnabled() || countUnused(lfoFM) >= 1);
        for (auto param : operatorSequenceParameters())
            requireRoom(!fm.getOperatorSequenceEnabled(param) || countUnused(opSeqFM.at(param)) >= 1);
        std::unordered_set<int> arpeggios, pitches;
        for (auto target : fmOperatorTargets()) {
            if (fm.getArpeggioEnabled(target)) arpeggios.insert(fm.getArpeggioNumber(target));
            if (fm.getPitchEnabled(target)) pitches.insert(fm.getPitchNumber(target));
        }
        requireRoom(static_cast<int>(arpeggios.size()) <= countUnused(arpFM));
        requireRoom(static_cast<int>(pitches.size()) <= countUnused(ptFM));
        requireRoom(!fm.getPanEnabled() || countUnused(panFM) >= 1);
        break;
    }
    case InstrumentType::SSG: {
        const auto& ssg = static_cast<const InstrumentSSG&>(source);
        requireRoom(!ssg.getWaveformEnabled() || countUnused(wfSSG) >= 1);
        requireRoom(!ssg.getToneNoiseEnabled() || countUnused(tnSSG) >= 1);
        requireRoom(!ssg.getEnvelopeEnabled() || countUnused(envSSG) >= 1);
        requireRoom(!ssg.getArpeggioEnabled() || countUnused(arpSSG) >= 1);
        requireRoom(!ssg.getPitchEnabled() || countUnused(ptSSG) >= 1);
        break;
    }
    case InstrumentType::ADPCM: {
        const auto& adpcm = static_cast<const InstrumentADPCM&>(source);
        requireRoom(countUnused(sampADPCM) >= 1);
        requireRoom(!adpcm.getEnvelopeEnabled() || countUnused(envADPCM) >= 1);
        requireRoom(!adpcm.getArpeggioEnabled() || countUnused(arpADPCM) >= 1);
        requireRoom(!adpcm.getPitchEnabled() || countUnused(ptADPCM) >= 1);
        requireRoom(!adpcm.getPanEnabled() || countUnused(panADPCM) >= 1);
        break;
    }
    case InstrumentType::DRUMKIT: {
        const auto& kit = static_cast<const InstrumentDrumkit&>(source);
        std::unordered_set<int> samples;
        for (int key : kit.getAssignedKeys())
            samples.insert(kit.getSampleNumber(key));
        requireRoom(static_cast<int>(samples.size()) <= countUnused(sampADPCM));
        break;
    }
    default:
        throw std::invalid_argument("invalid instrument type");
    }
}

void InstrumentsManager::cloneInstrumentDeep(int number, int source)
{
    instruments.at(number);
    const auto original = instruments.at(source);  // held: the clone may replace it
    if (!original) throw std::invalid_argument("no instrument to clone");
    checkRoomForDeepClone(*original);
    createInstrument(number, original->getType(), original->getName());

    switch (original->getType()) {
    case InstrumentType::FM:
        deepCopyFMProperties(*instrumentAs<InstrumentFM>(number), static_cast<const InstrumentFM&>(*original));
        break;
    case InstrumentType::SSG:
        deepCopySSGProperties(*instrumentAs<InstrumentSSG>(number), static_cast<const InstrumentSSG&>(*original));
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
    envFM.at(clone.getEnvelopeNumber())->deregisterUserInstrument(num);
    clone.setEnvelopeNumber(copyForDeepClone(envFM, source.getEnvelopeNumber(), num));

    if (source.getLFOEnabled()) {
        clone.setLFOEnabled(true);
        clone.setLFONumber(copyForDeepClone(lfoFM, source.getLFONumber(), num));
    }
    for (auto param : operatorSequenceParameters()) {
        if (!source.getOperatorSequenceEnabled(param)) continue;
        clone.setOperatorSequenceEnabled(param, true);
        clone.setOperatorSequenceNumber(
            param, copyForDeepClone(opSeqFM.at(param), source.getOperatorSequenceNumber(param), num));
    }
    // Targets sharing one source sequence share one copy.
    std::unordered_map<int, int> arpeggioCopies, pitchCopies;
    for (auto target : fmOperatorTargets()) {
        if (!source.getArpeggioEnabled(target)) continue;
        clone.setArpeggioEnabled(target, true);
        clone.setArpeggioNumber(target,
                                copyOnceForDeepClone(arpFM, source.getArpeggioNumber(target), num, arpeggioCopies));
    }
    for (auto target : fmOperatorTargets()) {
        if (!source.getPitchEnabled(target)) continue;
        clone.setPitchEnabled(target, true);
        clone.setPitchNumber(target, copyOnceForDeepClone(ptFM, source.getPitchNumber(target), num, pitchCopies));
    }
    if (source.getPanEnabled()) {
        clone.setPanEnabled(true);
        clone.setPanNumber(copyForDeepClone(panFM, source.getPanNumber(), num));
    }
    for (auto target : fmOperatorTargets())
        clone.setEnvelopeResetEnabled(target, source.getEnvelopeResetEnabled(target));
}

void InstrumentsManager::deepCopySSGProperties(InstrumentSSG& clone, const InstrumentSSG& source)
{
    const int num = clone.getNumber();
    if (source.getWaveformEnabled()) {
        clone.setWaveformEnabled(true);
        clone.setWaveformNumber(copyForDeepClone(wfSSG, source.getWaveformNumber(), num));
    }
    if (source.getToneNoiseEnabled()) {
        clone.setToneNoiseEnabled(true);
        clone.setToneNoiseNumber(copyForDeepClone(tnSSG, source.getToneNoiseNumber(), num));
    }
    if (source.getEnvelopeEnabled()) {
        clone.setEnvelopeEnabled(true);
        clone.setEnvelopeNumber(copyForDeepClone(envSSG, source.getEnvelopeNumber(), num));
    }
    if (source.getArpeggioEnabled()) {
        clone.setArpeggioEnabled(true);
        clone.setArpeggioNumber(copyForDeepClone(arpSSG, source.getArpeggioNumber(), num));
    }
    if (source.getPitchEnabled()) {
        clone.setPitchEnabled(true);
        clone.setPitchNumber(copyForDeepClone(ptSSG, source.getPitchNumber(), num));
    }
}

void InstrumentsManager::deepCopyADPCMProperties(InstrumentADPCM& clone, const InstrumentADPCM& source)
{
    const int num = clone.getNumber();
    sampADPCM.at(clone.getSampleNumber())->deregisterUserInstrument(num);
    clone.setSampleNumber(copyForDeepClone(sampADPCM, source.getSampleNumber(), num));
    if (source.getEnvelopeEnabled()) {
        clone.setEnvelopeEnabled(true);
        clone.setEnvelopeNumber(copyForDeepClone(envADPCM, source.getEnvelopeNumber(), num));
    }
    if (source.getArpeggioEnabled()) {
        clone.setArpeggioEnabled(true);
        clone.setArpeggioNumber(copyForDeepClone(arpADPCM, source.getArpeggioNumber(), num));
    }
    if (source.getPitchEnabled()) {
        clone.setPitchEnabled(true);
        clone.setPitchNumber(copyForDeepClone(ptADPCM, source.getPitchNumber(), num));
    }
    if (source.getPanEnabled()) {
        clone.setPanEnabled(true);
        clone.setPanNumber(copyForDeepClone(panADPCM, source.getPanNumber(), num));
    }
}

void InstrumentsManager::deepCopyDrumkitProperties(InstrumentDrumkit& clone, const InstrumentDrumkit& source)
{
    const int num = clone.getNumber();
    std::unordered_map<int, int> sampleCopies;  // keys sharing a sample share its copy
    for (int key : source.getAssignedKeys()) {
        const int copied = copyOnceForDeepClone(sampADPCM, source.getSampleNumber(key), num, sampleCopies);
        clone.setKeyEnabled(key, true);
        clone.setSampleNumber(key, copied);
        clone.setPitch(key, source.getPitch(key));
        clone.setPan(key, source.getPan(key));
    }
}
