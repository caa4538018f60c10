/*
 * Drives macro editors with mouse and wheel events and checks what a user or listener would
 * notice: signals, the text line, the scroll bar and painted pixels. Click points come from the
 * editor's own cell and strip rectangles, so an editor is shown and laid out before it is clicked.
 * Emptying the signal log after the set-up keeps earlier signals out of the next comparison.
 * Display rows count down from the top but values count up, so with rows 0 to 15 in view, row r
 * sits in display row 15 - r.
 */
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"
#include "gui/instrument_editor/pan_macro_editor.hpp"
#include "gui/instrument_editor/tone_noise_macro_editor.hpp"
#include "gui/support/gui_test_support.hpp"
#include "macro_editor_test_support.hpp"

using macro_test::fill;
using macro_test::showEditor;
using macro_test::SignalLog;

namespace
{
/// A shown plain editor of 16 rows, all displayed, with eight columns of value 0.
class MacroEditorMouseTest : public ::testing::Test
{
protected:
    VisualizedInstrumentMacroEditor editor;
    std::unique_ptr<SignalLog> log;

    void SetUp() override
    {
        editor.setMaximumDisplayedRowCount(16);
        for (int i = 0; i < 16; ++i)
            editor.addRow(QString::number(i));
        fill(editor, std::vector<int>(8, 0));
        showEditor(editor);
        // Connected last, so nothing that filling and showing may emit gets into a test's first
        // take().
        log = std::make_unique<SignalLog>(editor);
    }

    QWidget* panel() { return editor.panel(); }
    QPoint loopAt(int col) { return editor.loopStripRect(col).center(); }
    QPoint loopEdge(int col, bool begin)
    {
        // Aims inside the column at either side: with left 100 and width 20, the begin edge is x
        // 101 and the end edge x 119, the column's last pixel.
        const QRect r = editor.loopStripRect(col);
        return {begin ? r.left() + 1 : r.left() + r.width() - 1, r.center().y()};
    }
    QPoint releaseAt(int col) { return editor.releaseStripRect(col).center(); }
    QPoint cell(int col, int displayRow) { return editor.cellRect(col, displayRow).center(); }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(panel(), button, {}, at); }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(panel(), Qt::LeftButton, {}, from);
        QTest::mouseMove(panel(), to);
        QTest::mouseRelease(panel(), Qt::LeftButton, {}, to);
    }
};

QColor pixelAt(const QImage& image, QWidget& root, QWidget& panel, QPoint at)
{
    // The image covers the whole root widget, so panel coordinates are mapped first; they are used
    // unscaled, which needs one image pixel per widget unit.
    return image.pixelColor(panel.mapTo(&root, at));
}
}  // namespace

TEST(MacroEditorViewTest, ManyRowsScrollFromTheLowestRows)
{
    VisualizedInstrumentMacroEditor editor;
    editor.setMaximumDisplayedRowCount(15);
    for (int i = 0; i < 96; ++i)
        editor.addRow(QString::number(i));
    auto* bar = editor.findChild<QScrollBar*>("verticalScrollBar");
    ASSERT_NE(bar, nullptr);
    // isHidden() tells whether the bar itself was hidden, so it works before the editor is shown;
    // isVisible() would be false here either way.
    EXPECT_FALSE(bar->isHidden());
    // 96 rows less the 15 in view leave 81 steps. At the bottom, rows 0 to 14 show, and the upper
    // row is 95 minus the bar value: 95 - 81 = 14, 95 - 40 = 55.
    EXPECT_EQ(bar->maximum(), 81);
    EXPECT_EQ(bar->value(), 81);
    EXPECT_EQ(editor.getUpperRow(), 14);
    editor.setUpperRow(55);
    EXPECT_EQ(bar->value(), 40);
    bar->setValue(0);
    EXPECT_EQ(editor.getUpperRow(), 95);

    // The wheel moves a notch per 120, only once there is a column.
    showEditor(editor);
    // A delta of -240 is two notches towards the user, so the bar goes from 0 to 2 and the upper
    // row from 95 to 93. The same event is sent twice, first without a column and then with one.
    QWheelEvent up(QPointF(100, 50), editor.panel()->mapToGlobal(QPointF(100, 50)), {}, {0, -240}, Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.panel(), &up);
    EXPECT_EQ(bar->value(), 0);
    fill(editor, {0});
    QApplication::sendEvent(editor.panel(), &up);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(editor.getUpperRow(), 93);

    VisualizedInstrumentMacroEditor few;
    few.setMaximumDisplayedRowCount(15);
    for (int i = 0; i < 15; ++i)
        few.addRow(QString::number(i));
    EXPECT_TRUE(few.findChild<QScrollBar*>("verticalScrollBar")->isHidden());
    EXPECT_EQ(few.getUpperRow(), 14);
}

TEST(MacroEditorViewTest, ColumnButtonsKeepOneColumnAndTrimLoopsSilently)
{
    VisualizedInstrumentMacroEditor editor;
    for (int i = 0; i < 4; ++i)
        editor.addRow(QString::number(i));
    editor.setDefaultRow(2);
    fill(editor, {1});
    SignalLog log(editor);
    auto* minus = editor.findChild<QToolButton*>("colDecrToolButton");
    auto* plus = editor.findChild<QToolButton*>("colIncrToolButton");
    QTest::mouseClick(minus, Qt::LeftButton);
    EXPECT_TRUE(log.take().isEmpty());
    QTest::mouseClick(plus, Qt::LeftButton);
    QTest::mouseClick(plus, Qt::LeftButton);
    EXPECT_EQ(log.take(), QStringList({"added 2 1", "added 2 2"}));
    EXPECT_EQ(editor.findChild<QLabel*>("colSizeLabel")->text(), "Size: 3");
    // Both loops and the release touch column 2, which is about to go. The first loop shrinks to
    // columns 0 to 1, the second and the release vanish, and only the column's removal is
    // signalled.
    editor.addLoop(0, 2, 1);
    editor.addLoop(2, 2, 3);
    editor.setRelease(InstrumentSequenceRelease(FIXED_RELEASE, 2));
    log.take();
    QTest::mouseClick(minus, Qt::LeftButton);
    EXPECT_EQ(log.take(), QStringList({"removed"}));
    EXPECT_EQ(editor.sequence().loops, (std::vector<MacroLoop>{{0, 1, 1}}));
    EXPECT_EQ(editor.sequence().release.getType(), NO_RELEASE);
    EXPECT_EQ(editor.lineEdit()->text(), "[ 1 2 ] ");
}

TEST_F(MacroEditorMouseTest, LoopStripDoubleClickAndRightClicks)
{
    // The click makes a loop with count 1 and the double click raises it to 2. Right clicks go
    // back the same way: 2 to 1, then the loop is removed.
    click(loopAt(3));
    QTest::mouseDClick(panel(), Qt::LeftButton, {}, loopAt(3));
    EXPECT_EQ(log->take(), QStringList({"loopAdded 3 3 1", "loopChanged 3 3 -> 3 3 2"}));
    click(loopAt(3), Qt::RightButton);
    click(loopAt(3), Qt::RightButton);
    EXPECT_EQ(log->take(), QStringList({"loopChanged 3 3 -> 3 3 1", "loopRemoved 3 3"}));
    click(loopAt(3), Qt::RightButton);  // nothing there
    click(loopAt(3), Qt::MiddleButton);
    EXPECT_TRUE(log->take().isEmpty());
    EXPECT_TRUE(editor.sequence().loops.empty());
}

TEST_F(MacroEditorMouseTest, EdgeDragsStopAtTheNeighbouringLoop)
{
    editor.addLoop(0, 2, 1);
    editor.addLoop(5, 7, 1);
    log->take();
    drag(loopEdge(5, true), loopAt(1));
    EXPECT_EQ(log->take(), QStringList({"loopChanged 5 7 -> 3 7 1"}));

    editor.clearData();
    fill(editor, std::vector<int>(8, 0));
    editor.addLoop(0, 2, 1);
    editor.addLoop(5, 7, 1);
    log->take();
    // Aimed at 6, the end stops at 4, the last column before the loop beginning on 5. The loops
    // now touch, which the next drag relies on.
    drag(loopEdge(2, false), loopAt(6));
    EXPECT_EQ(log->take(), QStringList({"loopChanged 0 2 -> 0 4 1"}));
    EXPECT_EQ(editor.lineEdit()->text(), "[ 0 0 0 0 0 ] [ 0 0 0 ] ");
    // Where one loop ends and the next begins, the later loop's begin is held.
    drag(loopEdge(4, false), loopAt(6));
    drag(loopEdge(0, true), cell(6, 3));  // past its end, dropped over the grid: the loop goes
    // Covers two drags: the first, pressed at the border of columns 4 and 5, moved the later
    // loop's begin to 6; the second led begin 0 past end 4.
    EXPECT_EQ(log->take(), QStringList({"loopChanged 5 7 -> 6 7 1", "loopRemoved 0 4"}));
}

TEST_F(MacroEditorMouseTest, NestedLoopEdgesStayInside)
{
    macro_test::enterText(editor, "0 [ 0 [ 0 0 ]2 0 ] 0 0 0");
    log->take();
    drag(loopEdge(2, true), loopAt(0));  // inner begin to the left of its outer loop
    EXPECT_EQ(log->take(), QStringList({"loopChanged 2 3 -> 1 3 2"}));
    drag(loopEdge(4, false), loopAt(2));  // the outer end may not cut into the inner loop
    // Stopping at the inner end, 3, would give both loops the extent 1 to 3, so the outer end
    // stays at 4 and nothing is sent.
    EXPECT_TRUE(log->take().isEmpty());
    for (const MacroLoop& loop : editor.sequence().loops)
        EXPECT_LE(loop.begin, loop.end);
}

TEST_F(MacroEditorMouseTest, ReleaseClicksAndDrag)
{
    click(releaseAt(4));
    EXPECT_EQ(log->take(), QStringList({"release 1 4"}));
    click(releaseAt(5));  // one release type: nothing
    EXPECT_TRUE(log->take().isEmpty());
    editor.setMultipleReleaseState(true);
    // With several types allowed, a click right of the release changes its type and leaves its
    // column at 4. Three clicks run the cycle from 1 over 2 and 3 back to 1.
    for (int i = 0; i < 3; ++i)
        click(releaseAt(6));
    EXPECT_EQ(log->take(), QStringList({"release 2 4", "release 3 4", "release 1 4"}));
    click(releaseAt(2), Qt::RightButton);  // left of the release
    EXPECT_TRUE(log->take().isEmpty());
    const QRect edge = editor.releaseStripRect(4);
    drag({edge.left() + 1, edge.center().y()}, releaseAt(1));
    EXPECT_EQ(log->take(), QStringList({"release 1 1"}));
    click(releaseAt(3), Qt::RightButton);
    EXPECT_EQ(log->take(), QStringList({"release 0 -1"}));
    EXPECT_EQ(editor.lineEdit()->text(), "0 0 0 0 0 0 0 0 ");
}

TEST_F(MacroEditorMouseTest, GridDragSetsEachColumnEnteredOnce)
{
    QTest::mousePress(panel(), Qt::LeftButton, {}, cell(1, 5));
    for (int col = 2; col <= 5; ++col)
        QTest::mouseMove(panel(), cell(col, 5));
    QTest::mouseMove(panel(), cell(5, 5) + QPoint(1, 0));
    QTest::mouseMove(panel(), cell(5, 5));
    QTest::mouseRelease(panel(), Qt::LeftButton, {}, cell(5, 5));
    EXPECT_EQ(log->take(),
              QStringList({"changed 10 1", "changed 10 2", "changed 10 3", "changed 10 4", "changed 10 5"}));
    EXPECT_EQ(editor.lineEdit()->text(), "0 10 10 10 10 10 0 0 ");
    click(cell(0, 15), Qt::MiddleButton);  // any button sets a value
    // Column 0 already held 0, so the signal comes even when the value stays the same.
    EXPECT_EQ(log->take(), QStringList({"changed 0 0"}));

    editor.setEnabled(false);
    click(cell(0, 0));
    click(loopAt(0));
    EXPECT_TRUE(log->take().isEmpty());
}

TEST(MacroEditorVariantTest, PanAndToneNoiseClicksToggleOneSide)
{
    PanMacroEditor pan;
    fill(pan, {1, 3});
    showEditor(pan);
    // Each display row toggles one side: the upper adds or takes 2, the lower 1. So 1 becomes 3,
    // written c, and 3 becomes 2, written l.
    QTest::mouseClick(pan.panel(), Qt::LeftButton, {}, pan.cellRect(0, 0).center());
    QTest::mouseClick(pan.panel(), Qt::LeftButton, {}, pan.cellRect(1, 1).center());
    EXPECT_EQ(pan.getSequenceAt(0), 3);
    EXPECT_EQ(pan.getSequenceAt(1), 2);
    EXPECT_EQ(pan.lineEdit()->text(), "c l ");

    ToneNoiseMacroEditor tn;
    fill(tn, {5, 0, 0});
    showEditor(tn);
    EXPECT_EQ(tn.getUpperRow(), 15);
    EXPECT_EQ(tn.findChild<QScrollBar*>("verticalScrollBar")->maximum(), 18);
    // Value 0 is tone alone, 1 to 32 noise alone, 33 to 64 both. The 5 is noise with period 4, so
    // adding tone gives 4tn; the 0 in column 1 gains noise with period 0; row 9, less the tone and
    // noise rows, is period 7.
    QTest::mouseClick(tn.panel(), Qt::LeftButton, {}, tn.cellRect(0, 15).center());      // tone row
    QTest::mouseClick(tn.panel(), Qt::LeftButton, {}, tn.cellRect(1, 14).center());      // noise row
    QTest::mouseClick(tn.panel(), Qt::LeftButton, {}, tn.cellRect(2, 15 - 9).center());  // period 7
    EXPECT_EQ(tn.lineEdit()->text(), "4tn 0tn 7tn ");
}

// Each editor kind drawn with loops and a release: a filled cell shows the cell colour,
// and a disabled editor is covered by the mask.
TEST(MacroEditorGrabTest, EditorsDrawCellsLoopsReleaseAndTheDisabledMask)
{
    const ColorPalette colors;
    struct Kind
    {
        std::unique_ptr<VisualizedInstrumentMacroEditor> editor;
        QString name;
        int filledDisplayRow;
    };
    auto plain = std::make_unique<VisualizedInstrumentMacroEditor>();
    plain->setMaximumDisplayedRowCount(16);
    for (int i = 0; i < 16; ++i)
        plain->addRow(QString::number(i));
    std::vector<Kind> kinds;
    kinds.push_back({std::move(plain), "macro_editor_plain", 15});
    kinds.push_back({std::make_unique<ArpeggioMacroEditor>(), "macro_editor_arpeggio", 7});
    kinds.push_back({std::make_unique<PanMacroEditor>(), "macro_editor_pan", 1});
    kinds.push_back({std::make_unique<ToneNoiseMacroEditor>(), "macro_editor_tone_noise", 9});
    // The first value of each list fills the display row given above: plain 0 is 15 - 0 = 15, and
    // tone/noise 5 has period 4 in row 2 + 4 = 6, so 15 - 6 = 9.
    const std::vector<std::vector<int>> values = {
        {0, 3, 6, 9, 12, 15}, {48, 50, 52, 55, 48, 43}, {1, 3, 2, 1, 0, 3}, {5, 33, 40, 0, 65, 0}};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        VisualizedInstrumentMacroEditor& editor = *kinds[k].editor;
        fill(editor, values[k]);
        // Column 2 lies in both loops and column 3 in the outer one only; the two strip samples
        // below compare them.
        editor.addLoop(0, 5, 1);
        editor.addLoop(1, 2, 3);
        editor.setRelease(InstrumentSequenceRelease(FIXED_RELEASE, 4));
        showEditor(editor, {480, 320});
        const QPoint filled = editor.cellRect(0, kinds[k].filledDisplayRow).center();
        QImage image(gui_test::saveGrab(editor, kinds[k].name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(pixelAt(image, editor, *editor.panel(), filled), colors.instSeqCell) << kinds[k].name.toStdString();
        const QColor nested = pixelAt(image, editor, *editor.panel(), editor.loopStripRect(2).center());
        const QColor single = pixelAt(image, editor, *editor.panel(), editor.loopStripRect(3).center());
        EXPECT_NE(single, colors.instSeqLoopBack);
        EXPECT_GT(nested.red(), single.red()) << "nested loops are drawn over each other";
    }
    VisualizedInstrumentMacroEditor& disabled = *kinds[0].editor;
    disabled.setEnabled(false);
    QImage image(gui_test::saveGrab(disabled, "macro_editor_disabled"));
    const QColor masked = pixelAt(image, disabled, *disabled.panel(), disabled.cellRect(0, 15).center());
    // The mask has to halve the cell's brightness: a channel of 200 may read 98 to 102.
    EXPECT_NEAR(masked.green(), colors.instSeqCell.green() / 2, 2);
    EXPECT_NEAR(masked.blue(), colors.instSeqCell.blue() / 2, 2);
}
