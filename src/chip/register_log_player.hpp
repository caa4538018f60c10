#pragma once

#include "chip/ym2608_interface.hpp"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace chip
{
/// One timed register write: FM sample (clock / 144) before which it is made, 9-bit
/// address (bit 8: port 1) and value.
struct RegisterWrite
{
    std::uint64_t sample = 0;
    std::uint16_t address = 0;
    std::uint8_t value = 0;
};

/// Plays a register log into a started model and renders what it makes: for tests,
/// benchmarks and listening. FM (with rhythm and ADPCM-B) is taken at clock / 144 and
/// the SSG at clock / 32; for listening the SSG samples inside each FM sample are
/// averaged and both parts summed into 16-bit stereo at the FM rate.
class RegisterLogPlayer
{
public:
    /// FM samples rendered per model call.
    static constexpr int blockSize = 1024;

    RegisterLogPlayer(Ym2608Interface& newChip, int newFmRate, int newSsgRate);

    /// Gains of the two parts in the mix (1.0: as the model gives them).
    void setGains(double fm, double ssg);

    /// Feeds the writes (sorted by sample) and renders `samples` FM samples. With an
    /// output, appends interleaved left/right frames to it (reserved up front, so the
    /// render loop itself allocates nothing); without one, only renders.
    void play(const std::vector<RegisterWrite>& log, std::uint64_t samples, std::vector<std::int16_t>* output);

    /// Reads a text log: one write per line, "sample address value" (C number syntax),
    /// '#' starts a comment. Sample times must not go backwards.
    static bool parse(std::istream& in, std::vector<RegisterWrite>& log, std::string& error);
    /// Writes 16-bit stereo PCM as a WAV file.
    static bool writeWav(const std::string& path, const std::vector<std::int16_t>& stereo, int rate);

private:
    void render(int n, std::vector<std::int16_t>* output);
    void write(const RegisterWrite& entry);

    Ym2608Interface& chip;
    int fmRate;
    int ssgRate;
    double fmGain = 1.0;
    double ssgGain = 1.0;
    static constexpr std::uint64_t clocksPerFmSample = 144;
    std::uint64_t clocksPerSsgSample;
    std::uint64_t position = 0;  // FM samples rendered so far
    std::vector<std::int32_t> fmLeft, fmRight, ssgLeft, ssgRight;
};
}  // namespace chip
