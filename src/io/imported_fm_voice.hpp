#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include "io/file_type.hpp"
#include "io/fm_import_conventions.hpp"

class InstrumentFM;
class InstrumentsManager;

namespace io
{
// One FM voice as a reader found it in a file of another tool, before anything
// goes into the instruments manager. Readers parse and check the whole voice
// first, so a damaged file leaves the manager untouched.
struct ImportedFMOperator
{
    // By operator parameter index, in the register encoding (SSG-EG: -1 off or
    // the shape); empty for what the format does not carry, which keeps the
    // free envelope's default.
    std::array<std::optional<int>, fmOperatorParameterCount> parameters;
    bool amplitudeModulation = false;
};

struct ImportedFMVoice
{
    int algorithm = 0;
    int feedback = 0;
    std::array<ImportedFMOperator, 4> operators;  // operators 1 to 4
    // Set only when the format carries LFO data and the voice asks for the LFO.
    bool usesLFO = false;
    int pms = 0;
    int ams = 0;
    // The LFO frequency (0 to 7) when the format carries one; empty keeps the
    // free LFO's default.
    std::optional<int> lfoFrequency;
    // Semitones; a non-zero offset becomes an absolute arpeggio of one unit.
    int noteOffset = 0;

    // The operator that the k-th operator block of a register-ordered file feeds.
    ImportedFMOperator& fileBlock(int k) { return operators[fileBlockOperator[k]]; }
};

using RegisterOperatorBlock = std::array<uint8_t, 7>;

// The seven bytes of one operator as the chip's registers 0x30 to 0x90 hold them:
//   +0 | - DT DT DT ML ML ML ML        +4 | - - - SR SR SR SR SR
//   +1 | TL (left to the caller)       +5 | SL SL SL SL RR RR RR RR
//   +2 | KS KS - AR AR AR AR AR        +6 | SSG-EG, bit 3 enables
//   +3 | AM - - DR DR DR DR DR
// The formats disagree on the spare bit of TL, so the caller reads it.
void readRegisterOperatorBlock(const RegisterOperatorBlock& block, ImportedFMOperator& op);

// Where a full property table is reported, as each format defines it.
struct FMImportFailurePositions
{
    FileType type;
    size_t envelope;
    size_t lfo = 0;
    size_t arpeggio = 0;
};

// A new FM instrument numbered `instNum` with a free envelope (and, when the
// voice asks for them, a free LFO and FM arpeggio) filled from the voice. Every
// value is limited to the register field it fills, so nothing spills into a
// neighbouring field when the instrument is saved. Every free number is found
// before anything is written: when a table is full the call fails with
// io::FileCorruptionError and the manager is left as it was. The caller adds
// the instrument.
std::unique_ptr<InstrumentFM> buildImportedFMInstrument(const ImportedFMVoice& voice, const std::string& name,
                                                        const std::weak_ptr<InstrumentsManager>& manager, int instNum,
                                                        const FMImportFailurePositions& failure);
}  // namespace io
