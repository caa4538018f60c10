// Cursor moves, selection, keys and the synchronisation of the pattern editor panel
// with the controller, the order list and the scroll bars.

#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/pattern_editor/pattern_cursor_walk.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"
#include "settings/configuration.hpp"

// Keys are taken here and not in keyPressEvent because QWidget::event would use Tab and Backtab to
// move the focus. Returning false for a key lets Qt offer it to the parent widgets.
bool PatternEditorPanel::event(QEvent* event)
{
    const SizeScope scope(*this);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return keyReleased(static_cast<QKeyEvent*>(event));
    case QEvent::HoverMove:
        updateHover(static_cast<QHoverEvent*>(event)->position().toPoint());
        return true;
    default:
        return QWidget::event(event);
    }
}

bool PatternEditorPanel::keyPressed(QKeyEvent* event)
{
    if (!core_ || !songReady) return false;
    switch (event->key()) {
    case Qt::Key_Tab:
        moveByTab(true);
        return true;
    case Qt::Key_Backtab:
        moveByTab(false);
        return true;
    case Qt::Key_Shift:
        // Remembers where the cursor stood when Shift went down; the selection then spans from
        // there to wherever the cursor goes.
        shiftAnchor = cursorCell;
        return true;
    default:
        break;
    }
    // Comes before the jam mode test because the menu key must work there too. It also comes
    // before the repeat test, so Insert and Backspace repeat while held, whatever is configured.
    if (enterStepEditKey(event)) return true;
    // In jam mode the keys play instead of editing, so they are left to the window.
    if (core_->isJamMode()) return false;
    if (event->isAutoRepeat() && !config->getKeyRepetition()) return false;
    return enterKeyIntoCell(event);
}

bool PatternEditorPanel::keyReleased(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Shift) return false;
    // The next selection with Shift starts from a fresh anchor.
    shiftAnchor = PatternCell::none();
    return true;
}

// Goes to the first column of the neighbouring track. With 6 tracks shown, Tab on track 5 aims at
// 6, which wraps to 0 if the cursor may warp and otherwise does nothing.
void PatternEditorPanel::moveByTab(bool forward)
{
    const int last = static_cast<int>(shownTracks.size()) - 1;
    const int track = cursorCell.track;
    int target = forward ? track + 1 : track - 1;
    if (target > last || target < 0) {
        if (!config->getWarpCursor()) return;
        target = forward ? 0 : last;
    }
    moveCursorColumns(columnDistance(track, cursorCell.column, target, 0, false));
}

// ---- Keyboard moves and selection ----

void PatternEditorPanel::anchorBeforeShiftMove(bool select)
{
    // A Shift press that went to another widget leaves no anchor: the cursor is one.
    if (select && (shiftAnchor.track < 0 || shiftAnchor.order < 0)) shiftAnchor = cursorCell;
}

void PatternEditorPanel::verticalKey(int steps, bool select)
{
    if (!core_ || !songReady || isPlayingInFollowMode()) return;
    // Has to run before the move, since the anchor must be the cell the cursor is leaving.
    anchorBeforeShiftMove(select);
    moveCursorSteps(steps);
    if (select)
        selectFromAnchor();
    else
        deselect();
}

// Unlike the vertical keys this works in follow mode, because playback leads only the rows.
void PatternEditorPanel::horizontalKey(int columns, bool select)
{
    if (!core_ || !songReady) return;
    anchorBeforeShiftMove(select);
    moveCursorColumns(columns);
    if (select)
        selectFromAnchor();
    else
        deselect();
}

void PatternEditorPanel::deselect() { onSelectPressed(0); }

void PatternEditorPanel::selectFromAnchor() { setSelectionArea(shiftAnchor, cursorCell); }

// ---- Horizontal moves ----

void PatternEditorPanel::setControllerTrack(int visIdx)
{
    core_->setCurrentTrack(shownTracks.at(static_cast<size_t>(visIdx)));
}

// Scrolls just as far as needed to show the cursor's track. Going right, the left edge advances
// until the tracks up to the cursor fit; going left, it moves only if the cursor passed it.
void PatternEditorPanel::followLeftShownIndex(int oldTrack)
{
    if (cursorCell.track > oldTrack) {
        // The first condition ends the loop even when the cursor's track alone is wider than the
        // panel; it then becomes the leftmost one.
        while (leftShownIndex < cursorCell.track && tracksSpanWidth(leftShownIndex, cursorCell.track) > width())
            ++leftShownIndex;
    } else if (cursorCell.track < leftShownIndex) {
        leftShownIndex = cursorCell.track;
    }
    updateDrawnTracksWidth();
}

void PatternEditorPanel::moveCursorColumns(int n)
{
    const SizeScope scope(*this);
    const int oldTrack = cursorCell.track;
    const int oldLeft = leftShownIndex;
    // A walk along the columns gets by with an empty size cache, so the pattern sizes aren't
    // looked up here.
    const PatternSizeCache sizes;
    const PatternCursorWalk walk(extraEffectColumns, sizes);
    const PatternCursorWalk::Column to =
        walk.moveColumns({cursorCell.track, cursorCell.column}, n, config->getWarpCursor());
    cursorCell.track = to.track;
    cursorCell.column = to.column;
    followLeftShownIndex(oldTrack);
    // A value begun in the old cell is dropped; the next character typed is a first one again.
    entryCount = 0;
    const bool trackChanged = cursorCell.track != oldTrack;
    if (trackChanged) setControllerTrack(cursorCell.track);
    // The flag is set while the scroll bar itself drives the move, so the bar isn't sent back its
    // own change. The bar counts columns or leftmost tracks, depending on the configuration.
    if (!suppressScrollBarSync) {
        if (config->getMoveCursorByHScroll())
            emit hScrollBarChangeRequested(cursorColumnIndex());
        else if (trackChanged)
            emit hScrollBarChangeRequested(leftShownIndex);
    }
    if (trackChanged && !suppressOrderListSync) emit currentTrackChanged(cursorCell.track);
    // Without sideways scrolling only the cursor's highlight changes, so the costlier layers are
    // kept.
    markDirty(leftShownIndex != oldLeft ? ALL_LAYERS : BACKGROUND);
    showChanges();
}

// Scrolls by whole tracks and takes the cursor along, keeping it within what is visible
// afterwards.
void PatternEditorPanel::scrollViewTracks(int n)
{
    const int last = static_cast<int>(shownTracks.size()) - 1;
    leftShownIndex = std::clamp(leftShownIndex + n, 0, std::max(last, 0));
    updateDrawnTracksWidth();
    int target = std::clamp(cursorCell.track + n, 0, last);
    // The new track may have fewer effect columns than the old one. Its last column is 4 plus 2
    // for each extra effect, so a cursor in column 8 lands in 6 on a track with one extra.
    int column = std::min(cursorCell.column, 4 + 2 * extraEffectColumns.at(static_cast<size_t>(target)));
    // Adds up track widths from the left edge until the panel is full. With row numbers 30 wide,
    // tracks of 100 and a panel of 250, tracks 2 and 3 reach 230 and track 4 would reach 330, so a
    // target of 5 becomes 3, in its last column.
    if (target >= leftShownIndex) {
        int span = metrics.rowNumberWidth;
        for (int t = leftShownIndex; t <= target; ++t) {
            span += metrics.trackWidth(extraEffectColumns[static_cast<size_t>(t)]);
            if (span > width()) {
                target = std::max(t - 1, leftShownIndex);
                column = 4 + 2 * extraEffectColumns[static_cast<size_t>(target)];
                break;
            }
        }
    }
    // Marked here because leftShownIndex has already changed: moveCursorColumns compares with the
    // new value, sees no scrolling and would mark the background only.
    markDirty(TEXT | OVERLAY | HEADER);
    moveCursorColumns(columnDistance(cursorCell.track, cursorCell.column, target, column, false));
}

// ---- Vertical moves ----

void PatternEditorPanel::moveCursorSteps(int n)
{
    const SizeScope scope(*this);
    // The pattern may have become shorter since the last move, and the walk needs a valid starting
    // row.
    keepCursorInPattern();
    const int oldOrder = cursorCell.order;
    const PatternSizeCache sizes = patternSizes();
    const PatternRow to = PatternCursorWalk(extraEffectColumns, sizes)
                              .moveSteps({cursorCell.order, cursorCell.step}, n, config->getWarpAcrossOrders());
    cursorCell.order = to.order;
    cursorCell.step = to.step;
    afterVerticalMove(oldOrder, sizes);
}

// Jumps without walking, so the warp settings play no part. Values out of range are clamped, the
// order first because the step limit depends on it: step 40 in a pattern of 32 steps becomes 31.
void PatternEditorPanel::moveCursorToRow(int order, int step)
{
    const SizeScope scope(*this);
    const int oldOrder = cursorCell.order;
    const PatternSizeCache sizes = patternSizes();
    cursorCell.order = std::clamp(order, 0, std::max(sizes.lastOrder(), 0));
    cursorCell.step = std::clamp(step, 0, std::max(sizes.size(cursorCell.order) - 1, 0));
    afterVerticalMove(oldOrder, sizes);
}

// The common end of both vertical moves: it tells the controller, the scroll bar and the order
// list, then picks the cheapest way to redraw. The cursor must already be at its new place.
void PatternEditorPanel::afterVerticalMove(int oldOrder, const PatternSizeCache& sizes)
{
    const bool orderChanged = cursorCell.order != oldOrder;
    if (orderChanged) core_->setCurrentOrderNumber(cursorCell.order);
    core_->setCurrentStepNumber(cursorCell.step);
    entryCount = 0;
    if (!suppressScrollBarSync) emit vScrollBarChangeRequested(cursorCell.step, sizes.size(cursorCell.order) - 1);
    if (orderChanged && !suppressOrderListSync) emit currentOrderChanged(cursorCell.order, sizes.lastOrder());
    // While playing, the playing row may have moved since the last paint: drawn in full.
    int scrollRows = 0;
    if (config->getShowPreviousNextOrders() && !core_->isPlaySong()) {
        // Measured from the row last painted and not from the previous cursor, so several moves
        // before one paint add up to the right distance.
        const int d = PatternCursorWalk(extraEffectColumns, sizes)
                          .stepDistance(drawnCursorRow, {cursorCell.order, cursorCell.step});
        // Shifting the drawn rows pays only for short moves. With 40 rows, up to 19 can be
        // shifted; from 20 on, scrollRows stays 0 and the rows are drawn in full.
        if (d != 0 && std::abs(d) < layerRowCount / 2) scrollRows = d;
    }
    markRowsForMove(scrollRows);
    showChanges();
}

void PatternEditorPanel::markRowsForMove(int scrollRows)
{
    // Read before markDirty changes the flags. Rows that are dirty for a reason other than a move
    // have outdated content, and shifting them would keep it on screen.
    const bool onlyMoves = pendingScrollRows != 0 || (dirty & ROW_LAYERS) == 0;
    markDirty(ROW_LAYERS);
    if (scrollRows != 0 && onlyMoves) pendingScrollRows = scrollRows;
}

// ---- Following the controller ----

int PatternEditorPanel::nearestShownTrack(int trackNumber) const
{
    // Compares track numbers, not indexes, and on a tie keeps the earlier one: with tracks 1, 2
    // and 6 shown, track 4 gives index 1, as 2 and 6 are equally far.
    int best = 0;
    for (size_t i = 0; i < shownTracks.size(); ++i) {
        const int distance = std::abs(shownTracks[i] - trackNumber);
        if (distance < std::abs(shownTracks[static_cast<size_t>(best)] - trackNumber)) best = static_cast<int>(i);
    }
    return best;
}

void PatternEditorPanel::followControllerPosition(bool afterPlaybackStart, bool ignoreFollowMode, bool trackChanged)
{
    const SizeScope scope(*this, ignoreFollowMode ? SizeLifetime::EVENT : SizeLifetime::FOLLOW_STEPS);
    if (!core_ || !songReady) return;
    // Without follow mode the cursor stays where the user left it, and only the background is
    // redrawn.
    if (!ignoreFollowMode && !config->getFollowMode()) {
        markDirty(BACKGROUND);
        showChanges();
        return;
    }
    if (trackChanged) {
        const int controllerTrack = core_->getCurrentTrackDescriptor().number;
        const int visIdx = nearestShownTrack(controllerTrack);
        // A hidden track is shown by its nearest neighbour, and the controller told so.
        if (shownTracks[static_cast<size_t>(visIdx)] != controllerTrack) setControllerTrack(visIdx);
        const int oldTrack = cursorCell.track;
        const int oldLeft = leftShownIndex;
        cursorCell.track = visIdx;
        cursorCell.column = 0;
        // Needs the old track to know the direction of the move, so it runs after the cursor has
        // been placed.
        followLeftShownIndex(oldTrack);
        if (leftShownIndex != oldLeft) markDirty(HEADER);
        if (!suppressScrollBarSync)
            emit hScrollBarChangeRequested(config->getMoveCursorByHScroll() ? cursorColumnIndex() : leftShownIndex);
    }
    const PatternSizeCache sizes = patternSizes();
    // Two old rows are kept apart: the cursor's tells whether the position moved at all and which
    // way, the painted one how far the picture has to shift.
    const PatternRow old = drawnCursorRow;
    const PatternRow oldCursor{cursorCell.order, cursorCell.step};
    cursorCell.order = core_->getCurrentOrderNumber();
    cursorCell.step = core_->getCurrentStepNumber();
    // The controller's position is brought inside the pattern before it is compared or sent to the
    // scroll bar.
    keepCursorInPattern();
    const PatternRow now{cursorCell.order, cursorCell.step};
    int scrollRows = 0;
    if (now < oldCursor) {
        emit vScrollBarChangeRequested(now.step, sizes.size(now.order) - 1);
    } else if (oldCursor < now) {
        emit vScrollBarChangeRequested(now.step, sizes.size(now.order) - 1);
        // Only forward moves during running playback are shifted. A jump back, the start of
        // playback or a painted row already past the new one leads to a full redraw.
        if (!afterPlaybackStart && config->getShowPreviousNextOrders() && !(now < old)) {
            const int d = PatternCursorWalk(extraEffectColumns, sizes).stepDistance(old, now);
            if (d > 0 && d < layerRowCount / 2) scrollRows = d;
        }
    } else if (afterPlaybackStart) {
        // Playback can start on the very row where the cursor stands; the bar and the rows are
        // still refreshed.
        emit vScrollBarChangeRequested(now.step, sizes.size(now.order) - 1);
    } else if (!trackChanged) {
        // Nothing moved, so nothing is drawn, and a value being typed keeps its first character.
        return;
    }
    markRowsForMove(scrollRows);
    entryCount = 0;
    showChanges();
}

// ---- Selection ----

void PatternEditorPanel::setSelectionArea(const PatternCell& start, const PatternCell& end)
{
    // The selection also needs the last step of the end cell's pattern, as patterns may differ in
    // length.
    selection.set(start, end, patternSize(end.order) - 1);
    emit selected(true);
    markDirty(BACKGROUND);
    showChanges();
}

bool PatternEditorPanel::isCellSelected(int track, int column, int order, int step) const
{
    return selection.contains(track, column, order, step);
}

// Type 0 clears, 1 alternates between track and all tracks, 2 takes the cursor's row, 3 its
// column, 4 its track and 5 all shown tracks of the order. Other types change nothing.
void PatternEditorPanel::onSelectPressed(int type)
{
    const SizeScope scope(*this);
    if (!core_ || !songReady) return;
    const int last = static_cast<int>(shownTracks.size()) - 1;
    const int order = cursorCell.order;
    const int lastStep = patternSize(order) - 1;
    const int track = cursorCell.track;
    switch (type) {
    case 0: {
        // Every cursor move deselects: without a selection no row changes.
        const bool hadSelection = selection.exists();
        selection.clear();
        selectAllPhase = -1;
        emit selected(false);
        if (hadSelection) {
            markDirty(BACKGROUND);
            showChanges();
        }
        return;
    }
    case 1:
        // From -1 the phase goes to 0, the cursor's track, then to 1, all tracks, then back to 0.
        // This case returns early because the reset at the end would lose the phase.
        selectAllPhase = (selectAllPhase + 1) % 2;
        if (selectAllPhase == 0)
            setSelectionArea({track, 0, order, 0}, {track, 10, order, lastStep});
        else
            setSelectionArea({0, 0, order, 0}, {last, 10, order, lastStep});
        return;
    case 2:
        setSelectionArea({0, 0, order, cursorCell.step}, {last, 10, order, cursorCell.step});
        break;
    case 3:
        setSelectionArea({track, cursorCell.column, order, 0}, {track, cursorCell.column, order, lastStep});
        break;
    case 4:
        setSelectionArea({track, 0, order, 0}, {track, 10, order, lastStep});
        break;
    case 5:
        setSelectionArea({0, 0, order, 0}, {last, 10, order, lastStep});
        break;
    default:
        return;
    }
    selectAllPhase = -1;
}

// ---- Slots of the scroll bars and the order list ----

void PatternEditorPanel::onHScrollBarChanged(int num)
{
    if (!core_ || !songReady) return;
    // While the guard is in place the move doesn't report back to the scroll bar; otherwise the
    // two would answer each other.
    EventGuard guard(suppressScrollBarSync);
    if (config->getMoveCursorByHScroll()) {
        const int index = cursorColumnIndex();
        // The bar gives an absolute position and the cursor moves by a difference: a bar at 12
        // with the cursor at index 9 moves 3 columns right.
        if (num != index) moveCursorColumns(num - index);
    } else if (num != leftShownIndex) {
        scrollViewTracks(num - leftShownIndex);
    }
}

void PatternEditorPanel::onVScrollBarChanged(int num)
{
    const SizeScope scope(*this);
    if (!core_ || !songReady) return;
    EventGuard guard(suppressScrollBarSync);
    if (num != cursorCell.step) moveCursorSteps(num - cursorCell.step);
}

void PatternEditorPanel::onOrderListCurrentTrackChanged(int idx)
{
    if (!core_ || !songReady) return;
    EventGuard guard(suppressOrderListSync);
    // The order list names a shown track by its index; the cursor goes to that track's first
    // column.
    moveCursorColumns(columnDistance(cursorCell.track, cursorCell.column, idx, 0, false));
}

void PatternEditorPanel::onOrderListCurrentOrderChanged(int num)
{
    const SizeScope scope(*this);
    if (!core_ || !songReady) return;
    EventGuard guard(suppressOrderListSync);
    // Straight to that order: a walk by steps would wrap inside the pattern when the
    // cursor does not warp across orders.
    moveCursorToRow(num, cursorCell.step);
}

// After orders were edited, a remembered cell may name a row that no longer exists or holds
// another pattern. So the mouse cells, the selection and the anchor are dropped before anything is
// drawn.
void PatternEditorPanel::onOrderListEdited()
{
    patternsChanged();
    clearMousePositions();
    selection.clear();
    shiftAnchor = PatternCell::none();
    selectAllPhase = -1;
    emit selected(false);
    markDirty(ROW_LAYERS);
    showChanges();
}

void PatternEditorPanel::onFollowModeChanged()
{
    const SizeScope scope(*this);
    if (!core_ || !songReady) return;
    // Takes over the controller's position whether follow mode was switched on or off, so the
    // cursor doesn't stay at a row left behind during playback.
    cursorCell.order = core_->getCurrentOrderNumber();
    cursorCell.step = core_->getCurrentStepNumber();
    keepCursorInPattern();
    emit vScrollBarChangeRequested(cursorCell.step, patternSize(cursorCell.order) - 1);
    markDirty(ROW_LAYERS);
    followModeDirty = true;
    showChanges();
}

void PatternEditorPanel::onPlayStepPressed() { moveCursorSteps(1); }
