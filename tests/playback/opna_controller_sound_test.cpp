// Notes played through the real emulation core: each source must sound at the
// pitch the tables give (and SSG notes in the same octave as FM notes of the
// same name), and the drums and samples must be heard.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "opna_test_support.hpp"
#include "model/pitch_tables.hpp"

namespace
{
using namespace opna_test;
using P = FMEnvelopeParameter;

constexpr int outputRate = fmRate;  // 55466 Hz: the FM part needs no resampling

/// A controller on the real block core, at full levels.
std::unique_ptr<OPNAController> realController()
{
    auto controller = std::make_unique<OPNAController>(0, chipClock, outputRate, 40);
    controller->setMasterVolume(100);
    controller->setMasterVolumeFM(0.0);
    controller->setMasterVolumeSSG(0.0);
    return controller;
}

/// Renders `frames` frames and gives the left channel.
std::vector<double> render(OPNAController& controller, std::size_t frames)
{
    std::vector<std::int16_t> buffer(2 * frames);
    std::vector<double> left(frames);
    // In pieces of the size an audio callback asks for.
    constexpr std::size_t piece = 512;
    for (std::size_t done = 0; done < frames; done += piece) {
        const std::size_t count = std::min(piece, frames - done);
        controller.mixSamples(buffer.data() + 2 * done, count);
    }
    for (std::size_t i = 0; i < frames; ++i)
        left[i] = buffer[2 * i];
    return left;
}

double measuredFrequency(const std::vector<double>& signal) { return opna_test::measuredFrequency(signal, outputRate); }

/// Crossings of the mean per second: far higher for noisy drums than for a kick.
double crossingRate(const std::vector<double>& signal)
{
    double mean = 0.0;
    for (double v : signal)
        mean += v;
    mean /= static_cast<double>(signal.size());
    int crossings = 0;
    for (std::size_t i = 1; i < signal.size(); ++i)
        if ((signal[i - 1] < mean) != (signal[i] < mean)) ++crossings;
    return crossings * static_cast<double>(outputRate) / static_cast<double>(signal.size());
}

// F-number and block to Hz: F × 2^(B - 1) × (M / 144) / 2^20.
double fmFrequencyOf(const NotePitch& pitch)
{
    const int word = pitch_tables::getFNumber(pitch.pitchIndex(), 0);
    return (word & 0x7FF) * std::ldexp(1.0, (word >> 11) - 1) * (chipClock / 144.0) / 1048576.0;
}

double ssgFrequencyOf(const NotePitch& pitch)
{
    return chipClock / (64.0 * pitch_tables::getSSGTonePeriod(pitch.pitchIndex(), 0));
}

/// An FM instrument that sounds one sine: algorithm 7, operator 4 alone, multiple 1.
std::shared_ptr<InstrumentFM> sineInstrument(Instruments& instruments)
{
    auto fm = instruments.fm(0);
    auto& manager = *instruments.manager;
    const int e = fm->getEnvelopeNumber();
    manager.setEnvelopeFMParameter(e, P::AL, 7);
    manager.setEnvelopeFMParameter(e, P::FB, 0);
    for (P tl : {P::TL1, P::TL2, P::TL3})
        manager.setEnvelopeFMParameter(e, tl, 127);
    manager.setEnvelopeFMParameter(e, P::TL4, 0);
    manager.setEnvelopeFMParameter(e, P::ML4, 1);
    return fm;
}

TEST(OPNAControllerSound, FMNotesSoundAtTheTablesPitch)
{
    for (const NotePitch pitch : {note(4, 9), note(2, 0), note(5, 7)}) {
        auto controller = realController();
        Instruments instruments;
        controller->setInstrumentFM(0, sineInstrument(instruments));
        controller->keyOnFM(0, pitch);
        render(*controller, 2048);  // past the attack
        const std::vector<double> tone = render(*controller, 16384);
        ASSERT_GT(rms(tone), 1000.0);
        EXPECT_NEAR(measuredFrequency(tone), fmFrequencyOf(pitch), fmFrequencyOf(pitch) * 0.005)
            << pitch.octave << ":" << pitch.note;
    }
    EXPECT_NEAR(fmFrequencyOf(note(4, 9)), 440.0, 0.5);
}

TEST(OPNAControllerSound, SSGNotesSoundInTheOctaveOfTheirName)
{
    for (const NotePitch pitch : {note(4, 9), note(3, 0), note(5, 4)}) {
        auto controller = realController();
        controller->keyOnSSG(1, pitch);
        render(*controller, 2048);
        const std::vector<double> tone = render(*controller, 16384);
        ASSERT_GT(rms(tone), 100.0);
        const double measured = measuredFrequency(tone);
        EXPECT_NEAR(measured, ssgFrequencyOf(pitch), ssgFrequencyOf(pitch) * 0.005) << pitch.octave;
        // The same note on FM: within the rounding of the tone period, not an octave off.
        EXPECT_NEAR(measured / fmFrequencyOf(pitch), 1.0, 0.01) << pitch.octave;
    }
}

TEST(OPNAControllerSound, SSGTriangleSoundsAtTheEnvelopesPitch)
{
    auto controller = realController();
    Instruments instruments;
    auto ssg = instruments.ssg(0);
    auto& manager = *instruments.manager;
    const int waveform = manager.findFirstFreeWaveformSSG();
    manager.setInstrumentSSGWaveform(0, waveform);
    manager.setInstrumentSSGWaveformEnabled(0, true);
    manager.setWaveformSSGSequenceData(waveform, 0, InstrumentSequenceExtendUnit::fromData(1));
    controller->setInstrumentSSG(0, ssg);
    const NotePitch pitch = note(2, 9);  // triangle period 36 steps: 108.3 Hz
    controller->keyOnSSG(0, pitch);
    render(*controller, 2048);
    const std::vector<double> tone = render(*controller, 32768);
    ASSERT_GT(rms(tone), 100.0);
    const double wanted = chipClock / (2048.0 * pitch_tables::getSSGTriangleEnvelopePeriod(pitch.pitchIndex(), 0));
    EXPECT_NEAR(measuredFrequency(tone), wanted, wanted * 0.01);
    EXPECT_NEAR(wanted / fmFrequencyOf(pitch), 1.0, 0.03);
}

/// ADPCM-B encoding by choosing, sample by sample, the nibble whose decoded value
/// lies nearest (the chip's decoder: X += ±(2m + 1) Δ / 8, Δ scaled by m).
std::vector<std::uint8_t> encodeADPCM(const std::vector<int>& samples)
{
    static constexpr std::array<int, 8> scale = {57, 57, 57, 57, 77, 102, 128, 153};
    int x = 0;
    int delta = 127;
    std::vector<std::uint8_t> bytes;
    std::uint8_t pending = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        int best = 0;
        int bestX = 0;
        int bestError = 1 << 30;
        for (int nibble = 0; nibble < 16; ++nibble) {
            const int m = nibble & 7;
            const int step = (2 * m + 1) * delta / 8;
            const int candidate = std::clamp(x + ((nibble & 8) ? -step : step), -32768, 32767);
            const int error = std::abs(candidate - samples[i]);
            if (error < bestError) {
                bestError = error;
                best = nibble;
                bestX = candidate;
            }
        }
        x = bestX;
        delta = std::clamp(delta * scale[static_cast<std::size_t>(best & 7)] / 64, 127, 24576);
        if (i % 2 == 0) {
            pending = static_cast<std::uint8_t>(best << 4);
        } else {
            bytes.push_back(static_cast<std::uint8_t>(pending | best));
        }
    }
    return bytes;
}

TEST(OPNAControllerSound, ADPCMSamplePlaysAtItsRootAndAnOctaveUp)
{
    // 500 Hz at the root rate: delta-N 0x49CD plays 55466 × 0x49CD / 65536 = 15990 samples a second.
    const double sampleRate = outputRate * static_cast<double>(0x49CD) / 65536.0;
    std::vector<int> wave(16000);
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = static_cast<int>(8000.0 * std::sin(2.0 * M_PI * 500.0 * static_cast<double>(i) / sampleRate));
    const std::vector<std::uint8_t> encoded = encodeADPCM(wave);

    for (const auto& [pitch, wanted] : {std::pair{note(5, 0), 500.0}, std::pair{note(6, 0), 1000.0}}) {
        auto controller = realController();
        Instruments instruments;
        auto adpcm = instruments.adpcm(0);
        auto& manager = *instruments.manager;
        const int n = adpcm->getSampleNumber();
        std::size_t start = 0, stop = 0;
        ASSERT_TRUE(controller->uploadADPCMSample(encoded, start, stop));
        manager.storeSampleADPCMRawSample(n, encoded);
        manager.setSampleADPCMStartAddress(n, start);
        manager.setSampleADPCMStopAddress(n, stop);
        manager.setSampleADPCMRepeatEnabled(n, true);

        controller->setInstrumentADPCM(adpcm);
        controller->keyOnADPCM(pitch);
        render(*controller, 1024);
        const std::vector<double> tone = render(*controller, 16384);
        ASSERT_GT(rms(tone), 500.0) << wanted;
        EXPECT_NEAR(measuredFrequency(tone), wanted, wanted * 0.01);

        // A key off without envelope silences the channel.
        controller->keyOffADPCM();
        render(*controller, 256);
        EXPECT_LT(rms(render(*controller, 4096)), 50.0);
    }
}

TEST(OPNAControllerSound, DrumsAreHeardAndTellApart)
{
    auto silence = realController();
    EXPECT_LT(rms(render(*silence, 4096)), 1.0);

    auto hear = [](int channel) {
        auto controller = realController();
        controller->keyOnRhythm(channel);
        controller->updateRegisterStates();
        return render(*controller, 4096);
    };
    const std::vector<double> bass = hear(0);
    const std::vector<double> hiHat = hear(3);
    EXPECT_GT(rms(bass), 100.0);
    EXPECT_GT(rms(hiHat), 100.0);
    // A bass drum is low, a hi-hat noisy.
    EXPECT_GT(crossingRate(hiHat), 4.0 * crossingRate(bass));

    // Keyed off at once, the drum stops.
    auto stopped = realController();
    stopped->keyOnRhythm(0);
    stopped->updateRegisterStates();
    render(*stopped, 256);
    stopped->keyOffRhythm(0);
    stopped->updateRegisterStates();
    render(*stopped, 256);
    EXPECT_LT(rms(render(*stopped, 2048)), rms(bass) / 10.0);
}
}  // namespace
