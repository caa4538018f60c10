/*
 * Holds the panel's state outside input, editing and painting: its setup, its measurements, and
 * its reaction to songs, tracks and playback. Font or size changes flow from the metrics to the
 * text cache and the layers, so widths are derived after measuring. State changes set dirty flags
 * and then ask for a repaint, while a followed playback step may record rows to scroll and shows
 * them through showChanges. Moves of the cursor are announced to the scroll bars by signal, and
 * the controller is corrected when its track or order is not one the list can show.
 */
#include "gui/order_list/order_list_panel.hpp"

#include <QFontInfo>
#include <QGuiApplication>
#include <QShortcut>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>
#include "controller/halvor_quintet.hpp"
#include "gui/display_names/track_names.hpp"
#include "gui/order_list/order_list_cursor_walk.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

// Configuration and palette start as defaults because updateSizes, called at the end, already
// reads both before any context is set.
OrderListPanel::OrderListPanel(QWidget* parent)
    : QWidget(parent), config(std::make_shared<Configuration>()), palette(std::make_shared<ColorPalette>()),
      rowFont("Monospace", 10), headerFont(QGuiApplication::font())
{
    // One track to fall back on, so that an empty list given to setVisibleTracks before a song is
    // loaded still yields a column.
    songLayout.tracks = {TrackDescriptor{0, SoundSource::FM, 0}};
    rowFont.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    headerFont.setPointSize(10);

    // Makes Qt send the hover events on which the frame redraws the panel.
    setAttribute(Qt::WA_Hover);
    // Every pixel is painted from the layers, which lets the screen's rows scroll.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);

    // WidgetShortcut limits these keys to the time the panel itself has focus.
    insertShortcut = new QShortcut(QKeySequence(Qt::Key_Insert), this, nullptr, nullptr, Qt::WidgetShortcut);
    connect(insertShortcut, &QShortcut::activated, this, &OrderListPanel::insertOrderBelow);
    insertShortcutAlt = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), this, nullptr, nullptr, Qt::WidgetShortcut);
    connect(insertShortcutAlt, &QShortcut::activated, this, &OrderListPanel::insertOrderBelow);
    menuShortcut = new QShortcut(QKeySequence(Qt::Key_Menu), this, nullptr, nullptr, Qt::WidgetShortcut);
    // The Menu key acts on the cursor's cell, wherever the mouse is.
    connect(menuShortcut, &QShortcut::activated, this, [this] { showContextMenu(cursorCell, menuKeyPoint()); });

    updateSizes();
}

OrderListPanel::~OrderListPanel() = default;

void OrderListPanel::setContext(const EditorContext& context)
{
    editor_context::keep(core, context.core);
    editor_context::keep(config, context.config);
    editor_context::keep(palette, context.palette);
}

void OrderListPanel::setCore(std::shared_ptr<HalvorQuintet> controller) { setContext({controller, {}, nullptr}); }

void OrderListPanel::setCommandStack(std::weak_ptr<QUndoStack> stack) { commandStack = std::move(stack); }

void OrderListPanel::setConfiguration(std::shared_ptr<Configuration> configuration)
{
    setContext({{}, configuration, nullptr});
}

void OrderListPanel::setColorPalette(std::shared_ptr<ColorPalette> colors) { setContext({{}, {}, std::move(colors)}); }

void OrderListPanel::setFonts(const QString& headerFamily, int headerSize, const QString& rowsFamily, int rowsSize)
{
    headerFont = QFont(headerFamily, headerSize);
    rowFont = QFont(rowsFamily, rowsSize);
    // Measuring comes first: both width updates below read the new metrics.
    updateSizes();
    updateTracksWidth();
    updateMaximumWidth();
    markFullRedraw();
    repaint();
}

// QFontInfo names the font really in use, which can differ from the one requested when that is not
// installed.
QString OrderListPanel::getHeaderFont() const { return QFontInfo(headerFont).family(); }

int OrderListPanel::getHeaderFontSize() const { return QFontInfo(headerFont).pointSize(); }

QString OrderListPanel::getRowsFont() const { return QFontInfo(rowFont).family(); }

int OrderListPanel::getRowsFontSize() const { return QFontInfo(rowFont).pointSize(); }

// ---- Geometry ----

void OrderListPanel::updateSizes()
{
    metrics.measureFonts(rowFont, headerFont, config->getShowRowNumberInHex());
    // The cache takes the digit count and radix that measureFonts has just chosen.
    texts.prepare(rowFont, metrics.orderNumberDigits, metrics.orderNumberRadix);
    rebuildLayers();
}

void OrderListPanel::rebuildLayers()
{
    // The layer height used below comes from this call.
    metrics.fitHeight(height());
    layerRatio = devicePixelRatioF();
    // Filled with an opaque colour, a pixmap keeps no alpha channel: copying it to the
    // screen is then a plain copy.
    auto make = [this](int width, int height) {
        // The size is in device pixels: 200 by 105 at a ratio of 2 becomes 400 by 210. The lower
        // bound of 1 avoids a null pixmap, which cannot be painted on.
        QPixmap layer(QSize(std::max(1, width), std::max(1, height)) * layerRatio);
        layer.setDevicePixelRatio(layerRatio);
        layer.fill(palette->orderList.background);
        return layer;
    };
    rowsLayer = make(width(), metrics.layerHeight);
    headerLayer = make(width(), metrics.headerHeight);
    // The new pixmaps hold just the background, so the ring starts over and the width -1 records
    // that no rows are drawn. Callers that rebuild after construction also mark a full redraw.
    ringRows = 0;
    shownWidth = -1;
}

void OrderListPanel::updateTracksWidth()
{
    // Counts columns from the leftmost shown one, so it must be updated whenever that index or the
    // track list changes: six tracks from index 2 on make four columns.
    drawnTracksWidth = metrics.widthOf(static_cast<int>(shownTracks.size()) - leftShownIndex);
}

void OrderListPanel::updateMaximumWidth() { setMaximumWidth(metrics.widthOf(static_cast<int>(shownTracks.size()))); }

void OrderListPanel::markFullRedraw()
{
    backgroundDirty = true;
    textDirty = true;
    headerDirty = true;
    // A pending scroll would draw just the rows that changed, which is not enough once everything
    // is stale.
    pendingScrollRows = 0;
}

int OrderListPanel::orderCount() const { return core ? static_cast<int>(core->getOrderSize(songNumber)) : 0; }

int OrderListPanel::lastLeftIndex() const
{
    return order_list_walk::lastLeftIndex(static_cast<int>(shownTracks.size()), metrics.orderNumberWidth,
                                          metrics.trackWidth, width());
}

// Must match what the bar stands for: the cursor's column in one mode, the first column shown in
// the other.
int OrderListPanel::hScrollValue() const
{
    return config->getMoveCursorByHScroll() ? cursorCell.track : leftShownIndex;
}

bool OrderListPanel::isPlayingInFollowMode() const { return core && core->isPlaySong() && core->isFollowPlay(); }

// The x position is the right edge of the cursor's column: column 3 with the view starting at 2
// gives the width of two columns.
QPoint OrderListPanel::menuKeyPoint() const
{
    return {metrics.widthOf(cursorCell.track - leftShownIndex + 1), metrics.hoverAnchorLine - 8};
}

void OrderListPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuildLayers();
    markFullRedraw();
}

// ---- Redraw requests ----

void OrderListPanel::redrawForPatternChange(bool redrawAll)
{
    textDirty = true;
    // A changed pattern number leaves the row colours alone, so backgrounds are redrawn on
    // request.
    if (redrawAll) backgroundDirty = true;
    pendingScrollRows = 0;
    repaint();
}

void OrderListPanel::refreshEditMode()
{
    backgroundDirty = true;
    pendingScrollRows = 0;
    repaint();
}

void OrderListPanel::redrawForFocusChange()
{
    // The first focus change redraws every layer, later ones just the backgrounds.
    if (focusSeenOnce) {
        backgroundDirty = true;
        pendingScrollRows = 0;
    } else {
        markFullRedraw();
        focusSeenOnce = true;
    }
    repaint();
}

void OrderListPanel::redrawForHoverChange()
{
    headerDirty = true;
    backgroundDirty = true;
    pendingScrollRows = 0;
    repaint();
}

void OrderListPanel::onFollowModeChanged()
{
    // The cursor takes the controller's order at once and the scroll bar is told, so the texts
    // need redrawing along with the backgrounds.
    cursorCell.order = core->getCurrentOrderNumber();
    emit vScrollBarChangeRequested(cursorCell.order, orderCount() - 1);
    backgroundDirty = true;
    textDirty = true;
    followModeDirty = true;
    pendingScrollRows = 0;
    repaint();
}

void OrderListPanel::onStoppedPlaySong()
{
    backgroundDirty = true;
    textDirty = true;
    followModeDirty = true;
    pendingScrollRows = 0;
    repaint();
}

// ---- Song, tracks and playback position ----

void OrderListPanel::onOrderEdited()
{
    const int count = orderCount();
    // Removing orders can leave the cursor past the end: at order 5 with 5 orders left it moves to
    // 4. The controller is corrected too, before listeners hear of the edit.
    if (cursorCell.order >= count) {
        cursorCell.order = count - 1;
        core->setCurrentOrderNumber(cursorCell.order);
    }
    emit orderEdited();
}

void OrderListPanel::onSongLoaded()
{
    songNumber = core->getCurrentSongNumber();
    // Saved before the layout is replaced, since adapting the shown tracks needs the old and the
    // new song type.
    const SongType previousType = songLayout.type;
    songLayout = core->getSongLayout(songNumber);
    shownTracks = adaptVisibleTracks(shownTracks, previousType, songLayout.type);
    if (shownTracks.empty()) {
        for (const TrackDescriptor& track : songLayout.tracks)
            shownTracks.push_back(track.number);
    }

    cursorCell = {0, core->getCurrentOrderNumber()};
    // The cursor starts in the first column, so the controller has to be on that column's track as
    // well.
    if (core->getCurrentTrackDescriptor().number != shownTracks.front()) core->setCurrentTrack(shownTracks.front());

    leftShownIndex = 0;
    updateTracksWidth();
    updateMaximumWidth();
    rebuildLayers();

    hoverCell = {};
    pressCell = {};
    releaseCell = {};
    // Cells and selection refer to the previous song's orders and are dropped; the signal below
    // tells the window that nothing is selected.
    selection.clear();
    shiftAnchor = {};
    entryCount = 0;
    selectAllPhase = -1;
    emit selected(false);
    markFullRedraw();
    repaint();
}

void OrderListPanel::setVisibleTracks(const std::vector<int>& tracks)
{
    shownTracks = tracks;
    // A module may hide every track: an empty list would leave no column for the cursor.
    if (shownTracks.empty()) {
        for (const TrackDescriptor& track : songLayout.tracks)
            shownTracks.push_back(track.number);
    }
    const int count = static_cast<int>(shownTracks.size());
    const bool cursorMoved = cursorCell.track >= count;
    // A cursor beyond the new last column moves onto it; any other keeps its column index.
    if (cursorMoved) cursorCell.track = count - 1;

    // The view may not start to the right of the cursor.
    leftShownIndex = std::min(leftShownIndex, cursorCell.track);
    updateTracksWidth();
    updateMaximumWidth();
    rebuildLayers();
    // Sent after widths and layers are settled, because the bar's answer calls back into the
    // panel.
    if (cursorMoved) emit hScrollBarChangeRequested(hScrollValue());
    markFullRedraw();
    repaint();
}

void OrderListPanel::setCursorTrackIndex(int index)
{
    // The old column is kept for leftIndexShowing, which treats a move to the right differently
    // from one to the left.
    const int previous = std::exchange(cursorCell.track, index);
    leftShownIndex = order_list_walk::leftIndexShowing(index, previous, leftShownIndex, metrics.orderNumberWidth,
                                                       metrics.trackWidth, width());
    updateTracksWidth();
}

void OrderListPanel::followControllerPosition(bool afterPlaybackStart, bool ignoreFollowMode, bool trackChanged)
{
    const int playingOrder = core->getPlayingOrderNumber();
    const int previousPlayingOrder = std::exchange(lastPlayingOrder, playingOrder);
    // With follow mode off the cursor stays and just the highlight of the playing order moves, so
    // redrawing the backgrounds is enough.
    if (!ignoreFollowMode && !config->getFollowMode() && playingOrder != previousPlayingOrder) {
        backgroundDirty = true;
        pendingScrollRows = 0;
        repaint();
        return;
    }

    const int previousOrder = cursorCell.order;
    if (trackChanged) {
        // A track that is not shown puts the cursor on the nearest shown one, which the
        // controller then takes as its current track.
        const int track = core->getCurrentTrackDescriptor().number;
        int nearest = 0;
        for (int i = 1; i < static_cast<int>(shownTracks.size()); ++i) {
            // The strict comparison gives a tie to the earlier column: with tracks 1 and 3 shown,
            // track 2 lands on 1.
            if (std::abs(shownTracks[i] - track) < std::abs(shownTracks[nearest] - track)) nearest = i;
        }
        if (shownTracks[nearest] != track) core->setCurrentTrack(shownTracks[nearest]);
        setCursorTrackIndex(nearest);
        headerDirty = true;
        emit hScrollBarChangeRequested(hScrollValue());
        cursorCell.order = core->getCurrentOrderNumber();
    } else {
        cursorCell.order = core->getCurrentOrderNumber();
        // Ticks within the same order end here without a redraw.
        if (cursorCell.order == previousOrder) return;
    }

    pendingScrollRows = 0;
    if (cursorCell.order != previousOrder) {
        const int moved = cursorCell.order - previousOrder;
        emit vScrollBarChangeRequested(cursorCell.order, orderCount() - 1);
        // Scrolling is limited to moves down of at most half the layer: with 7 rows, up to 3
        // orders. Upward moves, longer jumps and the first step after a start draw all rows.
        const bool scrolls = moved > 0 && !afterPlaybackStart && moved <= metrics.layerRowCount / 2;
        pendingScrollRows = scrolls ? moved : 0;
    }
    entryCount = 0;
    backgroundDirty = true;
    textDirty = true;
    // Used instead of repaint because it can also scroll the rows already on screen.
    showChanges();
}

void OrderListPanel::waitForPaints()
{
    // Blocks the calling thread, checking every 10 ms until the count of running paints is zero.
    while (paintsInProgress.load() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Changes the panel's cursor alone: neither the controller nor the scroll bar is told, and no
    // redraw is requested.
    cursorCell.order = 0;
}
