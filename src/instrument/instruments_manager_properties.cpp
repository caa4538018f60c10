#include "instrument/instruments_manager.hpp"

#include <utility>

// Every accessor reaches its property through a checked look-up (std::array::at
// and, for operator sequences, the parameter's table first), so a bad number
// raises before anything changes.

// EnvelopeFM

void InstrumentsManager::setEnvelopeFMParameter(int n, FMEnvelopeParameter param, int value)
{
    envFM.at(n)->setParameterValue(param, value);
}
int InstrumentsManager::getEnvelopeFMParameter(int n, FMEnvelopeParameter param) const
{
    return envFM.at(n)->getParameterValue(param);
}
void InstrumentsManager::setEnvelopeFMOperatorEnabled(int n, int operatorIndex, bool enabled)
{
    envFM.at(n)->setOperatorEnabled(operatorIndex, enabled);
}
bool InstrumentsManager::getEnvelopeFMOperatorEnabled(int n, int operatorIndex) const
{
    return envFM.at(n)->getOperatorEnabled(operatorIndex);
}
std::multiset<int> InstrumentsManager::getEnvelopeFMUsers(int n) const { return envFM.at(n)->getUserInstruments(); }

// LFOFM

void InstrumentsManager::setLFOFMParameter(int n, LFOFMParameter param, int value)
{
    lfoFM.at(n)->setParameterValue(param, value);
}
int InstrumentsManager::getLFOFMParameter(int n, LFOFMParameter param) const
{
    return lfoFM.at(n)->getParameterValue(param);
}
std::multiset<int> InstrumentsManager::getLFOFMUsers(int n) const { return lfoFM.at(n)->getUserInstruments(); }

// SampleADPCM

void InstrumentsManager::setSampleADPCMRootKeyNumber(int n, int key) { sampADPCM.at(n)->setRootKeyNumber(key); }
int InstrumentsManager::getSampleADPCMRootKeyNumber(int n) const { return sampADPCM.at(n)->getRootKeyNumber(); }
void InstrumentsManager::setSampleADPCMRootDeltaN(int n, int deltaN) { sampADPCM.at(n)->setRootDeltaN(deltaN); }
int InstrumentsManager::getSampleADPCMRootDeltaN(int n) const { return sampADPCM.at(n)->getRootDeltaN(); }
void InstrumentsManager::setSampleADPCMRepeatEnabled(int n, bool enabled)
{
    sampADPCM.at(n)->setRepeatEnabled(enabled);
}
bool InstrumentsManager::getSampleADPCMRepeatEnabled(int n) const { return sampADPCM.at(n)->isRepeatable(); }

void InstrumentsManager::storeSampleADPCMRawSample(int n, const std::vector<std::uint8_t>& sample)
{
    sampADPCM.at(n)->storeSamples(sample);
}
void InstrumentsManager::storeSampleADPCMRawSample(int n, std::vector<std::uint8_t>&& sample)
{
    sampADPCM.at(n)->storeSamples(std::move(sample));
}
void InstrumentsManager::clearSampleADPCMRawSample(int n) { sampADPCM.at(n)->clearSample(); }
std::vector<std::uint8_t> InstrumentsManager::getSampleADPCMRawSample(int n) const
{
    return sampADPCM.at(n)->getSamples();
}

void InstrumentsManager::setSampleADPCMStartAddress(int n, std::size_t address)
{
    sampADPCM.at(n)->setStartAddress(address);
}
std::size_t InstrumentsManager::getSampleADPCMStartAddress(int n) const { return sampADPCM.at(n)->getStartAddress(); }
void InstrumentsManager::setSampleADPCMStopAddress(int n, std::size_t address)
{
    sampADPCM.at(n)->setStopAddress(address);
}
std::size_t InstrumentsManager::getSampleADPCMStopAddress(int n) const { return sampADPCM.at(n)->getStopAddress(); }
std::multiset<int> InstrumentsManager::getSampleADPCMUsers(int n) const
{
    return sampADPCM.at(n)->getUserInstruments();
}

// OperatorSequenceFM

void InstrumentsManager::addOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int data)
{
    opSeqFM.at(param).at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removeOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n)
{
    opSeqFM.at(param).at(n)->removeSequenceData();
}
void InstrumentsManager::setOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int index, int data)
{
    opSeqFM.at(param).at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getOperatorSequenceFMSequence(FMEnvelopeParameter param,
                                                                                          int n) const
{
    return opSeqFM.at(param).at(n)->getSequence();
}
bool InstrumentsManager::addOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, const InstrumentSequenceLoop& loop)
{
    return opSeqFM.at(param).at(n)->addLoop(loop);
}
void InstrumentsManager::removeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int begin, int end)
{
    opSeqFM.at(param).at(n)->removeLoop(begin, end);
}
bool InstrumentsManager::changeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int prevBegin, int prevEnd,
                                                      const InstrumentSequenceLoop& loop)
{
    return opSeqFM.at(param).at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearOperatorSequenceFMLoops(FMEnvelopeParameter param, int n)
{
    opSeqFM.at(param).at(n)->clearLoops();
}
InstrumentSequenceLoopRoot InstrumentsManager::getOperatorSequenceFMLoopRoot(FMEnvelopeParameter param, int n) const
{
    return opSeqFM.at(param).at(n)->getLoopRoot();
}
void InstrumentsManager::setOperatorSequenceFMRelease(FMEnvelopeParameter param, int n,
                                                      const InstrumentSequenceRelease& release)
{
    opSeqFM.at(param).at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getOperatorSequenceFMRelease(FMEnvelopeParameter param, int n) const
{
    return opSeqFM.at(param).at(n)->getRelease();
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>>
InstrumentsManager::getOperatorSequenceFMIterator(FMEnvelopeParameter param, int n) const
{
    return opSeqFM.at(param).at(n)->getIterator();
}
void InstrumentsManager::getOperatorSequenceFMIterator(FMEnvelopeParameter param, int n,
                                                       SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(opSeqFM.at(param).at(n));
}
std::multiset<int> InstrumentsManager::getOperatorSequenceFMUsers(FMEnvelopeParameter param, int n) const
{
    return opSeqFM.at(param).at(n)->getUserInstruments();
}

// ArpeggioFM

void InstrumentsManager::setArpeggioFMType(int n, int type) { arpFM.at(n)->setType(type); }
int InstrumentsManager::getArpeggioFMType(int n) const { return arpFM.at(n)->getType(); }
void InstrumentsManager::addArpeggioFMSequenceData(int n, int data)
{
    arpFM.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removeArpeggioFMSequenceData(int n) { arpFM.at(n)->removeSequenceData(); }
void InstrumentsManager::setArpeggioFMSequenceData(int n, int index, int data)
{
    arpFM.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getArpeggioFMSequence(int n) const
{
    return arpFM.at(n)->getSequence();
}
bool InstrumentsManager::addArpeggioFMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return arpFM.at(n)->addLoop(loop);
}
void InstrumentsManager::removeArpeggioFMLoop(int n, int begin, int end) { arpFM.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changeArpeggioFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return arpFM.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearArpeggioFMLoops(int n) { arpFM.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getArpeggioFMLoopRoot(int n) const { return arpFM.at(n)->getLoopRoot(); }
void InstrumentsManager::setArpeggioFMRelease(int n, const InstrumentSequenceRelease& release)
{
    arpFM.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getArpeggioFMRelease(int n) const { return arpFM.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getArpeggioFMIterator(
    int n) const
{
    return arpFM.at(n)->getIterator();
}
void InstrumentsManager::getArpeggioFMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(arpFM.at(n));
}
std::multiset<int> InstrumentsManager::getArpeggioFMUsers(int n) const { return arpFM.at(n)->getUserInstruments(); }

// PitchFM

void InstrumentsManager::setPitchFMType(int n, int type) { ptFM.at(n)->setType(type); }
int InstrumentsManager::getPitchFMType(int n) const { return ptFM.at(n)->getType(); }
void InstrumentsManager::addPitchFMSequenceData(int n, int data)
{
    ptFM.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePitchFMSequenceData(int n) { ptFM.at(n)->removeSequenceData(); }
void InstrumentsManager::setPitchFMSequenceData(int n, int index, int data)
{
    ptFM.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPitchFMSequence(int n) const
{
    return ptFM.at(n)->getSequence();
}
bool InstrumentsManager::addPitchFMLoop(int n, const InstrumentSequenceLoop& loop) { return ptFM.at(n)->addLoop(loop); }
void InstrumentsManager::removePitchFMLoop(int n, int begin, int end) { ptFM.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changePitchFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return ptFM.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearPitchFMLoops(int n) { ptFM.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getPitchFMLoopRoot(int n) const { return ptFM.at(n)->getLoopRoot(); }
void InstrumentsManager::setPitchFMRelease(int n, const InstrumentSequenceRelease& release)
{
    ptFM.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getPitchFMRelease(int n) const { return ptFM.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPitchFMIterator(
    int n) const
{
    return ptFM.at(n)->getIterator();
}
void InstrumentsManager::getPitchFMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(ptFM.at(n));
}
std::multiset<int> InstrumentsManager::getPitchFMUsers(int n) const { return ptFM.at(n)->getUserInstruments(); }

// PanFM

void InstrumentsManager::addPanFMSequenceData(int n, int data)
{
    panFM.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePanFMSequenceData(int n) { panFM.at(n)->removeSequenceData(); }
void InstrumentsManager::setPanFMSequenceData(int n, int index, int data)
{
    panFM.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPanFMSequence(int n) const
{
    return panFM.at(n)->getSequence();
}
bool InstrumentsManager::addPanFMLoop(int n, const InstrumentSequenceLoop& loop) { return panFM.at(n)->addLoop(loop); }
void InstrumentsManager::removePanFMLoop(int n, int begin, int end) { panFM.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changePanFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return panFM.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearPanFMLoops(int n) { panFM.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getPanFMLoopRoot(int n) const { return panFM.at(n)->getLoopRoot(); }
void InstrumentsManager::setPanFMRelease(int n, const InstrumentSequenceRelease& release)
{
    panFM.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getPanFMRelease(int n) const { return panFM.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPanFMIterator(int n) const
{
    return panFM.at(n)->getIterator();
}
void InstrumentsManager::getPanFMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(panFM.at(n));
}
std::multiset<int> InstrumentsManager::getPanFMUsers(int n) const { return panFM.at(n)->getUserInstruments(); }

// WaveformSSG

void InstrumentsManager::addWaveformSSGSequenceData(int n, const InstrumentSequenceExtendUnit& unit)
{
    wfSSG.at(n)->addSequenceData(unit);
}
void InstrumentsManager::removeWaveformSSGSequenceData(int n) { wfSSG.at(n)->removeSequenceData(); }
void InstrumentsManager::setWaveformSSGSequenceData(int n, int index, const InstrumentSequenceExtendUnit& unit)
{
    wfSSG.at(n)->setSequenceData(index, unit);
}
std::vector<InstrumentSequenceExtendUnit> InstrumentsManager::getWaveformSSGSequence(int n) const
{
    return wfSSG.at(n)->getSequence();
}
bool InstrumentsManager::addWaveformSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return wfSSG.at(n)->addLoop(loop);
}
void InstrumentsManager::removeWaveformSSGLoop(int n, int begin, int end) { wfSSG.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changeWaveformSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return wfSSG.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearWaveformSSGLoops(int n) { wfSSG.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getWaveformSSGLoopRoot(int n) const
{
    return wfSSG.at(n)->getLoopRoot();
}
void InstrumentsManager::setWaveformSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    wfSSG.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getWaveformSSGRelease(int n) const { return wfSSG.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> InstrumentsManager::getWaveformSSGIterator(
    int n) const
{
    return wfSSG.at(n)->getIterator();
}
void InstrumentsManager::getWaveformSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const
{
    slot.follow(wfSSG.at(n));
}
std::multiset<int> InstrumentsManager::getWaveformSSGUsers(int n) const { return wfSSG.at(n)->getUserInstruments(); }

// ToneNoiseSSG

void InstrumentsManager::addToneNoiseSSGSequenceData(int n, int data)
{
    tnSSG.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removeToneNoiseSSGSequenceData(int n) { tnSSG.at(n)->removeSequenceData(); }
void InstrumentsManager::setToneNoiseSSGSequenceData(int n, int index, int data)
{
    tnSSG.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getToneNoiseSSGSequence(int n) const
{
    return tnSSG.at(n)->getSequence();
}
bool InstrumentsManager::addToneNoiseSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return tnSSG.at(n)->addLoop(loop);
}
void InstrumentsManager::removeToneNoiseSSGLoop(int n, int begin, int end) { tnSSG.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changeToneNoiseSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return tnSSG.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearToneNoiseSSGLoops(int n) { tnSSG.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getToneNoiseSSGLoopRoot(int n) const
{
    return tnSSG.at(n)->getLoopRoot();
}
void InstrumentsManager::setToneNoiseSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    tnSSG.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getToneNoiseSSGRelease(int n) const { return tnSSG.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getToneNoiseSSGIterator(
    int n) const
{
    return tnSSG.at(n)->getIterator();
}
void InstrumentsManager::getToneNoiseSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(tnSSG.at(n));
}
std::multiset<int> InstrumentsManager::getToneNoiseSSGUsers(int n) const { return tnSSG.at(n)->getUserInstruments(); }

// EnvelopeSSG

void InstrumentsManager::addEnvelopeSSGSequenceData(int n, const InstrumentSequenceExtendUnit& unit)
{
    envSSG.at(n)->addSequenceData(unit);
}
void InstrumentsManager::removeEnvelopeSSGSequenceData(int n) { envSSG.at(n)->removeSequenceData(); }
void InstrumentsManager::setEnvelopeSSGSequenceData(int n, int index, const InstrumentSequenceExtendUnit& unit)
{
    envSSG.at(n)->setSequenceData(index, unit);
}
std::vector<InstrumentSequenceExtendUnit> InstrumentsManager::getEnvelopeSSGSequence(int n) const
{
    return envSSG.at(n)->getSequence();
}
bool InstrumentsManager::addEnvelopeSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return envSSG.at(n)->addLoop(loop);
}
void InstrumentsManager::removeEnvelopeSSGLoop(int n, int begin, int end) { envSSG.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changeEnvelopeSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return envSSG.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearEnvelopeSSGLoops(int n) { envSSG.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getEnvelopeSSGLoopRoot(int n) const
{
    return envSSG.at(n)->getLoopRoot();
}
void InstrumentsManager::setEnvelopeSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    envSSG.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getEnvelopeSSGRelease(int n) const { return envSSG.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> InstrumentsManager::getEnvelopeSSGIterator(
    int n) const
{
    return envSSG.at(n)->getIterator();
}
void InstrumentsManager::getEnvelopeSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const
{
    slot.follow(envSSG.at(n));
}
std::multiset<int> InstrumentsManager::getEnvelopeSSGUsers(int n) const { return envSSG.at(n)->getUserInstruments(); }

// ArpeggioSSG

void InstrumentsManager::setArpeggioSSGType(int n, int type) { arpSSG.at(n)->setType(type); }
int InstrumentsManager::getArpeggioSSGType(int n) const { return arpSSG.at(n)->getType(); }
void InstrumentsManager::addArpeggioSSGSequenceData(int n, int data)
{
    arpSSG.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removeArpeggioSSGSequenceData(int n) { arpSSG.at(n)->removeSequenceData(); }
void InstrumentsManager::setArpeggioSSGSequenceData(int n, int index, int data)
{
    arpSSG.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getArpeggioSSGSequence(int n) const
{
    return arpSSG.at(n)->getSequence();
}
bool InstrumentsManager::addArpeggioSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return arpSSG.at(n)->addLoop(loop);
}
void InstrumentsManager::removeArpeggioSSGLoop(int n, int begin, int end) { arpSSG.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changeArpeggioSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return arpSSG.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearArpeggioSSGLoops(int n) { arpSSG.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getArpeggioSSGLoopRoot(int n) const
{
    return arpSSG.at(n)->getLoopRoot();
}
void InstrumentsManager::setArpeggioSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    arpSSG.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getArpeggioSSGRelease(int n) const { return arpSSG.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getArpeggioSSGIterator(
    int n) const
{
    return arpSSG.at(n)->getIterator();
}
void InstrumentsManager::getArpeggioSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(arpSSG.at(n));
}
std::multiset<int> InstrumentsManager::getArpeggioSSGUsers(int n) const { return arpSSG.at(n)->getUserInstruments(); }

// PitchSSG

void InstrumentsManager::setPitchSSGType(int n, int type) { ptSSG.at(n)->setType(type); }
int InstrumentsManager::getPitchSSGType(int n) const { return ptSSG.at(n)->getType(); }
void InstrumentsManager::addPitchSSGSequenceData(int n, int data)
{
    ptSSG.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePitchSSGSequenceData(int n) { ptSSG.at(n)->removeSequenceData(); }
void InstrumentsManager::setPitchSSGSequenceData(int n, int index, int data)
{
    ptSSG.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPitchSSGSequence(int n) const
{
    return ptSSG.at(n)->getSequence();
}
bool InstrumentsManager::addPitchSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return ptSSG.at(n)->addLoop(loop);
}
void InstrumentsManager::removePitchSSGLoop(int n, int begin, int end) { ptSSG.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changePitchSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return ptSSG.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearPitchSSGLoops(int n) { ptSSG.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getPitchSSGLoopRoot(int n) const { return ptSSG.at(n)->getLoopRoot(); }
void InstrumentsManager::setPitchSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    ptSSG.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getPitchSSGRelease(int n) const { return ptSSG.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPitchSSGIterator(
    int n) const
{
    return ptSSG.at(n)->getIterator();
}
void InstrumentsManager::getPitchSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(ptSSG.at(n));
}
std::multiset<int> InstrumentsManager::getPitchSSGUsers(int n) const { return ptSSG.at(n)->getUserInstruments(); }

// EnvelopeADPCM

void InstrumentsManager::addEnvelopeADPCMSequenceData(int n, int data)
{
    envADPCM.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removeEnvelopeADPCMSequenceData(int n) { envADPCM.at(n)->removeSequenceData(); }
void InstrumentsManager::setEnvelopeADPCMSequenceData(int n, int index, int data)
{
    envADPCM.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getEnvelopeADPCMSequence(int n) const
{
    return envADPCM.at(n)->getSequence();
}
bool InstrumentsManager::addEnvelopeADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return envADPCM.at(n)->addLoop(loop);
}
void InstrumentsManager::removeEnvelopeADPCMLoop(int n, int begin, int end) { envADPCM.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changeEnvelopeADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return envADPCM.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearEnvelopeADPCMLoops(int n) { envADPCM.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getEnvelopeADPCMLoopRoot(int n) const
{
    return envADPCM.at(n)->getLoopRoot();
}
void InstrumentsManager::setEnvelopeADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    envADPCM.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getEnvelopeADPCMRelease(int n) const
{
    return envADPCM.at(n)->getRelease();
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getEnvelopeADPCMIterator(
    int n) const
{
    return envADPCM.at(n)->getIterator();
}
void InstrumentsManager::getEnvelopeADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(envADPCM.at(n));
}
std::multiset<int> InstrumentsManager::getEnvelopeADPCMUsers(int n) const
{
    return envADPCM.at(n)->getUserInstruments();
}

// ArpeggioADPCM

void InstrumentsManager::setArpeggioADPCMType(int n, int type) { arpADPCM.at(n)->setType(type); }
int InstrumentsManager::getArpeggioADPCMType(int n) const { return arpADPCM.at(n)->getType(); }
void InstrumentsManager::addArpeggioADPCMSequenceData(int n, int data)
{
    arpADPCM.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removeArpeggioADPCMSequenceData(int n) { arpADPCM.at(n)->removeSequenceData(); }
void InstrumentsManager::setArpeggioADPCMSequenceData(int n, int index, int data)
{
    arpADPCM.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getArpeggioADPCMSequence(int n) const
{
    return arpADPCM.at(n)->getSequence();
}
bool InstrumentsManager::addArpeggioADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return arpADPCM.at(n)->addLoop(loop);
}
void InstrumentsManager::removeArpeggioADPCMLoop(int n, int begin, int end) { arpADPCM.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changeArpeggioADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return arpADPCM.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearArpeggioADPCMLoops(int n) { arpADPCM.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getArpeggioADPCMLoopRoot(int n) const
{
    return arpADPCM.at(n)->getLoopRoot();
}
void InstrumentsManager::setArpeggioADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    arpADPCM.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getArpeggioADPCMRelease(int n) const
{
    return arpADPCM.at(n)->getRelease();
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getArpeggioADPCMIterator(
    int n) const
{
    return arpADPCM.at(n)->getIterator();
}
void InstrumentsManager::getArpeggioADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(arpADPCM.at(n));
}
std::multiset<int> InstrumentsManager::getArpeggioADPCMUsers(int n) const
{
    return arpADPCM.at(n)->getUserInstruments();
}

// PitchADPCM

void InstrumentsManager::setPitchADPCMType(int n, int type) { ptADPCM.at(n)->setType(type); }
int InstrumentsManager::getPitchADPCMType(int n) const { return ptADPCM.at(n)->getType(); }
void InstrumentsManager::addPitchADPCMSequenceData(int n, int data)
{
    ptADPCM.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePitchADPCMSequenceData(int n) { ptADPCM.at(n)->removeSequenceData(); }
void InstrumentsManager::setPitchADPCMSequenceData(int n, int index, int data)
{
    ptADPCM.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPitchADPCMSequence(int n) const
{
    return ptADPCM.at(n)->getSequence();
}
bool InstrumentsManager::addPitchADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return ptADPCM.at(n)->addLoop(loop);
}
void InstrumentsManager::removePitchADPCMLoop(int n, int begin, int end) { ptADPCM.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changePitchADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return ptADPCM.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearPitchADPCMLoops(int n) { ptADPCM.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getPitchADPCMLoopRoot(int n) const
{
    return ptADPCM.at(n)->getLoopRoot();
}
void InstrumentsManager::setPitchADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    ptADPCM.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getPitchADPCMRelease(int n) const { return ptADPCM.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPitchADPCMIterator(
    int n) const
{
    return ptADPCM.at(n)->getIterator();
}
void InstrumentsManager::getPitchADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(ptADPCM.at(n));
}
std::multiset<int> InstrumentsManager::getPitchADPCMUsers(int n) const { return ptADPCM.at(n)->getUserInstruments(); }

// PanADPCM

void InstrumentsManager::addPanADPCMSequenceData(int n, int data)
{
    panADPCM.at(n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePanADPCMSequenceData(int n) { panADPCM.at(n)->removeSequenceData(); }
void InstrumentsManager::setPanADPCMSequenceData(int n, int index, int data)
{
    panADPCM.at(n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPanADPCMSequence(int n) const
{
    return panADPCM.at(n)->getSequence();
}
bool InstrumentsManager::addPanADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return panADPCM.at(n)->addLoop(loop);
}
void InstrumentsManager::removePanADPCMLoop(int n, int begin, int end) { panADPCM.at(n)->removeLoop(begin, end); }
bool InstrumentsManager::changePanADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return panADPCM.at(n)->changeLoop(prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearPanADPCMLoops(int n) { panADPCM.at(n)->clearLoops(); }
InstrumentSequenceLoopRoot InstrumentsManager::getPanADPCMLoopRoot(int n) const
{
    return panADPCM.at(n)->getLoopRoot();
}
void InstrumentsManager::setPanADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    panADPCM.at(n)->setRelease(release);
}
InstrumentSequenceRelease InstrumentsManager::getPanADPCMRelease(int n) const { return panADPCM.at(n)->getRelease(); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPanADPCMIterator(
    int n) const
{
    return panADPCM.at(n)->getIterator();
}
void InstrumentsManager::getPanADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    slot.follow(panADPCM.at(n));
}
std::multiset<int> InstrumentsManager::getPanADPCMUsers(int n) const { return panADPCM.at(n)->getUserInstruments(); }
