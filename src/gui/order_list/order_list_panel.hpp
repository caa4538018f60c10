#pragma once

#include <QFont>
#include <QPixmap>
#include <QRegion>
#include <QUndoStack>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>
#include "gui/command/order_list_mirror_target.hpp"
#include "gui/order_list/order_list_geometry.hpp"
#include "gui/order_list/order_list_selection.hpp"
#include "gui/order_list/order_list_text_cache.hpp"
#include "gui/widgets/order_list_cell.hpp"
#include "model/song_layout.hpp"

class ColorPalette;
class Configuration;
class HalvorQuintet;
class QHoverEvent;
class QKeyEvent;
class QMenu;
class QPainter;
class QShortcut;

/// The order list: one row per order of the current song, one column per shown track,
/// each cell the pattern number the track plays at that order. The cursor row stays in
/// the vertical middle and the list scrolls under it; a header band names the tracks and
/// a column on the left numbers the orders.
///
/// The picture is cached in layers (the rows with their backgrounds and texts, the
/// header) that change flags mark for redrawing; the screen shows them composed. A
/// follow step of playback turns the rows layer's ring, draws only the rows that
/// changed, scrolls the rows on screen and paints only those rows there. Layers are kept
/// at the widget's device-pixel ratio. Every edit goes through the controller and is
/// mirrored on the window's undo stack (gui_command_impl).
///
/// "Playing in follow mode" (the controller plays the song and follows it) gives the
/// cursor order to playback: the user's vertical moves are refused, horizontal moves and
/// edits stay allowed.
class OrderListPanel : public QWidget, public OrderListMirrorTarget
{
    Q_OBJECT

public:
    explicit OrderListPanel(QWidget* parent = nullptr);
    ~OrderListPanel() override;

    void setCore(std::shared_ptr<HalvorQuintet> newCore);
    void setCommandStack(std::weak_ptr<QUndoStack> stack);
    void setConfiguration(std::shared_ptr<Configuration> newConfig);
    void setColorPalette(std::shared_ptr<ColorPalette> newPalette);

    void setFonts(const QString& headerFamily, int headerSize, const QString& rowsFamily, int rowsSize);
    QString getHeaderFont() const;
    int getHeaderFontSize() const;
    QString getRowsFont() const;
    int getRowsFontSize() const;

    /// Track numbers in display order; an empty list shows every track of the song.
    void setVisibleTracks(const std::vector<int>& tracks);
    /// Takes the cursor and the playing order from the controller: after every playback
    /// tick (`afterPlaybackStart` for the first one after a start), and with
    /// `ignoreFollowMode` after the controller's cursor was set elsewhere.
    void followControllerPosition(bool afterPlaybackStart, bool ignoreFollowMode, bool trackChanged);
    /// Waits until no paint is rendering (a freeze), then puts the cursor at order 0.
    void waitForPaints();

    void redrawForPatternChange(bool redrawAll) override;
    void resetEntryCount() override { entryCount = 0; }
    void refreshEditMode();
    void redrawForFocusChange();
    void redrawForHoverChange();

    // Order operations, as the window's actions and the context menu ask for them.
    void insertOrderBelow();
    void deleteOrder();
    /// The patterns of the selection, or of the cell `pos` when nothing is selected.
    void clonePatterns(const OrderListCell& pos);
    void copySelectedCells();
    /// The clipboard's block into the orders from the cell `pos`.
    void pasteCopiedCells(const OrderListCell& pos);
    /// The context menu for the cell `pos`, ready to run (tests look at it without exec).
    std::unique_ptr<QMenu> buildContextMenu(const OrderListCell& pos);
    /// Runs the context menu for `pos` at the panel point `point`.
    void showContextMenu(const OrderListCell& pos, const QPoint& point);

    /// The visible index of the last column.
    int lastColumnIndex() const { return static_cast<int>(shownTracks.size()) - 1; }
    /// The largest leftmost column worth scrolling to (0 when every column fits).
    int lastLeftIndex() const;

    // State for the frame and for tests.
    const OrderListCell& getCursorCell() const { return cursorCell; }
    const OrderListCell& getHoverCell() const { return hoverCell; }
    const OrderListSelection& getSelection() const { return selection; }
    const std::vector<int>& getShownTracks() const { return shownTracks; }
    int getLeftShownIndex() const { return leftShownIndex; }
    int getEntryCount() const { return entryCount; }
    const OrderListGeometry& getGeometry() const { return metrics; }
    /// The panel point at which the Menu key opens the context menu.
    QPoint menuKeyPoint() const;
    /// Whether the last rendering scrolled the cached rows instead of drawing them all.
    bool lastRenderingScrolled() const { return renderedByScrolling; }

public slots:
    void onHScrollBarChanged(int num);
    void onVScrollBarChanged(int num);
    void onPatternEditorCurrentTrackChanged(int idx);
    void onPatternEditorCurrentOrderChanged(int num);
    void onOrderEdited() override;
    void onSongLoaded();
    void onShortcutUpdated() {}
    void onPastePressed() { pasteCopiedCells(cursorCell); }
    void onSelectPressed(int type);
    void onDuplicatePressed();
    void onMoveOrderPressed(bool isUp);
    void onClonePatternsPressed() { clonePatterns(cursorCell); }
    void onCloneOrderPressed();
    void onFollowModeChanged();
    void onStoppedPlaySong();
    void onGoOrderRequested(bool toNext);

signals:
    void hScrollBarChangeRequested(int num);
    void vScrollBarChangeRequested(int num, int max);
    void currentTrackChanged(int idx);
    void currentOrderChanged(int num);
    void orderEdited();
    void selected(bool isSelected);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Layers, each at `layerRatio` device pixels per logical pixel, both opaque. The rows
    // layer holds its rows in a ring: the row at logical top t (as laid out on screen,
    // from the layer's first row) lies at (t + ringRows x row height) mod the layer's
    // height, so a scroll turns the ring instead of moving pixels.
    QPixmap rowsLayer;
    QPixmap headerLayer;
    qreal layerRatio = 1.0;
    int ringRows = 0;

    std::shared_ptr<HalvorQuintet> core;
    std::weak_ptr<QUndoStack> commandStack;
    std::shared_ptr<Configuration> config;
    std::shared_ptr<ColorPalette> palette;

    QFont rowFont;
    QFont headerFont;
    OrderListGeometry metrics;
    OrderListTextCache texts;
    int drawnTracksWidth = 0;

    std::vector<int> shownTracks{0};
    int leftShownIndex = 0;
    SongLayout songLayout;
    int songNumber = 0;

    OrderListCell cursorCell{0, 0};
    OrderListCell hoverCell;
    OrderListCell pressCell;
    OrderListCell releaseCell;
    OrderListSelection selection;
    OrderListCell shiftAnchor;

    bool suppressScrollBarSync = false;
    bool suppressPatternEditorSync = false;
    int entryCount = 0;
    int selectAllPhase = -1;

    // What the rows of the layers show since their last drawing.
    int topDrawnOrder = 0;
    int drawnCursorRow = 0;
    int bottomDrawnOrder = 0;

    bool backgroundDirty = true;
    bool textDirty = true;
    bool headerDirty = true;
    bool followModeDirty = false;
    bool focusSeenOnce = false;
    int pendingScrollRows = 0;
    bool paintAllowed = true;
    std::atomic<int> paintsInProgress{0};
    int lastPlayingOrder = -1;
    bool renderedByScrolling = false;
    // What the rows layer was drawn for (-1: nothing drawn yet).
    int shownWidth = -1;
    int shownLeftIndex = 0;

    QShortcut* insertShortcut;
    QShortcut* insertShortcutAlt;
    QShortcut* menuShortcut;

    // ---- Geometry and state (order_list_panel.cpp) ----
    void updateSizes();
    void rebuildLayers();
    void updateTracksWidth();
    void updateMaximumWidth();
    /// Every layer redrawn from scratch at the next paint.
    void markFullRedraw();
    int orderCount() const;
    /// A track number of the song by its visible index (range-checked).
    int trackAt(int visibleIndex) const { return shownTracks.at(static_cast<std::size_t>(visibleIndex)); }
    int hScrollValue() const;
    bool isPlayingInFollowMode() const;
    void setCursorTrackIndex(int index);

    // ---- Painting (order_list_panel_paint.cpp) ----
    /// What bringing the layers up to date changed on screen: everything, or the rows
    /// area scrolled up by `scrolledRows` and then `region`.
    struct ScreenChange
    {
        bool whole = false;
        int scrolledRows = 0;
        QRegion region;
    };
    /// Renders what is flagged and shows it at once, scrolling the screen's rows when
    /// the rows layer scrolled.
    void showChanges();
    /// Brings the layers up to date; the rows layer may scroll only when `mayScroll`,
    /// the screen then being scrolled by the caller.
    ScreenChange renderLayers(bool mayScroll);
    bool hasWholeRatio() const;
    int rowsAreaHeight() const;
    /// The layer line at which the row at logical top `logicalTop` lies in the ring.
    int slotTop(int logicalTop) const;
    void drawAllRows(QPainter& rows, int maxWidth, int playingOrder);
    /// Turns the ring by `scrolledRows` orders and draws only the rows that changed;
    /// gives their logical tops.
    std::vector<int> scrollDrawRows(QPainter& rows, int maxWidth, int scrolledRows, int playingOrder);
    /// The row `rowsFromCursor` rows from the cursor's into its slot of the ring: a row
    /// of the song, or only the ground and the column lines.
    void drawSlot(QPainter& rows, int rowsFromCursor, int maxWidth, int playingOrder);
    void drawRow(QPainter& rows, int order, int top, int maxWidth, int playingOrder);
    /// Column lines over the rows [top, bottom).
    void drawColumnBorders(QPainter& rows, int maxWidth, int top, int bottom);
    void drawTrackHeaders(int maxWidth);
    QColor rowBackground(int order, int playingOrder) const;
    /// The layers composed onto the screen (or a grab) over `region`.
    void compose(QPainter& screen, const QRegion& region);

    // ---- Cursor, selection and input (order_list_panel_input.cpp) ----
    bool keyPressed(QKeyEvent* event);
    bool keyReleased(QKeyEvent* event);
    bool enterOrderData(int key);
    bool updateHover(const QPointF& position);
    void moveCursorTracks(int n);
    void scrollViewTracks(int n);
    void moveCursorOrders(int n);
    void setSelectionArea(const OrderListCell& a, const OrderListCell& b);

    // ---- Edits (order_list_panel_edit.cpp) ----
    void setPatternDigit(int digit);
    /// Runs a controller edit and pushes its mirror, a leaf of gui_command_impl.
    template <class Mirror, class Edit>
    bool runEdit(Edit&& edit);
};
