#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>
#include "io/adpcm_codec.hpp"

using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;

TEST(AdpcmCodecTest, DecodesTheChipsKnownAnswers)
{
    struct Case
    {
        Bytes data;
        Samples samples;
    };
    const Case cases[] = {
        {{}, {}},
        {{0x00}, {15, 30}},  // a cleared sample still drifts upwards
        {{0x08}, {15, 0}},
        {{0x77, 0x77}, {238, 806, 2163, 5406}},
        {{0xFF, 0xFF}, {-238, -806, -2163, -5406}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(io::decodeADPCMB(c.data), c.samples);
}

TEST(AdpcmCodecTest, EncodesTheChipsKnownAnswers)
{
    struct Case
    {
        Samples samples;
        Bytes data;
    };
    const Case cases[] = {
        {{}, {}},
        {{0, 0}, {0x08}},  // the first code 0 still moves the prediction up by 15
        {{32767, 32767}, {0x77}},
        {Samples(8, 32767), {0x77, 0x77, 0x77, 0x08}},
        // An odd count keeps its last sample in the high nibble of a last byte.
        {{0}, {0x00}},
        {{32767, 32767, 32767}, {0x77, 0x70}},
        {{0, 0, -32768}, {0x08, 0xF0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(io::encodeADPCMB(c.samples), c.data);
}

TEST(AdpcmCodecTest, FullRangeDifferencesTakeTheLargestCode)
{
    // A run at one end drives the prediction there; the jump to the other end
    // is a difference of about 65535, which must give magnitude 7, not wrap.
    struct Case
    {
        int16_t from, to;
        uint8_t code;
    };
    const Case cases[] = {{-32768, 32767, 0x7}, {32767, -32768, 0xF}};
    for (const Case& c : cases) {
        Samples samples(64, c.from);
        samples.push_back(c.to);
        const Bytes data = io::encodeADPCMB(samples);
        EXPECT_NEAR(io::decodeADPCMB(data)[63], c.from, 16) << c.from;
        EXPECT_EQ(data[32] >> 4, c.code) << c.from;
    }
}

TEST(AdpcmCodecTest, StepSizeStopsAtItsCeiling)
{
    // After a long run of code 7 the step sits at 24576; a sign-only code then
    // moves the (clamped) prediction down by 24576 / 8.
    Bytes data(20, 0x77);
    data.push_back(0x80);
    const Samples samples = io::decodeADPCMB(data);
    EXPECT_EQ(samples[39], 32767);
    EXPECT_EQ(samples[40], 32767 - 24576 / 8);
}

TEST(AdpcmCodecTest, EncodedSineDecodesCloseToTheOriginal)
{
    // A 440 Hz tone at 16 kHz, two thirds of full scale.
    const double pi = std::acos(-1.0);
    Samples sine;
    for (int i = 0; i < 4000; ++i)
        sine.push_back(static_cast<int16_t>(22000 * std::sin(2 * pi * 440 * i / 16000.0)));
    const Samples decoded = io::decodeADPCMB(io::encodeADPCMB(sine));
    ASSERT_EQ(decoded.size(), sine.size());

    // Once the step has adapted (a few dozen samples), the error stays within a
    // few percent of full scale and the average error well below that.
    double squared = 0;
    int worst = 0;
    for (size_t i = 64; i < sine.size(); ++i) {
        const int error = std::abs(decoded[i] - sine[i]);
        worst = std::max(worst, error);
        squared += static_cast<double>(error) * error;
    }
    const double rms = std::sqrt(squared / static_cast<double>(sine.size() - 64));
    EXPECT_LT(worst, 1000);
    EXPECT_LT(rms, 400);
}
