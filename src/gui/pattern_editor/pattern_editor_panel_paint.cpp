// Layout of the row layers, painting and composition of the pattern editor panel.

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include "controller/halvor_quintet.hpp"
#include "controller/scope_guard.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "gui/display_names/track_names.hpp"
#include "gui/pattern_editor/pattern_cursor_walk.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"
#include "model/effect_kind.hpp"
#include "model/sound_source.hpp"
#include "model/step_effect.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
/// Two hex digits (three from 0x100), upper case; the common values come from a table
/// built once.
QString hex2(int value)
{
    // A function-local static is filled on the first call, so later calls for 0 to 255 hand out a
    // shared string without formatting it again.
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> texts;
        for (int i = 0; i < 256; ++i)
            texts[static_cast<std::size_t>(i)] = QString("%1").arg(i, 2, 16, QChar('0')).toUpper();
        return texts;
    }();
    if (value >= 0 && value < 256) return table[static_cast<std::size_t>(value)];
    return QString("%1").arg(value, 2, 16, QChar('0')).toUpper();
}

// The tolerance absorbs rounding in the ratio: 1 and 2 pass, 1.5 does not. Scrolling the ring and
// copying bands by integer device pixels both depend on this answer.
bool isWholeRatio(qreal ratio) { return std::abs(ratio - std::round(ratio)) < 1e-9; }

/// A layer in device pixels; filled with an opaque colour it keeps no alpha channel,
/// so that drawing it is a plain copy.
QPixmap makeLayer(int width, int height, qreal ratio, const QColor& fill = Qt::transparent)
{
    // Rounding up keeps the last partial pixel: 101 logical pixels at a ratio of 1.5 need 152. The
    // minimum of 1 avoids a null pixmap, which no painter could open, when the panel has no
    // extent.
    QPixmap layer(qMax(1, qCeil(width * ratio)), qMax(1, qCeil(height * ratio)));
    // With the ratio set on the layer, painters opened on it work in logical coordinates; source
    // rectangles used to copy from it remain in device pixels.
    layer.setDevicePixelRatio(ratio);
    layer.fill(fill);
    return layer;
}

/// The rectangles of `rects` that cover the row at `top`, in drawing order.
std::vector<QRect> coverageOfRow(const std::vector<QRect>& rects, int top)
{
    // Each hit is reduced to its horizontal extent at height 0, so that rows at different heights
    // can be compared for equal masks. QRect's bottom is the last pixel inside, hence the
    // inclusive test.
    std::vector<QRect> covering;
    for (const QRect& rect : rects)
        if (rect.top() <= top && top <= rect.bottom()) covering.push_back(QRect(rect.left(), 0, rect.width(), 1));
    return covering;
}

}  // namespace

/// What one paint reads of the controller and the settings once: the rows painted
/// afterwards only look these up.
struct PatternEditorPanel::RowPaint
{
    // Held by reference, so a RowPaint must not outlive the palette; renderLayers keeps it in a
    // local scope.
    const ColorPalette::PatternEditorColors& colors;
    // Must stay declared before walk: members are initialised in declaration order, and walk is
    // constructed from this member, not from the parameter that was moved into it.
    PatternSizeCache sizes;
    PatternCursorWalk walk;
    bool jamMode = false;
    bool playingRowShown = false;
    PatternRow playing;
    bool reverseFMVolume = false;
    bool showNeighbourOrders = true;
    // Filled in the order of shownTracks, as is muted, so both are indexed by the visible index
    // and not by the track number.
    std::vector<SoundSource> sources;
    std::vector<bool> muted;
    // Sound source of each instrument number below 128, looked up when a cell first needs it
    // during the paint.
    mutable std::array<int, 128> instrumentSources;  // -2 not asked, -1 no instrument
    std::unordered_map<std::string, EffectKind> fmEffectKinds;
    QPainter* rows = nullptr;
    QFontMetrics rowFontMetrics;
    int maxWidth = 0;
    int inkRight = 0;  // where the ink of the texts put on the row so far ends (logical x)

    RowPaint(const ColorPalette::PatternEditorColors& newColors, PatternSizeCache sizeCache,
             const std::vector<int>& extra, const QFont& rowFont)
        : colors(newColors), sizes(std::move(sizeCache)), walk(extra, sizes), rowFontMetrics(rowFont)
    {
        instrumentSources.fill(-2);
    }
};

// ---- Vertical layout ----

int PatternEditorPanel::getCursorRowScreenTop() const { return metrics.headerHeight + cursorRowTop - layerOffsetY; }

// Turns a position in reading order, where the cursor row is at cursorRowTop, into the y at which
// the ring holds that row. Only the rows layer is a ring; the overlay is addressed by the
// reading-order position itself.
int PatternEditorPanel::layerSlotTop(int logicalTop) const
{
    // With rows of 20 pixels, a layer of 140 and ringRows at 2, the position 120 gives 160 % 140 =
    // 20. The remainder of a negative number is negative in C++, so such a result is moved up by
    // one layer height.
    const int slot = (logicalTop + ringRows * metrics.rowHeight) % layerHeight;
    return slot < 0 ? slot + layerHeight : slot;
}

QPoint PatternEditorPanel::cursorCellOrigin() const
{
    const int x = trackLeft(cursorCell.track) + metrics.cellLeft(cursorCell.column);
    return {x, getCursorRowScreenTop()};
}

QRect PatternEditorPanel::cellRect(int visIdx, int column, int rowsFromCursor) const
{
    const int top = getCursorRowScreenTop() + rowsFromCursor * metrics.rowHeight;
    // Column -2 stands for the row number strip at the left edge, where visIdx plays no part.
    if (column == -2) return {0, top, metrics.rowNumberWidth, metrics.rowHeight};
    const int left = trackLeft(visIdx) + metrics.cellLeft(column);
    return {left, top, metrics.cellWidth(column), metrics.rowHeight};
}

void PatternEditorPanel::setUpView() { rebuildLayers(); }

QColor PatternEditorPanel::baseColor() const
{
    // The grid's background colour made opaque over the window's.
    const QColor window = palette().color(QPalette::Window);
    // Every path must return an opaque colour as long as the window's is opaque: it is the ground
    // that slots and bands are filled with before anything translucent goes over them.
    if (!colorPalette) return window;
    const QColor& background = colorPalette->patternEditor.background;
    if (background.alpha() == 255) return background;
    // Ordinary source-over blending done by hand: a red of 1.0 at alpha 0.25 over a window red of
    // 0.6 gives 0.25 + 0.45 = 0.7.
    const qreal a = background.alphaF();
    return QColor::fromRgbF(background.redF() * a + window.redF() * (1 - a),
                            background.greenF() * a + window.greenF() * (1 - a),
                            background.blueF() * a + window.blueF() * (1 - a));
}

// Derives the layer geometry from the panel's size and makes new, empty layers. Their former
// contents are lost, so the callers have to flag all layers for drawing afterwards.
void PatternEditorPanel::rebuildLayers()
{
    const int h = metrics.rowHeight;
    int area = height() - metrics.headerHeight;
    // A panel too low for one row still gets a valid layout of three rows; rowsAreaHeight later
    // limits what is composed to the pixels that exist.
    if (area < h) {
        rowAreaHeight = h;
        layerRowCount = 3;
    } else {
        rowAreaHeight = area;
        // The row count is odd, so the cursor row sits exactly in the middle, and the layer is
        // higher than the area. For an area of 105 and rows of 20, q is 5 and the count 7: the
        // layer is 140 high, the cursor row starts at 60 and the first 17 pixels lie above the
        // visible area.
        const int q = area / h;
        layerRowCount = q + (q & 1) + 1;
    }
    area = rowAreaHeight;
    layerHeight = h * layerRowCount;
    cursorRowTop = (layerHeight - h) / 2;
    layerOffsetY = (layerHeight - area) / 2;
    cursorRowBaseline = cursorRowTop + metrics.rowCapHeight + metrics.rowTextOffset / 2;
    layerRatio = devicePixelRatioF();
    // The new layer starts with its rows in plain order. Layers at a fractional ratio stay that
    // way, because they are never scrolled.
    ringRows = 0;
    viewSize = size();
    // A negative width says that these layers have not been rendered yet; paintEvent then shows
    // only the base colour.
    shownWidth = -1;
    // The new overlay is blank, so there are no old masks to erase, and the next drawOverlay must
    // not take its early exit.
    overlayRects.clear();
    overlayDrawn = false;
    // RGB32 has no alpha channel, so copying rows to the screen needs no blending. This is why
    // everything drawn below the rows has to be opaque.
    rowsLayer =
        QImage(qMax(1, qCeil(width() * layerRatio)), qMax(1, qCeil(layerHeight * layerRatio)), QImage::Format_RGB32);
    rowsLayer.setDevicePixelRatio(layerRatio);
    rowsLayer.fill(baseColor());
    overlayLayer = makeLayer(width(), layerHeight, layerRatio);
    headerLayer = makeLayer(width(), metrics.headerHeight, layerRatio);
    // The text cache takes the baseline relative to the top of a row, since one cached text is put
    // on many rows. It has to be reset here because its pixels depend on the ratio.
    cellTexts.reset(rowFont, metrics.rowHeight, cursorRowBaseline - cursorRowTop, layerRatio);
}

template <class Text>
void PatternEditorPanel::drawCellText(RowPaint& paint, int x, int rowTop, int baseline, const QColor& pen, Text text,
                                      const QRect& ground)
{
    // Texts are put left to right; `inkRight` keeps the ink of those before out of the
    // cells copied whole.
    const int inkEnd = cellTexts.put(*paint.rows, rowsLayer, x, rowTop, text, pen, ground, paint.inkRight);
    // A negative result means that the cache did not draw the text, so it falls through to the
    // painter's own text drawing.
    if (inkEnd >= 0) {
        paint.inkRight = inkEnd;
        return;
    }
    paint.inkRight = std::numeric_limits<int>::max();  // ink of unknown extent: blend the rest of the row
    paint.rows->setPen(pen);
    paint.rows->drawText(x, baseline, text.toString());
}

void PatternEditorPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setUpView();
    // setUpView has already recorded the new size, so paintPattern will see no change of view by
    // itself; without these flags the blank layers would be shown.
    markDirty(ALL_LAYERS);
    showChanges();
}

// ---- Paint driver ----

void PatternEditorPanel::showChanges()
{
    // Hidden or frozen, the flags wait for the next paint, which renders them.
    if (!isVisible() || !updatesEnabled() || !core_ || !songReady || !colorPalette) return;
    const SizeScope scope(*this);  // shared with the paint it causes
    // Comes before rendering, since the row walk and the overlay both count from the cursor's
    // order and step.
    keepCursorInPattern();
    const ScreenChange change = paintPattern(true);
    if (change.whole) {
        // Repaints at once, while the size scope is still alive. The paint event finds the flags
        // cleared and only composes the layers.
        repaint();
        return;
    }
    // The screen keeps the previous picture: a scroll moves the rows shown there and
    // paints only what came in, the rows drawn anew and the header when it changed.
    if (change.scrolledRows != 0)
        scroll(0, -change.scrolledRows * metrics.rowHeight, QRect(0, metrics.headerHeight, width(), rowsAreaHeight()));
    // The region is given in coordinates after the scroll, so it has to be painted after the rows
    // on screen were moved.
    if (!change.region.isEmpty()) repaint(change.region);
}

void PatternEditorPanel::paintEvent(QPaintEvent* event)
{
    // The panel covers every pixel itself (an opaque paint event).
    if (!core_ || !songReady || !colorPalette) {
        QPainter(this).fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    keepCursorInPattern();
    // Whatever is still flagged is drawn in full here: this paint may cover only part
    // of the screen, or go elsewhere (a grab), so the rest is painted again later.
    const ScreenChange change = paintPattern(false);
    // Opened after the layers are rendered, which is done with painters of their own on the
    // layers.
    QPainter screen(this);
    if (shownWidth < 0) {  // never rendered: frozen since it was shown
        screen.fillRect(rect(), baseColor());
    } else if (!isWholeRatio(layerRatio)) {
        // At a fractional ratio a band's edges may fall between device pixels, so the picture is
        // composed in one piece and Qt clips it to the event's region.
        composeAll(screen, shownWidth);
    } else {
        const int areaTop = metrics.headerHeight;
        const int areaBottom = areaTop + rowsAreaHeight();
        if (event->region().intersects(QRect(0, 0, width(), areaTop))) composeHeaderBand(screen);
        // Each exposed rectangle is cut to the rows area. With a header of 40 pixels, a rectangle
        // from 0 to 59 gives the band from 40 to 60, the end being exclusive.
        for (const QRect& rect : event->region()) {
            const int from = std::max(rect.top(), areaTop);
            const int to = std::min(rect.bottom() + 1, areaBottom);
            if (from < to) composeRowBand(screen, from, to - from, shownWidth);
        }
    }
    // Only scheduled, because a direct repaint from inside a paint event would recurse. The later
    // event finds nothing flagged and composes the finished layers.
    if (change.whole)
        update();
    else if (!change.region.isEmpty())
        update(change.region);
}

int PatternEditorPanel::rowsAreaHeight() const
{
    // rowAreaHeight can exceed the real space when the panel is lower than its header plus one
    // row; a panel lower than the header yields 0.
    return std::max(0, std::min(rowAreaHeight, height() - metrics.headerHeight));
}

// Brings the layers up to date and reports what must change on screen, without touching the screen
// itself. With mayScroll the caller promises to move the rows already shown; paintEvent cannot, so
// it passes false.
PatternEditorPanel::ScreenChange PatternEditorPanel::paintPattern(bool mayScroll)
{
    // Rendering is not re-entrant: a call that arrives while another one is drawing gets an empty
    // change and leaves the flags to the outer call.
    if (!paintAllowed) return {};
    paintAllowed = false;
    ++paintsInProgress;
    // A throw while rendering must not leave the panel unable to paint, or a freeze
    // waiting for ever.
    ScopeGuard restore([this] {
        --paintsInProgress;
        paintAllowed = true;
    });
    // The ratio can change without a resize, for instance when the window moves to another screen,
    // and the overlay is null before the first set-up.
    const bool viewChanged =
        overlayLayer.isNull() || viewSize != size() || !qFuzzyCompare(layerRatio, devicePixelRatioF());
    if (viewChanged) {
        setUpView();
        markDirty(ALL_LAYERS);
    } else if (dirty == 0 && !focusDirty && !followModeDirty && pendingScrollRows == 0) {
        return {};
    }
    // The tracks may be narrower than the panel, and what lies right of them is filled plain.
    // Freshly built layers hold no rows that could be scrolled.
    return renderLayers(std::min(width(), drawnTracksWidth), mayScroll && !viewChanged);
}

// Draws whatever is flagged into the layers in one of three ways: turning the ring and drawing a
// few rows, drawing all rows, or drawing the header alone. It starts from a whole repaint and
// narrows that down only where the picture on screen is known to match.
PatternEditorPanel::ScreenChange PatternEditorPanel::renderLayers(int maxWidth, bool mayScroll)
{
    const ColorPalette::PatternEditorColors& colors = colorPalette->patternEditor;
    const int h = metrics.rowHeight;
    ScreenChange change;
    change.whole = true;
    std::vector<int> redrawnTops;
    // A focus change alone only recomposes; rows flagged with it are still drawn.
    {
        RowPaint paint(colors, patternSizes(), extraEffectColumns, rowFont);
        paint.jamMode = core_->isJamMode();
        // The playing row gets its own colour only while follow mode is off, so a switch of that
        // mode changes how rows look.
        paint.playingRowShown = !config->getFollowMode();
        paint.playing = {core_->getPlayingOrderNumber(), core_->getPlayingStepNumber()};
        paint.reverseFMVolume = config->getReverseFMVolumeOrder();
        paint.showNeighbourOrders = config->getShowPreviousNextOrders();
        for (int track : shownTracks) {
            paint.sources.push_back(songLayout.tracks.at(static_cast<size_t>(track)).source);
            paint.muted.push_back(core_->isMute(track));
        }
        // The rows layer scrolls by whole rows of whole device pixels only; at a ratio
        // such as 1.5 the rows are drawn in full. The rows drawn last must lead to the
        // cursor by the pending distance, or something moved the cursor since.
        const int d = pendingScrollRows;
        const PatternRow cursor{cursorCell.order, cursorCell.step};
        // Some rows must survive the scroll: with 7 rows in the layer, d may be at most 2 either
        // way. Hidden neighbour orders rule it out, since moving into another order would make
        // rows appear or vanish all over the layer.
        const bool scrollable = mayScroll && d != 0 && std::abs(d) < layerRowCount / 2 && !followModeDirty &&
                                isWholeRatio(layerRatio) && paint.showNeighbourOrders &&
                                paint.walk.rowAfterSteps(drawnCursorRow, d) == cursor;
        // True if the picture on screen was composed at the same width and with the same focus, so
        // that parts of it can be kept.
        const bool sameLook = !focusDirty && shownWidth == maxWidth && shownFocus == hasFocus();
        if (followModeDirty) dirty |= ROW_LAYERS;
        if (scrollable) {
            const OverlayChange overlay = scrollDrawRows(paint, maxWidth, redrawnTops);
            ++scrolledRowDraws;
            // What is on screen scrolls along unless more than rows changed on it.
            change.whole = overlay.whole || !sameLook || rowsAreaHeight() <= std::abs(d) * h;
            redrawnTops.insert(redrawnTops.end(), overlay.rowTops.begin(), overlay.rowTops.end());
            // Positive when the cursor went down the pattern; the contents then move up, which is
            // why showChanges negates it.
            if (!change.whole) change.scrolledRows = d;
        } else if (dirty & ROW_LAYERS) {
            // Rows of fractional device pixels may leave a line between them.
            if (!isWholeRatio(layerRatio)) rowsLayer.fill(baseColor());
            drawAllRows(paint, maxWidth);
            ++fullRowDraws;
        } else if (sameLook) {
            // After a change of focus or width this branch is skipped and the change stays whole,
            // so the existing layers are composed again without being drawn.
            change.whole = false;  // the header alone, if anything
        }
        if (dirty & HEADER) drawTrackHeaders(maxWidth);
    }

    if (!change.whole) {
        const int areaTop = metrics.headerHeight;
        const QRect area(0, areaTop, width(), rowsAreaHeight());
        // The tops are reading-order positions in the layer, not ring slots. With 17 hidden pixels
        // above the area, the row at 0 starts 17 pixels above it, and the intersection leaves its
        // last 3 pixels.
        for (int top : redrawnTops)
            change.region += QRect(0, areaTop + top - layerOffsetY, width(), h) & area;
        if (dirty & HEADER) change.region += QRect(0, 0, width(), areaTop);
    }
    shownWidth = maxWidth;
    shownFocus = hasFocus();

    // Cleared only at the end: if drawing throws, the flags survive and the next paint tries
    // again.
    dirty = 0;
    focusDirty = false;
    followModeDirty = false;
    pendingScrollRows = 0;
    return change;
}

void PatternEditorPanel::composeAll(QPainter& composer, int maxWidth)
{
    const qreal r = layerRatio;
    // At a whole ratio the ring may be turned, which only composeRowBand can resolve.
    if (isWholeRatio(r)) {
        composeHeaderBand(composer);
        composeRowBand(composer, metrics.headerHeight, rowsAreaHeight(), maxWidth);
        return;
    }
    // Layers of fractional device pixels; they never scroll, so their rows lie in order.
    composer.fillRect(0, 0, width(), height(), baseColor());
    // One source rectangle serves both layers here because the ring is never turned at such a
    // ratio.
    const QRectF source(0, layerOffsetY * r, maxWidth * r, rowAreaHeight * r);
    const QPointF target(0, metrics.headerHeight);
    composer.drawImage(target, rowsLayer, source);
    composer.drawPixmap(target, overlayLayer, source);
    composer.drawPixmap(QPoint(0, 0), headerLayer);
    if (!hasFocus()) drawFocusShade(composer);
}

void PatternEditorPanel::composeHeaderBand(QPainter& composer)
{
    const QRect band(0, 0, width(), metrics.headerHeight);
    // The header layer is transparent where its colours are, so an opaque ground has to be laid
    // first.
    composer.fillRect(band, baseColor());
    composer.drawPixmap(QPoint(0, 0), headerLayer);
    // The shade goes onto the screen and never into a layer, so that gaining or losing focus needs
    // no drawing of rows or header.
    if (!hasFocus()) composer.fillRect(band, colorPalette->patternEditor.unfocusedShadow);
}

void PatternEditorPanel::composeRowBand(QPainter& composer, int screenTop, int bandHeight, int maxWidth)
{
    // Whole device pixels: the integer overloads take the painter's fast path.
    const int r = qRound(layerRatio);
    const QRect band(0, screenTop, width(), bandHeight);
    // The rows layer is opaque: only the part right of the tracks needs a fill.
    if (maxWidth < width()) composer.fillRect(maxWidth, screenTop, width() - maxWidth, bandHeight, baseColor());
    const int logicalTop = screenTop - metrics.headerHeight + layerOffsetY;
    // The rows lie in a ring: the band may wrap to the layer's top.
    const int slot = layerSlotTop(logicalTop);
    // The part up to the end of the ring comes first. With a layer of 140, a slot at 120 and a
    // band of 105, that is 20 pixels; the other 85 are taken from the layer's top.
    const int first = std::min(bandHeight, layerHeight - slot);
    composer.drawImage(QPoint(0, screenTop), rowsLayer, QRect(0, slot * r, maxWidth * r, first * r));
    if (first < bandHeight)
        composer.drawImage(QPoint(0, screenTop + first), rowsLayer,
                           QRect(0, 0, maxWidth * r, (bandHeight - first) * r));
    // The overlay does not turn with the ring, so it is read at the reading-order position and
    // needs no split.
    if (!overlayRects.empty())
        composer.drawPixmap(QPoint(0, screenTop), overlayLayer, QRect(0, logicalTop * r, maxWidth * r, bandHeight * r));
    if (!hasFocus()) composer.fillRect(band, colorPalette->patternEditor.unfocusedShadow);
}

void PatternEditorPanel::drawFocusShade(QPainter& painter)
{
    painter.fillRect(0, 0, width(), height(), colorPalette->patternEditor.unfocusedShadow);
}

// ---- Rows ----

void PatternEditorPanel::drawAllRows(RowPaint& paint, int maxWidth)
{
    QPainter rows(&rowsLayer);
    rows.setFont(rowFont);
    paint.rows = &rows;
    // Remembered so that the next paint can check whether a pending scroll really leads from this
    // row to the cursor.
    drawnCursorRow = {cursorCell.order, cursorCell.step};
    const int half = layerRowCount / 2;
    // Seven rows give -3 to 3, with the cursor row at 0 in the middle.
    for (int n = -half; n <= half; ++n)
        drawSlot(paint, n, maxWidth);
    // Distance 0, because no masks have moved; the row tops it returns are not needed when every
    // row was drawn.
    if (dirty & OVERLAY) drawOverlay(paint, maxWidth, 0);
}

void PatternEditorPanel::drawSlot(RowPaint& paint, int rowsFromCursor, int maxWidth)
{
    // The place in the layer comes from the ring, while the row shown there comes from walking the
    // pattern from the cursor; the two are independent.
    const int slot = layerSlotTop(cursorRowTop + rowsFromCursor * metrics.rowHeight);
    const PatternRow cursor{cursorCell.order, cursorCell.step};
    const PatternRow row = paint.walk.rowAfterSteps(cursor, rowsFromCursor);
    const int h = metrics.rowHeight;
    // Every pixel of the slot is drawn: a row covers the tracks, the rest is plain.
    if (row.isInSong() && (paint.showNeighbourOrders || row.order == cursor.order)) {
        // drawRow fills only up to maxWidth, so the remainder of the slot is cleared here.
        if (maxWidth < width()) paint.rows->fillRect(maxWidth, slot, width() - maxWidth, h, baseColor());
        drawRow(paint, row, slot, maxWidth);
    } else {
        paint.rows->fillRect(0, slot, width(), h, baseColor());
        drawColumnBorders(*paint.rows, slot, h, maxWidth);
    }
}

// Moves the view by the pending distance and draws only the rows whose look or content changed.
// Their reading-order tops go into redrawnTops for the screen region, and the mask changes are
// returned separately.
PatternEditorPanel::OverlayChange PatternEditorPanel::scrollDrawRows(RowPaint& paint, int maxWidth,
                                                                     std::vector<int>& redrawnTops)
{
    const int h = metrics.rowHeight;
    const int d = pendingScrollRows;
    // Scrolling turns the ring: every row keeps its pixels, the rows that left at one
    // edge make room for those coming in at the other.
    ringRows = ((ringRows + d) % layerRowCount + layerRowCount) % layerRowCount;

    QPainter rows(&rowsLayer);
    rows.setFont(rowFont);
    paint.rows = &rows;
    const int half = layerRowCount / 2;
    const auto redraw = [&](int rowsFromCursor) {
        const int top = cursorRowTop + rowsFromCursor * h;
        if (top < 0 || top >= layerHeight) return;
        redrawnTops.push_back(top);
        drawSlot(paint, rowsFromCursor, maxWidth);
    };
    // After moving by d, the former cursor row lies d rows on the other side of the new one.
    redraw(-d);  // the row that lost the cursor look
    redraw(0);
    if (d > 0) {
        // The rows coming in at the bottom: with half at 3 and d at 2 these are 2 and 3. The lower
        // limit of 1 keeps the cursor row from being drawn twice.
        for (int n = std::max(half - d + 1, 1); n <= half; ++n)
            redraw(n);
    } else {
        // The same at the top: with half at 3 and d at -2 the loop runs from -3 to -2.
        for (int n = -half; n <= std::min(-half - d - 1, -1); ++n)
            redraw(n);
    }
    drawnCursorRow = {cursorCell.order, cursorCell.step};
    // The overlay stays in place while the rows move beneath it, so it has to be checked after
    // every scroll, whether it was flagged or not.
    return drawOverlay(paint, maxWidth, d);
}

// Draws one row in two passes over the tracks, at the ring position rowTop. The text pass must run
// from left to right, because the ink limit carried in paint only grows in that direction.
void PatternEditorPanel::drawRow(RowPaint& paint, PatternRow row, int rowTop, int maxWidth)
{
    const ColorPalette::PatternEditorColors& colors = paint.colors;
    const int h = metrics.rowHeight;
    const bool cursorRow = row.order == cursorCell.order && row.step == cursorCell.step;
    const int baseline = rowTop + metrics.rowCapHeight + metrics.rowTextOffset / 2;
    QPainter& rows = *paint.rows;

    // Backgrounds and borders first, then every text over them.
    QColor rowColor = colors.defaultStepBackground;
    // The first match wins: cursor, playing row, second highlight, first highlight. With intervals
    // of 4 and 16, step 16 takes the second colour and step 4 the first. The tests for a positive
    // interval also prevent a division by zero.
    if (cursorRow)
        rowColor = paint.jamMode ? colors.currentStepBackground : colors.currentEditingStepBackground;
    else if (paint.playingRowShown && row == paint.playing)
        rowColor = colors.currentPlayingStepBackground;
    else if (highlight2Interval > 0 && row.step % highlight2Interval == 0)
        rowColor = colors.highlightedStep2Background;
    else if (highlight1Interval > 0 && row.step % highlight1Interval == 0)
        rowColor = colors.highlightedStep1Background;
    // A translucent row colour lies over the grid's background, never over what the
    // slot held before.
    if (rowColor.alpha() != 255) rows.fillRect(0, rowTop, maxWidth, h, baseColor());
    rows.fillRect(0, rowTop, maxWidth, h, rowColor);
    // The marker and the hover colour cover only the row number strip and go over the row colour,
    // so that it shows through where they are translucent.
    if (row.order == markerRow.order && row.step == markerRow.step)
        rows.fillRect(0, rowTop, metrics.rowNumberWidth, h, colors.marker);
    if (hoverCell.track == -2 && row.order == hoverCell.order && row.step == hoverCell.step)
        rows.fillRect(0, rowTop, metrics.rowNumberWidth, h, colors.hoveredCellBackground);
    const int shownCount = static_cast<int>(shownTracks.size());
    int x = metrics.rowNumberWidth;
    // Track widths differ with their extra effect columns, so x is summed up from the leftmost
    // shown track. The text pass repeats the same walk to land on the same cells.
    for (int visIdx = leftShownIndex; visIdx < shownCount && x < maxWidth; ++visIdx) {
        drawStepBackground(paint, visIdx, row, x, rowTop);
        x += metrics.trackWidth(extraEffectColumns[static_cast<size_t>(visIdx)]);
    }
    drawColumnBorders(rows, rowTop, h, maxWidth);

    // Clipped to its row, so that a row redrawn alone matches one drawn with the rest.
    rows.setClipRect(QRect(0, rowTop, maxWidth, h));
    QColor numberColor = colors.defaultStepNumber;
    if (highlight2Interval > 0 && row.step % highlight2Interval == 0)
        numberColor = colors.highlightedStep2Number;
    else if (highlight1Interval > 0 && row.step % highlight1Interval == 0)
        numberColor = colors.highlightedStep1Number;
    rows.setPen(numberColor);
    // Padded with zeros to a fixed number of digits: step 10 in radix 16 with two digits reads 0A.
    const QString number =
        QString("%1").arg(row.step, metrics.rowNumberDigits, metrics.rowNumberRadix, QChar('0')).toUpper();
    rows.drawText(1, baseline, number);
    // Where the row number's ink may end, with a pixel to spare for its edges.
    paint.inkRight = 1 + paint.rowFontMetrics.boundingRect(number).right() + 2;
    // Lets drawStepText keep the ground of a cut-off last track inside the drawn width.
    paint.maxWidth = maxWidth;
    x = metrics.rowNumberWidth;
    for (int visIdx = leftShownIndex; visIdx < shownCount && x < maxWidth; ++visIdx) {
        drawStepText(paint, visIdx, row, x, baseline, rowTop, cursorRow);
        x += metrics.trackWidth(extraEffectColumns[static_cast<size_t>(visIdx)]);
    }
    // The painter is shared by all rows drawn in this pass; a clip left on would cut off the
    // background of the next row.
    rows.setClipping(false);
}

void PatternEditorPanel::drawStepBackground(RowPaint& paint, int visIdx, PatternRow row, int x, int rowTop)
{
    const ColorPalette::PatternEditorColors& colors = paint.colors;
    QPainter& rows = *paint.rows;
    const int h = metrics.rowHeight;
    const int extra = extraEffectColumns.at(static_cast<size_t>(visIdx));
    // Three single columns for note, instrument and volume, then an ID and a value column for each
    // effect: one extra effect makes 7.
    const int columns = 5 + 2 * extra;
    for (int column = 0; column < columns; ++column) {
        const QRect cell(x + metrics.cellLeft(column), rowTop, metrics.cellWidth(column), h);
        const bool onRow = row.order == cursorCell.order && row.step == cursorCell.step;
        // The colours are laid over each other in the order cursor, hover, selection, so a
        // translucent selection leaves the other two visible.
        if (onRow && visIdx == cursorCell.track && column == cursorCell.column)
            rows.fillRect(cell, colors.currentCellBackground);
        // Three ways to be hovered: the cell itself, an order of -2 for the track's header, which
        // lights the whole track, and a track of -2 for the row number, which lights the whole
        // row.
        const bool hovered = (hoverCell.track == visIdx && hoverCell.column == column && hoverCell.order == row.order &&
                              hoverCell.step == row.step) ||
                             (hoverCell.order == -2 && hoverCell.track == visIdx) ||
                             (hoverCell.track == -2 && hoverCell.order == row.order && hoverCell.step == row.step);
        if (hovered) rows.fillRect(cell, colors.hoveredCellBackground);
        if (selection.contains(visIdx, column, row.order, row.step)) rows.fillRect(cell, colors.selectionBackground);
    }
}

void PatternEditorPanel::drawStepText(RowPaint& paint, int visIdx, PatternRow row, int x, int baseline, int rowTop,
                                      bool cursorRow)
{
    const ColorPalette::PatternEditorColors& colors = paint.colors;
    QPainter& text = *paint.rows;
    const int h = metrics.rowHeight;
    const int extra = extraEffectColumns.at(static_cast<size_t>(visIdx));
    // The controller is asked by track number, while widths, sources and hover use the visible
    // index.
    const int track = shownTracks[static_cast<size_t>(visIdx)];
    const SoundSource source = paint.sources.at(static_cast<size_t>(visIdx));
    const QColor& plain = cursorRow ? colors.currentStepText : colors.defaultStepText;
    const int w = metrics.charWidth;
    // The pixels of a cell inside the track's borders have one colour before its text.
    const QRect inside(x + 1, rowTop, std::min(metrics.trackWidth(extra) - 1, paint.maxWidth - x - 1), h);
    // Passes the cell's rectangle, trimmed to the area of one colour, as the ground that a cached
    // text may replace whole. A cell reaching over a border would otherwise wipe that border out.
    const auto put = [&](int column, const QColor& pen, const auto& value) {
        const QRect ground = QRect(x + metrics.cellLeft(column), rowTop, metrics.cellWidth(column), h) & inside;
        drawCellText(paint, x + metrics.textLeft(column), rowTop, baseline, pen, value, ground);
    };

    const int note = core_->getStepNoteNumber(songNumber, track, row.order, row.step);
    // Codes of the note column: 0 and above is a note, -1 an empty cell, -2 a bar, -3 to -6 a
    // numbered mark. Lower values draw nothing.
    if (note >= 0) {
        // The key signature in force at this row goes into the choice of the note's name.
        const int key = core_->searchKeySignatureAt(songNumber, row.order, row.step);
        put(0, colors.noteText, QStringView(NoteNameTables::getManager().getNoteString(note, key)));
    } else if (note == -1) {
        put(0, plain, QLatin1String("---"));
    } else if (note == -2) {
        // Drawn as a bar three characters wide instead of text: in a row of 20 pixels it starts 8
        // down and is 4 high.
        text.fillRect(x + metrics.cellPadding, rowTop + 2 * h / 5, 3 * w, h / 5, colors.noteText);
    } else if (note >= -6) {
        // -3 becomes ^0 and -6 becomes ^3. The string is a named local because the view passed on
        // does not own its characters.
        const QString echo = QString("^%1").arg(-note - 3);
        put(0, colors.noteText, QStringView(echo));
    }

    const int instrument = core_->getStepInstrument(songNumber, track, row.order, row.step);
    if (instrument < 0) {
        put(1, plain, QLatin1String("--"));
    } else {
        int instrumentSource = -1;
        // Numbers of 128 and above have no place in the cache and keep -1, as does a number with
        // no instrument behind it.
        if (instrument < 128) {
            int& cached = paint.instrumentSources[static_cast<size_t>(instrument)];
            if (cached == -2) {
                // The controller hands over an owned instrument object for each request, so the
                // source is kept for the rest of the paint instead of being asked for in every
                // cell.
                const std::unique_ptr<AbstractInstrument> found = core_->getInstrument(instrument);
                cached = found ? static_cast<int>(found->getSoundSource()) : -1;
            }
            instrumentSource = cached;
        }
        // An instrument made for another sound source than this track's is shown in the error
        // colour. The view points into a temporary string, which lives until the call has
        // returned.
        put(1, instrumentSource == static_cast<int>(source) ? colors.instrumentText : colors.errorText,
            QStringView(hex2(instrument)));
    }

    const int volume = core_->getStepVolume(songNumber, track, row.order, row.step);
    if (volume < 0) {
        put(2, plain, QLatin1String("--"));
    } else if (volume < stepVolumeLimit(source)) {
        // Reversal affects the display only: a stored 30 is shown as 127 - 30 = 97, that is 61 in
        // hex.
        const bool reversed = source == SoundSource::FM && paint.reverseFMVolume;
        put(2, colors.volumeText, QStringView(hex2(reversed ? 127 - volume : volume)));
    } else {
        put(2, colors.errorText, QStringView(hex2(volume)));
    }

    // There is one effect more than the extra count, so effect k has its ID in column 3 + 2k and
    // its value in the column after it.
    for (int k = 0; k <= extra; ++k) {
        const std::string id = core_->getStepEffectID(songNumber, track, row.order, row.step, k);
        const bool empty = id == "--";
        put(3 + 2 * k, empty ? plain : colors.effectText, QLatin1String(id.data(), static_cast<int>(id.size())));
        int value = core_->getStepEffectValue(songNumber, track, row.order, row.step, k);
        // An ID and its value are independent: either can be empty while the other is shown.
        if (value < 0) {
            put(4 + 2 * k, plain, QLatin1String("--"));
            continue;
        }
        if (paint.reverseFMVolume && source == SoundSource::FM && !empty) {
            // Parsing the ID is done once for each distinct ID in a paint. The table holds FM
            // kinds only, which is why it is consulted for FM tracks alone.
            auto known = paint.fmEffectKinds.find(id);
            if (known == paint.fmEffectKinds.end())
                known = paint.fmEffectKinds.emplace(id, StepEffect::toEffectKind(source, id)).first;
            const EffectKind kind = known->second;
            // Values above 127 have no mirror image in this range and are shown as stored; 32
            // turns into 95, or 5F.
            if (kind == EffectKind::VOLUME_DELAY && value <= 127) value = 127 - value;
            // Mirrored around 128: 1 is shown as FF and 255 as 01. A 0 stays 0, as 256 would need
            // a third digit.
            if (kind == EffectKind::BRIGHTNESS && value > 0) value = 256 - value;
        }
        put(4 + 2 * k, colors.effectText, QStringView(hex2(value)));
    }
}

// Counts the rows next to the cursor that hold pattern data, upwards for -1 and downwards for 1,
// up to the edge of the layer.
int PatternEditorPanel::rowsDrawnFromCursor(RowPaint& paint, int direction) const
{
    const PatternRow cursor{cursorCell.order, cursorCell.step};
    const int half = layerRowCount / 2;
    int n = 0;
    while (n < half) {
        const PatternRow row = paint.walk.rowAfterSteps(cursor, direction * (n + 1));
        // Must match the condition in drawSlot, or masks would cover plain slots or miss rows.
        if (!row.isInSong() || (!paint.showNeighbourOrders && row.order != cursor.order)) break;
        ++n;
    }
    return n;
}

// Works out the mask rectangles for neighbour orders and muted tracks, redraws the overlay if they
// differ, and reports the rows whose masks no longer fit what was scrolled there.
PatternEditorPanel::OverlayChange PatternEditorPanel::drawOverlay(RowPaint& paint, int maxWidth, int scrolledRows)
{
    const int h = metrics.rowHeight;
    const int above = rowsDrawnFromCursor(paint, -1);
    const int below = rowsDrawnFromCursor(paint, 1);
    const int top = cursorRowTop - above * h;
    const int bottom = cursorRowTop + (below + 1) * h;
    // Rows of the orders before and after the cursor's, as far as they are drawn.
    const int orderTop = std::max(top, cursorRowTop - cursorCell.step * h);
    // With the cursor row at 60, rows of 20, step 1 and a pattern of 2 steps, the cursor's order
    // ends at 80; rows drawn below that belong to the next order and are masked.
    const int orderBottom = std::min(bottom, cursorRowTop + (paint.sizes.size(cursorCell.order) - cursorCell.step) * h);
    const QRect bounds(0, 0, maxWidth, layerHeight);
    std::vector<QRect> rects;
    const auto add = [&](const QRect& rect) {
        // Clipping first keeps the stored rectangles comparable with those of the next paint and
        // drops empty ones.
        const QRect inside = rect & bounds;
        if (!inside.isEmpty()) rects.push_back(inside);
    };
    if (top < orderTop) add({0, top, maxWidth, orderTop - top});
    if (bottom > orderBottom) add({0, orderBottom, maxWidth, bottom - orderBottom});
    int x = metrics.rowNumberWidth;
    for (int visIdx = leftShownIndex; visIdx < static_cast<int>(shownTracks.size()) && x < maxWidth; ++visIdx) {
        const int width = metrics.trackWidth(extraEffectColumns[static_cast<size_t>(visIdx)]);
        // A muted track is masked over all drawn rows, so it overlaps the masks of the neighbour
        // orders, and a translucent colour counts twice there.
        if (paint.muted[static_cast<size_t>(visIdx)]) add({x, top, width, bottom - top});
        x += width;
    }
    const QColor& mask = paint.colors.mask;
    // Mid-pattern follow steps leave the masks where they were.
    if (overlayDrawn && rects == overlayRects && mask.rgba() == overlayColor) return {};

    QPainter overlay(&overlayLayer);
    // Painting a transparent colour over something normally changes nothing; in Source mode it
    // replaces the old pixels and so erases them.
    overlay.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : overlayRects)
        overlay.fillRect(rect, Qt::transparent);
    overlay.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const QRect& rect : rects)
        overlay.fillRect(rect, mask);

    // The rows whose masks differ from those that scrolled there.
    OverlayChange change;
    // With no earlier overlay, or with another colour, the old rows on screen cannot be kept at
    // all.
    change.whole = !overlayDrawn || mask.rgba() != overlayColor;
    if (!change.whole) {
        // The row now at rowTop came from scrolledRows further down: for a distance of 1 and rows
        // of 20, the row at 40 was at 60. Mask edges fall on row boundaries, so testing each row's
        // top line is enough.
        for (int rowTop = 0; rowTop < layerHeight; rowTop += h)
            if (coverageOfRow(rects, rowTop) != coverageOfRow(overlayRects, rowTop + scrolledRows * h))
                change.rowTops.push_back(rowTop);
    }
    // Stored only now, because the erasing and the comparison above still needed the old
    // rectangles.
    overlayRects = std::move(rects);
    overlayColor = mask.rgba();
    overlayDrawn = true;
    return change;
}

void PatternEditorPanel::drawColumnBorders(QPainter& painter, int top, int height, int maxWidth)
{
    const QColor& border = colorPalette->patternEditor.border;
    painter.fillRect(metrics.rowNumberWidth, top, 1, height, border);
    int x = metrics.rowNumberWidth;
    for (int visIdx = leftShownIndex; visIdx < static_cast<int>(shownTracks.size()); ++visIdx) {
        x += metrics.trackWidth(extraEffectColumns[static_cast<size_t>(visIdx)]);
        if (x > maxWidth) break;
        // Each line takes the first pixel column of the track to its right, which is why
        // drawStepText starts its one-colour area at x + 1.
        painter.fillRect(x, top, 1, height, border);
    }
}

void PatternEditorPanel::drawTrackHeaders(int maxWidth)
{
    const ColorPalette::PatternEditorColors& colors = colorPalette->patternEditor;
    const PatternEditorMetrics& m = metrics;
    const int w = m.charWidth;
    // Emptied first, since a translucent header background would otherwise build up over the
    // previous drawing.
    headerLayer.fill(Qt::transparent);
    QPainter header(&headerLayer);
    header.setFont(headerFont);
    header.fillRect(0, 0, width(), m.headerHeight, colors.headerBackground);
    header.fillRect(0, m.headerHeight - 1, width(), 1, colors.headerBorder);
    int x = m.rowNumberWidth;
    // Uses the same start, widths and stop as the rows, so that the headers stand over their
    // tracks.
    for (int visIdx = leftShownIndex; visIdx < static_cast<int>(shownTracks.size()) && x < maxWidth; ++visIdx) {
        const int trackWidth = m.trackWidth(extraEffectColumns[static_cast<size_t>(visIdx)]);
        const int track = shownTracks[static_cast<size_t>(visIdx)];
        const TrackDescriptor& descriptor = songLayout.tracks.at(static_cast<size_t>(track));
        header.fillRect(x, 0, 1, m.headerHeight, colors.headerBorder);
        if (hoverCell.order == -2 && hoverCell.track == visIdx)
            header.fillRect(x, 0, trackWidth, m.headerHeight, colors.hoveredCellBackground);
        header.setPen(colors.headerText);
        header.drawText(x + w / 2, m.headerBaseline,
                        getTrackName(songLayout.type, descriptor.source, descriptor.channelInSource));
        header.fillRect(x + w / 2, m.headerHeight - 4, m.muteBarWidth, 2,
                        core_->isMute(track) ? colors.mute : colors.unmute);
        // The plus and minus signs share one x, half a character right of the mute bar, and differ
        // only in their baselines.
        const int markX = x + w / 2 + m.muteBarWidth + w / 2;
        header.drawText(markX, m.plusBaseline, "+");
        header.drawText(markX, m.minusBaseline, "-");
        x += trackWidth;
    }
}
