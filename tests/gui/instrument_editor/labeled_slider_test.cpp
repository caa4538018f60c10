/*
 * Tests the value text, wheel and click behaviour of the labeled sliders, the text of a users
 * list, and the note keys of the editor windows. The slider tests act on the inner QSlider and
 * read back the label and the count of valueChanged signals. The key test calls the handlers
 * directly and logs what they pass to their callbacks.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include "gui/instrument_editor/format_user_instruments.hpp"
#include "gui/instrument_editor/instrument_editor_keys.hpp"
#include "gui/widgets/labeled_horizontal_slider.hpp"
#include "gui/widgets/labeled_vertical_slider.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/configuration.hpp"

namespace
{
QString valueText(LabeledSlider& slider) { return slider.findChild<QLabel*>("valueLabel")->text(); }

// Sends the event straight to the slider. Qt gives the angle in eighths of a degree, 120 for a
// usual wheel notch, with x horizontal and y vertical.
void wheel(QSlider* slider, QPoint angle)
{
    QWheelEvent event(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), {}, angle, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(slider, &event);
}
}  // namespace

TEST(LabeledSliderTest, ValueTextFollowsRateSignPrefixAndSuffix)
{
    LabeledHorizontalSlider slider("FB", "", "");
    EXPECT_EQ(slider.text(), "FB");
    EXPECT_EQ(valueText(slider), "0");
    QSignalSpy spy(&slider, &LabeledSlider::valueChanged);
    slider.setSign(true);
    EXPECT_EQ(valueText(slider), "+0");
    slider.setMinimum(-120);
    slider.setMaximum(120);
    // The rate scales only the text and the value stays an integer: -35 at 0.1 with one decimal
    // reads -3.5.
    slider.setValueRate(0.1, 1);
    slider.setSuffix("dB");
    EXPECT_EQ(valueText(slider), "+0.0dB");
    EXPECT_EQ(spy.count(), 0) << "display settings emit nothing";
    slider.setValue(-35);
    EXPECT_EQ(valueText(slider), "-3.5dB");
    // Repeating a value emits nothing and 500 is clamped to 120, so the three setValue calls give
    // two signals.
    slider.setValue(-35);
    slider.setValue(500);
    EXPECT_EQ(slider.value(), 120);
    EXPECT_EQ(spy.count(), 2);
    slider.setPrefix("x");
    slider.setSign(false);
    slider.setValueRate(1.0, 0);
    EXPECT_EQ(valueText(slider), "x120dB");
    // The sign flag adds a plus but leaves a negative number's own minus alone.
    EXPECT_EQ(formatSliderValue(-3, "", "", 1.0, 0, true), "-3");
}

TEST(LabeledSliderTest, WheelMovesOneStepPerEventAndAClickJumps)
{
    LabeledVerticalSlider slider;
    slider.setMaximum(7);
    auto* inner = slider.findChild<QSlider*>("slider");
    ASSERT_NE(inner, nullptr);
    QSignalSpy spy(&slider, &LabeledSlider::valueChanged);
    // The direction counts and the size does not: 120 and 8 add one each, giving 2, and -360 takes
    // off one, giving 1. A purely horizontal turn does nothing.
    wheel(inner, {0, 120});
    wheel(inner, {0, 8});
    EXPECT_EQ(slider.value(), 2);
    wheel(inner, {0, -360});
    EXPECT_EQ(slider.value(), 1);
    wheel(inner, {120, 0});
    EXPECT_EQ(slider.value(), 1);
    slider.setValue(7);
    // Drops the signal of setValue itself, so the count covers only the wheel turn at the maximum,
    // which changes nothing.
    spy.clear();
    wheel(inner, {0, 120});
    EXPECT_EQ(spy.count(), 0);

    LabeledHorizontalSlider groove;
    groove.setMaximum(100);
    groove.resize(300, 40);
    groove.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&groove));
    auto* track = groove.findChild<QSlider*>("slider");
    QSignalSpy jumps(&groove, &LabeledSlider::valueChanged);
    // Aims 4 pixels from the right end. QSlider's default page step is 10, so a value above 90
    // after one click can't come from paging.
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(track->width() - 4, track->height() / 2));
    EXPECT_GT(groove.value(), 90) << "a click on the groove jumps to the point";
    EXPECT_EQ(jumps.count(), 1);
    const QString path = gui_test::saveGrab(groove, "labeled_horizontal_slider");
    EXPECT_FALSE(QImage(path).isNull());
    EXPECT_EQ(valueText(groove), QString::number(groove.value()));
}

TEST(FormatUserInstrumentsTest, HexadecimalUpperCaseJoined)
{
    EXPECT_EQ(formatUserInstruments({}), "");
    // Unsorted input comes out ascending, with two digits each: 10 is 0A and 127 is 7F.
    EXPECT_EQ(formatUserInstruments({127, 0, 10}), "00,0A,7F");
}

// Note keys of the editor windows: one key-on per press, Escape hides, other keys do nothing.
TEST(InstrumentEditorKeysTest, NoteKeysPlayOnceAndEscapeHides)
{
    auto config = std::make_shared<Configuration>();
    QWidget window;
    window.show();
    std::vector<std::pair<char, JamKey>> log;
    const auto press = [&](int key, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, "", repeat);
        instrument_editor_keys::handleKeyPress(window, event, config, [&](JamKey k) { log.push_back({'+', k}); });
    };
    const auto release = [&](int key, bool repeat = false) {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, "", repeat);
        instrument_editor_keys::handleKeyRelease(event, config, [&](JamKey k) { log.push_back({'-', k}); });
    };
    // The expected key comes from the lookup, so the test does not depend on which note the layout
    // puts on Z.
    const JamKey z = lookUpJamKey(Qt::Key_Z, config);
    // A held key repeats both press and release. Both repeats must be dropped, and F12 plays no
    // note, so the log ends with one pair.
    press(Qt::Key_Z);
    press(Qt::Key_Z, true);
    release(Qt::Key_Z, true);
    release(Qt::Key_Z);
    press(Qt::Key_F12);
    EXPECT_EQ(log, (std::vector<std::pair<char, JamKey>>{{'+', z}, {'-', z}}));
    // The handler must swallow this exception, because Qt does not support exceptions leaving an
    // event handler.
    const auto refuse = [](JamKey) { throw std::invalid_argument("invalid jam key"); };
    QKeyEvent zPress(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    EXPECT_NO_THROW(instrument_editor_keys::handleKeyPress(window, zPress, config, refuse));
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // An unknown layout is not swallowed: the lookup's out_of_range reaches the caller.
    config->setNoteEntryLayout(99);
    EXPECT_THROW(press(Qt::Key_Z), std::out_of_range);
}
