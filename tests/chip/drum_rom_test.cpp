#include "chip/drum_rom.hpp"
#include "chip/rhythm_engine.hpp"
#include "engine_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace
{
using chip::DrumRom;
using chip::RhythmEngine;

constexpr double pi = 3.14159265358979323846;
constexpr double masterClock = 7987200.0;
constexpr double fmRate = masterClock / 144.0;

double voiceRate(int voice)
{
    return DrumRom::regions[static_cast<std::size_t>(voice)].halfRate ? masterClock / 864.0 : masterClock / 432.0;
}

std::vector<int> decodeRegion(int voice) { return enginetest::decodeDrumRegion(voice); }

// Power spectrum (bins 0 .. n/2) of the signal zero-padded to a power of two (at
// least `minimumSize`).
template <typename Value>
std::vector<double> powerSpectrum(const std::vector<Value>& signal, std::size_t& size, std::size_t minimumSize = 1)
{
    size = 1;
    while (size < signal.size() || size < minimumSize) {
        size *= 2;
    }
    std::vector<std::complex<double>> x(size);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        x[i] = signal[i];
    }
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    for (std::size_t length = 2; length <= size; length *= 2) {
        const std::complex<double> root = std::polar(1.0, -2.0 * pi / static_cast<double>(length));
        for (std::size_t start = 0; start < size; start += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = x[start + k];
                const std::complex<double> odd = x[start + k + length / 2] * w;
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
                w *= root;
            }
        }
    }
    std::vector<double> power(size / 2 + 1);
    for (std::size_t k = 0; k < power.size(); ++k) {
        power[k] = std::norm(x[k]);
    }
    return power;
}

struct Spectrum
{
    std::vector<double> power;
    double binWidth;

    double fraction(double low, double high) const
    {
        double inBand = 0.0;
        double total = 0.0;
        for (std::size_t k = 1; k < power.size(); ++k) {
            const double frequency = static_cast<double>(k) * binWidth;
            total += power[k];
            if (frequency >= low && frequency < high) {
                inBand += power[k];
            }
        }
        return inBand / total;
    }
    double peakFrequency() const
    {
        const auto peak = std::max_element(power.begin() + 1, power.end());
        return static_cast<double>(peak - power.begin()) * binWidth;
    }
};

Spectrum spectrumOf(int voice)
{
    std::size_t size = 0;
    Spectrum spectrum;
    spectrum.power = powerSpectrum(decodeRegion(voice), size);
    spectrum.binWidth = voiceRate(voice) / static_cast<double>(size);
    return spectrum;
}

double rms(const std::vector<int>& values, std::size_t begin, std::size_t end)
{
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        sum += static_cast<double>(values[i]) * values[i];
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

TEST(DrumRom, RegionsAreTheChipsLayout)
{
    struct Expected
    {
        int start, end;
        bool halfRate;
    };
    const std::vector<Expected> layout{{0x0000, 0x01BF, false}, {0x01C0, 0x043F, false}, {0x0440, 0x1B7F, false},
                                       {0x1B80, 0x1CFF, false}, {0x1D00, 0x1F7F, true},  {0x1F80, 0x1FFF, true}};
    ASSERT_EQ(DrumRom::regions.size(), layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(DrumRom::regions[i].start, layout[i].start) << i;
        EXPECT_EQ(DrumRom::regions[i].end, layout[i].end) << i;
        EXPECT_EQ(DrumRom::regions[i].halfRate, layout[i].halfRate) << i;
    }
    EXPECT_EQ(DrumRom::image().size(), 8192u);
}

TEST(DrumRom, EveryDrumDecodesCleanlyAndEndsAtRest)
{
    for (int voice = 0; voice < DrumRom::voiceCount; ++voice) {
        SCOPED_TRACE(DrumRom::regions[static_cast<std::size_t>(voice)].name);
        const std::vector<int> values = decodeRegion(voice);
        int peak = 0;
        int largestJump = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            peak = std::max(peak, std::abs(values[i]));
            if (i > 0) {
                largestJump = std::max(largestJump, std::abs(values[i] - values[i - 1]));
            }
        }
        // The largest step the decoder can take is 15 x 1552 / 8 = 2910; a wrap of the
        // 12-bit accumulator jumps across most of the range, further than that.
        EXPECT_LE(largestJump, 2910);
        EXPECT_GT(peak, 500);
        EXPECT_LT(peak, 2040);  // clear of the accumulator's limit, 2047
        // The voice stops after its last nibble: the sound must be back at rest by then.
        EXPECT_LE(std::abs(values.back()), 12);
        EXPECT_LT(rms(values, values.size() - values.size() / 50, values.size()), 8.0);
    }
}

struct CharacterCase
{
    int voice;
    double bandLow, bandHigh;  // where most of the energy must be
    double minimumShare;
    // RMS of the last quarter / RMS of the first quarter: every drum decays, the cymbal rings.
    double minimumTailRatio, maximumTailRatio;
};

class DrumCharacter : public testing::TestWithParam<CharacterCase>
{};

TEST_P(DrumCharacter, EnergyIsInItsBandAndDecays)
{
    const CharacterCase c = GetParam();
    SCOPED_TRACE(DrumRom::regions[static_cast<std::size_t>(c.voice)].name);
    const Spectrum spectrum = spectrumOf(c.voice);
    const std::vector<int> values = decodeRegion(c.voice);
    const std::size_t quarter = values.size() / 4;
    const double share = spectrum.fraction(c.bandLow, c.bandHigh);
    const double tail = rms(values, 3 * quarter, values.size()) / rms(values, 0, quarter);
    EXPECT_GE(share, c.minimumShare);
    EXPECT_GE(tail, c.minimumTailRatio);
    EXPECT_LE(tail, c.maximumTailRatio);
    EXPECT_GE(spectrum.peakFrequency(), c.bandLow);
    EXPECT_LT(spectrum.peakFrequency(), c.bandHigh);
}

INSTANTIATE_TEST_SUITE_P(Drums, DrumCharacter,
                         testing::Values(CharacterCase{0, 30, 250, 0.8, 0.0, 0.3},      // bass drum: low boom
                                         CharacterCase{1, 120, 9300, 0.9, 0.0, 0.2},    // snare: head and wires
                                         CharacterCase{2, 2000, 9300, 0.8, 0.03, 0.5},  // top cymbal: strike, shimmer
                                         CharacterCase{3, 5000, 9300, 0.8, 0.0, 0.5},   // hi-hat: bright
                                         CharacterCase{4, 60, 400, 0.8, 0.0, 0.2},      // tom: tuned, lower
                                         CharacterCase{5, 400, 4700, 0.8, 0.0, 0.1}));  // rim shot: short crack

// One FM-rate render of a voice keyed on alone at full level, or of several at once.
std::vector<std::int32_t> renderVoices(std::uint8_t keys, int samples)
{
    RhythmEngine rhythm;
    rhythm.writeRegister(0x11, 0x3F);
    for (std::uint8_t address = 0x18; address <= 0x1D; ++address) {
        rhythm.writeRegister(address, 0xDF);
    }
    rhythm.writeRegister(0x10, keys);
    std::vector<std::int32_t> left(static_cast<std::size_t>(samples));
    for (std::int32_t& value : left) {
        std::int32_t right = 0;
        rhythm.clock(value, right);
    }
    return left;
}

// Loudness and colour of each drum against the chip's own drum sounds, as measured on
// a die-level model of the chip. Loudness: the peak and RMS of the decoded values over
// the whole region. Colour: the voice rendered alone at full level at the FM rate (as
// the chip outputs it), from its onset to where it has fallen 40 dB below its peak,
// under a Hann window: the power-weighted spectral centroid and the frequency below
// which 85 % of the power lies. Ours must come within 1 dB and 15 % of the chip's.
struct DrumFigures
{
    double peak;
    double rms;
    double centroid;  // Hz
    double rollOff;   // Hz
};

struct Colour
{
    Spectrum spectrum;
    double centroid = 0.0;
    double rollOff = 0.0;
};

Colour colourOf(int voice)
{
    const DrumRom::Region& region = DrumRom::regions[static_cast<std::size_t>(voice)];
    const int samples = 2 * (region.end - region.start + 1) * (region.halfRate ? 6 : 3) + 64;
    const std::vector<std::int32_t> rendered = renderVoices(static_cast<std::uint8_t>(1 << voice), samples);
    double peak = 0.0;
    for (std::int32_t v : rendered)
        peak = std::max(peak, std::abs(static_cast<double>(v)));
    const double floor = peak * std::pow(10.0, -40.0 / 20.0);
    std::size_t onset = 0;
    while (onset < rendered.size() && rendered[onset] == 0)
        ++onset;
    std::size_t end = rendered.size();
    while (end > onset && std::abs(static_cast<double>(rendered[end - 1])) < floor)
        --end;
    const std::size_t length = end - onset;
    std::vector<double> windowed(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double hann = 0.5 * (1.0 - std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(length - 1)));
        windowed[i] = hann * rendered[onset + i];
    }
    Colour colour;
    std::size_t size = 0;
    // Padded to 65536 points: bins of 0.85 Hz, fine enough for the bass drum's roll-off.
    colour.spectrum.power = powerSpectrum(windowed, size, 65536);
    colour.spectrum.binWidth = fmRate / static_cast<double>(size);
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 1; k < colour.spectrum.power.size(); ++k) {
        weighted += colour.spectrum.power[k] * static_cast<double>(k) * colour.spectrum.binWidth;
        total += colour.spectrum.power[k];
    }
    colour.centroid = weighted / total;
    double sum = 0.0;
    for (std::size_t k = 1; k < colour.spectrum.power.size() && colour.rollOff == 0.0; ++k) {
        sum += colour.spectrum.power[k];
        if (sum >= 0.85 * total) colour.rollOff = static_cast<double>(k) * colour.spectrum.binWidth;
    }
    return colour;
}

TEST(DrumRom, LoudnessAndColourMatchTheChipsDrums)
{
    // The chip's figures: peak and RMS in decoder units, centroid and roll-off in Hz.
    const DrumFigures chipDrums[DrumRom::voiceCount] = {
        {2048.2, 712.5, 82.0, 127.0},      {1941.4, 329.1, 3323.0, 4248.0}, {1995.5, 106.7, 6509.0, 10574.0},
        {1650.5, 436.1, 10481.0, 11554.0}, {1790.1, 381.2, 191.0, 190.0},   {1920.9, 380.6, 3128.0, 4880.0},
    };
    for (int voice = 0; voice < DrumRom::voiceCount; ++voice) {
        const std::vector<int> values = decodeRegion(voice);
        double peak = 0.0;
        for (int v : values)
            peak = std::max(peak, std::abs(static_cast<double>(v)));
        const Colour colour = colourOf(voice);
        const DrumFigures& chip = chipDrums[voice];
        const double peakDb = 20.0 * std::log10(peak / chip.peak);
        const double rmsDb = 20.0 * std::log10(rms(values, 0, values.size()) / chip.rms);
        std::printf("%-10s peak %+5.2f dB  rms %+5.2f dB  centroid %7.1f Hz (x %.3f)  roll-off %7.1f Hz (x %.3f)\n",
                    DrumRom::regions[static_cast<std::size_t>(voice)].name, peakDb, rmsDb, colour.centroid,
                    colour.centroid / chip.centroid, colour.rollOff, colour.rollOff / chip.rollOff);
        SCOPED_TRACE(DrumRom::regions[static_cast<std::size_t>(voice)].name);
        EXPECT_LE(std::abs(peakDb), 1.0);
        EXPECT_LE(std::abs(rmsDb), 1.0);
        EXPECT_NEAR(colour.centroid / chip.centroid, 1.0, 0.15);
        EXPECT_NEAR(colour.rollOff / chip.rollOff, 1.0, 0.15);
    }
}

// Where the power of the rim shot and the snare lies, by band, against the chip's: the
// rim shot rings near 1.1 kHz over a broad 1-5 kHz body, the snare's head takes under
// a third of its power and its wires fill 2-4 kHz.
TEST(DrumRom, RimShotAndSnareHaveTheChipsBands)
{
    const Spectrum rim = colourOf(5).spectrum;
    const Spectrum snare = colourOf(1).spectrum;
    std::printf("rim shot: peak %.0f Hz, 1-1.5 kHz %.1f %%, 1.5-2 kHz %.1f %%, 2-5 kHz %.1f %%\n", rim.peakFrequency(),
                100 * rim.fraction(1000, 1500), 100 * rim.fraction(1500, 2000), 100 * rim.fraction(2000, 5000));
    std::printf("snare: below 0.5 kHz %.1f %%, 2-4 kHz %.1f %%\n", 100 * snare.fraction(0, 500),
                100 * snare.fraction(2000, 4000));
    EXPECT_NEAR(rim.peakFrequency(), 1129.0, 150.0);
    EXPECT_GE(rim.fraction(1000, 1500), 0.2);
    EXPECT_LE(rim.fraction(1500, 2000), 0.2);
    EXPECT_GE(rim.fraction(2000, 5000), 0.22);
    EXPECT_LE(snare.fraction(0, 500), 0.33);
    EXPECT_GE(snare.fraction(2000, 4000), 0.28);
}

TEST(DrumRom, SnareHasHeadAndWires)
{
    const Spectrum spectrum = spectrumOf(1);
    EXPECT_GE(spectrum.fraction(120, 450), 0.2);    // the drum head's tone
    EXPECT_GE(spectrum.fraction(1000, 9300), 0.2);  // the snare wires' noise
}

// The chip sums the voices in a wrapping 16-bit register. Its drums are loud enough
// that all six struck at once at full level wrap there, and ours, matched to them, do
// the same; a kick or a snare with a hi-hat, the usual pairs, still fit.
TEST(DrumRom, DrumsSumInTheChipsWrapping16BitRegister)
{
    const int samples = 6 * 1280;
    std::vector<std::vector<std::int32_t>> alone;
    for (int voice = 0; voice < DrumRom::voiceCount; ++voice)
        alone.push_back(renderVoices(static_cast<std::uint8_t>(1 << voice), samples));
    const auto wrapped = [](std::int32_t value) { return static_cast<std::int32_t>(static_cast<std::int16_t>(value)); };

    const std::vector<std::int32_t> together = renderVoices(0x3F, samples);
    for (std::size_t i = 0; i < together.size(); ++i) {
        std::int32_t sum = 0;
        for (const auto& voice : alone)
            sum += voice[i];
        ASSERT_EQ(together[i], wrapped(sum)) << "sample " << i;
    }
    for (const auto& [first, second] : {std::pair<int, int>{0, 3}, std::pair<int, int>{1, 3}}) {
        const std::vector<std::int32_t> pair =
            renderVoices(static_cast<std::uint8_t>((1 << first) | (1 << second)), samples);
        for (std::size_t i = 0; i < pair.size(); ++i) {
            ASSERT_EQ(pair[i], alone[static_cast<std::size_t>(first)][i] + alone[static_cast<std::size_t>(second)][i])
                << first << " and " << second << ", sample " << i;
        }
    }
}

void writeWav(const std::filesystem::path& path, const std::vector<std::int32_t>& samples, int rate)
{
    std::ofstream out(path, std::ios::binary);
    const auto put32 = [&](std::uint32_t v) {
        const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                               static_cast<char>(v >> 24)};
        out.write(bytes, 4);
    };
    const auto put16 = [&](std::uint16_t v) {
        const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(bytes, 2);
    };
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * 2));
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(dataSize);
    for (std::int32_t sample : samples) {
        put16(static_cast<std::uint16_t>(std::clamp(sample, -32768, 32767)));
    }
}

TEST(DrumRom, RendersEveryDrumToAWavFile)
{
    // Set HQ_DRUM_WAV_DIR to keep the files for listening (e.g. with sox or any player);
    // otherwise they go to a fresh temporary folder that is removed afterwards.
    const char* keep = std::getenv("HQ_DRUM_WAV_DIR");
    const std::filesystem::path folder =
        keep ? std::filesystem::path(keep)
             : std::filesystem::path(testing::TempDir()) / ("hq_drums_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (int voice = 0; voice < DrumRom::voiceCount; ++voice) {
        const DrumRom::Region& region = DrumRom::regions[static_cast<std::size_t>(voice)];
        const int samples = 2 * (region.end - region.start + 1) * (region.halfRate ? 6 : 3) + 300;
        std::string name = region.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        const std::filesystem::path path = folder / (std::to_string(voice) + "_" + name + ".wav");
        writeWav(path, renderVoices(static_cast<std::uint8_t>(1 << voice), samples), static_cast<int>(fmRate));
        EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * static_cast<unsigned>(samples)) << path;
    }
    if (keep) {
        std::printf("drum WAV files in %s\n", folder.c_str());
    } else {
        std::filesystem::remove_all(folder);
    }
}
}  // namespace
