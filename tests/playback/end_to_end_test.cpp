// A small module built in memory plays through the song player, the YM2608
// controller, the chip object and our emulation core into 16-bit audio.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "song_player_test_support.hpp"

namespace
{
using namespace player_test;

constexpr int chipClock = 7987200;
constexpr int outputRate = 44100;
constexpr int tickRate = 60;
constexpr int framesPerTick = outputRate / tickRate;
constexpr int ticksPerOrder = 8 * 3;  // eight steps at speed 3

std::shared_ptr<OPNAController> makeEmulatedController(int emulator)
{
    auto controller = std::make_shared<OPNAController>(emulator, chipClock, outputRate, 40);
    controller->setMasterVolume(100);
    return controller;
}

/// ADPCM-B encoding, nibble by nibble choosing the code whose decoded value comes
/// closest (the decoder: X += sign × (2m + 1) × step / 8, then the step scales by
/// the factor of m).
std::vector<std::uint8_t> encodeADPCMB(const std::vector<int>& pcm)
{
    static constexpr std::array<int, 8> factors = {57, 57, 57, 57, 77, 102, 128, 153};
    int x = 0;
    int step = 127;
    std::vector<std::uint8_t> bytes((pcm.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        int bestCode = 0;
        int bestX = 0;
        long bestError = -1;
        for (int code = 0; code < 16; ++code) {
            const int m = code & 7;
            const int delta = (2 * m + 1) * step / 8;
            const int next = std::clamp(x + ((code & 8) ? -delta : delta), -32768, 32767);
            const long error = std::labs(static_cast<long>(next) - pcm[i]);
            if (bestError < 0 || error < bestError) {
                bestError = error;
                bestCode = code;
                bestX = next;
            }
        }
        x = bestX;
        step = std::clamp(step * factors[static_cast<std::size_t>(bestCode & 7)] / 64, 127, 24576);
        bytes[i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? bestCode << 4 : bestCode);
    }
    return bytes;
}

struct Rendered
{
    std::vector<std::int16_t> frames;  // interleaved left, right

    /// The left samples of ticks first to last (exclusive).
    std::vector<int> left(int firstTick, int lastTick) const
    {
        std::vector<int> samples;
        for (std::size_t i = static_cast<std::size_t>(firstTick) * framesPerTick;
             i < static_cast<std::size_t>(lastTick) * framesPerTick && 2 * i < frames.size(); ++i)
            samples.push_back(frames[2 * i]);
        return samples;
    }
};

double rms(const std::vector<int>& samples)
{
    double sum = 0.0;
    for (int sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

/// Frequency from the first and last rising zero crossings, interpolated.
double measuredFrequency(const std::vector<int>& samples)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at = static_cast<double>(i - 1) +
                              static_cast<double>(-samples[i - 1]) / static_cast<double>(samples[i] - samples[i - 1]);
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return static_cast<double>(crossings - 1) * outputRate / (last - first);
}

/// An FM instrument of one carrier: a sine at the note's pitch.
void makeSineFM(Rig& rig, int number)
{
    using P = FMEnvelopeParameter;
    InstrumentsManager& manager = *rig.instruments;
    rig.fmInstrument(number);
    const int envelope = manager.getInstrumentFMEnvelope(number);
    manager.setEnvelopeFMParameter(envelope, P::AL, 7);
    manager.setEnvelopeFMParameter(envelope, P::FB, 0);
    manager.setEnvelopeFMParameter(envelope, P::TL1, 0);
    manager.setEnvelopeFMParameter(envelope, P::ML1, 1);
    for (P silent : {P::TL2, P::TL3, P::TL4})
        manager.setEnvelopeFMParameter(envelope, silent, 127);
}

class EndToEnd : public ::testing::TestWithParam<int>
{};

TEST_P(EndToEnd, ASmallModulePlaysIntoSound)
{
    Rig rig(5, 8, SongType::STANDARD, makeEmulatedController(GetParam()));
    rig.song().setSpeed(3);
    InstrumentsManager& manager = *rig.instruments;

    // FM 0: one carrier, a sine at the note's pitch.
    makeSineFM(rig, 0);
    // SSG 1: the default square wave.
    rig.instrument(1, InstrumentType::SSG);
    // ADPCM 2: a 500 Hz sine recorded at the sample's root rate (about 16 kHz).
    rig.instrument(2, InstrumentType::ADPCM);
    manager.setInstrumentADPCMSample(2, 0);
    std::vector<int> sine(4800);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int>(12000.0 * std::sin(2.0 * M_PI * 500.0 * static_cast<double>(i) / 16000.0));
    const std::vector<std::uint8_t> sample = encodeADPCMB(sine);
    manager.storeSampleADPCMRawSample(0, sample);
    std::size_t start = 0;
    std::size_t stop = 0;
    ASSERT_TRUE(rig.opna->uploadADPCMSample(sample, start, stop));
    manager.setSampleADPCMStartAddress(0, start);
    manager.setSampleADPCMStopAddress(0, stop);

    // Order 0 FM alone, 1 SSG alone, 2 drums alone, 3 ADPCM alone, 4 all together.
    rig.note(fm1, 0, 0, 57, 0, 0);  // A4
    rig.note(fm1, 1, 0, -2);
    rig.note(ssg1, 1, 0, 60, 1, 15);
    rig.note(ssg1, 2, 0, -2);
    for (int step : {0, 4})
        rig.note(bassDrum, 2, step, 0);
    for (int step : {2, 6})
        rig.note(snareDrum, 2, step, 0);
    rig.note(adpcmTrackNumber, 3, 0, 60, 2);
    rig.note(adpcmTrackNumber, 4, 0, -2);
    rig.note(fm1, 4, 0, 57);
    rig.note(ssg1, 4, 0, 64);
    rig.note(bassDrum, 4, 0, 0);
    rig.note(adpcmTrackNumber, 4, 2, 60);
    rig.effect(fm1, 4, 7, 0, "0C", 0);

    rig.player->playFromStart();
    Rendered rendered;
    rendered.frames.resize(static_cast<std::size_t>(2 * framesPerTick * (5 * ticksPerOrder + 6)));
    for (int tick = 0; tick < 5 * ticksPerOrder + 6; ++tick) {
        rig.tick();
        rig.opna->mixSamples(rendered.frames.data() + 2 * framesPerTick * tick, framesPerTick);
    }
    EXPECT_EQ(rig.position(), (Position{-1, -1}));  // the song end stopped it

    // Each part sounds on its own, past the release of the part before.
    for (int order = 0; order < 5; ++order) {
        SCOPED_TRACE(order);
        EXPECT_GT(rms(rendered.left(order * ticksPerOrder + 6, (order + 1) * ticksPerOrder)), 300.0);
    }
    EXPECT_EQ(rms(rendered.left(5 * ticksPerOrder + 1, 5 * ticksPerOrder + 6)), 0.0);
    const auto clipped = std::count_if(rendered.frames.begin(), rendered.frames.end(),
                                       [](std::int16_t s) { return s == 32767 || s == -32768; });
    EXPECT_EQ(clipped, 0);

    // The held FM note, past its attack.
    const double frequency = measuredFrequency(rendered.left(4, ticksPerOrder - 2));
    EXPECT_NEAR(frequency, 440.0, 440.0 * 0.005);
}

/// Puts a 0X/0Y + 0Z pair for every register up to 0x6B of either bank, with three
/// values, into the song's first steps; gives the writes in the order they go out
/// and the last step used.
Writes writeEveryRegister(Rig& rig, int& lastStep)
{
    rig.song().setSpeed(1);
    const std::vector<TrackDescriptor> tracks = rig.song().getTrackDescriptors();
    const int pairsPerStep = 2 * static_cast<int>(tracks.size());
    Writes sent;
    int pair = 0;
    for (int value : {0xFF, 0x00, 0xA5}) {
        for (int bank = 0; bank < 2; ++bank) {
            for (int registerNumber = 0; registerNumber <= 0x6B; ++registerNumber, ++pair) {
                const int slot = pair % pairsPerStep;
                const int column = 2 * (slot % 2);
                lastStep = pair / pairsPerStep;
                rig.effect(slot / 2, 0, lastStep, column, bank == 0 ? "0X" : "0Y", registerNumber);
                rig.effect(slot / 2, 0, lastStep, column + 1, "0Z", value);
                sent.push_back({static_cast<std::uint32_t>(bank * 0x100 + registerNumber), value});
            }
        }
    }
    for (const TrackDescriptor& track : tracks)
        rig.note(track.number, 0, 0, 48);
    return sent;
}

TEST(EndToEndDirectWrites, ReachTheChipInTheirOrder)
{
    Rig rig(1, 64);
    int lastStep = 0;
    const Writes sent = writeEveryRegister(rig, lastStep);
    ASSERT_LT(lastStep, 64);
    rig.player->playFromStart();
    rig.take();
    rig.ticks(lastStep + 1);
    const Writes written = rig.take();
    auto next = written.begin();
    for (const Write& write : sent) {
        next = std::find(next, written.end(), write);
        ASSERT_NE(next, written.end()) << write;
    }
}

TEST_P(EndToEnd, EveryRegisterAModuleCanWriteLeavesTheChipWorking)
{
    // Among them the prescaler, the timers, the ADPCM memory port and the key
    // registers: the chip must bound every one, and a start afterwards must find it
    // in tune.
    Rig rig(2, 64, SongType::STANDARD, makeEmulatedController(GetParam()));
    int lastStep = 0;
    writeEveryRegister(rig, lastStep);
    makeSineFM(rig, 0);
    rig.note(fm1, 1, 0, 57, 0, 0);  // A4, in the order after the writes
    rig.player->playFromStart();
    std::vector<std::int16_t> frames(2 * framesPerTick);
    for (int tick = 0; tick <= lastStep + 4; ++tick) {
        rig.tick();
        rig.opna->mixSamples(frames.data(), framesPerTick);
    }
    EXPECT_EQ(rig.position().order, 0);  // still playing through the writes
    rig.player->stopPlayback();

    rig.player->playSong(1);
    Rendered rendered;
    constexpr int ticks = 40;
    rendered.frames.resize(static_cast<std::size_t>(2 * framesPerTick * ticks));
    for (int tick = 0; tick < ticks; ++tick) {
        rig.tick();
        rig.opna->mixSamples(rendered.frames.data() + 2 * framesPerTick * tick, framesPerTick);
    }
    const std::vector<int> note = rendered.left(4, ticks);
    EXPECT_GT(rms(note), 300.0);
    EXPECT_NEAR(measuredFrequency(note), 440.0, 440.0 * 0.005);
}

INSTANTIATE_TEST_SUITE_P(Emulators, EndToEnd, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& testInfo) {
                             return testInfo.param == 0 ? std::string("Block") : std::string("SampleStep");
                         });
}  // namespace
