#include <QPaintEvent>
#include <QPainter>
#include <atomic>
#include <cmath>
#include "controller/halvor_quintet.hpp"
#include "gui/order_list/order_list_panel.hpp"
#include "gui/order_list/order_list_track_label.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
/// Marks one rendering of the layers: clears `allowed` and counts the paint in `inProgress`
/// for its lifetime, so that a freeze waits for it and a nested paint only copies the
/// picture. Restored however the rendering ends, also when it throws: otherwise the panel
/// would never paint again and a freeze would wait forever.
class RenderingSession
{
public:
    RenderingSession(bool& allowed, std::atomic<int>& inProgress) : allowed(allowed), inProgress(inProgress)
    {
        allowed = false;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        ++inProgress;
    }
    ~RenderingSession()
    {
        --inProgress;
        allowed = true;
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    RenderingSession(const RenderingSession&) = delete;
    RenderingSession& operator=(const RenderingSession&) = delete;

private:
    bool& allowed;
    std::atomic<int>& inProgress;
};

/// Sets a horizontal band of a layer to one colour (transparent for the text layer).
void clearBand(QPainter& painter, int top, int height, int width, const QColor& color)
{
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, top, width, height, color);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
}  // namespace

void OrderListPanel::paintEvent(QPaintEvent*)
{
    if (!core) return;
    if (paintAllowed) {
        RenderingSession session(paintAllowed, paintsInProgress);
        if (!qFuzzyCompare(devicePixelRatioF(), layerRatio)) {
            // A new screen ratio is handled like a resize.
            rebuildLayers();
            markFullRedraw();
        }
        if (backgroundDirty || textDirty || headerDirty || followModeDirty || pendingScrollRows != 0) renderLayers();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, composedImage);
}

void OrderListPanel::renderLayers()
{
    const ColorPalette::OrderListColors& colors = palette->orderList;
    const int maxWidth = std::min(width(), drawnTracksWidth);

    // Scrolling the cached rows needs whole device pixels and a cursor that went down by
    // no more than the rows held below the middle; anything else is drawn in full.
    const int scrolledRows = cursorCell.order - drawnCursorRow;
    const qreal scrollPixels = scrolledRows * metrics.rowHeight * layerRatio;
    const bool scrolls = pendingScrollRows != 0 && !followModeDirty && scrolledRows > 0 &&
                         scrolledRows <= metrics.layerRowCount / 2 && scrollPixels == std::floor(scrollPixels);
    const int playingOrder = core->getPlayingOrderNumber();
    renderedByScrolling = scrolls;
    if (scrolls) {
        scrollDrawRows(maxWidth, scrolledRows, playingOrder);
    } else {
        backgroundLayer.fill(colors.background);
        if (!textDirty && pendingScrollRows != 0) textDirty = true;  // the texts moved too
        if (textDirty) textLayer.fill(Qt::transparent);
        drawAllRows(maxWidth, playingOrder);
    }
    if (headerDirty) drawTrackHeaders(maxWidth);

    // The background layer holds the ground too (it is opaque, and so are the picture and
    // the header): the picture is covered by copies and only the texts are blended.
    QPainter painter(&composedImage);
    auto band = [this](int width) {
        const QRect source(0, metrics.layerOffsetY, width, metrics.rowAreaHeight);
        return QRect(source.topLeft() * layerRatio, source.size() * layerRatio);
    };
    const QPoint target(0, metrics.headerHeight);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(target, backgroundLayer, band(width()));
    painter.drawPixmap(0, 0, headerLayer);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(target, textLayer, band(maxWidth));
    if (!hasFocus()) painter.fillRect(rect(), colors.unfocusedShadow);

    backgroundDirty = false;
    textDirty = false;
    headerDirty = false;
    followModeDirty = false;
    pendingScrollRows = 0;
}

QColor OrderListPanel::rowBackground(int order, int playingOrder) const
{
    const ColorPalette::OrderListColors& colors = palette->orderList;
    if (order == cursorCell.order) return hasFocus() ? colors.currentEditingRowBackground : colors.currentRowBackground;
    if (!config->getFollowMode() && order == playingOrder) return colors.currentPlayingRowBackground;
    return colors.defaultRowBackground;
}

void OrderListPanel::drawRow(QPainter& background, QPainter* text, int order, int top, int maxWidth, int playingOrder)
{
    const ColorPalette::OrderListColors& colors = palette->orderList;
    const bool isCursorRow = order == cursorCell.order;
    const int baseline = top + metrics.cursorRowBaseline - metrics.cursorRowTop;
    const int rowHeight = metrics.rowHeight;
    const int trackWidth = metrics.trackWidth;

    background.fillRect(0, top, maxWidth, rowHeight, rowBackground(order, playingOrder));
    std::vector<OrderCell> cells;
    if (text) {
        text->setPen(colors.rowNumber);
        texts.drawOrderNumber(*text, 1, baseline, order);
        text->setPen(isCursorRow ? colors.currentRowText : colors.defaultRowText);
        cells = core->getOrderData(songNumber, order);
    }

    const bool rowHovered = hoverCell.order == order || hoverCell.order == -2;
    const int columns = static_cast<int>(shownTracks.size());
    for (int n = leftShownIndex, x = metrics.orderNumberWidth; n < columns && x < maxWidth; ++n, x += trackWidth) {
        if (isCursorRow && n == cursorCell.track) {
            background.fillRect(x, top, trackWidth, rowHeight, colors.currentCellBackground);
        }
        if (rowHovered && (hoverCell.track == n || (hoverCell.track == -2 && hoverCell.order == order))) {
            background.fillRect(x, top, trackWidth, rowHeight, colors.hoveredCellBackground);
        }
        if (selection.contains(n, order))
            background.fillRect(x, top, trackWidth, rowHeight, colors.selectionBackground);
        if (text) {
            const int number = cells.at(static_cast<std::size_t>(trackAt(n))).patternNumber;
            texts.drawPatternNumber(*text, x + trackWidth / 2 - metrics.charWidth, baseline, number);
        }
    }
}

void OrderListPanel::drawAllRows(int maxWidth, int playingOrder)
{
    QPainter background(&backgroundLayer);
    QPainter textPainter(&textLayer);
    textPainter.setFont(rowFont);
    QPainter* text = textDirty ? &textPainter : nullptr;
    const int rowHeight = metrics.rowHeight;
    const int cursorOrder = cursorCell.order;
    const int count = orderCount();

    drawRow(background, text, cursorOrder, metrics.cursorRowTop, maxWidth, playingOrder);
    drawnCursorRow = cursorOrder;
    topDrawnOrder = cursorOrder;
    bottomDrawnOrder = cursorOrder;

    const int topLimit = std::max(0, metrics.cursorRowTop - cursorOrder * rowHeight);
    for (int order = cursorOrder - 1, y = metrics.cursorRowTop - rowHeight; y >= topLimit; --order, y -= rowHeight) {
        drawRow(background, text, order, y, maxWidth, playingOrder);
        topDrawnOrder = order;
    }
    const int bottomLimit = std::min(metrics.cursorRowTop + rowHeight * (count - cursorOrder - 1),
                                     metrics.layerHeight - metrics.layerOffsetY);
    for (int order = cursorOrder + 1, y = metrics.cursorRowTop + rowHeight; y <= bottomLimit; ++order, y += rowHeight) {
        drawRow(background, text, order, y, maxWidth, playingOrder);
        bottomDrawnOrder = order;
    }
    drawColumnBorders(background, maxWidth, 0, metrics.layerHeight);
}

void OrderListPanel::scrollDrawRows(int maxWidth, int rows, int playingOrder)
{
    const int rowHeight = metrics.rowHeight;
    const int layerHeight = metrics.layerHeight;
    const int shift = rows * rowHeight;
    const QRect deviceArea(0, 0, static_cast<int>(maxWidth * layerRatio), static_cast<int>(layerHeight * layerRatio));
    const int deviceShift = static_cast<int>(shift * layerRatio);
    textLayer.scroll(0, -deviceShift, deviceArea);
    backgroundLayer.scroll(0, -deviceShift, deviceArea);
    if (drawnCursorRow + rows - metrics.layerRowCount / 2 >= 0) {
        topDrawnOrder = drawnCursorRow + rows - metrics.layerRowCount / 2;
    }

    QPainter background(&backgroundLayer);
    QPainter text(&textLayer);
    text.setFont(rowFont);
    // Each band drawn again is cleared first, in both layers, so that translucent colours
    // come out as in a full drawing; the column lines are drawn again only there.
    const QColor& ground = palette->orderList.background;
    auto redraw = [&](int order, int top) {
        clearBand(background, top, rowHeight, maxWidth, ground);
        clearBand(text, top, rowHeight, maxWidth, Qt::transparent);
        drawRow(background, &text, order, top, maxWidth, playingOrder);
        drawColumnBorders(background, maxWidth, top, top + rowHeight);
    };
    const int previousCursorRow = drawnCursorRow;
    redraw(previousCursorRow, metrics.cursorRowTop - shift);
    redraw(cursorCell.order, metrics.cursorRowTop);
    drawnCursorRow = cursorCell.order;

    // Rows that scrolled in at the bottom; past the last order the band stays empty.
    const int lastOrder = orderCount() - 1;
    const int wantedBottom = std::min(cursorCell.order + metrics.layerRowCount / 2, lastOrder);
    const int exposedTop = layerHeight - shift;
    for (int order = bottomDrawnOrder + 1; order <= wantedBottom; ++order) {
        redraw(order, metrics.cursorRowTop + (order - cursorCell.order) * rowHeight);
        bottomDrawnOrder = order;
    }
    const int emptyTop = std::max(exposedTop, metrics.cursorRowTop + (lastOrder - cursorCell.order + 1) * rowHeight);
    if (emptyTop < layerHeight) {
        clearBand(background, emptyTop, layerHeight - emptyTop, maxWidth, ground);
        clearBand(text, emptyTop, layerHeight - emptyTop, maxWidth, Qt::transparent);
        drawColumnBorders(background, maxWidth, emptyTop, layerHeight);
    }
}

void OrderListPanel::drawColumnBorders(QPainter& painter, int maxWidth, int top, int bottom)
{
    // Lines one pixel wide, each over the rows [top, bottom).
    auto line = [&](int x) { painter.fillRect(x, top, 1, bottom - top, palette->orderList.border); };
    line(metrics.orderNumberWidth);
    for (int x = metrics.orderNumberWidth + metrics.trackWidth; x <= maxWidth; x += metrics.trackWidth)
        line(x);
}

void OrderListPanel::drawTrackHeaders(int maxWidth)
{
    const ColorPalette::OrderListColors& colors = palette->orderList;
    headerLayer.fill(colors.background);
    QPainter painter(&headerLayer);
    painter.setFont(headerFont);
    const int headerHeight = metrics.headerHeight;
    painter.fillRect(0, 0, width(), headerHeight, colors.headerBackground);
    painter.fillRect(0, headerHeight - 1, width(), 1, colors.headerBorder);

    const int columns = static_cast<int>(shownTracks.size());
    for (int n = leftShownIndex, x = metrics.orderNumberWidth; n < columns && x < maxWidth;
         ++n, x += metrics.trackWidth) {
        painter.fillRect(x, 0, 1, headerHeight, colors.headerBorder);
        const TrackDescriptor& track = songLayout.tracks.at(static_cast<std::size_t>(trackAt(n)));
        painter.setPen(colors.headerText);
        painter.drawText(QRect(x, 0, metrics.trackWidth, metrics.headerBaseline), Qt::AlignCenter,
                         orderListTrackLabel(songLayout.type, track));
    }
}
