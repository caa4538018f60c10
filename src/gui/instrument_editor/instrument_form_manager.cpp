// Stand-in: see the header.
#include "gui/instrument_editor/instrument_form_manager.hpp"

void InstrumentFormManager::add(int, std::shared_ptr<QWidget>, SoundSource, InstrumentType) {}
void InstrumentFormManager::clearAll() {}
void InstrumentFormManager::closeAll() {}
int InstrumentFormManager::getActiveFormNumber() const { return -1; }
std::shared_ptr<QWidget> InstrumentFormManager::getForm(int) const { return nullptr; }
SoundSource InstrumentFormManager::getFormSource(int) const { return SoundSource::FM; }
void InstrumentFormManager::remove(int) {}
void InstrumentFormManager::showForm(int) {}
void InstrumentFormManager::swap(int, int) {}
void InstrumentFormManager::updateByConfiguration() {}
void InstrumentFormManager::onInstrumentADPCMSampleMemoryUpdated() {}
void InstrumentFormManager::onInstrumentFMEnvelopeNumberChanged() {}
void InstrumentFormManager::onInstrumentFMEnvelopeParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentFMLFONumberChanged() {}
void InstrumentFormManager::onInstrumentFMLFOParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentFMOperatorSequenceNumberChanged() {}
void InstrumentFormManager::onInstrumentFMOperatorSequenceParameterChanged(FMEnvelopeParameter, int, int) {}
void InstrumentFormManager::onInstrumentFMArpeggioNumberChanged() {}
void InstrumentFormManager::onInstrumentFMArpeggioParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentFMPitchNumberChanged() {}
void InstrumentFormManager::onInstrumentFMPitchParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentSSGWaveformNumberChanged() {}
void InstrumentFormManager::onInstrumentSSGWaveformParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentSSGToneNoiseNumberChanged() {}
void InstrumentFormManager::onInstrumentSSGToneNoiseParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentSSGEnvelopeNumberChanged() {}
void InstrumentFormManager::onInstrumentSSGEnvelopeParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentSSGArpeggioNumberChanged() {}
void InstrumentFormManager::onInstrumentSSGArpeggioParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentSSGPitchNumberChanged() {}
void InstrumentFormManager::onInstrumentSSGPitchParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentADPCMSampleNumberChanged() {}
void InstrumentFormManager::onInstrumentADPCMSampleParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentADPCMEnvelopeNumberChanged() {}
void InstrumentFormManager::onInstrumentADPCMEnvelopeParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentADPCMArpeggioNumberChanged() {}
void InstrumentFormManager::onInstrumentADPCMArpeggioParameterChanged(int, int) {}
void InstrumentFormManager::onInstrumentADPCMPitchNumberChanged() {}
void InstrumentFormManager::onInstrumentADPCMPitchParameterChanged(int, int) {}
