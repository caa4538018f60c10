#pragma once

#include <vector>

namespace drumrom
{
/// Our six rhythm sounds, each rendered at the rate its voice plays it and at exactly
/// the length of its region, in the 12-bit scale of the decoder (peak as given).
class DrumSynth
{
public:
    /// Sample rates of the rhythm voices at the standard 7 987 200 Hz clock.
    static constexpr double fullRate = 7987200.0 / 432.0;  // BD, SD, TOP, HH
    static constexpr double halfRate = 7987200.0 / 864.0;  // TOM, RIM

    static std::vector<int> bassDrum(int sampleCount);
    static std::vector<int> snareDrum(int sampleCount);
    static std::vector<int> topCymbal(int sampleCount);
    static std::vector<int> hiHat(int sampleCount);
    static std::vector<int> tom(int sampleCount);
    static std::vector<int> rimShot(int sampleCount);
};
}  // namespace drumrom
