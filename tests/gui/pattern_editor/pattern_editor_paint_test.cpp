#include <QProcess>
#include <functional>
#include <vector>
#include "gui/pattern_editor/pattern_editor_fixture.hpp"
#include "instrument/abstract_instrument.hpp"

class PatternEditorPanelTestAccess
{
public:
    /// Renders every layer now, as a paint does, letting an exception through.
    static void render(PatternEditorPanel& panel)
    {
        panel.markDirty(PatternEditorPanel::ALL_LAYERS);
        panel.paintPattern(false);
    }
    /// Draws everything anew into new layers, as after a resize: the reference that
    /// pictures drawn piece by piece must equal.
    static void redrawFromScratch(PatternEditorPanel& panel)
    {
        panel.rebuildLayers();
        panel.markDirty(PatternEditorPanel::ALL_LAYERS);
        panel.repaint();
    }
};

namespace
{
using namespace pattern_editor_test;

class PatternEditorPaintTest : public PatternEditorFixture
{
protected:
    void SetUp() override
    {
        PatternEditorFixture::SetUp();
        makeOrders(3);
        shortenOrder(1, 32);
    }

    QRect cell(int visIdx, int column, int rowsFromCursor) const
    {
        return panel->cellRect(visIdx, column, rowsFromCursor);
    }
    /// Pixels of the pen over the cell's ground: the text drawn there.
    int textPixels(const QImage& image, int visIdx, int column, int rowsFromCursor, const QColor& pen)
    {
        return countPen(image, cell(visIdx, column, rowsFromCursor), pen, ratio());
    }
};

TEST_F(PatternEditorPaintTest, CursorRowAndCellInJamAndEditMode)
{
    show();
    placeCursor(0, 6);
    ASSERT_TRUE(core->isJamMode());
    const QImage jam = grab("pattern_editor_jam_mode");
    EXPECT_EQ(pixel(jam, cellCorner(1, 1, 0)), colors.currentStepBackground);
    EXPECT_EQ(pixel(jam, cellCorner(0, 0, 0)), colors.currentCellBackground);
    EXPECT_EQ(pixel(jam, cellCorner(1, 1, 1)), colors.defaultStepBackground);
    EXPECT_EQ(pixel(jam, cellCorner(1, 1, 2)), colors.highlightedStep1Background);   // step 8
    EXPECT_EQ(pixel(jam, cellCorner(1, 1, -6)), colors.highlightedStep2Background);  // step 0
    core->toggleJamMode();
    editor->refreshEditMode();
    const QImage edit = grab("pattern_editor_edit_mode");
    EXPECT_EQ(pixel(edit, cellCorner(1, 1, 0)), colors.currentEditingStepBackground);
    EXPECT_EQ(pixel(edit, cellCorner(0, 0, 0)), colors.currentCellBackground);
    // Text on the cursor row takes its own pen.
    EXPECT_GT(textPixels(edit, 1, 1, 0, colors.currentStepText), 0);
    EXPECT_EQ(textPixels(edit, 1, 1, 1, colors.currentStepText), 0);
    EXPECT_GT(textPixels(edit, 1, 1, 1, colors.defaultStepText), 0);
}

TEST_F(PatternEditorPaintTest, ValuesOutOfRangeOrOfAnotherSourceShowInTheErrorColour)
{
    core->addInstrument(0, InstrumentType::FM, "fm");
    core->addInstrument(1, InstrumentType::SSG, "ssg");
    step(0, 0, 1).setInstrumentNumber(0);  // right source
    step(0, 0, 2).setInstrumentNumber(1);  // SSG on an FM track
    step(0, 0, 3).setInstrumentNumber(9);  // no instrument
    step(0, 0, 1).setVolume(0x80);         // beyond FM's range
    step(0, 0, 2).setVolume(0x10);         // valid: shown reversed
    step(1, 0, 2).setVolume(0x6F);
    config->setReverseFMVolumeOrder(true);
    show();
    const QImage image = grab("pattern_editor_value_colours");
    EXPECT_GT(textPixels(image, 0, 1, 1, colors.instrumentText), 0);
    EXPECT_EQ(textPixels(image, 0, 1, 1, colors.errorText), 0);
    EXPECT_GT(textPixels(image, 0, 1, 2, colors.errorText), 0);
    EXPECT_GT(textPixels(image, 0, 1, 3, colors.errorText), 0);
    EXPECT_GT(textPixels(image, 0, 2, 1, colors.errorText), 0);
    EXPECT_GT(textPixels(image, 0, 2, 2, colors.volumeText), 0);

    // 0x10 reversed reads as 6F: the same picture as 6F not reversed.
    config->setReverseFMVolumeOrder(false);
    panel->redrawRowLayers();
    const QImage plain = grabNow();
    EXPECT_EQ(image.copy(cell(0, 2, 2)), plain.copy(cell(1, 2, 2)));
    EXPECT_EQ(image.copy(cell(1, 2, 2)), plain.copy(cell(0, 2, 2)));
    EXPECT_NE(image.copy(cell(0, 2, 2)), plain.copy(cell(0, 2, 2)));
    // 0x80 is shown as stored, reversed or not.
    EXPECT_EQ(image.copy(cell(0, 2, 1)), plain.copy(cell(0, 2, 1)));
}

TEST_F(PatternEditorPaintTest, NeighbouringOrdersLieUnderTheMask)
{
    show();
    placeCursor(1, 0);
    const QImage shown = grab("pattern_editor_neighbour_orders");
    // Order 0's last step above, order 2's first below the 32 steps of order 1.
    EXPECT_TRUE(near(pixel(shown, cellCorner(1, 1, -1)), blend(colors.defaultStepBackground, colors.mask)));
    EXPECT_EQ(pixel(shown, cellCorner(1, 1, 1)), colors.defaultStepBackground);
    placeCursor(1, 28);
    const QImage below = grabNow();
    EXPECT_TRUE(near(pixel(below, cellCorner(1, 1, 4)), blend(colors.highlightedStep2Background, colors.mask)));
    EXPECT_EQ(pixel(below, cellCorner(1, 1, 3)), colors.defaultStepBackground);

    config->setShowPreviousNextOrders(false);
    placeCursor(1, 0);
    panel->redrawRowLayers();
    const QImage hidden = grab("pattern_editor_no_neighbour_orders");
    EXPECT_EQ(pixel(hidden, cellCorner(1, 1, -1)), colors.background);
    // Nothing lies above the first order.
    config->setShowPreviousNextOrders(true);
    placeCursor(0, 1);
    const QImage first = grabNow();
    EXPECT_EQ(pixel(first, cellCorner(1, 1, -1)), colors.highlightedStep2Background);
    EXPECT_EQ(pixel(first, cellCorner(1, 1, -2)), colors.background);
}

TEST_F(PatternEditorPaintTest, AMutedTrackIsMaskedAndItsBarTurns)
{
    show();
    placeCursor(0, 5);
    panel->toggleTrack(2);
    ASSERT_TRUE(core->isMute(2));
    const QImage image = grab("pattern_editor_muted_track");
    EXPECT_TRUE(near(pixel(image, cellCorner(2, 1, 1)), blend(colors.defaultStepBackground, colors.mask)));
    EXPECT_EQ(pixel(image, cellCorner(1, 1, 1)), colors.defaultStepBackground);
    EXPECT_EQ(pixel(image, cellCorner(3, 1, 1)), colors.defaultStepBackground);
    const PatternEditorMetrics& m = panel->getMetrics();
    const QPoint bar(cell(2, 0, 0).left() + m.charWidth / 2 + 2, m.headerHeight - 4);
    EXPECT_EQ(pixel(image, bar), colors.mute);
    EXPECT_EQ(pixel(image, QPoint(cell(1, 0, 0).left() + m.charWidth / 2 + 2, m.headerHeight - 4)), colors.unmute);
}

TEST_F(PatternEditorPaintTest, RowNumbersInHexAndDecimal)
{
    core->setDefaultPatternSize(0, 256);
    show();
    placeCursor(0, 255);
    const QImage hex = grab("pattern_editor_row_numbers_hex");
    const PatternEditorMetrics& m = panel->getMetrics();
    const int w = m.charWidth;
    EXPECT_EQ(m.rowNumberWidth, 2 * w + 2 * (w / 5));
    // "FF" on the cursor row, "FE" above in the plain number colour.
    EXPECT_GT(countColour(hex, cell(0, -2, -1), colors.defaultStepNumber), 0);
    config->setShowRowNumberInHex(false);
    editor->setFonts(editor->getHeaderFont(), 10, editor->getRowsFont(), 10);
    const QImage decimal = grab("pattern_editor_row_numbers_decimal");
    EXPECT_EQ(panel->getMetrics().rowNumberWidth, 3 * w + 2 * (w / 5));
    // "254": three digits, the third beyond where two would end.
    const QRect third(1 + 2 * w, cell(0, -2, -1).top(), w, m.rowHeight);
    EXPECT_GT(countColour(decimal, third, colors.defaultStepNumber), 0);
    EXPECT_EQ(countColour(hex, third, colors.defaultStepNumber), 0);
}

TEST_F(PatternEditorPaintTest, WithoutFocusTheWholePanelIsShaded)
{
    show();
    const QImage focused = grabNow();
    ASSERT_TRUE(panel->hasFocus());
    editor->getHorizontalScrollBar()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(panel->hasFocus());
    const QImage shaded = grab("pattern_editor_unfocused");
    for (const QPoint& point : {cellCorner(1, 1, 1), cellCorner(0, 0, 0), QPoint(panel->width() - 2, 2)})
        EXPECT_TRUE(near(pixel(shaded, point), blend(pixel(focused, point), colors.unfocusedShadow))) << point.x();
}

TEST_F(PatternEditorPaintTest, AWidgetLowerThanHeaderAndRowShowsTheCursorRow)
{
    // The panel alone: the frame's scroll bar would keep it higher.
    PatternEditorPanel lone;
    lone.setContext({core, config, palette});
    const PatternEditorMetrics& m = lone.getMetrics();
    lone.resize(500, m.headerHeight + m.rowHeight / 2);
    lone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lone));
    lone.onSongLoaded();
    const QImage image =
        QImage(gui_test::saveGrab(lone, "pattern_editor_low_widget")).convertToFormat(QImage::Format_RGB32);
    const QRect cursorCell = lone.cellRect(0, 0, 0);
    EXPECT_EQ(cursorCell.top(), m.headerHeight);
    EXPECT_EQ(image.pixelColor(lone.cellRect(0, 1, 0).left() + 1, m.headerHeight), colors.currentStepBackground);
    EXPECT_EQ(image.pixelColor(cursorCell.left() + 1, image.height() - 1), colors.currentCellBackground);
    EXPECT_EQ(image.pixelColor(2, 2), colors.headerBackground);
}

/// A palette handed over alone replaces the panel's palette and keeps its controller (and
/// configuration, which the painting reads), as each one-part setter of the editor does.
TEST_F(PatternEditorPaintTest, APaletteAloneReplacesThePaletteAndKeepsTheController)
{
    show();
    auto recoloured = std::make_shared<ColorPalette>(*palette);
    recoloured->patternEditor.headerBackground = QColor(20, 140, 90);
    recoloured->patternEditor.currentCellBackground = QColor(150, 30, 60);
    editor->setContext({{}, {}, recoloured});
    EXPECT_TRUE(panel->isReady());
    PatternEditorPanelTestAccess::redrawFromScratch(*panel);
    const QImage image = grab("pattern_editor_second_palette");
    EXPECT_EQ(pixel(image, QPoint(2, 2)), QColor(20, 140, 90));
    EXPECT_EQ(pixel(image, cellCorner(0, 0, 0)), QColor(150, 30, 60));
}

/// Follow mode across an order boundary with a muted track: every scrolled picture
/// equals a full drawing of the same rows.
TEST_F(PatternEditorPaintTest, FollowStepsEqualAFullRedraw)
{
    const QByteArray expectedRatio = qgetenv("HQ_EXPECTED_RATIO");
    core->setDefaultPatternSize(0, 16);
    for (int order = 0; order < 3; ++order)
        for (int s = 0; s < 16; s += 3) {
            step(0, order, s).setNoteNumber(12 * 4 + s % 12);
            step(1, order, s).setInstrumentNumber(s);
            step(3, order, s).setVolume(s * 4);
            step(2, order, s + 1).setEffectId(1, "0A");
            step(2, order, s + 1).setEffectValue(1, s);
        }
    config->setFollowMode(true);
    show({700, 360});
    if (!expectedRatio.isEmpty()) {
        EXPECT_DOUBLE_EQ(ratio(), expectedRatio.toDouble());
    }
    panel->toggleTrack(1);
    panel->onExpandEffectColumnPressed(2);
    core->setFollowPlay(true);
    core->playSong();
    editor->followControllerPosition(true);
    int lastStep = core->getCurrentStepNumber();
    int lastOrder = core->getCurrentOrderNumber();
    int steps = 0;
    const int scrolledBefore = panel->getScrolledRowDrawCount();
    for (int tick = 0; tick < 6 * 24 && steps < 22; ++tick) {
        core->onStreamTick();
        if (core->getCurrentStepNumber() == lastStep && core->getCurrentOrderNumber() == lastOrder) continue;
        lastStep = core->getCurrentStepNumber();
        lastOrder = core->getCurrentOrderNumber();
        ++steps;
        editor->followControllerPosition(false);
        const QImage followed = onScreen();
        panel->redrawRowLayers();
        const QImage full = onScreen();
        ASSERT_EQ(full, grabNow());
        ASSERT_EQ(followed, full) << "order " << lastOrder << " step " << lastStep;
        if (steps == 17) gui_test::saveGrab(*panel, "pattern_editor_follow_mode");
    }
    EXPECT_GE(steps, 20);
    EXPECT_GT(lastOrder, 0);
    EXPECT_GE(panel->getScrolledRowDrawCount() - scrolledBefore, steps - 1);
    EXPECT_EQ(cursor().order, core->getCurrentOrderNumber());
}

/// Arrow keys, pages and the wheel move the cursor a few rows: each picture, drawn by
/// scrolling what was there, equals the same position drawn from scratch. The moves run
/// past both ends of the song (rows beyond it come in), across orders of other sizes
/// (the masks move), with a muted and a widened track, a selection and without focus.
TEST_F(PatternEditorPaintTest, CursorMovesThatScrollEqualAPictureDrawnFromScratch)
{
    const QByteArray expectedRatio = qgetenv("HQ_EXPECTED_RATIO");
    core->setDefaultPatternSize(0, 16);
    shortenOrder(1, 10);
    for (int order = 0; order < 3; ++order)
        for (int s = 0; s < 16; s += 2) {
            step(0, order, s).setNoteNumber(12 * 3 + s);
            step(2, order, s).setInstrumentNumber(s);
            step(2, order, s + 1).setEffectId(1, "0A");
            step(2, order, s + 1).setEffectValue(1, order * 16 + s);
        }
    config->setPageJumpLength(3);
    show({700, 360});
    if (!expectedRatio.isEmpty()) {
        EXPECT_DOUBLE_EQ(ratio(), expectedRatio.toDouble());
    }
    panel->toggleTrack(1);
    panel->onExpandEffectColumnPressed(2);
    placeCursor(0, 0);
    const auto wheel = [this](int rows) {
        QWheelEvent event(QPointF(50, 100), panel->mapToGlobal(QPointF(50, 100)), QPoint(), QPoint(0, -120 * rows),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel, &event);
    };

    // No picture in between is drawn in full, so the rings turn on and on.
    std::vector<std::function<void()>> moves;
    for (int i = 0; i < 44; ++i)
        moves.push_back([this] { key(Qt::Key_Down); });  // on past the last row: warps to the first
    moves.push_back([this] { key(Qt::Key_PageUp); });
    moves.push_back([this] { key(Qt::Key_PageUp); });
    moves.push_back([&] {
        panel->setSelectionArea({0, 0, 2, 4}, {2, 2, 2, 9});
        wheel(-2);
    });
    moves.push_back([&] { wheel(-3); });
    moves.push_back([&] { wheel(-1); });
    moves.push_back([&] {
        editor->getHorizontalScrollBar()->setFocus();
        wheel(-2);
    });
    for (int i = 0; i < 6; ++i)
        moves.push_back([&] { wheel(-3); });
    moves.push_back([&] { wheel(2); });
    for (int i = 0; i < 4; ++i)
        moves.push_back([&] { wheel(-3); });  // up to order 0's first row: the rows above are empty
    moves.push_back([&] { wheel(-2); });

    const int scrolledBefore = panel->getScrolledRowDrawCount();
    std::vector<QImage> pictures;
    std::vector<PatternCell> cursors;
    for (const auto& move : moves) {
        move();
        pictures.push_back(onScreen());
        cursors.push_back(cursor());
    }
    // All but the warps and the moves right after a selection or a focus change scroll.
    EXPECT_GE(panel->getScrolledRowDrawCount() - scrolledBefore, static_cast<int>(moves.size()) - 6);
    EXPECT_EQ(cursors[40].order, 2);
    EXPECT_EQ(cursors[40].step, 15);
    EXPECT_EQ(cursors.back().order, 0);
    EXPECT_EQ(cursors.back().step, 0);
    EXPECT_TRUE(panel->getSelection().exists());

    // The same positions drawn from scratch, with the focus and selection of each move.
    panel->setFocus(Qt::OtherFocusReason);
    panel->onSelectPressed(0);
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i == 46) panel->setSelectionArea({0, 0, 2, 4}, {2, 2, 2, 9});
        if (i == 49) editor->getHorizontalScrollBar()->setFocus();
        placeCursor(cursors[i].order, cursors[i].step);
        PatternEditorPanelTestAccess::redrawFromScratch(*panel);
        ASSERT_EQ(pictures[i], onScreen())
            << "move " << i << ": order " << cursors[i].order << " step " << cursors[i].step;
    }
    gui_test::saveGrab(*panel, "pattern_editor_scrolled_moves");
}

/// A frozen editor reads nothing of the module; thawed, it shows what changed, and the
/// picture it scrolls next is still right.
TEST_F(PatternEditorPaintTest, ChangesWhileFrozenAreShownOnceThawed)
{
    show();
    placeCursor(0, 4);
    const int drawn = panel->getFullRowDrawCount() + panel->getScrolledRowDrawCount();
    editor->freeze();
    step(0, 0, 0).setNoteNumber(12 * 5);
    core->setCurrentOrderNumber(0);
    core->setCurrentStepNumber(0);
    editor->onSongLoaded();
    panel->redrawForPatternChange(false);
    EXPECT_EQ(panel->getFullRowDrawCount() + panel->getScrolledRowDrawCount(), drawn);
    editor->unfreeze();
    QCoreApplication::processEvents();
    const QImage thawed = onScreen();
    EXPECT_GT(textPixels(thawed, 0, 0, 0, colors.noteText), 0);
    const int scrolledBefore = panel->getScrolledRowDrawCount();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(panel->getScrolledRowDrawCount() - scrolledBefore, 2);
    const QImage scrolled = onScreen();
    PatternEditorPanelTestAccess::redrawFromScratch(*panel);
    EXPECT_EQ(scrolled, onScreen());
    placeCursor(0, 0);
    PatternEditorPanelTestAccess::redrawFromScratch(*panel);
    EXPECT_EQ(thawed, onScreen());
}

TEST(PatternEditorPaintRatioTest, FollowStepsEqualAFullRedrawAtRatioTwo)
{
    if (!qEnvironmentVariableIsEmpty("HQ_EXPECTED_RATIO")) GTEST_SKIP() << "already the child";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert("HQ_EXPECTED_RATIO", "2");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PatternEditorPaintTest.FollowStepsEqualAFullRedraw:"
                 "PatternEditorPaintTest.CursorMovesThatScrollEqualAPictureDrawnFromScratch"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests")) << output.toStdString();
}

TEST_F(PatternEditorPaintTest, AThrowWhileRenderingLeavesThePanelAbleToPaint)
{
    selectExpandedSong();
    show();
    panel->moveCursorColumns(panel->columnDistance(0, 0, 18, 0, false));
    // The song loses its operator tracks before the panel hears of it.
    core->changeSongType(core->getCurrentSongNumber(), SongType::STANDARD);
    EXPECT_THROW(PatternEditorPanelTestAccess::render(*panel), std::out_of_range);
    editor->freeze();  // would wait for ever on a paint still counted
    editor->unfreeze();
    load();
    const int drawn = panel->getFullRowDrawCount();
    panel->redrawRowLayers();
    EXPECT_GT(panel->getFullRowDrawCount(), drawn);
    EXPECT_EQ(panel->getVisibleTracks().size(), 16u);
}
}  // namespace
