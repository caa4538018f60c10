#include <cmath>
#include <vector>
#include "gui/instrument_editor_fm/fm_form_fixture.hpp"
#include "playback/opna_test_support.hpp"

using namespace fm_form_test;
using P = FMEnvelopeParameter;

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
