#include <cmath>
#include <vector>
#include "gui/instrument_editor_fm/fm_form_fixture.hpp"
#include "gui/support/recording_controller.hpp"

using namespace fm_form_test;
using P = FMEnvelopeParameter;

namespace
{
/// The register offset of the FM channel a key-on write names (0 to 2, then 0x100 to 0x102).
std::uint32_t channelOffset(int keyOnValue)
{
    const int code = keyOnValue & 7;
    return code < 3 ? static_cast<std::uint32_t>(code) : 0x100u + static_cast<std::uint32_t>(code - 4);
}

/// Over a chip whose model records its register writes.
class FMFormRecordingTest : public FMFormTest
{
protected:
    std::shared_ptr<opna_test::ModelProbe> probe = std::make_shared<opna_test::ModelProbe>();

    void SetUp() override
    {
        makeCore(std::make_unique<chip::OPNA>(std::make_unique<opna_test::RecordingYm2608>(probe), opna_test::kClock,
                                              opna_test::kFMRate, 40, opna_test::kDRAMSize,
                                              std::make_unique<chip::LinearResampler>(),
                                              std::make_unique<chip::LinearResampler>()));
    }

    std::vector<opna_test::Write> take(std::uint32_t address)
    {
        std::vector<opna_test::Write> selected;
        for (const auto& write : probe->writes)
            if (write.address == address) selected.push_back(write);
        probe->writes.clear();
        return selected;
    }
};
}  // namespace

TEST_F(FMFormRecordingTest, EditsOfTheSoundingInstrumentReachTheChip)
{
    auto form = open(0);
    probe->writes.clear();
    QTest::keyPress(form.get(), Qt::Key_Z);
    core->onStreamTick();
    std::vector<opna_test::Write> keyOns;
    for (const auto& write : probe->writes)
        if (write.address == 0x28 && (write.value & 0xf0)) keyOns.push_back(write);
    ASSERT_FALSE(keyOns.empty()) << "the key started a jam note";
    const int keyOn = keyOns.back().value;
    EXPECT_EQ(keyOn & 0xf0, 0xf0) << "all four operators";
    const std::uint32_t ch = channelOffset(keyOn);
    probe->writes.clear();

    const int al = slider(*form, "alSlider")->value();
    moveSlider(*slider(*form, "fbSlider"), 5);
    const auto feedback = take(0xB0 + ch);
    ASSERT_FALSE(feedback.empty());
    EXPECT_EQ(feedback.back().value, 5 << 3 | al);

    clickTitle(*child<QGroupBox>(*table(*form, 2), "groupBox"));
    const auto mask = take(0x28);
    ASSERT_FALSE(mask.empty());
    EXPECT_EQ(mask.back().value, (0xf0 & ~0x20) | (keyOn & 7)) << "operator 2 keyed off";

    showTab(*form, 1);
    clickTitle(*child<QGroupBox>(*form, "lfoGroupBox"));
    probe->writes.clear();
    moveSlider(*slider(*form, "amsSlider"), 2);
    const auto ams = take(0xB4 + ch);
    ASSERT_FALSE(ams.empty()) << "the AMS change reaches the sounding channel";
    EXPECT_EQ((ams.back().value >> 4) & 3, 2);
    QTest::keyRelease(form.get(), Qt::Key_Z);
}

// Over our emulation core: a key pressed in the window sounds the instrument at the key's pitch.
TEST_F(FMFormTest, ANoteKeyRendersAToneAtItsPitch)
{
    auto form = open(0);
    // A plain sine: algorithm 7 with operators 2 to 4 silenced, no feedback, multiple 1.
    moveSlider(*slider(*form, "alSlider"), 7);
    moveSlider(*slider(*form, "fbSlider"), 0);
    moveSlider(*slider(*table(*form, 1), "tlSlider"), 0);
    moveSlider(*slider(*table(*form, 1), "mlSlider"), 1);
    for (int op = 2; op <= 4; ++op)
        moveSlider(*slider(*table(*form, op), "tlSlider"), 127);
    ASSERT_EQ(stored(0, P::TL4), 127);

    std::vector<std::int16_t> silence(2 * 4096);
    core->renderStreamSamples(silence.data(), 4096);
    QTest::keyPress(form.get(), Qt::Key_Z);
    core->onStreamTick();
    const std::size_t frames = 16384;
    std::vector<std::int16_t> buffer(2 * frames);
    for (std::size_t done = 0; done < frames; done += 512)
        core->renderStreamSamples(buffer.data() + 2 * done, 512);
    QTest::keyRelease(form.get(), Qt::Key_Z);

    // Skip the attack, then measure the left channel.
    std::vector<double> left;
    for (std::size_t i = 4096; i < frames; ++i)
        left.push_back(buffer[2 * i]);
    ASSERT_GT(opna_test::rms(left), 100.0) << "the note is heard";
    const double frequency = opna_test::measuredFrequency(left, config->getSampleRate());
    ASSERT_GT(frequency, 0.0);
    const double octaves = std::log2(frequency / 261.6256);
    EXPECT_NEAR(octaves, std::round(octaves), 0.02) << "a C at some octave, " << frequency << " Hz";
}
