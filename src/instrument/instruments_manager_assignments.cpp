#include "instrument/instruments_manager.hpp"

#include <stdexcept>

// An assignment in use (its flag on, or one without a flag) holds exactly one
// users entry in the property it names; one whose flag is off holds none but
// keeps its number.

template <class Inst>
std::shared_ptr<Inst> InstrumentsManager::instrumentAs(int number) const
{
    auto inst = std::dynamic_pointer_cast<Inst>(instruments.at(number));
    if (!inst) throw std::invalid_argument("invalid instrument type");
    return inst;
}

void InstrumentsManager::updateUse(AbstractInstrumentProperty& property, int instNum, bool inUse)
{
    if (inUse)
        property.registerUserInstrument(instNum);
    else
        property.deregisterUserInstrument(instNum);
}

template <class P>
void InstrumentsManager::reassign(PropertyTable<P>& table, int instNum, bool inUse, int from, int to)
{
    auto& previous = table.at(from);
    auto& next = table.at(to);
    if (!inUse) return;
    previous->deregisterUserInstrument(instNum);
    next->registerUserInstrument(instNum);
}

void InstrumentsManager::setInstrumentFMEnvelope(int instNum, int propNum)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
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
    auto& property = lfoFM.at(fm->getLFONumber());
    if (fm->getLFOEnabled() == enabled) return;
    fm->setLFOEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentFMLFOEnabled(int instNum) const
{
    return instrumentAs<InstrumentFM>(instNum)->getLFOEnabled();
}

void InstrumentsManager::setInstrumentFMLFO(int instNum, int propNum)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    reassign(lfoFM, instNum, fm->getLFOEnabled(), fm->getLFONumber(), propNum);
    fm->setLFONumber(propNum);
}

int InstrumentsManager::getInstrumentFMLFO(int instNum) const
{
    return instrumentAs<InstrumentFM>(instNum)->getLFONumber();
}

void InstrumentsManager::setInstrumentFMOperatorSequenceEnabled(int instNum, FMEnvelopeParameter param, bool enabled)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    auto& property = opSeqFM.at(param).at(fm->getOperatorSequenceNumber(param));
    if (fm->getOperatorSequenceEnabled(param) == enabled) return;
    fm->setOperatorSequenceEnabled(param, enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentFMOperatorSequenceEnabled(int instNum, FMEnvelopeParameter param) const
{
    return instrumentAs<InstrumentFM>(instNum)->getOperatorSequenceEnabled(param);
}

void InstrumentsManager::setInstrumentFMOperatorSequence(int instNum, FMEnvelopeParameter param, int propNum)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    reassign(opSeqFM.at(param), instNum, fm->getOperatorSequenceEnabled(param), fm->getOperatorSequenceNumber(param),
             propNum);
    fm->setOperatorSequenceNumber(param, propNum);
}

int InstrumentsManager::getInstrumentFMOperatorSequence(int instNum, FMEnvelopeParameter param) const
{
    return instrumentAs<InstrumentFM>(instNum)->getOperatorSequenceNumber(param);
}

void InstrumentsManager::setInstrumentFMArpeggioEnabled(int instNum, FMOperatorTarget target, bool enabled)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    auto& property = arpFM.at(fm->getArpeggioNumber(target));
    if (fm->getArpeggioEnabled(target) == enabled) return;
    fm->setArpeggioEnabled(target, enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentFMArpeggioEnabled(int instNum, FMOperatorTarget target) const
{
    return instrumentAs<InstrumentFM>(instNum)->getArpeggioEnabled(target);
}

void InstrumentsManager::setInstrumentFMArpeggio(int instNum, FMOperatorTarget target, int propNum)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    reassign(arpFM, instNum, fm->getArpeggioEnabled(target), fm->getArpeggioNumber(target), propNum);
    fm->setArpeggioNumber(target, propNum);
}

int InstrumentsManager::getInstrumentFMArpeggio(int instNum, FMOperatorTarget target) const
{
    return instrumentAs<InstrumentFM>(instNum)->getArpeggioNumber(target);
}

void InstrumentsManager::setInstrumentFMPitchEnabled(int instNum, FMOperatorTarget target, bool enabled)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    auto& property = ptFM.at(fm->getPitchNumber(target));
    if (fm->getPitchEnabled(target) == enabled) return;
    fm->setPitchEnabled(target, enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentFMPitchEnabled(int instNum, FMOperatorTarget target) const
{
    return instrumentAs<InstrumentFM>(instNum)->getPitchEnabled(target);
}

void InstrumentsManager::setInstrumentFMPitch(int instNum, FMOperatorTarget target, int propNum)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    reassign(ptFM, instNum, fm->getPitchEnabled(target), fm->getPitchNumber(target), propNum);
    fm->setPitchNumber(target, propNum);
}

int InstrumentsManager::getInstrumentFMPitch(int instNum, FMOperatorTarget target) const
{
    return instrumentAs<InstrumentFM>(instNum)->getPitchNumber(target);
}

void InstrumentsManager::setInstrumentFMPanEnabled(int instNum, bool enabled)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    auto& property = panFM.at(fm->getPanNumber());
    if (fm->getPanEnabled() == enabled) return;
    fm->setPanEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentFMPanEnabled(int instNum) const
{
    return instrumentAs<InstrumentFM>(instNum)->getPanEnabled();
}

void InstrumentsManager::setInstrumentFMPan(int instNum, int propNum)
{
    auto fm = instrumentAs<InstrumentFM>(instNum);
    reassign(panFM, instNum, fm->getPanEnabled(), fm->getPanNumber(), propNum);
    fm->setPanNumber(propNum);
}

int InstrumentsManager::getInstrumentFMPan(int instNum) const
{
    return instrumentAs<InstrumentFM>(instNum)->getPanNumber();
}

void InstrumentsManager::setInstrumentSSGWaveformEnabled(int instNum, bool enabled)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    auto& property = wfSSG.at(ssg->getWaveformNumber());
    if (ssg->getWaveformEnabled() == enabled) return;
    ssg->setWaveformEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentSSGWaveformEnabled(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getWaveformEnabled();
}

void InstrumentsManager::setInstrumentSSGWaveform(int instNum, int propNum)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    reassign(wfSSG, instNum, ssg->getWaveformEnabled(), ssg->getWaveformNumber(), propNum);
    ssg->setWaveformNumber(propNum);
}

int InstrumentsManager::getInstrumentSSGWaveform(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getWaveformNumber();
}

void InstrumentsManager::setInstrumentSSGToneNoiseEnabled(int instNum, bool enabled)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    auto& property = tnSSG.at(ssg->getToneNoiseNumber());
    if (ssg->getToneNoiseEnabled() == enabled) return;
    ssg->setToneNoiseEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentSSGToneNoiseEnabled(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getToneNoiseEnabled();
}

void InstrumentsManager::setInstrumentSSGToneNoise(int instNum, int propNum)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    reassign(tnSSG, instNum, ssg->getToneNoiseEnabled(), ssg->getToneNoiseNumber(), propNum);
    ssg->setToneNoiseNumber(propNum);
}

int InstrumentsManager::getInstrumentSSGToneNoise(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getToneNoiseNumber();
}

void InstrumentsManager::setInstrumentSSGEnvelopeEnabled(int instNum, bool enabled)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    auto& property = envSSG.at(ssg->getEnvelopeNumber());
    if (ssg->getEnvelopeEnabled() == enabled) return;
    ssg->setEnvelopeEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentSSGEnvelopeEnabled(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getEnvelopeEnabled();
}

void InstrumentsManager::setInstrumentSSGEnvelope(int instNum, int propNum)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    reassign(envSSG, instNum, ssg->getEnvelopeEnabled(), ssg->getEnvelopeNumber(), propNum);
    ssg->setEnvelopeNumber(propNum);
}

int InstrumentsManager::getInstrumentSSGEnvelope(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getEnvelopeNumber();
}

void InstrumentsManager::setInstrumentSSGArpeggioEnabled(int instNum, bool enabled)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    auto& property = arpSSG.at(ssg->getArpeggioNumber());
    if (ssg->getArpeggioEnabled() == enabled) return;
    ssg->setArpeggioEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentSSGArpeggioEnabled(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getArpeggioEnabled();
}

void InstrumentsManager::setInstrumentSSGArpeggio(int instNum, int propNum)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    reassign(arpSSG, instNum, ssg->getArpeggioEnabled(), ssg->getArpeggioNumber(), propNum);
    ssg->setArpeggioNumber(propNum);
}

int InstrumentsManager::getInstrumentSSGArpeggio(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getArpeggioNumber();
}

void InstrumentsManager::setInstrumentSSGPitchEnabled(int instNum, bool enabled)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    auto& property = ptSSG.at(ssg->getPitchNumber());
    if (ssg->getPitchEnabled() == enabled) return;
    ssg->setPitchEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentSSGPitchEnabled(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getPitchEnabled();
}

void InstrumentsManager::setInstrumentSSGPitch(int instNum, int propNum)
{
    auto ssg = instrumentAs<InstrumentSSG>(instNum);
    reassign(ptSSG, instNum, ssg->getPitchEnabled(), ssg->getPitchNumber(), propNum);
    ssg->setPitchNumber(propNum);
}

int InstrumentsManager::getInstrumentSSGPitch(int instNum) const
{
    return instrumentAs<InstrumentSSG>(instNum)->getPitchNumber();
}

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

void InstrumentsManager::setInstrumentADPCMEnvelopeEnabled(int instNum, bool enabled)
{
    auto adpcm = instrumentAs<InstrumentADPCM>(instNum);
    auto& property = envADPCM.at(adpcm->getEnvelopeNumber());
    if (adpcm->getEnvelopeEnabled() == enabled) return;
    adpcm->setEnvelopeEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentADPCMEnvelopeEnabled(int instNum) const
{
    return instrumentAs<InstrumentADPCM>(instNum)->getEnvelopeEnabled();
}

void InstrumentsManager::setInstrumentADPCMEnvelope(int instNum, int propNum)
{
    auto adpcm = instrumentAs<InstrumentADPCM>(instNum);
    reassign(envADPCM, instNum, adpcm->getEnvelopeEnabled(), adpcm->getEnvelopeNumber(), propNum);
    adpcm->setEnvelopeNumber(propNum);
}

int InstrumentsManager::getInstrumentADPCMEnvelope(int instNum) const
{
    return instrumentAs<InstrumentADPCM>(instNum)->getEnvelopeNumber();
}

void InstrumentsManager::setInstrumentADPCMArpeggioEnabled(int instNum, bool enabled)
{
    auto adpcm = instrumentAs<InstrumentADPCM>(instNum);
    auto& property = arpADPCM.at(adpcm->getArpeggioNumber());
    if (adpcm->getArpeggioEnabled() == enabled) return;
    adpcm->setArpeggioEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentADPCMArpeggioEnabled(int instNum) const
{
    return instrumentAs<InstrumentADPCM>(instNum)->getArpeggioEnabled();
}

void InstrumentsManager::setInstrumentADPCMArpeggio(int instNum, int propNum)
{
    auto adpcm = instrumentAs<InstrumentADPCM>(instNum);
    reassign(arpADPCM, instNum, adpcm->getArpeggioEnabled(), adpcm->getArpeggioNumber(), propNum);
    adpcm->setArpeggioNumber(propNum);
}

int InstrumentsManager::getInstrumentADPCMArpeggio(int instNum) const
{
    return instrumentAs<InstrumentADPCM>(instNum)->getArpeggioNumber();
}

void InstrumentsManager::setInstrumentADPCMPitchEnabled(int instNum, bool enabled)
{
    auto adpcm = instrumentAs<InstrumentADPCM>(instNum);
    auto& property = ptADPCM.at(adpcm->getPitchNumber());
    if (adpcm->getPitchEnabled() == enabled) return;
    adpcm->setPitchEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentADPCMPitchEnabled(int instNum) const
{
    return instrumentAs<InstrumentADPCM>(instNum)->getPitchEnabled();
}

void InstrumentsManager::setInstrumentADPCMPitch(int instNum, int propNum)
{
    auto adpcm = instrumentAs<InstrumentADPCM>(instNum);
    reassign(ptADPCM, instNum, adpcm->getPitchEnabled(), adpcm->getPitchNumber(), propNum);
    adpcm->setPitchNumber(propNum);
}

int InstrumentsManager::getInstrumentADPCMPitch(int instNum) const
{
    return instrumentAs<InstrumentADPCM>(instNum)->getPitchNumber();
}

void InstrumentsManager::setInstrumentADPCMPanEnabled(int instNum, bool enabled)
{
    auto adpcm = instrumentAs<InstrumentADPCM>(instNum);
    auto& property = panADPCM.at(adpcm->getPanNumber());
    if (adpcm->getPanEnabled() == enabled) return;
    adpcm->setPanEnabled(enabled);
    updateUse(*property, instNum, enabled);
}

bool InstrumentsManager::getInstrumentADPCMPanEnabled(int instNum) const
{
    return instrumentAs<InstrumentADPCM>(instNum)->getPanEnabled();
}

void InstrumentsManager::setInstrumentADPCMPan(int instNum, int propNum)
{
    auto adpcm = instrumentAs<InstrumentADPCM>(instNum);
    reassign(panADPCM, instNum, adpcm->getPanEnabled(), adpcm->getPanNumber(), propNum);
    adpcm->setPanNumber(propNum);
}

int InstrumentsManager::getInstrumentADPCMPan(int instNum) const
{
    return instrumentAs<InstrumentADPCM>(instNum)->getPanNumber();
}

void InstrumentsManager::setInstrumentFMEnvelopeResetEnabled(int instNum, FMOperatorTarget target, bool enabled)
{
    instrumentAs<InstrumentFM>(instNum)->setEnvelopeResetEnabled(target, enabled);
}

void InstrumentsManager::setInstrumentDrumkitSampleEnabled(int instNum, int key, bool enabled)
{
    auto kit = instrumentAs<InstrumentDrumkit>(instNum);
    if (enabled) {
        auto& first = sampADPCM.at(0);
        // Assigning a key afresh drops its old sample, so the kit keeps one entry per key.
        if (kit->isAssignedKey(key)) sampADPCM.at(kit->getSampleNumber(key))->deregisterUserInstrument(instNum);
        kit->setKeyEnabled(key, true);
        first->registerUserInstrument(instNum);
    } else {
        auto& sample = sampADPCM.at(kit->getSampleNumber(key));
        sample->deregisterUserInstrument(instNum);
        kit->setKeyEnabled(key, false);
    }
}

bool InstrumentsManager::getInstrumentDrumkitSampleEnabled(int instNum, int key) const
{
    return instrumentAs<InstrumentDrumkit>(instNum)->isAssignedKey(key);
}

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
    instrumentAs<InstrumentDrumkit>(instNum)->setPitch(key, pitch);
}

void InstrumentsManager::setInstrumentDrumkitPan(int instNum, int key, int pan)
{
    instrumentAs<InstrumentDrumkit>(instNum)->setPan(key, pan);
}

template std::shared_ptr<InstrumentFM> InstrumentsManager::instrumentAs<InstrumentFM>(int) const;
template std::shared_ptr<InstrumentSSG> InstrumentsManager::instrumentAs<InstrumentSSG>(int) const;
template std::shared_ptr<InstrumentADPCM> InstrumentsManager::instrumentAs<InstrumentADPCM>(int) const;
template std::shared_ptr<InstrumentDrumkit> InstrumentsManager::instrumentAs<InstrumentDrumkit>(int) const;
