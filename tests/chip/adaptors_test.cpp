// The two adaptors of our core behind the emulator seam.

#include "chip/block_core_adaptor.hpp"
#include "chip/sample_step_core_adaptor.hpp"
#include "chip/register_log_player.hpp"
#include "fm_test_support.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <vector>

namespace chip
{
namespace
{
// Dividing by 144 gives an FM rate of 55466 (55466.67 cut by integer division) and dividing by 32
// gives an SSG rate of exactly 249600.
constexpr int standardClock = 7987200;

// Runs the same tests on both adaptors. The fixture is a template, so the test bodies must reach
// its members through this->.
template <typename Adaptor>
class AdaptorTest : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the bodies may rely on a started
    // model. start also fills ssgRate by reference.
    void SetUp() override { ASSERT_EQ(adaptor.start(standardClock, ssgRate, 0x40000), standardClock / 144); }

    // Takes a nine-bit address: 0x00 to 0xFF go to port 0, 0x100 and up to port 1.
    void writeRegister(unsigned address, std::uint8_t value) { test::writeRegister(adaptor, address, value); }

    // Throws the samples away. It serves to move the chip forward by n FM samples, which is what
    // lets queued writes land.
    void mixFm(int n)
    {
        std::vector<std::int32_t> left(static_cast<std::size_t>(n)), right(static_cast<std::size_t>(n));
        adaptor.mixFM(left.data(), right.data(), n);
    }

    /// Lets a sample-step adaptor take every queued write.
    void settle() { mixFm(20000); }

    Adaptor adaptor;
    int ssgRate = 0;
};

using Adaptors = testing::Types<BlockCoreAdaptor, SampleStepCoreAdaptor>;
TYPED_TEST_SUITE(AdaptorTest, Adaptors);

TYPED_TEST(AdaptorTest, StartGivesTheChipsRatesAndTheMemorySize)
{
    EXPECT_EQ(this->ssgRate, 249600);
    ASSERT_NE(this->adaptor.core(), nullptr);
    EXPECT_EQ(this->adaptor.core()->adpcmB().memorySize(), 0x40000u);

    // Other numbers than in SetUp, so a fixed rate or memory size would show: 4000000 / 144 is
    // 27777 and 4000000 / 32 is 125000. A memory size that is no power of two is kept as given.
    TypeParam small;
    int rate = 0;
    EXPECT_EQ(small.start(4000000, rate, 1000), 4000000 / 144);
    EXPECT_EQ(rate, 4000000 / 32);
    EXPECT_EQ(small.core()->adpcmB().memorySize(), 1000u);

    TypeParam failed;
    // Preset to a value start cannot give, so the 3 below (100 / 32) shows that the SSG rate is
    // written even when the start fails. The FM rate is 100 / 144, which is 0.
    rate = -1;
    EXPECT_EQ(failed.start(100, rate, 1000), 0);  // no FM rate at all: no model
    EXPECT_EQ(rate, 3);
    EXPECT_EQ(failed.core(), nullptr);
    // Filled with ones so that the zeros below show the mixes writing silence when there is no
    // model, rather than leaving the buffers alone.
    std::int32_t left[4] = {1, 1, 1, 1}, right[4] = {1, 1, 1, 1};
    failed.mixFM(left, right, 4);
    failed.mixSSG(left, right, 4);
    EXPECT_EQ(left[3], 0);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(failed.readData(), 0);

    this->adaptor.stop();
    EXPECT_EQ(this->adaptor.core(), nullptr);
}

TYPED_TEST(AdaptorTest, BusLinesReachTheirPorts)
{
    this->writeRegister(0x00, 0x5A);  // SSG, port 0
    this->writeRegister(0x29, 0x80);
    // ADPCM-B memory, port 1: one block written through the data port.
    this->writeRegister(0x100, 0x60);
    // Start and end address are both 1, counted in blocks of 32 bytes with the end included. The
    // upload therefore fills bytes 32 to 63, low address byte first and high byte second.
    this->writeRegister(0x101, 0x02);
    this->writeRegister(0x102, 0x01);
    this->writeRegister(0x103, 0x00);
    this->writeRegister(0x104, 0x01);
    this->writeRegister(0x105, 0x00);
    for (std::uint8_t i = 0; i < 32; ++i)
        this->writeRegister(0x108, static_cast<std::uint8_t>(0xA0 + i));
    this->writeRegister(0x100, 0x00);
    // The sample-step adaptor still has these writes in its queue, and the core would show the old
    // state. For the block adaptor this just renders.
    this->settle();

    const Ym2608Core& core = *this->adaptor.core();
    EXPECT_EQ(core.ssgRegister(0x00), 0x5A);
    // The first byte lands at 1 * 32 and the last, 0xA0 + 31 = 0xBF, at 63. Byte 31 must stay
    // zero, or the upload began too early.
    EXPECT_EQ(core.adpcmB().memory()[32], 0xA0);
    EXPECT_EQ(core.adpcmB().memory()[63], 0xBF);
    EXPECT_EQ(core.adpcmB().memory()[31], 0x00);

    this->adaptor.writeAddressPort0(0xFF);
    // Nothing is mixed between the address write and the read, so a read must honour the latest
    // address even in the adaptor that queues its writes.
    EXPECT_EQ(this->adaptor.readData(), Ym2608Core::chipId);
    this->adaptor.writeAddressPort0(0x00);
    EXPECT_EQ(this->adaptor.readData(), 0x5A);
}

TYPED_TEST(AdaptorTest, MixSsgDoublesEachSampleIntoBothSides)
{
    this->writeRegister(0x00, 60);
    this->writeRegister(0x07, 0x3E);
    this->writeRegister(0x08, 0x0F);
    this->settle();
    // A second core fed the same writes gives the reference samples.
    Ym2608Core reference(16);
    // The same three writes as above, sent straight to the core's ports, so no adaptor has a part
    // in the expected samples.
    for (auto [address, value] : {std::pair{0x00, 60}, {0x07, 0x3E}, {0x08, 0x0F}}) {
        reference.write(Ym2608Core::ADDRESS_PORT0, static_cast<std::uint8_t>(address));
        reference.write(Ym2608Core::DATA_PORT0, static_cast<std::uint8_t>(value));
    }
    std::vector<std::int32_t> left(1000), right(1000);
    this->adaptor.mixSSG(left.data(), right.data(), 1000);
    // Two silent chips would also agree on each sample; this flag makes the test fail if the tone
    // was never there.
    bool heard = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const std::int32_t expected = 2 * reference.nextSsgSample();
        ASSERT_EQ(left[i], expected) << i;
        ASSERT_EQ(right[i], expected) << i;
        heard = heard || expected != 0;
    }
    EXPECT_TRUE(heard);

    // A mix of zero samples must not touch the buffers, so the 7 has to survive both calls.
    std::int32_t untouched[2] = {7, 7};
    this->adaptor.mixSSG(untouched, untouched, 0);
    this->adaptor.mixFM(untouched, untouched, 0);
    EXPECT_EQ(untouched[0], 7);
}

TEST(BlockCoreAdaptor, WritesReachTheModelAtOnce)
{
    BlockCoreAdaptor adaptor;
    int ssgRate = 0;
    adaptor.start(standardClock, ssgRate, 1024);
    // No mix follows these writes: the register must hold the value as soon as the data write
    // returns.
    adaptor.writeAddressPort0(0x00);
    adaptor.writeDataPort0(0x42);
    EXPECT_EQ(adaptor.core()->ssgRegister(0x00), 0x42);
    EXPECT_STREQ(BlockCoreAdaptor::displayName, "HQ-OPNA block core");
}

class SampleStepCoreAdaptorTest : public testing::Test
{
protected:
    void SetUp() override { adaptor.start(standardClock, ssgRate, 0x40000); }
    // Queued writes land while mixFM runs, so this is the clock of the tests below: step(1) is one
    // FM sample.
    void step(int n)
    {
        std::vector<std::int32_t> left(static_cast<std::size_t>(n)), right(static_cast<std::size_t>(n));
        adaptor.mixFM(left.data(), right.data(), n);
    }
    // One register write is two bus writes, address and data, and so takes two places in the
    // queue.
    void write(std::uint8_t address, std::uint8_t value)
    {
        adaptor.writeAddressPort0(address);
        adaptor.writeDataPort0(value);
    }
    // Looks into the core itself, past the queue, so it shows what has landed and not what was
    // written.
    std::uint8_t ssgRegister(std::uint8_t address) const { return adaptor.core()->ssgRegister(address); }

    SampleStepCoreAdaptor adaptor;
    int ssgRate = 0;
};

TEST_F(SampleStepCoreAdaptorTest, QueuedWritesLandInOrderAtTheChipsPace)
{
    EXPECT_STREQ(SampleStepCoreAdaptor::displayName, "HQ-OPNA sample-step core");
    write(0x00, 0x11);
    write(0x00, 0x22);
    write(0x01, 0x05);
    EXPECT_EQ(ssgRegister(0x00), 0x00);  // nothing before the model steps
    // Three register writes of two bus writes each.
    EXPECT_EQ(adaptor.queuedWrites(), 6u);

    // A data write keeps the chip busy for 192 master clocks, 1 1/3 samples: the first
    // goes at once, the second two samples later, the third one sample after that.
    step(1);
    // The fraction of a sample carries over: the data writes fall due at 0, 1.33 and 2.67 samples
    // and land at the next whole sample, 0, 2 and 3. That is the first, third and fourth step.
    EXPECT_EQ(ssgRegister(0x00), 0x11);
    step(1);
    EXPECT_EQ(ssgRegister(0x00), 0x11);
    step(1);
    EXPECT_EQ(ssgRegister(0x00), 0x22);
    EXPECT_EQ(ssgRegister(0x01), 0x00);
    step(1);
    EXPECT_EQ(ssgRegister(0x01), 0x05);
    EXPECT_EQ(adaptor.queuedWrites(), 0u);
}

TEST_F(SampleStepCoreAdaptorTest, ABurstTakesFourSamplesForEveryThreeDataWrites)
{
    for (int i = 0; i < 300; ++i)
        write(0x00, static_cast<std::uint8_t>(i));
    // Data write k, counted from 0, falls due at 4k/3 samples. The last, k = 299, is due at 398.67
    // and lands in the 400th sample: still queued after 398, gone after 402.
    step(398);
    EXPECT_GT(adaptor.queuedWrites(), 0u);
    step(4);
    EXPECT_EQ(adaptor.queuedWrites(), 0u);
    // 299 cut to a byte is 43, while the write before it left 42, so this tells whether the last
    // one landed.
    EXPECT_EQ(ssgRegister(0x00), static_cast<std::uint8_t>(299));
}

TEST_F(SampleStepCoreAdaptorTest, ResetAppliesTheQueueFirst)
{
    // A memory upload still queued survives the reset; the registers it also wrote do not.
    write(0x00, 0x33);
    adaptor.writeAddressPort1(0x00);
    adaptor.writeDataPort1(0x60);
    adaptor.writeAddressPort1(0x01);
    adaptor.writeDataPort1(0x02);
    // End block 1, with the start left at 0, gives room for 64 bytes, enough for the 40 below. The
    // address 0x08 is then written once and stays selected for the whole run of data writes.
    adaptor.writeAddressPort1(0x04);
    adaptor.writeDataPort1(0x01);
    adaptor.writeAddressPort1(0x08);
    for (int i = 0; i < 40; ++i)
        adaptor.writeDataPort1(static_cast<std::uint8_t>(0x80 + i));
    // The order matters both ways: dropping the queue would lose the upload, and applying it after
    // the reset would leave 0x33 in SSG register 0.
    adaptor.reset();
    EXPECT_EQ(adaptor.queuedWrites(), 0u);
    EXPECT_EQ(adaptor.core()->adpcmB().memory()[0], 0x80);
    EXPECT_EQ(adaptor.core()->adpcmB().memory()[39], 0x80 + 39);
    EXPECT_EQ(ssgRegister(0x00), 0x00);
}

TEST_F(SampleStepCoreAdaptorTest, ALongBurstLosesNothing)
{
    // More writes than the queue holds: the oldest go through at once, in order.
    const int bytes = 3000;
    adaptor.writeAddressPort1(0x00);
    adaptor.writeDataPort1(0x60);
    adaptor.writeAddressPort1(0x01);
    adaptor.writeDataPort1(0x02);
    // End block 0x00FF, included, makes room for 256 * 32 = 8192 bytes, more than the 3000
    // written.
    adaptor.writeAddressPort1(0x04);
    adaptor.writeDataPort1(0xFF);
    adaptor.writeAddressPort1(0x05);
    adaptor.writeDataPort1(0x00);
    for (int i = 0; i < bytes; ++i) {
        adaptor.writeAddressPort1(0x08);
        // Neighbouring bytes differ by 13, so a lost or swapped write shows up in the comparison
        // below.
        adaptor.writeDataPort1(static_cast<std::uint8_t>(i * 13));
    }
    // The loop alone makes 6000 bus writes. The queue stays full at its capacity, as each further
    // write pushes the oldest one into the model.
    EXPECT_EQ(adaptor.queuedWrites(), SampleStepCoreAdaptor::queueCapacity);
    // Enough even for the whole burst: 3004 data writes at 4/3 samples each take about 4006
    // samples.
    step(5000);
    ASSERT_EQ(adaptor.queuedWrites(), 0u);
    for (int i = 0; i < bytes; ++i)
        ASSERT_EQ(adaptor.core()->adpcmB().memory()[i], static_cast<std::uint8_t>(i * 13)) << i;
}

TEST_F(SampleStepCoreAdaptorTest, LongMixesLandWritesAtTheSameSamplesAsSingleSteps)
{
    SampleStepCoreAdaptor single;
    int rate = 0;
    single.start(standardClock, rate, 0x40000);
    // Both chips get the same writes before either renders, so they start with equal queues.
    const auto feed = [](SampleStepCoreAdaptor& chip) {
        test::writeBusyScene([&](unsigned address, std::uint8_t value) { test::writeRegister(chip, address, value); });
    };
    feed(adaptor);
    feed(single);
    std::vector<std::int32_t> left(3000), right(3000);
    adaptor.mixFM(left.data(), right.data(), 3000);
    for (int i = 0; i < 3000; ++i) {
        std::int32_t l = 0, r = 0;
        // A write due in the middle of the long mix must split it at the same sample as here,
        // where each call renders one.
        single.mixFM(&l, &r, 1);
        ASSERT_EQ(l, left[static_cast<std::size_t>(i)]) << i;
        ASSERT_EQ(r, right[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_NE(*std::max_element(left.begin(), left.end()), 0);
}

TEST(Adaptors, BothRenderTheSameSoundOnceTheWritesHaveLanded)
{
    // The same register image reached by either adaptor renders the same samples.
    const auto setUp = [](Ym2608Interface& chip) {
        // The voice without its key on, which follows once both chips have these registers. 0xA4
        // goes before 0xA0 because OPN chips latch the high frequency byte and apply it with the
        // low one.
        const std::pair<int, int> writes[] = {{0x29, 0x80}, {0xB0, 0x3C}, {0x30, 0x71}, {0x40, 0x20},
                                              {0x50, 0x1F}, {0x80, 0x0F}, {0x38, 0x01}, {0x48, 0x00},
                                              {0x58, 0x1F}, {0x88, 0x0F}, {0xA4, 0x24}, {0xA0, 0x10}};
        for (auto [address, value] : writes) {
            chip.writeAddressPort0(static_cast<std::uint8_t>(address));
            chip.writeDataPort0(static_cast<std::uint8_t>(value));
        }
    };
    BlockCoreAdaptor block;
    SampleStepCoreAdaptor step;
    int ssgRate = 0;
    block.start(standardClock, ssgRate, 1024);
    step.start(standardClock, ssgRate, 1024);
    setUp(block);
    setUp(step);
    std::vector<std::int32_t> left(300), right(300);
    // Twelve data writes need about 16 samples, so 300 leave the queue empty. The block adaptor
    // renders 300 as well, to keep both models at the same age.
    step.mixFM(left.data(), right.data(), 300);  // the queue drains
    block.mixFM(left.data(), right.data(), 300);
    // Key on at the same moment in both (the step adaptor takes the address write and
    // the data write within its next sample).
    block.writeAddressPort0(0x28);
    block.writeDataPort0(0xF0);
    step.writeAddressPort0(0x28);
    step.writeDataPort0(0xF0);
    std::vector<std::int32_t> blockLeft(2000), blockRight(2000), stepLeft(2000), stepRight(2000);
    block.mixFM(blockLeft.data(), blockRight.data(), 2000);
    step.mixFM(stepLeft.data(), stepRight.data(), 2000);
    EXPECT_EQ(blockLeft, stepLeft);
    EXPECT_EQ(blockRight, stepRight);
    EXPECT_NE(*std::max_element(blockLeft.begin(), blockLeft.end()), 0);
}
TEST(RegisterLogPlayer, ParsesTextLogsAndRejectsBadLines)
{
    // Five lines give three writes: the comment and the blank line are skipped, as are leading
    // spaces and a trailing comment. Numbers may be hex or decimal, and two writes may share
    // sample 12.
    std::istringstream good("# a comment\n0 0x29 0x80\n\n  12 0x1B4 192  # pan\n12 40 0x7F\n");
    std::vector<RegisterWrite> log;
    std::string error;
    ASSERT_TRUE(RegisterLogPlayer::parse(good, log, error)) << error;
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].sample, 12u);
    EXPECT_EQ(log[1].address, 0x1B4);
    EXPECT_EQ(log[1].value, 192);
    EXPECT_EQ(log[2].address, 40);

    // In order: an address past 0x1FF, a value past 0xFF, a missing field, an extra field, a
    // sample that is no number, a negative one, and a sample earlier than the line before.
    const char* bad[] = {"0 0x200 0\n", "0 0x10 0x100\n",      "0 0x10\n", "0 0x10 1 2\n", "x 0x10 1\n",
                         "-1 0x10 1\n", "5 0x10 1\n4 0x10 1\n"};
    for (const char* text : bad) {
        std::istringstream in(text);
        std::vector<RegisterWrite> rejected;
        EXPECT_FALSE(RegisterLogPlayer::parse(in, rejected, error)) << text;
        EXPECT_NE(error.find("line "), std::string::npos);
    }
}

TEST(RegisterLogPlayer, WritesLandAtTheirSampleAndTheWavHoldsTheRender)
{
    BlockCoreAdaptor chip;
    int ssgRate = 0;
    const int fmRate = chip.start(standardClock, ssgRate, 1024);
    std::vector<RegisterWrite> log;
    const std::pair<unsigned, unsigned> voice[] = {{0x29, 0x80}, {0xB0, 0x07}, {0x30, 0x01}, {0x40, 0x00},
                                                   {0x50, 0x1F}, {0x80, 0x0F}, {0xA4, 0x24}, {0xA0, 0x10}};
    for (auto [address, value] : voice)
        log.push_back(RegisterWrite{0, static_cast<std::uint16_t>(address), static_cast<std::uint8_t>(value)});
    log.push_back(RegisterWrite{1500, 0x28, 0x10});  // key on inside the second render block
    log.push_back(RegisterWrite{1500, 0x00, 0x40});  // and an SSG tone
    log.push_back(RegisterWrite{1500, 0x07, 0x3E});
    log.push_back(RegisterWrite{1500, 0x08, 0x0F});
    RegisterLogPlayer player(chip, fmRate, ssgRate);
    player.setGains(1.0, 0.0);
    std::vector<std::int16_t> stereo;
    player.play(log, 3000, &stereo);
    // 3000 frames of two interleaved samples: frame f has its left sample at 2 * f and its right
    // one at 2 * f + 1.
    ASSERT_EQ(stereo.size(), 6000u);
    for (std::size_t frame = 0; frame < 1500; ++frame)
        ASSERT_EQ(stereo[2 * frame], 0) << frame;
    EXPECT_EQ(stereo[2 * 1500], 12);  // the first sample of the sine, at phase 0
    EXPECT_NE(stereo[2 * 1510 + 1], 0);

    // The process id in the name keeps test runs at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("hq_register_log_player_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "render.wav").string();
    ASSERT_TRUE(RegisterLogPlayer::writeWav(path, stereo, fmRate));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header, then two bytes per sample: 44 + 12000 = 12044.
    ASSERT_EQ(bytes.size(), 44u + 2 * stereo.size());
    // Reads four bytes as a little-endian number, as WAV stores them: AA D8 00 00 is 0xD8AA, the
    // FM rate 55466.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(word(24), static_cast<std::uint32_t>(fmRate));
    // The length of the sample data in bytes, here 12000, without the header.
    EXPECT_EQ(word(40), 2 * stereo.size());
    // A frame takes four bytes, so frame 1500 begins at 44 + 6000 = 6044. It must hold the same 12
    // as the buffer.
    EXPECT_EQ(static_cast<std::int16_t>(bytes[44 + 4 * 1500] | bytes[45 + 4 * 1500] << 8), 12);
    std::filesystem::remove_all(folder);
    // The folder was just removed, so the file cannot be opened, and writeWav must report that by
    // returning false.
    EXPECT_FALSE(RegisterLogPlayer::writeWav((folder / "missing" / "x.wav").string(), stereo, fmRate));
}
}  // namespace
}  // namespace chip
