#include "chip/opna.hpp"

#include "chip/linear_resampler.hpp"
#include "helpers/fake_real_chip/fake_entries.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using chip::OPNA;

constexpr int chipClock = 7987200;
constexpr std::uint64_t memorySize = 0x40000;

/// What the recording model saw and what it renders, shared with the test since
/// the chip owns the model.
struct ModelProbe
{
    std::vector<std::string> calls;
    std::vector<int> fmRenders;
    std::vector<int> ssgRenders;
    // Rendered samples: the left channel gets `fmLeft` (SSG: `ssgValue`), the right
    // channel its negation.
    std::int32_t fmLeft = 0;
    std::int32_t ssgValue = 0;
    bool fmRamp = false;  // render 0, 1, 2, ... on the left instead
    bool failStart = false;
    // Called with every data write, on the thread that sends it.
    std::function<void()> onData;
};

class RecordingModel final : public chip::Ym2608Interface
{
public:
    explicit RecordingModel(std::shared_ptr<ModelProbe> sharedProbe) : probe(std::move(sharedProbe)) {}

    int start(int clock, int& ssgRate, int dramSize) override
    {
        probe->calls.push_back("start " + std::to_string(clock) + " " + std::to_string(dramSize));
        ssgRate = clock / 32;
        return probe->failStart ? 0 : clock / 144;
    }
    void stop() override { probe->calls.push_back("stop"); }
    void reset() override { probe->calls.push_back("reset"); }
    void writeAddressPort0(std::uint8_t a) override { record("a0", a); }
    void writeAddressPort1(std::uint8_t a) override { record("a1", a); }
    void writeDataPort0(std::uint8_t v) override { data("d0", v); }
    void writeDataPort1(std::uint8_t v) override { data("d1", v); }
    int readData() override { return 0x42; }
    void mixFM(std::int32_t* left, std::int32_t* right, int n) override
    {
        probe->fmRenders.push_back(n);
        for (int i = 0; i < n; ++i) {
            left[i] = probe->fmRamp ? i : probe->fmLeft;
            right[i] = -left[i];
        }
    }
    void mixSSG(std::int32_t* left, std::int32_t* right, int n) override
    {
        probe->ssgRenders.push_back(n);
        std::fill_n(left, n, probe->ssgValue);
        std::fill_n(right, n, -probe->ssgValue);
    }

private:
    std::shared_ptr<ModelProbe> probe;

    void data(const char* what, std::uint8_t byte)
    {
        if (probe->onData) probe->onData();
        record(what, byte);
    }
    void record(const char* what, std::uint8_t byte)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%s %02X", what, byte);
        probe->calls.push_back(text);
    }
};

/// Keeps every write it is given, and its waits as "wait n".
class RecordingLogger final : public chip::AbstractRegisterWriteLogger
{
public:
    RecordingLogger() : AbstractRegisterWriteLogger(fmYm2608) {}
    void setRegister(std::uint32_t address, std::uint8_t value) override
    {
        writes.push_back(fake_real_chip::registerText(address, value));
    }
    std::vector<std::string> writes;

private:
    void flushWait() override { waitSamples = 0; }
};

class OpnaTest : public ::testing::Test
{
protected:
    std::shared_ptr<ModelProbe> probe = std::make_shared<ModelProbe>();

    std::unique_ptr<OPNA> makeChip(int rate)
    {
        return std::make_unique<OPNA>(std::make_unique<RecordingModel>(probe), chipClock, rate, 40, memorySize,
                                      std::make_unique<chip::LinearResampler>(),
                                      std::make_unique<chip::LinearResampler>());
    }

    /// Mixes n frames; returns the left channel (checking the right one mirrors it
    /// where the model rendered mirrored samples).
    std::vector<int> mixLeft(OPNA& chip, std::size_t n)
    {
        std::vector<std::int16_t> out(2 * n, 0x5555);
        chip.mix(out.data(), n);
        std::vector<int> left;
        for (std::size_t i = 0; i < n; ++i)
            left.push_back(out[2 * i]);
        return left;
    }

    void clearRecords()
    {
        probe->calls.clear();
        probe->fmRenders.clear();
        probe->ssgRenders.clear();
    }
};
}  // namespace

TEST_F(OpnaTest, ConstructionStartsAndResetsTheModel)
{
    {
        auto chip = makeChip(44100);
        EXPECT_EQ(probe->calls, (std::vector<std::string>{"start 7987200 262144", "reset"}));
        EXPECT_EQ(chip->getFMRate(), 55466u);
        EXPECT_EQ(chip->getSSGRate(), 249600u);
        EXPECT_EQ(chip->getRate(), 44100u);
        EXPECT_EQ(chip->getDRAMSize(), memorySize);
        EXPECT_EQ(chip->getMaxDuration(), 40u);
        EXPECT_EQ(chip->getRealChipType(), SimpleRealChipInterface::typeNone);
        EXPECT_FALSE(chip->hasConnectedToRealChip());
        probe->calls.clear();
    }
    EXPECT_EQ(probe->calls, std::vector<std::string>{"stop"});

    auto internal = makeChip(0);
    EXPECT_EQ(internal->getRate(), OPNA::defaultRate);
}

TEST_F(OpnaTest, RendersJustEnoughSourceSamples)
{
    struct Case
    {
        int rate;
        std::size_t frames;
        int fm;
        int ssg;
    };
    const Case cases[] = {
        // The first block: up to the sample after the one under the last frame.
        {44100, 512, 644, 2894},
        {48000, 480, 555, 2492},
        // The FM part at its own rate is not resampled; the SSG part still is.
        {55466, 512, 512, 2301},
        // The internal rate: 0.4999955 and 2.2500067 source samples per frame.
        {0, 512, 257, 1151},
    };
    const auto sum = [](const std::vector<int>& renders) {
        double total = 0.0;
        for (int n : renders)
            total += n;
        return total;
    };
    for (const Case& c : cases) {
        auto chip = makeChip(c.rate);
        clearRecords();
        mixLeft(*chip, c.frames);
        EXPECT_EQ(probe->fmRenders, std::vector<int>{c.fm}) << "rate " << c.rate;
        EXPECT_EQ(probe->ssgRenders, std::vector<int>{c.ssg}) << "rate " << c.rate;

        // Over many blocks, whatever their sizes, the model renders exactly the time
        // the frames stand for: no block adds a sample of its own.
        std::size_t frames = c.frames;
        for (std::size_t n : {1, 7, 64, 735, 1, 1, 333, 4096}) {
            mixLeft(*chip, n);
            frames += n;
        }
        const double rate = c.rate == 0 ? OPNA::defaultRate : c.rate;
        // Frame k lies at source position k × ratio; the last frame needs the samples
        // up to the one after it.
        const double fmReach = static_cast<double>(frames - 1) * 55466.0 / rate;
        const double ssgReach = static_cast<double>(frames - 1) * 249600.0 / rate;
        if (c.rate == 55466) {
            EXPECT_EQ(sum(probe->fmRenders), static_cast<double>(frames));
        } else {
            EXPECT_NEAR(sum(probe->fmRenders), fmReach + 1.5, 0.5) << "rate " << c.rate;
        }
        EXPECT_NEAR(sum(probe->ssgRenders), ssgReach + 1.5, 0.5) << "rate " << c.rate;
    }
}

TEST_F(OpnaTest, SetRateRetargetsBothResamplers)
{
    auto chip = makeChip(44100);
    chip->setRate(0);
    EXPECT_EQ(chip->getRate(), OPNA::defaultRate);
    clearRecords();
    mixLeft(*chip, 512);
    EXPECT_EQ(probe->fmRenders, std::vector<int>{257});
    EXPECT_EQ(probe->ssgRenders, std::vector<int>{1151});

    // The FM part at its own rate passes through untouched.
    chip->setRate(55466);
    chip->setVolumeFM(7.5);
    chip->setMasterVolume(100);
    probe->fmRamp = true;
    const auto left = mixLeft(*chip, 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(left[static_cast<std::size_t>(i)], i);
}

TEST_F(OpnaTest, MixSaturatesAndTruncatesTowardZero)
{
    auto chip = makeChip(55466);
    chip->setVolumeFM(7.5);     // gain 1
    chip->setMasterVolume(10);  // a factor of 0.1 makes the fractions
    const struct
    {
        std::int32_t fm;
        int left;
        int right;  // from the negated sample
    } cases[] = {
        {327679, 32767, -32767},                             // 32767.9, -32767.9
        {400000, 32767, -32768},  {-327685, -32768, 32767},  // -32768.5, 32768.5
        {-327680, -32768, 32767}, {-9, 0, 0},                // -0.9, 0.9
        {123456, 12345, -12345},
    };
    for (const auto& c : cases) {
        probe->fmLeft = c.fm;
        std::vector<std::int16_t> out(4);
        chip->mix(out.data(), 2);
        EXPECT_EQ(out,
                  (std::vector<std::int16_t>{static_cast<std::int16_t>(c.left), static_cast<std::int16_t>(c.right),
                                             static_cast<std::int16_t>(c.left), static_cast<std::int16_t>(c.right)}))
            << c.fm;
    }
}

TEST_F(OpnaTest, LevelsAndMasterVolumeScaleTheParts)
{
    EXPECT_DOUBLE_EQ(OPNA::levelToGain(7.5), 1.0);
    EXPECT_DOUBLE_EQ(OPNA::levelToGain(0.0), 0.4216965034285822);
    EXPECT_DOUBLE_EQ(OPNA::levelToGain(-12.5), 0.1);

    auto chip = makeChip(44100);
    chip->setMasterVolume(100);
    probe->fmLeft = 1000;
    probe->ssgValue = 234;
    chip->setVolumeFM(7.5);
    chip->setVolumeSSG(7.5);
    EXPECT_EQ(mixLeft(*chip, 64), std::vector<int>(64, 1234));  // unscaled and summed

    chip->setVolumeFM(-12.5);  // 100
    chip->setVolumeSSG(7.5);
    chip->setMasterVolume(50);
    EXPECT_EQ(mixLeft(*chip, 64), std::vector<int>(64, 167));  // (100 + 234) / 2

    // Levels without a finite gain are refused: the mix stays as it was.
    chip->setVolumeFM(std::nan(""));
    chip->setVolumeSSG(1e6);
    EXPECT_EQ(mixLeft(*chip, 64), std::vector<int>(64, 167));

    // Both start at 0 dB.
    auto fresh = makeChip(44100);
    fresh->setMasterVolume(100);
    EXPECT_EQ(mixLeft(*fresh, 4), std::vector<int>(4, 520));  // 1234 × 0.4216965
}

TEST_F(OpnaTest, EmptyMixRendersAndWritesNothing)
{
    auto chip = makeChip(44100);
    clearRecords();
    std::int16_t untouched[2] = {0x1111, 0x2222};
    chip->mix(untouched, 0);
    EXPECT_TRUE(probe->fmRenders.empty());
    EXPECT_TRUE(probe->ssgRenders.empty());
    EXPECT_EQ(untouched[0], 0x1111);
    EXPECT_EQ(untouched[1], 0x2222);
}

TEST_F(OpnaTest, LongMixesArePiecedToFitTheBuffers)
{
    // One tick at 1 Hz on a long device buffer, at a low and a common output rate,
    // and below the lowest rate the chip accepts.
    for (int rate : {1000, 44100, 192000, 1}) {
        auto chip = makeChip(rate);
        chip->setVolumeFM(7.5);
        chip->setVolumeSSG(7.5);
        chip->setMasterVolume(100);
        probe->fmLeft = 300;
        probe->ssgValue = 20;
        clearRecords();
        const std::size_t frames = 70000;
        const auto left = mixLeft(*chip, frames);
        for (const auto* renders : {&probe->fmRenders, &probe->ssgRenders}) {
            ASSERT_FALSE(renders->empty());
            EXPECT_LE(*std::max_element(renders->begin(), renders->end()), 65536) << "rate " << rate;
        }
        EXPECT_EQ(std::count(left.begin(), left.end(), 320), static_cast<long>(frames)) << "rate " << rate;
    }
    auto slow = makeChip(1);
    EXPECT_EQ(slow->getRate(), OPNA::minRate);
}

TEST_F(OpnaTest, BlockEdgeDoesNotReadAnEarlierBlock)
{
    // Upsampling: the last output frame of a block lies past the last rendered sample.
    auto chip = makeChip(96000);
    chip->setVolumeFM(7.5);
    chip->setMasterVolume(100);
    probe->fmLeft = 5000;
    mixLeft(*chip, 1024);  // leaves 5000 all over the render buffer
    probe->fmLeft = 1000;
    // The step from 5000 to 1000 is interpolated once; after it, only what was
    // rendered since is heard.
    const auto step = mixLeft(*chip, 5);
    for (std::size_t i = 1; i < step.size(); ++i) {
        EXPECT_LE(step[i], step[i - 1]);
        EXPECT_GE(step[i], 1000);
    }
    EXPECT_EQ(step.back(), 1000);
    for (std::size_t n : {1, 2, 3, 7, 100}) {
        EXPECT_EQ(mixLeft(*chip, n), std::vector<int>(n, 1000)) << n << " frames";
    }
}

TEST_F(OpnaTest, AResetStartsTheOutputAfreshAsANewChipDoes)
{
    // After a reset the first frames must not lean on the samples of the previous
    // render (an export after playback would start with a click).
    for (const int rate : {44100, 96000, 22050}) {
        SCOPED_TRACE(rate);
        probe->fmLeft = 1000;
        auto fresh = makeChip(rate);
        fresh->setVolumeFM(0.0);
        const auto expected = mixLeft(*fresh, 64);

        auto chip = makeChip(rate);
        chip->setVolumeFM(0.0);
        probe->fmLeft = 20000;
        mixLeft(*chip, 1001);  // leaves the position between two samples, 20000 behind it
        chip->reset();
        probe->fmLeft = 1000;
        EXPECT_EQ(mixLeft(*chip, 64), expected);
    }
}

TEST_F(OpnaTest, WritesReachTheModelOnTheirPort)
{
    auto chip = makeChip(44100);
    probe->calls.clear();
    chip->setRegister(0x028, 0xF0);
    chip->setRegister(0x1A4, 0x22);
    EXPECT_EQ(chip->getRegister(0x105), 0x42);
    chip->reset();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"a0 28", "d0 F0", "a1 A4", "d1 22", "a1 05", "reset"}));
}

// Queued writes take no lock; they reach the model in their order, before anything
// that takes the lock next: a send, a mix, a direct write, a read or a reset.
TEST_F(OpnaTest, QueuedWritesReachTheModelInOrderWithTheNextLock)
{
    auto chip = makeChip(44100);
    clearRecords();
    chip->queueRegister(0x028, 0xF0);
    chip->queueRegister(0x1A4, 0x22);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(chip->sendQueuedRegisters());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"a0 28", "d0 F0", "a1 A4", "d1 22"}));

    probe->calls.clear();
    chip->queueRegister(0x007, 0x38);
    mixLeft(*chip, 16);
    chip->queueRegister(0x008, 0x0F);
    chip->setRegister(0x009, 0x0E);
    chip->queueRegister(0x00A, 0x0D);
    EXPECT_EQ(chip->getRegister(0x00B), 0x42);
    chip->queueRegister(0x00C, 0x0C);
    chip->reset();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"a0 07", "d0 38", "a0 08", "d0 0F", "a0 09", "d0 0E", "a0 0A",
                                                      "d0 0D", "a0 0B", "a0 0C", "d0 0C", "reset"}));

    // A full queue sends what it holds at once, and then the write that did not fit.
    probe->calls.clear();
    const std::size_t count = chip::RegisterWriteQueue::capacity + 1;
    for (std::size_t i = 0; i < count; ++i)
        chip->queueRegister(0x100 | static_cast<std::uint32_t>(i & 0xFF), static_cast<std::uint8_t>(i >> 8));
    ASSERT_EQ(probe->calls.size(), 2 * count);
    EXPECT_EQ(probe->calls[2 * 0x1FF], "a1 FF");
    EXPECT_EQ(probe->calls[2 * 0x1FF + 1], "d1 01");
    EXPECT_EQ(probe->calls.back(), "d1 20");  // 8192 >> 8
}

TEST_F(OpnaTest, AQueuedResetHappensInItsPlaceAmongTheWrites)
{
    auto chip = makeChip(44100);
    clearRecords();
    chip->queueRegister(0x028, 0xF0);
    chip->queueReset();
    chip->queueRegister(0x029, 0x80);
    EXPECT_TRUE(probe->calls.empty());
    mixLeft(*chip, 16);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"a0 28", "d0 F0", "reset", "a0 29", "d0 80"}));
}

// The mix runs on the audio thread and never waits: while another thread holds the
// chip's lock its frames are silence, and what is queued waits for the next mix.
TEST_F(OpnaTest, AMixWhileTheLockIsHeldIsSilenceAndLeavesTheQueueToTheNext)
{
    probe->fmLeft = 10000;
    auto chip = makeChip(44100);
    const std::vector<int> sound = mixLeft(*chip, 32);
    ASSERT_NE(sound, std::vector<int>(32, 0));

    std::promise<void> holding;
    std::promise<void> letGo;
    std::shared_future<void> released = letGo.get_future().share();
    bool armed = true;
    probe->onData = [&] {
        if (!armed) return;
        armed = false;
        holding.set_value();
        released.wait();
    };
    std::thread holder([&] { chip->setRegister(0x028, 0xF0); });  // stops inside the lock
    holding.get_future().wait();
    chip->queueRegister(0x029, 0x80);
    auto mixed = std::async(std::launch::async, [&] { return mixLeft(*chip, 32); });
    const bool returned = mixed.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    letGo.set_value();
    holder.join();
    ASSERT_TRUE(returned) << "the mix waited for the lock";
    EXPECT_EQ(mixed.get(), std::vector<int>(32, 0));

    clearRecords();
    EXPECT_NE(mixLeft(*chip, 32), std::vector<int>(32, 0));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"a0 29", "d0 80"}));
}

TEST_F(OpnaTest, LoggerTakesTheWritesInPlaceOfTheModel)
{
    fake_real_chip::CallLog realChipLog;
    fake_real_chip::EntryScope entries(realChipLog);
    fake_real_chip::ScciManager manager(realChipLog);
    fake_real_chip::currentManager = &manager;

    auto chip = makeChip(44100);
    ASSERT_TRUE(chip->connectToRealChip(SimpleRealChipInterface::typeScci,
                                        RealChipEntry::of(&fake_real_chip::getSoundInterfaceManager)));
    realChipLog.clear();
    probe->calls.clear();

    auto logger = std::make_shared<RecordingLogger>();
    chip->setRegisterWriteLogger(logger);
    chip->setRegister(0x028, 0xF0);
    chip->setRegister(0x1A4, 0x22);
    chip->setRegisterWriteLogger(nullptr);
    chip->setRegister(0x007, 0x38);

    EXPECT_EQ(logger->writes, (std::vector<std::string>{"028 F0", "1A4 22"}));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"a0 07", "d0 38"}));
    // The real chip hears everything, export or not.
    EXPECT_EQ(realChipLog, (fake_real_chip::CallLog{"chip.setRegister 028 F0", "chip.setRegister 1A4 22",
                                                    "chip.setRegister 007 38"}));
}

TEST_F(OpnaTest, RealChipKindsComeAndGo)
{
    fake_real_chip::CallLog log;
    fake_real_chip::EntryScope entries(log);
    fake_real_chip::C86Base base(log, {1});
    fake_real_chip::currentBase = &base;
    fake_real_chip::ScciManager manager(log, false);  // no YM2608 on the SCCI side
    fake_real_chip::currentManager = &manager;

    auto chip = makeChip(44100);
    EXPECT_TRUE(chip->connectToRealChip(SimpleRealChipInterface::typeC86ctl,
                                        RealChipEntry::of(&fake_real_chip::createInstance)));
    EXPECT_EQ(chip->getRealChipType(), SimpleRealChipInterface::typeC86ctl);
    EXPECT_TRUE(chip->hasConnectedToRealChip());
    log.clear();

    chip->setVolumeSSG(-3.0);
    chip->reset();
    chip->setRegister(0x1A4, 0x22);
    EXPECT_EQ(log, (fake_real_chip::CallLog{"module0.setSSGVolume 38", "chip0.reset", "chip0.out 1A4 22"}));

    // The same kind again reconnects through the interface of that kind.
    EXPECT_TRUE(chip->connectToRealChip(SimpleRealChipInterface::typeC86ctl,
                                        RealChipEntry::of(&fake_real_chip::createInstance)));
    EXPECT_EQ(base.referencesHeld(), 3);

    // Another kind replaces the interface; its connection can fail without harm.
    EXPECT_FALSE(chip->connectToRealChip(SimpleRealChipInterface::typeScci,
                                         RealChipEntry::of(&fake_real_chip::getSoundInterfaceManager)));
    EXPECT_EQ(base.referencesHeld(), 0);
    EXPECT_EQ(chip->getRealChipType(), SimpleRealChipInterface::typeScci);
    EXPECT_FALSE(chip->hasConnectedToRealChip());

    // Kind 0 (or any unknown kind) goes back to no real chip, which always "connects".
    EXPECT_TRUE(chip->connectToRealChip(7, nullptr));
    EXPECT_EQ(chip->getRealChipType(), SimpleRealChipInterface::typeNone);
    EXPECT_FALSE(chip->hasConnectedToRealChip());
    probe->calls.clear();
    chip->setRegister(0x028, 0x00);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"a0 28", "d0 00"}));
}

TEST_F(OpnaTest, ModelThatCannotStartRendersSilence)
{
    probe->failStart = true;
    auto chip = makeChip(44100);
    chip->setMasterVolume(100);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"start 7987200 262144"});
    chip->setRegister(0x028, 0xF0);
    EXPECT_EQ(chip->getRegister(0x00), 0);
    EXPECT_EQ(mixLeft(*chip, 512), std::vector<int>(512, 0));
    EXPECT_TRUE(probe->fmRenders.empty());
    EXPECT_TRUE(probe->ssgRenders.empty());
}
