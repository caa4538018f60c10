#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "gui/command/pattern_editor_mirror_target.hpp"
#include "gui/pattern_editor/cell_text_cache.hpp"
#include "gui/pattern_editor/pattern_editor_metrics.hpp"
#include "gui/pattern_editor/pattern_selection.hpp"
#include "gui/pattern_editor/pattern_size_cache.hpp"
#include "gui/widgets/editor_context.hpp"
#include "gui/widgets/pattern_cell.hpp"
#include "model/song_layout.hpp"

class HalvorQuintet;
class Configuration;
class ColorPalette;
class QUndoStack;
class QShortcut;
class QKeyEvent;
class QPainter;
class PatternCursorWalk;
class QMenu;
struct NotePitch;

/// The pattern grid: a row-number column, one block of columns per shown track, one row
/// per step and the track names above. The cursor row stays in the vertical middle and
/// the rows scroll under it.
///
/// Painting is layered: two row layers (the rows' backgrounds and texts, and the masks
/// over them), each an odd number of rows high around the cursor row, and the header
/// are redrawn only when flagged, then composed onto the screen. When the cursor moves a
/// few rows (a follow-mode step, an arrow key) the rows layer turns a ring of rows, the
/// picture on screen is scrolled, and only the rows that changed are drawn and composed;
/// the result equals a full drawing pixel for pixel.
class PatternEditorPanel : public QWidget, public PatternEditorMirrorTarget
{
    Q_OBJECT

public:
    explicit PatternEditorPanel(QWidget* parent = nullptr);
    ~PatternEditorPanel() override;

    /// Takes the parts the context gives; until then the configuration is a default one
    /// of the panel's own.
    void setContext(const EditorContext& context);
    void setCore(std::shared_ptr<HalvorQuintet> core);
    void setCommandStack(std::weak_ptr<QUndoStack> stack);
    void setConfiguration(std::shared_ptr<Configuration> newConfig);
    void setColorPalette(std::shared_ptr<ColorPalette> newPalette);
    bool isReady() const { return core_ != nullptr; }

    void setFonts(const QString& headerFamily, int headerSize, const QString& rowsFamily, int rowsSize);
    QString getHeaderFont() const;
    QString getRowsFont() const;

    std::vector<int> getVisibleTracks() const { return shownTracks; }
    /// An empty list shows every track of the song.
    void setVisibleTracks(std::vector<int> tracks);

    // Redraw requests of other widgets; each paints at once.
    void redrawForPatternChange(bool patternSizeChanged) override;
    void redrawRowLayers();
    void redrawForFocusChange();
    void redrawForHoverChange();
    void refreshEditMode();
    void updateMarker();

    /// Waits for a paint that is still rendering, then puts the cursor at the start.
    void waitForPaints();
    /// While frozen the panel's own shortcuts do nothing (the frame filters the rest).
    void setInputFrozen(bool frozen) { inputFrozen = frozen; }

    // Cursor and view.
    void moveCursorColumns(int n);
    void moveCursorSteps(int n);
    void scrollViewTracks(int n);
    void followControllerPosition(bool afterPlaybackStart, bool ignoreFollowMode, bool trackChanged);
    void setSelectionArea(const PatternCell& start, const PatternCell& end);
    bool isCellSelected(int track, int column, int order, int step) const;
    void toggleTrack(int visIdx);
    void soloTrack(int visIdx);
    int columnDistance(int track1, int column1, int track2, int column2, bool allColumns) const;
    int stepDistance(int order1, int step1, int order2, int step2) const;
    int lastColumnIndex() const;
    /// The smallest left track from which all remaining tracks fit the width.
    int lastLeftIndex() const;
    /// The screen point of the cursor cell's top-left corner.
    QPoint cursorCellOrigin() const;

    // What tests and the frame read.
    const PatternCell& getCursorCell() const { return cursorCell; }
    const PatternSelection& getSelection() const { return selection; }
    int getLeftShownIndex() const { return leftShownIndex; }
    const std::vector<int>& getExtraEffectColumns() const { return extraEffectColumns; }
    const PatternEditorMetrics& getMetrics() const { return metrics; }
    /// Top of the row layers' line shown first under the header, and the cursor row's
    /// top on screen.
    int getCursorRowScreenTop() const;
    /// The screen rectangle of a cell of a shown track on the row `rowsFromCursor` rows
    /// below the cursor row; column -2 is the row number.
    QRect cellRect(int visIdx, int column, int rowsFromCursor) const;
    /// How many paints drew the rows in full and how many scrolled them.
    int getFullRowDrawCount() const { return fullRowDraws; }
    int getScrolledRowDrawCount() const { return scrolledRowDraws; }

signals:
    void hScrollBarChangeRequested(int num);
    void vScrollBarChangeRequested(int num, int max);
    void currentTrackChanged(int num);
    void currentOrderChanged(int num, int max);
    void selected(bool isSelected);
    void effectColsCompanded(int num, int max);
    void instrumentEntered(int num);
    void volumeEntered(int volume);
    void effectEntered(QString text);

public slots:
    void onSongLoaded();
    void onHScrollBarChanged(int num);
    void onVScrollBarChanged(int num);
    void onOrderListCurrentTrackChanged(int idx);
    void onOrderListCurrentOrderChanged(int num);
    void onOrderListEdited();
    void onDefaultPatternSizeChanged();
    void onShortcutUpdated();
    void setPatternHighlight1Count(int count);
    void setPatternHighlight2Count(int count);
    void setEditableStep(int n);
    void onSelectPressed(int type);
    void onFollowModeChanged();
    void onPlayStepPressed();
    void onToggleTrackPressed();
    void onSoloTrackPressed();
    void onUnmuteAllPressed();
    void onExpandEffectColumnPressed(int trackVisIdx);
    void onShrinkEffectColumnPressed(int trackVisIdx);
    // Entry, clipboard and operations on the selection.
    void onNoteTransposePressed(int seminotes);
    void onChangeValuesPressed(int value);
    void onDeletePressed();
    void onPastePressed();
    void onPasteMixPressed();
    void onPasteInsertPressed();
    void onPasteOverwritePressed();
    void onExpandPressed();
    void onShrinkPressed();
    void onInterpolatePressed();
    void onReversePressed();
    void onReplaceInstrumentPressed();

    /// MIDI note entry on the GUI thread; the MIDI thread queues calls of it.
    void midiKeyEvent(uchar status, uchar key, uchar velocity);

public:
    void copySelectedCells();
    void cutSelectedCells();
    void eraseSelectedCells();
    // The four pastes of the clipboard's block at a position (the cursor or a clicked cell).
    void pasteCopiedCells(const PatternCell& position);
    void pasteMixCopiedCells(const PatternCell& position);
    void pasteOverwriteCopiedCells(const PatternCell& position);
    void pasteInsertCopiedCells(const PatternCell& position);
    void transposeNote(const PatternCell& begin, const PatternCell& end, int seminotes);
    void changeValues(const PatternCell& begin, const PatternCell& end, int value);
    /// The next typed character starts a new value (an entry's undo calls it).
    void resetEntryCount() override { entryCount = 0; }
    int getEntryCount() const { return entryCount; }
    /// The context menus as they would be shown for a position; their entries act on it.
    std::unique_ptr<QMenu> createPatternContextMenu(const PatternCell& position);
    std::unique_ptr<QMenu> createHeaderContextMenu(const PatternCell& position);
    void showPatternContextMenu(const PatternCell& position, QPoint point);
    /// The MIDI input handler; runs on the MIDI thread, `userData` is the panel.
    static void midiInputCallback(double timeStamp, const uint8_t* message, size_t length, void* userData);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class PatternEditorPanelTestAccess;

    // What changed; backgrounds and texts share the rows layer, either flag redraws it.
    enum Layer : unsigned
    {
        BACKGROUND = 1,
        TEXT = 2,
        OVERLAY = 4,
        HEADER = 8,
        ROW_LAYERS = BACKGROUND | TEXT | OVERLAY,
        ALL_LAYERS = ROW_LAYERS | HEADER
    };
    struct RowPaint;  // what one paint reads of the controller once (painting file)
    /// What a new drawing of the overlay changed: nothing, every row, or the rows at
    /// these logical tops (against the masks that scrolled there).
    struct OverlayChange
    {
        bool whole = false;
        std::vector<int> rowTops;
    };
    /// What bringing the layers up to date changed on screen: everything, or the rows
    /// area scrolled up by `scrolledRows` (down when negative) and then `region`.
    struct ScreenChange
    {
        bool whole = false;
        int scrolledRows = 0;
        QRegion region;
    };

    // Layers and composition.
    QImage rowsLayer;  // backgrounds and texts of the rows
    QPixmap overlayLayer;
    QPixmap headerLayer;
    CellTextCache cellTexts;
    std::vector<QRect> overlayRects;  // the mask rectangles last drawn on the overlay layer
    QRgb overlayColor = 0;
    bool overlayDrawn = false;

    std::shared_ptr<HalvorQuintet> core_;
    std::weak_ptr<QUndoStack> commandStack;
    std::shared_ptr<Configuration> config;
    std::shared_ptr<ColorPalette> colorPalette;

    QFont rowFont;
    QFont headerFont;
    PatternEditorMetrics metrics;
    int drawnTracksWidth = 0;

    std::vector<int> shownTracks{0};
    std::vector<int> extraEffectColumns = std::vector<int>(16, 0);
    int leftShownIndex = 0;
    SongLayout songLayout;
    int songNumber = 0;

    PatternCell cursorCell{0, 0, 0, 0};
    PatternCell hoverCell;
    PatternCell pressCell;
    PatternCell releaseCell;
    PatternSelection selection;
    PatternCell shiftAnchor;
    PatternCell doubleClickCell;
    PatternCell markerRow;
    bool inputFrozen = false;
    bool suppressScrollBarSync = false;
    bool suppressOrderListSync = false;
    bool plusPressed = false;
    bool minusPressed = false;
    int entryCount = 0;
    int selectAllPhase = -1;
    bool soloing = false;
    int highlight1Interval = 4;
    int highlight2Interval = 16;
    int editableStep = 1;

    int layerRowCount = 1;
    int rowAreaHeight = 0;
    int layerHeight = 0;
    int layerOffsetY = 0;
    int cursorRowTop = 0;
    int cursorRowBaseline = 0;
    qreal layerRatio = 0;
    // The rows layer holds its rows in a ring: logical row i (top
    // i * rowHeight, as laid out on screen) lies in slot (i + ringRows_) mod the row
    // count, so a scroll turns the ring instead of moving pixels.
    int ringRows = 0;
    QSize viewSize;       // the size the layers were laid out for
    int shownWidth = -1;  // the drawn width and the focus of what is on screen
    bool shownFocus = false;
    PatternRow drawnCursorRow{0, 0};

    unsigned dirty = 0;
    bool focusDirty = false;
    bool followModeDirty = false;
    bool focusSeenOnce = false;
    int pendingScrollRows = 0;
    std::atomic_bool paintAllowed{true};
    std::atomic_int paintsInProgress{0};
    std::atomic_bool songReady{false};
    int fullRowDraws = 0;
    int scrolledRowDraws = 0;

    struct NavigationShortcuts;
    std::unique_ptr<NavigationShortcuts> shortcuts;

    // One event asks the controller for each pattern size once: the outermost scope
    // holds a cache that every nested call (and the paint the event causes) shares.
    // A redraw request for changed patterns starts it afresh. Follow-mode steps come
    // many times a second while nothing else happens, so they keep their cache from one
    // step to the next; any other event, and any redraw request for changed patterns,
    // drops it.
    enum class SizeLifetime
    {
        EVENT,
        FOLLOW_STEPS
    };
    class SizeScope
    {
    public:
        explicit SizeScope(const PatternEditorPanel& newPanel, SizeLifetime lifetime = SizeLifetime::EVENT);
        ~SizeScope();
        SizeScope(const SizeScope&) = delete;
        SizeScope& operator=(const SizeScope&) = delete;

    private:
        const PatternEditorPanel& panel;
    };
    mutable PatternSizeCache scopedSizes;
    mutable PatternSizeCache followSizes;
    mutable int sizeScopeDepth = 0;

    // Construction and state (pattern_editor_panel.cpp).
    void createShortcuts();
    PatternSizeCache freshPatternSizes() const;
    PatternSizeCache patternSizes() const;
    void patternsChanged();
    int patternSize(int order) const;
    bool isPlayingInFollowMode() const;
    void readEffectColumns();
    void updateDrawnTracksWidth();
    int tracksSpanWidth(int first, int last) const;
    int trackLeft(int visIdx) const;
    void markDirty(unsigned layers);
    void changeEffectColumns(int trackVisIdx, int delta);
    void keepCursorInPattern();
    void clearMousePositions();
    int cursorColumnIndex() const;

    // Painting (pattern_editor_panel_paint.cpp).
    void setUpView();
    void rebuildLayers();
    /// Brings the layers up to date, drawing what is flagged; rows may scroll only when
    /// `mayScroll`, the screen then being scrolled by the caller.
    ScreenChange paintPattern(bool mayScroll);
    ScreenChange renderLayers(int maxWidth, bool mayScroll);
    /// Renders what is flagged and shows it at once; every redraw request ends here.
    void showChanges();
    void drawAllRows(RowPaint& paint, int maxWidth);
    /// Turns the ring by the pending rows and draws the rows that changed; gives their
    /// logical tops and what changed on the overlay.
    OverlayChange scrollDrawRows(RowPaint& paint, int maxWidth, std::vector<int>& redrawnTops);
    QColor baseColor() const;
    int layerSlotTop(int logicalTop) const;
    void composeAll(QPainter& composer, int maxWidth);
    void composeHeaderBand(QPainter& composer);
    /// Composes the rows shown at screenTop .. screenTop + bandHeight.
    void composeRowBand(QPainter& composer, int screenTop, int bandHeight, int maxWidth);
    int rowsAreaHeight() const;
    /// Draws the row `rowsFromCursor` rows from the cursor's into its slot of the ring,
    /// or only the column borders where no row is shown.
    void drawSlot(RowPaint& paint, int rowsFromCursor, int maxWidth);
    void drawRow(RowPaint& paint, PatternRow row, int rowTop, int maxWidth);
    void drawStepBackground(RowPaint& paint, int visIdx, PatternRow row, int x, int rowTop);
    void drawStepText(RowPaint& paint, int visIdx, PatternRow row, int x, int baseline, int rowTop, bool cursorRow);
    int rowsDrawnFromCursor(RowPaint& paint, int direction) const;
    OverlayChange drawOverlay(RowPaint& paint, int maxWidth, int scrolledRows);
    void drawColumnBorders(QPainter& painter, int top, int height, int maxWidth);
    void drawTrackHeaders(int maxWidth);
    void drawFocusShade(QPainter& painter);
    /// A cell's text (QStringView or QLatin1String); `ground` is the cell's part of one
    /// colour under it.
    template <class Text>
    void drawCellText(RowPaint& paint, int x, int rowTop, int baseline, const QColor& pen, Text text,
                      const QRect& ground);

    // Navigation (pattern_editor_panel_navigation.cpp).
    bool keyPressed(QKeyEvent* event);
    bool keyReleased(QKeyEvent* event);
    void moveCursorToRow(int order, int step);
    void afterVerticalMove(int oldOrder, const PatternSizeCache& sizes);
    /// Flags the rows for drawing; a move of a few rows from the rows drawn last
    /// scrolls them instead, when nothing else flagged them since.
    void markRowsForMove(int scrollRows);
    void verticalKey(int steps, bool select);
    void horizontalKey(int columns, bool select);
    void moveByTab(bool forward);
    void deselect();
    void selectFromAnchor();
    void anchorBeforeShiftMove(bool select);
    void setControllerTrack(int visIdx);
    int nearestShownTrack(int trackNumber) const;
    void followLeftShownIndex(int oldTrack);

    // Mouse (pattern_editor_panel_mouse.cpp).
    PatternCell cellAt(QPoint point) const;
    void updateHover(QPoint point);
    void releaseLeftButton();
    void goToNeighbourOrder(bool next);
    bool isOnPlusMinus(QPoint point, int visIdx) const;

    // Entry (pattern_editor_panel_entry.cpp).
    QShortcut* keyOffShortcut = nullptr;
    QShortcut* echoBufferShortcut = nullptr;
    int midiKeyEventMethod = -1;
    void createEntryShortcuts();
    void updateEntryShortcuts();
    void installMidiHandler();
    void removeMidiHandler();
    bool enterKeyIntoCell(QKeyEvent* event);
    bool enterStepEditKey(QKeyEvent* event);
    bool enterToneData(QKeyEvent* event);
    void setStepKeyOn(const NotePitch& note);
    bool enterInstrumentData(int key);
    bool enterVolumeData(int key);
    bool enterEffectValueData(int key);
    bool enterEffectID(int key);
    void setStepInstrument(int digit);
    void setStepVolume(int digit);
    void setStepEffectValue(int digit);
    void setStepEffectID(const QString& character);
    void setStepKeyOff();
    void setStepEchoBuffer();
    bool insertStep();
    bool deletePreviousStep();
    SoundSource trackSource(int visIdx) const;
    /// Moves by the edit step after an entry, unless playing in follow mode.
    void advanceAfterEntry();
    /// Counts a typed character; true when it completed its value.
    bool countEntryCharacter();
    template <class Mirror, class Edit>
    bool runEdit(Edit&& edit);
    template <class Mirror, class Edit>
    bool runEntryEdit(Edit&& edit, const PatternCell& position);
    int trackNumber(int visIdx) const;

    // Operations (pattern_editor_panel_operations.cpp).
    using SelectionOperation = void (HalvorQuintet::*)(int, int, int, int, int, int, int, int);
    template <class Mirror>
    void runSelectionOperation(SelectionOperation operation);

    // Clipboard (pattern_editor_panel_clipboard.cpp).
    template <class Mirror, class Paste>
    void pasteCells(const PatternCell& position, Paste paste);
    PatternCell pastePosition(int startColumn, const PatternCell& position, int width) const;
    void openPatternContextMenu(const PatternCell& cell, QPoint point);
    void openHeaderContextMenu(const PatternCell& cell, QPoint point);
};
