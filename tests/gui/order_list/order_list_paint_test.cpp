/*
 * Checks what the order list paints by grabbing the panel as an image and comparing its pixels
 * with palette colours, with text drawn separately by QPainter, or with a second grab after a full
 * redraw. The fixture's helpers turn a column and an order into a point of the panel through its
 * geometry and its cursor, so a point fits a grab only while the cursor, scroll position and fonts
 * stay as they were. The follow-step test also runs in a child process at twice the scale, steered
 * by environment variables. The last test calls the paint event directly to see it throw and the
 * panel recover.
 */
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QProcess>
#include "gui/order_list/order_list_fixture.hpp"
#include "gui/order_list/order_list_track_label.hpp"

namespace
{
/// The panel's picture, as a person sees it, saved under the build folder.
QImage grabPanel(OrderListPanel& panel, const QString& name)
{
    // RGB32 has no alpha and is also the format showsText draws in, so pixel values of the two can
    // be compared directly.
    return QImage(gui_test::saveGrab(panel, name)).convertToFormat(QImage::Format_RGB32);
}

/// The pixel at a logical point of a grab taken at the panel's ratio.
QColor pixelAt(const QImage& image, QPoint point)
{
    // At ratio 2 the logical point (5, 3) reads device pixel (10, 6). A ratio that is not positive
    // counts as 1.
    const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    return image.pixelColor(static_cast<int>(point.x() * ratio), static_cast<int>(point.y() * ratio));
}

/// Whether `text` is drawn in `rect` of the grab exactly as the toolkit draws it with
/// this font and colour on this ground (an independent drawing of the expected text).
bool showsText(const QImage& grab, const QRect& rect, const QColor& ground, const QColor& color, const QFont& font,
               const std::function<void(QPainter&)>& drawText)
{
    const qreal ratio = grab.devicePixelRatio();
    QImage expected(grab.size(), QImage::Format_RGB32);
    // Set before the painter opens, so that drawText can use the panel's logical coordinates at
    // any ratio.
    expected.setDevicePixelRatio(ratio);
    expected.fill(ground);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(color);
        drawText(painter);
    }
    // Equal pixels prove nothing if the expected drawing left only ground in the rectangle, so at
    // least one pixel of it must differ from the ground for the answer to be true.
    bool inked = false;
    const QRect device(rect.topLeft() * ratio, rect.size() * ratio);
    // QRect's bottom and right are the last pixels inside, hence `<=`: top 0 with height 20 covers
    // rows 0 to 19.
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (grab.pixel(x, y) != expected.pixel(x, y)) return false;
            inked |= expected.pixelColor(x, y) != ground;
        }
    }
    return inked;
}

/// A colour under a translucent wash.
QColor washedBy(const QColor& shade, const QColor& color)
{
    // A plain linear blend: with an alpha of 0.25, a black shade leaves 0.75 of each channel. The
    // result is opaque.
    const qreal a = shade.alphaF();
    return QColor::fromRgbF(color.redF() * (1 - a) + shade.redF() * a, color.greenF() * (1 - a) + shade.greenF() * a,
                            color.blueF() * (1 - a) + shade.blueF() * a);
}

// Allows for rounding when a translucent colour is blended in 8-bit channels: 100 and 102 pass as
// equal, 100 and 103 do not. Alpha is not compared.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// The tests take only the family from this font and give the size 10 again, both to setFonts and
// to the font of the expected drawing, so the two sides ask for the same font.
QFont rowsFont()
{
    QFont font("Monospace", 10);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    return font;
}

// The header test compares against this font without calling setFonts first, so it has to equal
// the font the fixture leaves the header with.
QFont headerFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSize(10);
    return font;
}
}  // namespace

class OrderListPaint : public order_list_test::OrderListFixture
{
protected:
    const ColorPalette::OrderListColors& colors() const { return palette->orderList; }

    /// A point inside the cell's band, clear of its text.
    QPoint cellGround(int column, int order) const
    {
        // Columns count from the first one shown, and widthOf(n) serves as the left edge of the
        // nth shown column. With the cursor on order 2, order 3 lies one rowHeight below the
        // cursor row. The added 2 and 1 step just inside the cell's left and top edges.
        const OrderListGeometry& g = panel->getGeometry();
        return {g.widthOf(column - panel->getLeftShownIndex()) + 2,
                g.cursorRowScreenTop() + (order - panel->getCursorCell().order) * g.rowHeight + 1};
    }
    int rowTop(int order) const
    {
        // The offset is negative for orders above the cursor; with the cursor on order 8, order 10
        // starts two row heights below it.
        const OrderListGeometry& g = panel->getGeometry();
        return g.cursorRowScreenTop() + (order - panel->getCursorCell().order) * g.rowHeight;
    }
    int baseline(int order) const
    {
        // Only the difference between the baseline and the top of the cursor row is used: the
        // text's offset within a row, which is the same for the other rows.
        const OrderListGeometry& g = panel->getGeometry();
        return rowTop(order) + g.cursorRowBaseline - g.cursorRowTop;
    }
    /// Widens the frame to show every column.
    void showAllColumns() { editor->resize(panel->maximumWidth() + 40, editor->height()); }

    void useExpandedSong(int orderCount)
    {
        // The new song is addressed as number 1 from here on, so exactly one song must exist
        // before it.
        core->addSong(SongType::FM3CH_EXPANDED, "expanded");
        core->setCurrentSongNumber(1);
        while (core->getOrderSize(1) < static_cast<std::size_t>(orderCount))
            core->insertNewOrder(1, 0);
        // Neighbouring rows differ by 7 and neighbouring columns by 3, so a row or column drawn in
        // the wrong place changes the picture. The remainder keeps numbers within 0 to 255: order
        // 39, track 18 gives 327 % 256 = 71.
        HalvorQuintet::CellRows rows;
        for (int order = 0; order < orderCount; ++order) {
            auto& row = rows.emplace_back();
            for (int track = 0; track < 19; ++track)
                row.push_back(std::to_string((order * 7 + track * 3) % 256));
        }
        core->pasteCopiedDataToOrder(1, 0, 0, rows);
        core->clearCommandHistory();
        // The song was filled through core directly, so the editor has to take it in before its
        // tracks are chosen. The width comes last because it is read from the panel's
        // maximumWidth, which should already count all 19 columns.
        editor->onSongLoaded();
        std::vector<int> tracks(19);
        for (int track = 0; track < 19; ++track)
            tracks[static_cast<std::size_t>(track)] = track;
        editor->setVisibleTracks(tracks);
        showAllColumns();
    }
};

TEST_F(OrderListPaint, TheHeaderNamesTheTracksOfASplitThirdChannel)
{
    useExpandedSong(4);
    const QStringList expected{"FM1", "FM2", "OP1", "OP2", "OP3", "OP4", "FM4", "FM5", "FM6", "SG1",
                               "SG2", "SG3", "BD",  "SD",  "TOP", "HH",  "TOM", "RIM", "AP"};
    const SongLayout layout = core->getSongLayout(1);
    const QImage grab = grabPanel(*panel, "order_list_fm3ch_header");
    const OrderListGeometry& g = panel->getGeometry();
    for (int column = 0; column < 19; ++column) {
        SCOPED_TRACE(expected[column].toStdString());
        // The label is checked as a string first, so a wrong name can be told from wrong drawing.
        EXPECT_EQ(orderListTrackLabel(layout.type, layout.tracks[static_cast<std::size_t>(column)]), expected[column]);
        const int x = g.widthOf(column);
        // The compared area leaves out the border at x and the header's bottom pixel row, while
        // the text is laid out over the full column width, so that its centring matches the
        // panel's.
        EXPECT_TRUE(showsText(grab, QRect(x + 1, 0, g.trackWidth - 1, g.headerHeight - 1), colors().headerBackground,
                              colors().headerText, headerFont(), [&](QPainter& painter) {
                                  painter.drawText(QRect(x, 0, g.trackWidth, g.headerBaseline), Qt::AlignCenter,
                                                   expected[column]);
                              }));
        // The border's own pixels, below the label: a label wider than its column, as some
        // fonts and hintings draw it, may lie over the top of the border.
        EXPECT_EQ(pixelAt(grab, {x, g.headerHeight - 2}), colors().headerBorder);
    }
}

TEST_F(OrderListPaint, OrderNumbersAreHexOrDecimalAndPatternNumbersAlwaysHex)
{
    std::vector<std::vector<int>> rows(12, std::vector<int>{0});
    // Order 10 and pattern 0x1F both read differently in the two bases (0A or 010, 1F or 31), so a
    // number in the wrong base cannot pass.
    rows[10][0] = 0x1F;
    loadOrders(rows);
    // Keeps the cursor off order 10, whose row then has the default background and text colours.
    panel->onPatternEditorCurrentOrderChanged(8);
    for (bool hex : {true, false}) {
        SCOPED_TRACE(hex ? "hex" : "decimal");
        config->setShowRowNumberInHex(hex);
        editor->setFonts(headerFont().family(), 10, rowsFont().family(), 10);
        const QImage grab = grabPanel(*panel, hex ? "order_list_hex_numbers" : "order_list_decimal_numbers");
        // Read anew in each pass, after the fonts are set: the order number goes from 2 digits to
        // 3, which moves the columns.
        const OrderListGeometry& g = panel->getGeometry();
        const QFont font(rowsFont().family(), 10);
        EXPECT_EQ(g.orderNumberDigits, hex ? 2 : 3);
        EXPECT_TRUE(showsText(grab, QRect(0, rowTop(10), g.orderNumberWidth, g.rowHeight),
                              colors().defaultRowBackground, colors().rowNumber, font,
                              [&](QPainter& painter) { painter.drawText(1, baseline(10), hex ? "0A" : "010"); }));
        const int x = g.widthOf(0);
        EXPECT_TRUE(showsText(grab, QRect(x + 1, rowTop(10), g.trackWidth - 1, g.rowHeight),
                              colors().defaultRowBackground, colors().defaultRowText, font, [&](QPainter& painter) {
                                  // Two characters centred in the column start one character width
                                  // left of its middle: a trackWidth of 36 and a charWidth of 8
                                  // give x + 10.
                                  painter.drawText(x + g.trackWidth / 2 - g.charWidth, baseline(10), "1F");
                              }));
    }
}

TEST_F(OrderListPaint, CursorRowCellHoverAndSelectionColours)
{
    loadOrders(std::vector<std::vector<int>>(6, std::vector<int>{0}));
    panel->onPatternEditorCurrentOrderChanged(2);
    panel->onPatternEditorCurrentTrackChanged(1);
    // The selection is made with the cursor on track 1, which then moves back to track 0. One row
    // thus shows three colours: the current cell, a selected cell and the rest of the cursor row.
    editor->onSelectPressed(4);
    panel->onPatternEditorCurrentTrackChanged(0);
    QTest::mouseMove(panel, cellCentre(2, 3));
    const QImage grab = grabPanel(*panel, "order_list_highlights");
    EXPECT_EQ(pixelAt(grab, cellGround(0, 2)), colors().currentCellBackground);
    EXPECT_EQ(pixelAt(grab, cellGround(1, 2)), colors().selectionBackground);
    EXPECT_EQ(pixelAt(grab, cellGround(3, 2)), colors().currentEditingRowBackground);
    EXPECT_EQ(pixelAt(grab, cellGround(2, 3)), colors().hoveredCellBackground);
    EXPECT_EQ(pixelAt(grab, cellGround(3, 3)), colors().defaultRowBackground);
    // Above order 0 the ground shows through.
    EXPECT_EQ(pixelAt(grab, {5, rowTop(0) - 2}), colors().background);

    // Over a header the whole column is hovered, over an order number the whole row.
    QTest::mouseMove(panel, QPoint(cellCentre(3, 0).x(), 3));
    const QImage column = grabPanel(*panel, "order_list_hover_column");
    // The first and the last of the six orders stand for the whole column.
    EXPECT_EQ(pixelAt(column, cellGround(3, 0)), colors().hoveredCellBackground);
    EXPECT_EQ(pixelAt(column, cellGround(3, 5)), colors().hoveredCellBackground);
    QTest::mouseMove(panel, QPoint(3, cellCentre(0, 4).y()));
    const QImage row = grabPanel(*panel, "order_list_hover_row");
    EXPECT_EQ(pixelAt(row, cellGround(3, 4)), colors().hoveredCellBackground);
    // This cell was in the hovered column a moment ago, so the check also shows that the column's
    // hover has gone.
    EXPECT_EQ(pixelAt(row, cellGround(3, 3)), colors().defaultRowBackground);
}

TEST_F(OrderListPaint, ThePlayingRowIsMarkedOnlyWithFollowModeOff)
{
    loadOrders(std::vector<std::vector<int>>(6, std::vector<int>{0}));
    config->setFollowMode(false);
    core->setFollowPlay(false);
    core->playSong();
    editor->followControllerPosition(true);
    tickToNextOrder();
    editor->followControllerPosition(false);
    // Playback has to be on another order than the cursor, or the cursor row's own colour would
    // take the place of the one under test.
    ASSERT_EQ(core->getPlayingOrderNumber(), 1);
    ASSERT_EQ(panel->getCursorCell().order, 0);
    const QImage grab = grabPanel(*panel, "order_list_playing_row");
    EXPECT_EQ(pixelAt(grab, cellGround(2, 1)), colors().currentPlayingRowBackground);
    EXPECT_EQ(pixelAt(grab, cellGround(2, 2)), colors().defaultRowBackground);

    // No tick runs in between, so order 1 is still the playing one and only the mode can change
    // its colour.
    config->setFollowMode(true);
    editor->onFollowModeChanged();
    EXPECT_EQ(pixelAt(grabPanel(*panel, "order_list_playing_row_following"), cellGround(2, 1)),
              colors().defaultRowBackground);
}

TEST_F(OrderListPaint, WithoutTheFocusThePanelIsWashedAndTheCursorRowDims)
{
    loadOrders(std::vector<std::vector<int>>(4, std::vector<int>{0}));
    // A second window takes the focus, and it has to live until the grab is done.
    QWidget other;
    other.show();
    other.activateWindow();
    other.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(panel->hasFocus());
    const QImage grab = grabPanel(*panel, "order_list_unfocused");
    auto washed = [this](const QColor& color) { return washedBy(colors().unfocusedShadow, color); };
    // Order 0 is the cursor row. Without the focus it takes currentRowBackground in place of
    // currentEditingRowBackground, and the wash then lies over it as it does over the other rows
    // and the header.
    EXPECT_TRUE(near(pixelAt(grab, cellGround(2, 0)), washed(colors().currentRowBackground)))
        << pixelAt(grab, cellGround(2, 0)).name().toStdString();
    EXPECT_TRUE(near(pixelAt(grab, cellGround(2, 1)), washed(colors().defaultRowBackground)));
    EXPECT_TRUE(near(pixelAt(grab, {3, 3}), washed(colors().headerBackground)));
}

TEST_F(OrderListPaint, APanelLowerThanOneRowShowsTheCursorRow)
{
    // The frame's scroll bar keeps it taller: the panel alone, as a layout could squeeze it.
    loadOrders(std::vector<std::vector<int>>(4, std::vector<int>{0}));
    OrderListPanel low;
    low.setContext({core, {}, palette});
    low.onSongLoaded();
    low.setVisibleTracks(allTracks());
    const OrderListGeometry& g = low.getGeometry();
    // Leaves half a row of room under the header.
    low.resize(200, g.headerHeight + g.rowHeight / 2);
    low.show();
    low.activateWindow();
    // The focus is needed for the plain palette colours below; without it the panel would be
    // washed.
    low.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&low));
    ASSERT_TRUE(low.hasFocus());
    EXPECT_EQ(g.layerRowCount, 3);
    const QImage grab = grabPanel(low, "order_list_low_panel");
    // The fixture's cellGround measures the fixture's own panel, so these points come from this
    // panel's geometry, one pixel below the header.
    EXPECT_EQ(pixelAt(grab, {g.widthOf(1) + 2, g.headerHeight + 1}), colors().currentEditingRowBackground);
    EXPECT_EQ(pixelAt(grab, {g.widthOf(0) + 2, g.headerHeight + 1}), colors().currentCellBackground);
    EXPECT_EQ(pixelAt(grab, {3, 3}), colors().headerBackground);
}

TEST_F(OrderListPaint, AFollowStepEqualsAFullRedraw)
{
    // Run again at ratio 2 by the test below.
    const QByteArray expectedRatio = qgetenv("HQ_EXPECTED_RATIO");
    const qreal ratio = expectedRatio.isEmpty() ? 1.0 : expectedRatio.toDouble();
    // Without this check the child could run at ratio 1 and pass without having tested ratio 2.
    ASSERT_DOUBLE_EQ(panel->devicePixelRatioF(), ratio);
    // Keeps the pictures of the child run apart from those of the parent.
    const QString suffix = QString::number(ratio);

    useExpandedSong(40);
    // Too low for all 40 orders, so that following playback has rows to scroll.
    editor->resize(editor->width(), 300);
    // A hovered cell and a selection scroll with the rows.
    QTest::mouseMove(panel, cellCentre(4, 2));
    editor->onSelectPressed(3);
    core->setCurrentOrderNumber(30);
    startFollowingPlayback();
    editor->followControllerPosition(true);
    int scrolledSteps = 0;
    // Stops at order 39, the last one, before playback can go on to an earlier order.
    while (core->isPlaySong() && core->getPlayingOrderNumber() < 39) {
        tickToNextOrder();
        editor->followControllerPosition(false);
        // Read before the redraw below, which sets it to false.
        scrolledSteps += panel->lastRenderingScrolled();
        const QImage stepped = grabPanel(*panel, "order_list_follow_step_ratio" + suffix);
        panel->redrawForPatternChange(true);
        ASSERT_FALSE(panel->lastRenderingScrolled());
        const QImage full = grabPanel(*panel, "order_list_full_redraw_ratio" + suffix);
        // The picture names repeat at every step, so stopping at the first difference leaves that
        // step's pair on disk.
        ASSERT_EQ(stepped, full) << "at order " << panel->getCursorCell().order;
    }
    // From order 30 to 39 there are nine steps. If each were a full redraw the comparison would
    // hold trivially, so at least eight must have scrolled.
    EXPECT_GE(scrolledSteps, 8);
}

TEST(OrderListPaintAtRatio2, AFollowStepEqualsAFullRedraw)
{
    // Qt reads QT_SCALE_FACTOR when the application object is created, so another ratio needs
    // another process. The filter names the test in the other suite, so the child does not start a
    // child of its own.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert("HQ_EXPECTED_RATIO", "2");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=OrderListPaint.AFollowStepEqualsAFullRedraw"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // GoogleTest can also exit with 0 when the filter matches nothing, so the output must say that
    // one test passed. Renaming the test means changing the filter too.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// ---- Painting never stops for good ----

namespace
{
/// A bare panel whose paint event a test can call, to see it fail and recover.
class BarePanel : public OrderListPanel
{
public:
    using OrderListPanel::paintEvent;
};
}  // namespace

TEST_F(OrderListPaint, ARenderingThatThrowsLeavesThePanelAbleToPaintAndToFreeze)
{
    BarePanel bare;
    bare.setContext({core, {}, nullptr});
    bare.onSongLoaded();
    bare.setVisibleTracks({0, 40});  // no such track: drawing its column fails
    bare.resize(200, 200);
    QPaintEvent event(bare.rect());
    // Called directly, so that the exception reaches the test without passing through Qt's event
    // dispatch.
    EXPECT_THROW(bare.paintEvent(&event), std::out_of_range);
    bare.setVisibleTracks({0, 1});
    bare.setContext({{}, {}, palette});
    // It renders again (the grab paints it), so no paint counts as running any more.
    const QImage grab = bare.grab().toImage();
    // The panel was never shown and has no focus, so the header is expected under the wash.
    ASSERT_TRUE(near(grab.pixelColor(3, 3), washedBy(colors().unfocusedShadow, colors().headerBackground)));
    // Getting past this call is part of the check: the wait has to return although an earlier
    // paint ended in an exception.
    bare.waitForPaints();
    EXPECT_EQ(bare.getCursorCell().order, 0);
}
