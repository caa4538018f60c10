#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include "io/abstract_instrument_io.hpp"

namespace io
{
class ImportImage;
struct ImportedFMVoice;

// TFM Music Maker instruments (.tfi): exactly 42 bytes, one FM voice.
class TfiIO final : public AbstractInstrumentIO
{
public:
    TfiIO();
    std::unique_ptr<AbstractInstrument> load(const ByteBuffer& container, const std::string& instrumentName,
                                             std::weak_ptr<InstrumentsManager> instrumentsManager,
                                             int instrumentNumber) const override;
};

// The voice layout that TFM and VGM Music Maker share: AL at 0, FB at 1, and
// four 10-byte operator blocks from `blocksStart` in the order 1, 3, 2, 4:
// +0 ML, +1 DT, +2 TL, +3 KS, +4 AR, +5 DR, +6 SR, +7 RR, +8 SL, +9 SSG-EG,
// detune counted upwards (a detune above 7 is refused at its byte).
ImportedFMVoice readTfmVoice(const ImportImage& file, size_t blocksStart);
}  // namespace io
