#include "chip/fm_lfo.hpp"

#include "chip/fm_tables.hpp"

namespace chip
{
void FmLfo::reset() { *this = FmLfo(); }

void FmLfo::setControl(std::uint8_t value)
{
    const bool enable = value & 0x08;
    samplesPerStep = static_cast<unsigned>(FmTables::lfoSamplesPerStep[value & 7]);
    if (enable == enabled) return;
    enabled = enable;
    // Stopping holds the counter at 0; starting again counts from 0.
    samples = 0;
    if (counter_ != 0) {
        counter_ = 0;
        changed = true;
    }
}
}  // namespace chip
