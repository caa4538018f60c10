// A WAV export of a fixed song is the same file, byte for byte, as the export made
// before playback and the chip were made faster: the whole image hashes to the value
// the plainer code gives, for both cores and for a rate that resamples FM and one that
// does not. The values were taken with the current rhythm sounds and SSG timing (SSG
// writes on the SSG sample at or after their FM time, the SSG resampled from 4.5 x the
// FM rate, each SSG channel DC-blocked on its own); a change meant to alter the sound
// takes them again.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "controller/controller_test_support.hpp"
#include "io/byte_buffer.hpp"
#include "io/wav_file.hpp"

namespace
{
using namespace controller_test;

struct ChecksumCase
{
    const char* name;
    int emulator;
    std::uint32_t rate;
    std::size_t bytes;
    std::uint64_t checksum;
};

std::uint64_t fnv1a(const ByteBuffer& image)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::size_t at = 0; at < image.size(); ++at)
        hash = (hash ^ image.readUint8(at)) * 0x100000001B3ull;
    return hash;
}

class WavExportChecksum : public ControllerTest, public ::testing::WithParamInterface<ChecksumCase>
{
protected:
    void SetUp() override
    {
        config->setEmulator(GetParam().emulator);
        ControllerTest::SetUp();
    }

    // Four orders of 32 steps at tempo 150 and speed 6: FM voices with vibrato and
    // volumes, SSG tones with key offs, and the drums; the second order breaks at its
    // 20th step on one track, the last ends the song.
    void makeSong()
    {
        constexpr int orders = 4;
        constexpr int steps = 32;
        instruments().createInstrument(0, InstrumentType::FM, "fm");
        instruments().createInstrument(1, InstrumentType::SSG, "ssg");
        Song& song = this->song();
        song.setDefaultPatternSize(steps);
        for (int order = 1; order < orders; ++order)
            song.insertOrderBelow(order - 1);
        for (const TrackDescriptor& track : song.getTrackDescriptors()) {
            for (int order = 0; order < orders; ++order) {
                for (int index = track.number % 3; index < steps; index += 3) {
                    Step& at = step(track.number, order, index);
                    const int note = 30 + (order * 7 + index * 5 + track.number * 3) % 48;
                    switch (track.source) {
                    case SoundSource::FM:
                        at.setNoteNumber(note);
                        at.setInstrumentNumber(0);
                        at.setVolume(0x08 + (index % 16));
                        if (index % 2 == 0) {
                            at.setEffectId(0, "04");
                            at.setEffectValue(0, 0x46);
                        }
                        break;
                    case SoundSource::SSG:
                        at.setNoteNumber(index % 9 == 8 ? -2 : note);
                        at.setInstrumentNumber(1);
                        break;
                    case SoundSource::RHYTHM:
                        if (index % 6 == track.number % 6) at.setNoteNumber(0);
                        break;
                    case SoundSource::ADPCM:
                        break;
                    }
                }
            }
        }
        Step& breakStep = step(7, 1, 19);
        breakStep.setEffectId(3, "0D");
        breakStep.setEffectValue(3, 0);
        Step& end = step(0, orders - 1, steps - 1);
        end.setEffectId(1, "0C");
        end.setEffectValue(1, 0);
    }
};

TEST_P(WavExportChecksum, TheFileIsTheOneExportedBefore)
{
    const ChecksumCase& c = GetParam();
    makeSong();
    WavFile wav(c.rate, 2, 16);
    ASSERT_TRUE(core->exportToWav(wav, 1, [] { return false; }));
    const ByteBuffer& image = wav.getImage();
    char text[40];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(fnv1a(image)));
    EXPECT_EQ(image.size(), c.bytes);
    // The song sounds nearly all through, so the hash stands for real sound.
    std::size_t sounding = 0;
    for (std::size_t at = WavFile::headerSize; at + 1 < image.size(); at += 2)
        sounding += image.readUint16(at) != 0;
    EXPECT_GT(sounding, (image.size() - WavFile::headerSize) / 2 * 9 / 10);
    EXPECT_EQ(fnv1a(image), c.checksum) << text;
}

INSTANTIATE_TEST_SUITE_P(Cores, WavExportChecksum,
                         ::testing::Values(ChecksumCase{"Block44100", 0, 44100, 2046284, 0x3671EA5C02570DBE},
                                           ChecksumCase{"Block55466", 0, 55466, 2573664, 0x4E70216D705E7A80},
                                           ChecksumCase{"SampleStep48000", 1, 48000, 2227244, 0xF5432A13FD8C6196}),
                         [](const ::testing::TestParamInfo<ChecksumCase>& testInfo) { return testInfo.param.name; });
}  // namespace
