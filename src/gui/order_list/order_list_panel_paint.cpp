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
    RenderingSession(bool& newAllowed, std::atomic<int>& newInProgress) : allowed(newAllowed), inProgress(newInProgress)
    {
        newAllowed = false;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        ++newInProgress;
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

bool isWholeRatio(qreal ratio) { return std::abs(ratio - std::round(ratio)) < 1e-9; }
}  // namespace

// ---- Screen ----

void OrderListPanel::showChanges()
{
    // Hidden or frozen, the flags wait for the next paint, which renders them.
    if (!isVisible() || !updatesEnabled() || !core) return;
    ScreenChange change;
    if (paintAllowed) {
        RenderingSession session(paintAllowed, paintsInProgress);
        change = renderLayers(true);
    }
    if (change.whole) {
        repaint();
        return;
    }
    // The screen keeps the previous picture: a scroll moves the rows shown there and
    // only the rows drawn anew (and the header when it changed) are painted.
    if (change.scrolledRows != 0)
        scroll(0, -change.scrolledRows * metrics.rowHeight, QRect(0, metrics.headerHeight, width(), rowsAreaHeight()));
    if (!change.region.isEmpty()) repaint(change.region);
}

void OrderListPanel::paintEvent(QPaintEvent* event)
{
    if (!core) {
        QPainter(this).fillRect(rect(), palette->orderList.background);
        return;
    }
    bool rendered = false;
    if (paintAllowed) {
        RenderingSession session(paintAllowed, paintsInProgress);
        if (!qFuzzyCompare(devicePixelRatioF(), layerRatio)) {
            // A new screen ratio is handled like a resize.
            rebuildLayers();
            markFullRedraw();
        }
        if (backgroundDirty || textDirty || headerDirty || followModeDirty || pendingScrollRows != 0 ||
            shownWidth < 0) {
            renderLayers(false);
            rendered = true;
        }
    }
    QPainter screen(this);
    compose(screen, event->region());
    // Changes drawn for part of the panel are painted again over the rest of it.
    if (rendered && event->region() != QRegion(rect())) update();
}

int OrderListPanel::rowsAreaHeight() const
{
    return std::max(0, std::min(metrics.rowAreaHeight, height() - metrics.headerHeight));
}

bool OrderListPanel::hasWholeRatio() const { return isWholeRatio(layerRatio); }

int OrderListPanel::slotTop(int logicalTop) const
{
    const int top = (logicalTop + ringRows * metrics.rowHeight) % metrics.layerHeight;
    return top < 0 ? top + metrics.layerHeight : top;
}

void OrderListPanel::compose(QPainter& screen, const QRegion& region)
{
    const ColorPalette::OrderListColors& colors = palette->orderList;
    const int areaTop = metrics.headerHeight;
    const int areaBottom = areaTop + rowsAreaHeight();
    if (!hasWholeRatio()) {
        // Layers of fractional device pixels never turn their ring: the rows lie in order.
        const qreal r = layerRatio;
        screen.drawPixmap(QPointF(0, areaTop), rowsLayer,
                          QRectF(0, metrics.layerOffsetY * r, width() * r, metrics.rowAreaHeight * r));
        screen.drawPixmap(QPoint(0, 0), headerLayer);
        if (!hasFocus()) screen.fillRect(rect(), colors.unfocusedShadow);
        return;
    }
    // Whole device pixels: the integer overloads take the painter's fast path.
    const int r = qRound(layerRatio);
    const int deviceWidth = width() * r;
    if (region.intersects(QRect(0, 0, width(), areaTop))) {
        screen.drawPixmap(QPoint(0, 0), headerLayer);
        if (!hasFocus()) screen.fillRect(0, 0, width(), areaTop, colors.unfocusedShadow);
    }
    for (const QRect& rect : region) {
        const int from = std::max(rect.top(), areaTop);
        const int to = std::min(rect.bottom() + 1, areaBottom);
        if (from >= to) continue;
        // The band may wrap round the ring to the layer's top.
        const int slot = slotTop(from - areaTop + metrics.layerOffsetY);
        const int first = std::min(to - from, metrics.layerHeight - slot);
        screen.drawPixmap(QPoint(0, from), rowsLayer, QRect(0, slot * r, deviceWidth, first * r));
        if (first < to - from)
            screen.drawPixmap(QPoint(0, from + first), rowsLayer, QRect(0, 0, deviceWidth, (to - from - first) * r));
        if (!hasFocus()) screen.fillRect(0, from, width(), to - from, colors.unfocusedShadow);
    }
}

OrderListPanel::ScreenChange OrderListPanel::renderLayers(bool mayScroll)
{
    const int maxWidth = std::min(width(), drawnTracksWidth);
    ScreenChange change;
    change.whole = true;

    // The ring turns by whole rows of whole device pixels, for a cursor that went down
    // by no more than the rows held below the middle, over the columns drawn last.
    const int scrolledRows = cursorCell.order - drawnCursorRow;
    const bool scrolls = mayScroll && pendingScrollRows != 0 && !followModeDirty && scrolledRows > 0 &&
                         scrolledRows <= metrics.layerRowCount / 2 && hasWholeRatio() && shownWidth == maxWidth &&
                         shownLeftIndex == leftShownIndex;
    const bool rowsDirty = backgroundDirty || textDirty || followModeDirty || pendingScrollRows != 0 || shownWidth < 0;
    const int playingOrder = core->getPlayingOrderNumber();
    renderedByScrolling = scrolls;
    std::vector<int> redrawnTops;
    if (scrolls || rowsDirty) {
        QPainter rows(&rowsLayer);
        rows.setFont(rowFont);
        if (scrolls) {
            redrawnTops = scrollDrawRows(rows, maxWidth, scrolledRows, playingOrder);
            change.whole = rowsAreaHeight() <= scrolledRows * metrics.rowHeight;
            if (!change.whole) change.scrolledRows = scrolledRows;
        } else {
            drawAllRows(rows, maxWidth, playingOrder);
        }
    } else if (shownWidth == maxWidth) {
        change.whole = false;  // the header alone, if anything
    }
    if (headerDirty) drawTrackHeaders(maxWidth);

    if (!change.whole) {
        const int areaTop = metrics.headerHeight;
        const QRect area(0, areaTop, width(), rowsAreaHeight());
        for (int top : redrawnTops)
            change.region += QRect(0, areaTop + top - metrics.layerOffsetY, width(), metrics.rowHeight) & area;
        if (headerDirty) change.region += QRect(0, 0, width(), areaTop);
    }
    shownWidth = maxWidth;
    shownLeftIndex = leftShownIndex;

    backgroundDirty = false;
    textDirty = false;
    headerDirty = false;
    followModeDirty = false;
    pendingScrollRows = 0;
    return change;
}

QColor OrderListPanel::rowBackground(int order, int playingOrder) const
{
    const ColorPalette::OrderListColors& colors = palette->orderList;
    if (order == cursorCell.order) return hasFocus() ? colors.currentEditingRowBackground : colors.currentRowBackground;
    if (!config->getFollowMode() && order == playingOrder) return colors.currentPlayingRowBackground;
    return colors.defaultRowBackground;
}

// ---- Rows ----

void OrderListPanel::drawRow(QPainter& rows, int order, int top, int maxWidth, int playingOrder)
{
    const ColorPalette::OrderListColors& colors = palette->orderList;
    const bool isCursorRow = order == cursorCell.order;
    const int baseline = top + metrics.cursorRowBaseline - metrics.cursorRowTop;
    const int rowHeight = metrics.rowHeight;
    const int trackWidth = metrics.trackWidth;
    const int columns = static_cast<int>(shownTracks.size());

    // Backgrounds first, then the texts over them. A translucent row colour lies over
    // the ground, never over what the slot held before.
    const QColor rowColor = rowBackground(order, playingOrder);
    if (rowColor.alpha() != 255) {
        rows.setCompositionMode(QPainter::CompositionMode_Source);
        rows.fillRect(0, top, maxWidth, rowHeight, colors.background);
        rows.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    rows.fillRect(0, top, maxWidth, rowHeight, rowColor);
    const bool rowHovered = hoverCell.order == order || hoverCell.order == -2;
    for (int n = leftShownIndex, x = metrics.orderNumberWidth; n < columns && x < maxWidth; ++n, x += trackWidth) {
        if (isCursorRow && n == cursorCell.track)
            rows.fillRect(x, top, trackWidth, rowHeight, colors.currentCellBackground);
        if (rowHovered && (hoverCell.track == n || (hoverCell.track == -2 && hoverCell.order == order)))
            rows.fillRect(x, top, trackWidth, rowHeight, colors.hoveredCellBackground);
        if (selection.contains(n, order)) rows.fillRect(x, top, trackWidth, rowHeight, colors.selectionBackground);
    }
    drawColumnBorders(rows, maxWidth, top, top + rowHeight);

    // Clipped to its row, so that a row drawn alone matches one drawn with the rest.
    rows.setClipRect(QRect(0, top, maxWidth, rowHeight));
    rows.setPen(colors.rowNumber);
    texts.drawOrderNumber(rows, 1, baseline, order);
    rows.setPen(isCursorRow ? colors.currentRowText : colors.defaultRowText);
    const std::vector<OrderCell> cells = core->getOrderData(songNumber, order);
    for (int n = leftShownIndex, x = metrics.orderNumberWidth; n < columns && x < maxWidth; ++n, x += trackWidth) {
        const int number = cells.at(static_cast<std::size_t>(trackAt(n))).patternNumber;
        texts.drawPatternNumber(rows, x + trackWidth / 2 - metrics.charWidth, baseline, number);
    }
    rows.setClipping(false);
}

void OrderListPanel::drawSlot(QPainter& rows, int rowsFromCursor, int maxWidth, int playingOrder)
{
    const int top = slotTop(metrics.cursorRowTop + rowsFromCursor * metrics.rowHeight);
    const int order = cursorCell.order + rowsFromCursor;
    const QColor& ground = palette->orderList.background;
    // Every pixel of the slot is drawn: a row covers the columns, the ground the rest.
    if (order >= 0 && order < orderCount()) {
        if (maxWidth < width()) rows.fillRect(maxWidth, top, width() - maxWidth, metrics.rowHeight, ground);
        drawRow(rows, order, top, maxWidth, playingOrder);
    } else {
        rows.fillRect(0, top, width(), metrics.rowHeight, ground);
        drawColumnBorders(rows, maxWidth, top, top + metrics.rowHeight);
    }
}

void OrderListPanel::drawAllRows(QPainter& rows, int maxWidth, int playingOrder)
{
    // Rows of fractional device pixels may leave a line between them.
    if (!hasWholeRatio()) rows.fillRect(0, 0, width(), metrics.layerHeight, palette->orderList.background);
    const int half = metrics.layerRowCount / 2;
    for (int n = -half; n <= half; ++n)
        drawSlot(rows, n, maxWidth, playingOrder);
    drawnCursorRow = cursorCell.order;
    topDrawnOrder = std::max(0, cursorCell.order - half);
    bottomDrawnOrder = std::min(orderCount() - 1, cursorCell.order + half);
}

std::vector<int> OrderListPanel::scrollDrawRows(QPainter& rows, int maxWidth, int scrolledRows, int playingOrder)
{
    // Every row keeps its pixels; the rows that left at the top make room for those
    // coming in at the bottom.
    const int count = metrics.layerRowCount;
    ringRows = ((ringRows + scrolledRows) % count + count) % count;
    const int half = count / 2;
    std::vector<int> redrawnTops;
    const auto redraw = [&](int rowsFromCursor) {
        redrawnTops.push_back(metrics.cursorRowTop + rowsFromCursor * metrics.rowHeight);
        drawSlot(rows, rowsFromCursor, maxWidth, playingOrder);
    };
    redraw(-scrolledRows);  // the row that lost the cursor look
    redraw(0);
    for (int n = std::max(half - scrolledRows + 1, 1); n <= half; ++n)
        redraw(n);
    drawnCursorRow = cursorCell.order;
    topDrawnOrder = std::max(0, cursorCell.order - half);
    bottomDrawnOrder = std::min(orderCount() - 1, cursorCell.order + half);
    return redrawnTops;
}

void OrderListPanel::drawColumnBorders(QPainter& rows, int maxWidth, int top, int bottom)
{
    // Lines one pixel wide, each over the rows [top, bottom).
    auto line = [&](int x) { rows.fillRect(x, top, 1, bottom - top, palette->orderList.border); };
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
