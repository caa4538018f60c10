// An SSG write lands on the SSG sample the chip gives it: a write at FM sample t reaches
// the chip at master clock 144 t and first moves SSG sample ceil(4.5 t) (clock / 32).
// At tone period 0 the tone flips on every SSG sample, so the sample a write lands on
// decides the tone's state from there on; the figures below are those of a reference
// emulator of the chip, and a die-level model agrees with them on which starts low.

#include "chip/block_core_adaptor.hpp"
#include "chip/linear_resampler.hpp"
#include "chip/opna.hpp"
#include "chip/register_log_player.hpp"
#include "chip/sample_step_core_adaptor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace chip
{
namespace
{
constexpr int standardClock = 7987200;

/// A model that keeps every SSG sample the chip object or the log player has it render.
class SsgRecorder final : public Ym2608Interface
{
public:
    SsgRecorder(std::unique_ptr<Ym2608Interface> model, std::vector<std::int32_t>& heardSamples)
        : model_(std::move(model)), samples(heardSamples)
    {}

    int start(int clock, int& ssgRate, int dramSize) override { return model_->start(clock, ssgRate, dramSize); }
    void stop() override { model_->stop(); }
    void reset() override { model_->reset(); }
    void writeAddressPort0(std::uint8_t address) override { model_->writeAddressPort0(address); }
    void writeAddressPort1(std::uint8_t address) override { model_->writeAddressPort1(address); }
    void writeDataPort0(std::uint8_t value) override { model_->writeDataPort0(value); }
    void writeDataPort1(std::uint8_t value) override { model_->writeDataPort1(value); }
    int readData() override { return model_->readData(); }
    void mixFM(std::int32_t* left, std::int32_t* right, int n) override { model_->mixFM(left, right, n); }
    void mixSSG(std::int32_t* left, std::int32_t* right, int n) override
    {
        model_->mixSSG(left, right, n);
        samples.insert(samples.end(), left, left + n);
    }

private:
    std::unique_ptr<Ym2608Interface> model_;
    std::vector<std::int32_t>& samples;
};

/// Power-on state with the mixer off; N FM samples; the tone period (0x11C) of channel
/// A; 2 samples later its tone on; 2 later its full level; then long enough for a rise.
std::vector<RegisterWrite> periodZeroLog(std::uint64_t n)
{
    return {{0, 0x29, 0x80}, {0, 0x07, 0x3F}, {0, 0x08, 0x00},     {0, 0x09, 0x00},    {0, 0x0A, 0x00},
            {n, 0x00, 0x1C}, {n, 0x01, 0x01}, {n + 2, 0x07, 0x3E}, {n + 4, 0x08, 0x0F}};
}
constexpr std::uint64_t tailSamples = 3000;

/// The SSG sample on which the output first steps up (channel A alone can sound).
int firstRise(const std::vector<std::int32_t>& samples)
{
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i] - samples[i - 1] > SsgEngine::fullChannelLevel) return static_cast<int>(i);
    return -1;
}

using ModelMaker = std::function<std::unique_ptr<Ym2608Interface>()>;

int riseThroughThePlayer(const ModelMaker& makeModel, std::uint64_t n)
{
    std::vector<std::int32_t> samples;
    SsgRecorder model(makeModel(), samples);
    int ssgRate = 0;
    const int fmRate = model.start(standardClock, ssgRate, 1024);
    model.reset();
    samples.clear();
    RegisterLogPlayer player(model, fmRate, ssgRate);
    player.play(periodZeroLog(n), n + 4 + tailSamples, nullptr);
    model.stop();
    return firstRise(samples);
}

// The chip object at the FM rate: each FM sample is one output frame.
int riseThroughTheChip(const ModelMaker& makeModel, std::uint64_t n)
{
    std::vector<std::int32_t> samples;
    auto recorder = std::make_unique<SsgRecorder>(makeModel(), samples);
    OPNA chip(std::move(recorder), standardClock, standardClock / 144, 40, 1024, std::make_unique<LinearResampler>(),
              std::make_unique<LinearResampler>());
    samples.clear();
    std::vector<std::int16_t> out(2 * (n + tailSamples));
    std::uint64_t at = 0;
    for (const RegisterWrite& write : periodZeroLog(n)) {
        if (write.sample > at) chip.mix(out.data(), write.sample - at);
        at = write.sample;
        chip.setRegister(write.address, write.value);
    }
    chip.mix(out.data(), tailSamples);
    return firstRise(samples);
}

struct RiseCase
{
    std::uint64_t n;
    int rise;  // SSG sample
};

struct Core
{
    const char* name;
    ModelMaker make;
};

class SsgWriteTiming : public testing::TestWithParam<Core>
{};

TEST_P(SsgWriteTiming, AWriteAtAnOddFmSampleLandsOnTheSsgSampleAfterIt)
{
    const RiseCase cases[] = {{10, 63}, {11, 334}, {12, 337}, {13, 78}, {23, 388}, {24, 391}, {30, 153}, {31, 424}};
    for (const RiseCase& c : cases) {
        SCOPED_TRACE("N = " + std::to_string(c.n));
        EXPECT_NEAR(riseThroughThePlayer(GetParam().make, c.n), c.rise, 2);
        EXPECT_NEAR(riseThroughTheChip(GetParam().make, c.n), c.rise, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(BothCores, SsgWriteTiming,
                         testing::Values(Core{"Block", [] { return std::make_unique<BlockCoreAdaptor>(); }},
                                         Core{"SampleStep", [] { return std::make_unique<SampleStepCoreAdaptor>(); }}),
                         [](const testing::TestParamInfo<Core>& testInfo) { return std::string(testInfo.param.name); });

// The chip object keeps FM and SSG on one time line however long it plays: a write
// made twenty seconds in lands on the SSG sample 4.5 times its FM sample, as at the
// start (the rates cut from the clock, 55466 and 249600 Hz, would drift 60 SSG samples
// apart by then).
TEST(SsgWriteTiming, TheChipKeepsBothPartsOnOneTimeLineAtAnyOutputRate)
{
    for (const int rate : {44100, 48000, standardClock / 144}) {
        SCOPED_TRACE(rate);
        std::vector<std::int32_t> samples;
        OPNA chip(std::make_unique<SsgRecorder>(std::make_unique<BlockCoreAdaptor>(), samples), standardClock, rate, 40,
                  1024, std::make_unique<LinearResampler>(), std::make_unique<LinearResampler>());
        chip.setRegister(0x07, 0x3E);
        std::vector<std::int16_t> out(2 * 1024);
        std::size_t frames = 0;
        std::size_t ssgSamples = 0;
        while (frames < static_cast<std::size_t>(rate) * 20) {
            samples.clear();
            chip.mix(out.data(), 735);
            frames += 735;
            ssgSamples += samples.size();
        }
        samples.clear();
        chip.setRegister(0x08, 0x0F);  // tone A at period 0 starts sounding
        chip.mix(out.data(), 735);
        const double fmSamples = static_cast<double>(frames) * (standardClock / 144) / rate;
        const int rise = firstRise(samples);
        ASSERT_GE(rise, 0);
        // The FM part runs a sample or two ahead of the output for its interpolation.
        EXPECT_NEAR(static_cast<double>(ssgSamples) + rise, 4.5 * fmSamples, 4.5 * 3);
    }
}
}  // namespace
}  // namespace chip
