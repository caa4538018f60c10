/*
 * Drives the ADPCM sample editor widget by its actions, boxes, mouse and wheel, and checks what
 * the controller holds afterwards. The expected bytes are worked out next to the editor: the test
 * decodes the same input, edits that copy sample by sample and encodes it again. Cursor positions
 * and values are read back from the status text, so the expectations follow the widget's own
 * rounding of pixels. The order of steps matters in the drawing tests, since Draw Sample stores on
 * leaving the mode while Direct Draw stores at each step. A log of signals checks that a store is
 * announced once and in a fixed order. The last tests compare pixels of grabbed images and check
 * two dialogs by themselves.
 */
#include <QAction>
#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWheelEvent>
#include "gui/instrument_editor/adpcm/grid_settings_dialog.hpp"
#include "gui/instrument_editor/adpcm/sample_length_dialog.hpp"
#include "gui/support/gui_test_support.hpp"
#include "io/adpcm_codec.hpp"
#include "sample_editor_fixture.hpp"

using namespace sample_editor_test;

namespace
{
/// The signals of the editor in the order they came.
class SignalLog : public QObject
{
public:
    // The log is the context object of the connections, so they end with it. A log made in a loop
    // body or late in a test therefore records just what follows its construction.
    explicit SignalLog(ADPCMSampleEditor* editor)
    {
        connect(editor, &ADPCMSampleEditor::modified, this, [this] { names << "modified"; });
        connect(editor, &ADPCMSampleEditor::sampleNumberChanged, this,
                [this](int n) { names << QString("number %1").arg(n); });
        connect(editor, &ADPCMSampleEditor::sampleParameterChanged, this,
                [this](int n) { names << QString("parameter %1").arg(n); });
        connect(editor, &ADPCMSampleEditor::sampleAssignRequested, this, [this] { names << "assign"; });
        connect(editor, &ADPCMSampleEditor::sampleMemoryChanged, this, [this] { names << "memory"; });
    }
    QStringList names;
};

/// Bytes that decode to a waveform of n samples.
std::vector<uint8_t> bytesOf(size_t n)
{
    // A byte packs two 4-bit codes, so bytesOf(10) shows as 20 samples. The tests rely on that
    // factor of two.
    std::vector<uint8_t> bytes(n);
    // The values run 0x17, 0x48, 0x79 and so on and wrap at 256, which gives varied codes that are
    // the same on each call.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(0x17 + i * 0x31);
    return bytes;
}

/// What the controller holds after the editor stored `copy` (whole pairs only).
std::vector<uint8_t> storedFrom(std::vector<int16_t> copy)
{
    // An odd last sample has no partner to fill its byte and is dropped: 7 samples become 6 and
    // encode to 3 bytes.
    copy.resize(copy.size() / 2 * 2);
    return io::encodeADPCMB(copy);
}

/// The cursor (index, value) that the status text shows.
std::pair<int, int> cursorOf(const QString& status)
{
    // For "(4, 120), 20, x1" this cuts out "4, 120" and splits it into 4 and 120. A part that
    // isn't there reads as 0, so the tests assert the index before they use the value.
    const QStringList parts = status.mid(1, status.indexOf(')') - 1).split(", ");
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

// Sends one wheel event to the middle of the target. The delta is the vertical angle, in which 120
// is one notch; the pixel delta stays empty, so the receiver has just the angle to go by.
void wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}
}  // namespace

// At x1 the whole sample fits the view, whatever its length, so there is nothing to scroll. 300
// bytes give the ending "), 600, x1".
TEST_F(SampleEditorTest, AStoredSampleOfKBytesShowsTwiceAsManySamples)
{
    for (const size_t k : {1u, 5u, 300u}) {
        showSample(3, bytesOf(k));
        EXPECT_TRUE(status().endsWith(QString("), %1, x1").arg(2 * k))) << status().toStdString();
        EXPECT_EQ(scrollMaximum(), 0);
    }
    EXPECT_EQ(child<QSpinBox>("sampleNumSpinBox")->value(), 3);
    EXPECT_EQ(editor->getSampleNumber(), 3);
}

TEST_F(SampleEditorTest, LoadingTakesTheParametersWithoutWritingOrSignalling)
{
    // The parameters and the user of the sample are set before the load, because the load is what
    // fills the boxes from the controller.
    core->setSampleADPCMRootKeyNumber(4, 60);
    core->setSampleADPCMRootDeltaN(4, 65535);
    core->setSampleADPCMRepeatEnabled(4, true);
    core->setInstrumentADPCMSample(0, 4);
    SignalLog log(editor);
    showSample(4, bytesOf(8));

    EXPECT_TRUE(log.names.isEmpty()) << log.names.join(",").toStdString();
    // The key number is split by twelve: 60 is 5 * 12 + 0, so the octave box shows 5 and the key
    // list stands at 0.
    EXPECT_EQ(child<QComboBox>("rootKeyComboBox")->currentIndex(), 0);
    EXPECT_EQ(child<QSpinBox>("rootKeySpinBox")->value(), 5);
    EXPECT_TRUE(child<QCheckBox>("repeatCheckBox")->isChecked());
    EXPECT_EQ(child<QSpinBox>("rootRateSpinBox")->suffix(), " (0xFFFF | 55499.153Hz)");
    EXPECT_EQ(child<QLineEdit>("usersLineEdit")->text(), "00");
    // Filling the boxes changes their values, which must not be taken for user input: neither the
    // log nor the stored bytes may show a trace of it.
    EXPECT_EQ(core->getSampleADPCMRawSample(4), bytesOf(8));

    // 256 steps of about 0.847 Hz make 216.797 Hz. A second load of the same sample number must
    // still refresh the boxes.
    core->setSampleADPCMRootDeltaN(4, 256);
    host->load(4);
    EXPECT_EQ(child<QSpinBox>("rootRateSpinBox")->suffix(), " (0x100 | 216.797Hz)");
    EXPECT_TRUE(log.names.isEmpty());
}

TEST_F(SampleEditorTest, RootKeyRateAndRepeatAreStoredAndAnnounced)
{
    showSample(2, bytesOf(4));
    SignalLog log(editor);
    // The two key controls are combined on each change: 4 * 12 + 0 gives 48, and moving the list
    // to 3 then gives 4 * 12 + 3 = 51.
    child<QSpinBox>("rootKeySpinBox")->setValue(4);
    EXPECT_EQ(core->getSampleADPCMRootKeyNumber(2), 48);
    child<QComboBox>("rootKeyComboBox")->setCurrentIndex(3);
    EXPECT_EQ(core->getSampleADPCMRootKeyNumber(2), 51);
    child<QSpinBox>("rootRateSpinBox")->setValue(1);
    EXPECT_EQ(core->getSampleADPCMRootDeltaN(2), 1);
    // The hexadecimal value is padded to three digits, hence 0x001 here, while 65535 needs four.
    EXPECT_EQ(child<QSpinBox>("rootRateSpinBox")->suffix(), " (0x001 | 0.847Hz)");
    QTest::mouseClick(child<QCheckBox>("repeatCheckBox"), Qt::LeftButton);
    EXPECT_TRUE(core->getSampleADPCMRepeatEnabled(2));
    const QStringList once{"parameter 2", "modified"};
    // Four changes, four pairs. The parameter signal comes before the modified signal, and no
    // change may announce itself twice.
    EXPECT_EQ(log.names, once + once + once + once);
}

TEST_F(SampleEditorTest, CommittingASampleNumberAsksTheWindowForIt)
{
    showSample(0, bytesOf(2));
    // Sample 9 gets its bytes before the number is committed, so that the load that follows has 12
    // samples to show.
    core->storeSampleADPCMRawSample(9, bytesOf(6));
    SignalLog log(editor);
    auto* number = child<QSpinBox>("sampleNumSpinBox");
    number->setFocus();
    // With the old number selected the typed 9 replaces it; otherwise the digit would join the 0
    // already there.
    number->selectAll();
    QTest::keyClicks(number, "9");
    EXPECT_TRUE(log.names.isEmpty()) << "keyboard tracking is off";
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(log.names, QStringList{"number 9"});
    // The status proves that the signal was answered by a load: 12 samples are the 6 bytes of
    // sample 9, not the 2 bytes of sample 0.
    EXPECT_TRUE(status().endsWith(", 12, x1")) << status().toStdString();
}

TEST_F(SampleEditorTest, ZoomStepsAndRefitOnLoad)
{
    showSample(1, bytesOf(50));  // 100 samples
    // Each step in halves the number of samples in view: 100, 50, 25. The text shows the level
    // plus one, so two steps read x3, and the scroll range is 100 - 25 = 75.
    trigger("actionZoom_In");
    trigger("actionZoom_In");
    EXPECT_TRUE(status().endsWith(", 100, x3")) << status().toStdString();
    EXPECT_EQ(scrollMaximum(), 75);  // 25 samples shown
    // Loading again keeps the zoom level as long as the sample is long enough for it.
    host->load(1);
    EXPECT_TRUE(status().endsWith(", 100, x3"));
    EXPECT_EQ(scrollMaximum(), 75);
    trigger("actionZoom_Out");
    EXPECT_EQ(scrollMaximum(), 50);
    EXPECT_TRUE(status().endsWith("x2"));
    trigger("actionZoom_Out");

    // Seven levels on 1000 samples show 8; a sample of 100 then shows 2 at level 6.
    showSample(1, bytesOf(500));
    // The count in view is rounded up when halved: 1000, 500, 250, 125, 63, 32, 16, 8.
    for (int i = 0; i < 7; ++i)
        trigger("actionZoom_In");
    EXPECT_TRUE(status().endsWith(", 1000, x8")) << status().toStdString();
    // The level drops just as far as the shorter sample needs: 100 samples at level 7 would show
    // one, at level 6 they show two, so the text reads x7 and the range is 100 - 2 = 98.
    showSample(1, bytesOf(50));
    EXPECT_TRUE(status().endsWith(", 100, x7")) << status().toStdString();
    EXPECT_EQ(scrollMaximum(), 98);
    trigger("actionZoom_In");  // two samples is the closest view
    EXPECT_TRUE(status().endsWith("x7"));

    showSample(1, bytesOf(2));  // 4 samples at level 6 show 2 at level 1
    EXPECT_TRUE(status().endsWith(", 4, x2")) << status().toStdString();
    EXPECT_EQ(scrollMaximum(), 2);
    trigger("actionZoom_Out");
    trigger("actionZoom_Out");  // nothing at level 0
    EXPECT_TRUE(status().endsWith(", 4, x1"));
    EXPECT_EQ(scrollMaximum(), 0);
}

TEST_F(SampleEditorTest, WheelZoomsWithCtrlAndScrollsWithout)
{
    showSample(1, bytesOf(50));
    // 240 is two notches, so one event zooms in twice.
    wheel(view(), 240, Qt::ControlModifier);
    EXPECT_TRUE(status().endsWith("x3"));
    // The remainder is not saved up. Were the 119 kept, the -120 further down would leave -1 and
    // the view would stay at x3 instead of going to x2.
    wheel(view(), 119, Qt::ControlModifier);  // less than a step
    EXPECT_TRUE(status().endsWith("x3"));
    auto* bar = child<QScrollBar>("horizontalScrollBar");
    // Without Ctrl a notch moves the view by one sample, and a negative delta moves it to the
    // right: -360 leads to 3, then +120 back to 2.
    wheel(view(), -360, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 3);
    wheel(view(), 120, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 2);
    wheel(view(), -120, Qt::ControlModifier);
    EXPECT_TRUE(status().endsWith("x2"));
}

// Covers a stroke to the left, one to the right and one that stays on its sample. The written
// indexes include the end of the stroke but not its start, which the press has already set.
TEST_F(SampleEditorTest, StrokesWriteTheLineBetweenPointerSteps)
{
    struct Case
    {
        int from, to;
        std::vector<int> written;  ///< indexes the line writes, besides the press
    };
    for (const Case& c : {Case{10, 6, {6, 7, 8, 9}}, Case{6, 10, {7, 8, 9, 10}}, Case{5, 5, {}}}) {
        showSample(5, bytesOf(10));  // 20 samples, all in view
        std::vector<int16_t> copy = io::decodeADPCMB(bytesOf(10));
        trigger("action_Draw_Sample");
        // The pointer is moved before the press so that the status holds the index and value the
        // press will write. The test takes both from there and need not repeat the conversion from
        // pixels to values.
        moveTo(pointAt(c.from, 20, 32767));
        const auto [px, py] = cursorOf(status());
        ASSERT_EQ(px, c.from);
        QTest::mousePress(view(), Qt::LeftButton, {}, pointAt(c.from, 20, 32767));
        copy[static_cast<size_t>(px)] = static_cast<int16_t>(py);
        moveTo(pointAt(c.to, 20, 0));
        const auto [cx, cy] = cursorOf(status());
        ASSERT_EQ(cx, c.to);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, pointAt(c.to, 20, 0));
        for (const int i : c.written) {
            // The line is computed from its lower index, whichever way the stroke ran, because
            // integer division truncates and the starting end affects the result. With py 32767
            // and cy 0, index 7 of the stroke 10 to 6 gets 0 + 1 * 32767 / 4 = 8191; of the stroke
            // 6 to 10 it gets 32767 + 1 * -32767 / 4 = 24576.
            const int k = c.from > c.to ? i - cx : i - px;
            copy[static_cast<size_t>(i)] =
                static_cast<int16_t>(c.from > c.to ? cy + k * (py - cy) / (px - cx) : py + k * (cy - py) / (cx - px));
        }
        // A stroke within one sample has no line and a horizontal distance of 0 to divide by. The
        // later value simply replaces the one from the press.
        if (c.from == c.to) copy[static_cast<size_t>(cx)] = static_cast<int16_t>(cy);
        EXPECT_EQ(core->getSampleADPCMRawSample(5), bytesOf(10)) << "Draw Sample keeps strokes to itself";
        moveTo(pointAt(c.to + 2, 20, 32767));  // a move after the release draws nothing
        // The second trigger leaves the mode, and that is when the copy is stored. It also leaves
        // the mode off for the next case, whose load must not meet an unfinished drawing.
        trigger("action_Draw_Sample");
        EXPECT_EQ(core->getSampleADPCMRawSample(5), storedFrom(copy)) << c.from << " -> " << c.to;
    }
}

TEST_F(SampleEditorTest, StrokeAcrossAFullSampleKeepsItsSumsInRange)
{
    // 524288 samples on a few hundred columns: one column spans over a thousand samples,
    // and k x (value difference) passes the range of int.
    showSample(6, std::vector<uint8_t>(262144, 0x08));
    trigger("action_Draw_Sample");
    const QSize size = view()->size();
    // (QTest takes the point (0, 0) for "the centre".)
    const QPoint first(0, 1), last(size.width() - 1, size.height() - 1);
    moveTo(first);
    const auto [px, py] = cursorOf(status());
    ASSERT_EQ(px, 0);
    QTest::mousePress(view(), Qt::LeftButton, {}, first);
    moveTo(last);
    const auto [cx, cy] = cursorOf(status());
    // The last column must reach the last sample, 524287, although one column stands for many
    // samples.
    ASSERT_EQ(cx, 524287);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, last);
    // No decoding is needed for the expected copy: the press sets index 0 and the line sets 1 to
    // 524287, so nothing of the loaded waveform is left.
    std::vector<int16_t> copy(524288);
    copy[0] = static_cast<int16_t>(py);
    // The 64-bit k makes the whole product 64 bits wide. 524287 times a difference near 65535 is
    // about 34 thousand million, far above the 2147483647 an int can hold.
    for (int64_t k = 1; k <= cx; ++k)
        copy[static_cast<size_t>(k)] = static_cast<int16_t>(py + k * (cy - py) / cx);
    trigger("action_Draw_Sample");
    EXPECT_EQ(core->getSampleADPCMRawSample(6), storedFrom(copy));
}

TEST_F(SampleEditorTest, DirectDrawStoresEveryStepAndShowsTheStoredResult)
{
    showSample(5, bytesOf(10));
    trigger("actionDirec_t_Draw");
    // The log starts after the mode is switched on, so it counts just the stores of the stroke.
    SignalLog log(editor);
    moveTo(pointAt(3, 20, 32767));
    std::vector<int16_t> copy = io::decodeADPCMB(bytesOf(10));
    const auto [px, py] = cursorOf(status());
    QTest::mousePress(view(), Qt::LeftButton, {}, pointAt(3, 20, 32767));
    copy[static_cast<size_t>(px)] = static_cast<int16_t>(py);
    // The bytes are already in the controller while the button is still down, unlike in Draw
    // Sample.
    EXPECT_EQ(core->getSampleADPCMRawSample(5), storedFrom(copy));
    EXPECT_EQ(log.names, (QStringList{"modified", "assign", "parameter 5"}));
    // The reload shows what the chip plays: the next step draws on the decoded copy.
    copy = io::decodeADPCMB(core->getSampleADPCMRawSample(5));
    moveTo(pointAt(4, 20, 0));
    const auto [cx, cy] = cursorOf(status());
    // The neighbouring sample is one step away, so the line formula with k = 1 and a distance of 1
    // ends at cy. Sample 3 is not written again and keeps its decoded value, which may differ from
    // the drawn one.
    copy[static_cast<size_t>(cx)] = static_cast<int16_t>(py + (cy - py));
    EXPECT_EQ(core->getSampleADPCMRawSample(5), storedFrom(copy));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, pointAt(4, 20, 0));
    // Two stores of three signals each: the press and the move. The release adds nothing.
    EXPECT_EQ(log.names.size(), 6);
}

TEST_F(SampleEditorTest, DrawingOffOrOutsideTheCopyWritesNothing)
{
    showSample(5, bytesOf(10));
    moveTo(pointAt(19, 20, 32767));
    QTest::mousePress(view(), Qt::LeftButton, {}, pointAt(19, 20, 32767));
    moveTo(pointAt(2, 20, 0));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, pointAt(2, 20, 0));
    EXPECT_EQ(core->getSampleADPCMRawSample(5), bytesOf(10)) << "no drawing mode";

    // Another window shortens the sample to 4 during a stroke begun on sample 19.
    trigger("actionDirec_t_Draw");
    moveTo(pointAt(19, 20, 32767));
    QTest::mousePress(view(), Qt::LeftButton, {}, pointAt(19, 20, 32767));
    // The bytes change behind the editor's back, and the load then replaces its copy of 20 samples
    // with one of 4 while the stroke still remembers index 19 as its last point.
    core->storeSampleADPCMRawSample(5, bytesOf(2));
    host->load(5);
    // The new view holds 4 samples, so the point is worked out for 4. The line from 19 to 3 covers
    // indexes 3 to 18, of which 4 to 18 lie past the end and must be skipped.
    moveTo(pointAt(3, 4, 0));
    const auto [cx, cy] = cursorOf(status());
    ASSERT_EQ(cx, 3);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, pointAt(3, 4, 0));
    std::vector<int16_t> copy = io::decodeADPCMB(bytesOf(2));
    copy[3] = static_cast<int16_t>(cy);  // the only sample of the line left in the copy
    EXPECT_EQ(core->getSampleADPCMRawSample(5), storedFrom(copy));
}

// One row of pixels has no height over which a value could be spread, so a press there has to be
// ignored instead of being turned into a sample value.
TEST_F(SampleEditorTest, AViewWithoutHeightTakesNoStroke)
{
    showSample(5, bytesOf(10));
    trigger("actionDirec_t_Draw");
    view()->setFixedHeight(1);
    // Lets pending layout events run, so that the view really has its new height before the
    // pointer events arrive.
    QTest::qWait(0);
    ASSERT_EQ(view()->height(), 1);
    SignalLog log(editor);
    moveTo(QPoint(5, 0));
    QTest::mousePress(view(), Qt::LeftButton, {}, QPoint(5, 0));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, QPoint(5, 0));
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_EQ(core->getSampleADPCMRawSample(5), bytesOf(10));
    // Painting has to cope with the single row as well, not just the mouse handling.
    EXPECT_FALSE(editor->grab().isNull());
}

// The two modes exclude each other, and turning one on turns the other off. Leaving Draw Sample
// stores, by whichever way it is left; leaving Direct Draw does not.
TEST_F(SampleEditorTest, DrawingModesStoreOnceWhenLeavingDrawSample)
{
    showSample(5, bytesOf(4));
    auto* draw = editor->findChild<QAction*>("action_Draw_Sample");
    auto* direct = editor->findChild<QAction*>("actionDirec_t_Draw");
    SignalLog log(editor);
    draw->trigger();
    EXPECT_TRUE(log.names.isEmpty());
    direct->trigger();
    EXPECT_FALSE(draw->isChecked());
    EXPECT_EQ(log.names, (QStringList{"modified", "assign", "parameter 5"}));
    draw->trigger();  // from Direct Draw everything is stored already
    EXPECT_FALSE(direct->isChecked());
    EXPECT_EQ(log.names.size(), 3);
    // This goes from Draw Sample to Direct Draw and brings the second store, so the count rises
    // from 3 to 6. Switching Direct Draw off afterwards adds nothing.
    direct->trigger();
    direct->trigger();  // off
    EXPECT_EQ(log.names.size(), 6);
}

TEST_F(SampleEditorTest, LoadingWhileDrawingKeepsTheDrawingOfThatSample)
{
    showSample(5, bytesOf(10));
    trigger("action_Draw_Sample");
    moveTo(pointAt(4, 20, 32767));
    QTest::mousePress(view(), Qt::LeftButton, {}, pointAt(4, 20, 32767));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, pointAt(4, 20, 32767));
    std::vector<int16_t> drawn = io::decodeADPCMB(bytesOf(10));
    // The pointer has not moved since the press, so the status still shows the value that was
    // drawn.
    drawn[4] = static_cast<int16_t>(cursorOf(status()).second);

    // The same sample again (another window changed its rate): the drawing stays on view.
    core->setSampleADPCMRootDeltaN(5, 300);
    // Three bytes would show as 6 samples. The status staying at 20 proves that the load took the
    // rate but left the drawn copy alone.
    core->storeSampleADPCMRawSample(5, bytesOf(3));
    host->load(5);
    EXPECT_TRUE(status().endsWith(", 20, x1"));
    EXPECT_EQ(child<QSpinBox>("rootRateSpinBox")->value(), 300);

    // Another sample comes in: the drawing goes into sample 5, not into sample 7.
    core->storeSampleADPCMRawSample(7, bytesOf(6));
    // The old drawing has to be stored under its old number before the number and the copy change;
    // the other way round it would overwrite sample 7.
    host->load(7);
    EXPECT_EQ(core->getSampleADPCMRawSample(5), storedFrom(drawn));
    EXPECT_EQ(core->getSampleADPCMRawSample(7), bytesOf(6));
    EXPECT_TRUE(status().endsWith(", 12, x1")) << status().toStdString();
    // Draw Sample stayed on through the load, so one trigger leaves it. The copy stored now is
    // sample 7 decoded and encoded again, and sample 5 must not be written a second time.
    trigger("action_Draw_Sample");
    EXPECT_EQ(core->getSampleADPCMRawSample(7), storedFrom(io::decodeADPCMB(bytesOf(6))));
    EXPECT_EQ(core->getSampleADPCMRawSample(5), storedFrom(drawn));
}

TEST_F(SampleEditorTest, ResizeAppendsZerosAndStoresWholePairs)
{
    gui_test::ScriptedDialogs dialogs;
    struct Case
    {
        int length;
        size_t bytes;
    };
    // The lengths are in samples and the results in bytes: 7 is cut to 6 and gives 3 bytes, 2
    // shortens the sample to 1 byte, 12 lengthens it to 6.
    for (const Case& c : {Case{7, 3}, Case{2, 1}, Case{12, 6}}) {
        showSample(8, bytesOf(2));
        std::vector<int16_t> copy = io::decodeADPCMB(bytesOf(2));
        int offered = 0;
        int maximum = 0;
        // The answer has to be in place before the action is triggered, because the trigger
        // returns only after the dialog has closed.
        dialogs.answer([&](QDialog& dialog) {
            auto* box = dialog.findChild<QSpinBox*>("spinBox");
            offered = box->value();
            maximum = box->maximum();
            box->setValue(c.length);
            return int(QDialog::Accepted);
        });
        trigger("action_Resize");
        // The box starts with the present length, 4 samples from 2 bytes.
        EXPECT_EQ(offered, 4);
        EXPECT_EQ(maximum, 2 * 262144) << "longer never fits into the chip's memory";
        // The new samples are zeros in the waveform, added before encoding. Appending zero bytes
        // instead would not be silence, since a zero code still moves the value upwards.
        copy.resize(static_cast<size_t>(c.length), 0);
        EXPECT_EQ(core->getSampleADPCMRawSample(8).size(), c.bytes);
        EXPECT_EQ(core->getSampleADPCMRawSample(8), storedFrom(copy));
    }
    showSample(8, bytesOf(2));
    dialogs.answerWith(QDialog::Rejected);
    trigger("action_Resize");
    EXPECT_EQ(core->getSampleADPCMRawSample(8), bytesOf(2));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(SampleEditorTest, ReverseStoresTheReversedWaveform)
{
    showSample(8, bytesOf(3));
    std::vector<int16_t> copy = io::decodeADPCMB(bytesOf(3));
    // The waveform is turned round, not the bytes: what an ADPCM code means depends on the codes
    // before it, so the reversed samples have to be encoded afresh.
    std::reverse(copy.begin(), copy.end());
    SignalLog log(editor);
    trigger("actionRe_verse");
    EXPECT_EQ(core->getSampleADPCMRawSample(8), storedFrom(copy));
    EXPECT_EQ(log.names, (QStringList{"modified", "assign", "parameter 8"}));
}

TEST_F(SampleEditorTest, ClearEmptiesTheSampleAndReloadsIt)
{
    // The setting decides which signal follows a clear: an assign request when just the used
    // samples are written, a memory change otherwise. The rest of the sequence is the same.
    for (const bool onlyUsed : {false, true}) {
        config->setWriteOnlyUsedSamples(onlyUsed);
        core->setSampleADPCMRootKeyNumber(8, 50);
        showSample(8, bytesOf(30));
        SignalLog log(editor);
        trigger("action_Clear");
        // An emptied sample is one zero byte and not an empty vector, which is why the status
        // shows 2 samples. The root key is a parameter and survives the clear.
        EXPECT_EQ(core->getSampleADPCMRawSample(8), std::vector<uint8_t>{0});
        EXPECT_EQ(core->getSampleADPCMRootKeyNumber(8), 50);
        EXPECT_EQ(log.names, (QStringList{"modified", onlyUsed ? "assign" : "memory", "parameter 8"}));
        EXPECT_TRUE(status().endsWith(", 2, x1"));
        // The copy is the reload's 15, 30: leaving Draw Sample stores it unchanged.
        trigger("action_Draw_Sample");
        trigger("action_Draw_Sample");
        EXPECT_EQ(io::decodeADPCMB(core->getSampleADPCMRawSample(8)), (std::vector<int16_t>{15, 30}));
    }
}

TEST_F(SampleEditorTest, GridSettingsTakeTheIntervalOnlyWhenAccepted)
{
    gui_test::ScriptedDialogs dialogs;
    showSample(8, bytesOf(10));
    // The grid has to be visible, or a changed interval would leave the two images equal and prove
    // nothing.
    trigger("action_Grid_View");
    const QImage before = editor->grab().toImage();
    int offered = 0;
    dialogs.answer([&](QDialog& dialog) {
        auto* box = dialog.findChild<QSpinBox*>("intrSpinBox");
        offered = box->value();
        // The value is changed and then rejected. The next dialog offering 1 again shows that the
        // editor did not keep the 5.
        box->setValue(5);
        return int(QDialog::Rejected);
    });
    trigger("actionG_rid_Settings");
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(editor->grab().toImage(), before);
    dialogs.answer([&](QDialog& dialog) {
        offered = dialog.findChild<QSpinBox*>("intrSpinBox")->value();
        dialog.findChild<QSpinBox*>("intrSpinBox")->setValue(5);
        return int(QDialog::Accepted);
    });
    trigger("actionG_rid_Settings");
    EXPECT_EQ(offered, 1);
    // An interval of 5 draws a line at fewer samples than an interval of 1, so the accepted value
    // shows in the image without reaching into the editor.
    EXPECT_NE(editor->grab().toImage(), before) << "fewer grid lines";
    dialogs.answerWith(QDialog::Rejected);
    trigger("actionG_rid_Settings");
    EXPECT_EQ(dialogs.seen().back().title, "Grid Settings");
}

TEST_F(SampleEditorTest, GrabShowsTheWaveAndTheFilledMemory)
{
    // A quarter of the chip's memory: a sine of 131072 samples.
    std::vector<int16_t> sine(131072);
    // One period takes 16384 samples, so the 131072 samples hold eight. Encoded, two to a byte,
    // they fill 65536 of the 262144 bytes.
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int16_t>(20000 * std::sin(static_cast<double>(i) * 6.2831853 / 16384.0));
    // Sample 1 lies in memory before the shown sample 2.
    core->storeSampleADPCMRawSample(1, std::vector<uint8_t>(65536, 0x08));
    core->setInstrumentADPCMSample(0, 2);
    showSample(2, io::encodeADPCMB(sine));
    // The samples are laid out in memory first and the memory bar refreshed after that, since the
    // bar shows the addresses the layout gives.
    core->assignADPCMSamples();
    host->refreshMemory();
    ASSERT_GT(core->getSampleADPCMStartAddress(2), 2000u);

    auto count = [&](const QImage& image, QWidget* part, auto matches) {
        // The image is a grab of the whole editor, so the corner of the part is first mapped into
        // the editor's coordinates. QRect's bottom and right are the last row and column inside,
        // hence the <= in the loops.
        const QRect area(part->mapTo(editor, QPoint(0, 0)), part->size());
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += matches(image.pixelColor(x, y));
        return found;
    };
    // Comparing rgb() leaves the alpha of the palette colour out, as the pixels of the image are
    // opaque.
    auto is = [](QColor wanted) { return [wanted](QColor c) { return c.rgb() == wanted.rgb(); }; };
    // The memory bar's filled part is drawn half-transparent over its black background.
    const QColor filled = palette->sampleMemoryFilled;
    const double a = filled.alphaF();
    // Over black the background adds nothing, so a channel is just scaled by the alpha: 200 at an
    // alpha of 0.5 becomes 100.
    const QColor blended(qRound(filled.red() * a), qRound(filled.green() * a), qRound(filled.blue() * a));
    // The tolerance of 2 per channel allows for the rounding of the painter's own blending.
    auto nearFilled = [blended](QColor c) {
        return std::abs(c.red() - blended.red()) <= 2 && std::abs(c.green() - blended.green()) <= 2 &&
               std::abs(c.blue() - blended.blue()) <= 2;
    };

    const QImage image(gui_test::saveGrab(*editor, "adpcm_sample_editor"));
    ASSERT_FALSE(image.isNull());
    auto* bar = child<QWidget>("memoryWidget");
    // Sample 1 alone takes a quarter of the memory, so a fifth of the bar's area is a bound that
    // leaves room for borders.
    EXPECT_GT(count(image, bar, nearFilled), bar->width() / 5 * bar->height());
    // The wave and the centre line are bounded by half the view's width in pixels, which holds at
    // any window size. The drawing colour must be absent here, and in Draw Sample the two wave
    // colours change places.
    EXPECT_GT(count(image, view(), is(palette->sampleViewWave)), view()->width() / 2);
    EXPECT_GT(count(image, view(), is(palette->sampleViewCenterLine)), view()->width() / 2);
    EXPECT_EQ(count(image, view(), is(palette->sampleViewDrawWave)), 0);

    trigger("action_Draw_Sample");
    const QImage drawing(gui_test::saveGrab(*editor, "adpcm_sample_editor_draw_sample"));
    EXPECT_GT(count(drawing, view(), is(palette->sampleViewDrawWave)), view()->width() / 2);
    EXPECT_EQ(count(drawing, view(), is(palette->sampleViewWave)), 0);
}

// The dialogs are made without an editor, so what is checked here is their own limits and not what
// the editor sets.
TEST(SampleEditorDialogsTest, DialogsOfferTheirValuesInTheirRanges)
{
    GridSettingsDialog grid(12);
    EXPECT_EQ(grid.windowTitle(), "Grid Settings");
    EXPECT_EQ(grid.getInterval(), 12);
    auto* interval = grid.findChild<QSpinBox*>("intrSpinBox");
    // The grid interval has a lower limit of 1, so a 0 is raised to it.
    interval->setValue(0);
    EXPECT_EQ(grid.getInterval(), 1);
    interval->setValue(40);
    EXPECT_FALSE(grid.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    grid.show();
    (void)QTest::qWaitForWindowExposed(&grid);
    gui_test::saveGrab(grid, "grid_settings_dialog");
    EXPECT_EQ(interval->text(), "40");

    SampleLengthDialog length(1);
    EXPECT_EQ(length.windowTitle(), "Resize");
    EXPECT_EQ(length.getLength(), 2) << "clamped into its range";
    auto* box = length.findChild<QSpinBox*>("spinBox");
    // Arrow steps of 2 keep an even length even, that is, at whole bytes.
    EXPECT_EQ(box->singleStep(), 2);
    // The limit is set before the value, so the box itself cuts 1000 down to 100.
    length.setMaximumLength(100);
    box->setValue(1000);
    EXPECT_EQ(length.getLength(), 100);
    length.show();
    (void)QTest::qWaitForWindowExposed(&length);
    gui_test::saveGrab(length, "sample_length_dialog");
    EXPECT_EQ(box->text(), "100");
}
