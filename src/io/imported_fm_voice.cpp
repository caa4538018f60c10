/*
 * Turns the FM voice a reader has parsed into a new instrument and the property entries it uses in
 * the instruments manager. Readers of register-ordered data can first decode operator blocks with
 * readRegisterOperatorBlock; buildImportedFMInstrument then finds its free entries, creates the
 * instrument and writes the voice's values, each limited to its field.
 */
#include "io/imported_fm_voice.hpp"

#include <algorithm>
#include "instrument/instrument_fm.hpp"
#include "instrument/instruments_manager.hpp"
#include "instrument/sequence_type.hpp"
#include "io/file_io_error.hpp"
#include "io/import_image.hpp"

namespace io
{
namespace
{
// The largest value of each operator field of the chip, by operator parameter index.
constexpr std::array<int, fmOperatorParameterCount> operatorFieldMax = {31, 31, 31, 15, 15, 127, 3, 15, 7, 7};
constexpr int algorithmMax = 7, feedbackMax = 7, pmsMax = 7, amsMax = 3, lfoFrequencyMax = 7;
// Arpeggio units are rows 0 to 95: offsets -48 to +47 around 48.
constexpr int arpeggioZero = 48, arpeggioUnitMax = 95;

int limit(int value, int low, int high) { return std::clamp(value, low, high); }

// The manager's searches report a full table as a negative number; here that becomes a file error
// at the position the format chose.
int takeFree(int number, const FMImportFailurePositions& failure, size_t position)
{
    if (number < 0) throw FileCorruptionError(failure.type, position);
    return number;
}
}  // namespace

// Leaves OP_TL untouched, so the caller may set it before or after this call. Bits outside each
// field are masked off: a first byte of 0xF1 gives ML 1 and DT 7, without its top bit.
void readRegisterOperatorBlock(const RegisterOperatorBlock& block, ImportedFMOperator& op)
{
    auto& p = op.parameters;
    const uint8_t detuneMultiple = block[0];
    p[OP_ML] = detuneMultiple & 0x0F;
    p[OP_DT] = (detuneMultiple >> 4) & 0x07;
    const uint8_t attack = block[2];
    p[OP_AR] = attack & 0x1F;
    p[OP_KS] = attack >> 6;
    const uint8_t decay = block[3];
    p[OP_DR] = decay & 0x1F;
    op.amplitudeModulation = (decay & 0x80) != 0;
    p[OP_SR] = block[4] & 0x1F;
    const uint8_t release = block[5];
    p[OP_RR] = release & 0x0F;
    p[OP_SL] = release >> 4;
    p[OP_SSGEG] = ssgegFromEnableByte(block[6]);
}

std::unique_ptr<InstrumentFM> buildImportedFMInstrument(const ImportedFMVoice& voice, const std::string& name,
                                                        const std::weak_ptr<InstrumentsManager>& manager, int instNum,
                                                        const FMImportFailurePositions& failure)
{
    const std::shared_ptr<InstrumentsManager> owner = lockInstrumentsManager(manager);
    const int envelope = takeFree(owner->findFirstFreeEnvelopeFM(), failure, failure.envelope);
    // -1 marks an entry the voice does not ask for; the blocks below test for it before writing.
    const int lfo = voice.usesLFO ? takeFree(owner->findFirstFreeLFOFM(), failure, failure.lfo) : -1;
    const int arpeggio = voice.noteOffset ? takeFree(owner->findFirstFreeArpeggioFM(), failure, failure.arpeggio) : -1;

    auto instrument = std::make_unique<InstrumentFM>(instNum, name, owner.get());
    instrument->setEnvelopeNumber(envelope);
    owner->setEnvelopeFMParameter(envelope, FMEnvelopeParameter::AL, limit(voice.algorithm, 0, algorithmMax));
    owner->setEnvelopeFMParameter(envelope, FMEnvelopeParameter::FB, limit(voice.feedback, 0, feedbackMax));
    for (int op = 0; op < 4; ++op) {
        const auto& parameters = voice.operators[op].parameters;
        for (int k = 0; k < fmOperatorParameterCount; ++k) {
            if (!parameters[k]) continue;
            const int low = (k == OP_SSGEG) ? -1 : 0;
            // Brings values wider than the field into range: InsIO can pass an attack value of 63,
            // which becomes 31.
            owner->setEnvelopeFMParameter(envelope, fmOperatorParameterMaps[op].at(k),
                                          limit(*parameters[k], low, operatorFieldMax[k]));
        }
    }

    if (lfo >= 0) {
        instrument->setLFOEnabled(true);
        instrument->setLFONumber(lfo);
        if (voice.lfoFrequency) {
            owner->setLFOFMParameter(lfo, LFOFMParameter::FREQ, limit(*voice.lfoFrequency, 0, lfoFrequencyMax));
        }
        owner->setLFOFMParameter(lfo, LFOFMParameter::PMS, limit(voice.pms, 0, pmsMax));
        owner->setLFOFMParameter(lfo, LFOFMParameter::AMS, limit(voice.ams, 0, amsMax));
        static constexpr LFOFMParameter amSwitches[4] = {LFOFMParameter::AM1, LFOFMParameter::AM2, LFOFMParameter::AM3,
                                                         LFOFMParameter::AM4};
        for (int op = 0; op < 4; ++op) {
            // Reached only for a voice that uses the LFO, so without it the operators'
            // amplitudeModulation flags are dropped.
            owner->setLFOFMParameter(lfo, amSwitches[op], voice.operators[op].amplitudeModulation ? 1 : 0);
        }
    }

    if (arpeggio >= 0) {
        instrument->setArpeggioEnabled(FMOperatorTarget::ALL, true);
        instrument->setArpeggioNumber(FMOperatorTarget::ALL, arpeggio);
        // The offset is moved to the middle row and cut at the ends: -3 gives 45, while +50 would
        // give 98 and becomes 95.
        owner->setArpeggioFMSequenceData(arpeggio, 0, limit(voice.noteOffset + arpeggioZero, 0, arpeggioUnitMax));
        owner->setArpeggioFMType(arpeggio, ABSOLUTE_SEQUENCE);
    }
    return instrument;
}
}  // namespace io
