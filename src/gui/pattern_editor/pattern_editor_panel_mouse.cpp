// Mouse, wheel and hover handling of the pattern editor panel. Every handler hits the
// cells at the event's own position: the hover position lags a fast drag, and the rows
// scroll under a pointer that does not move.

#include <QMouseEvent>
#include <QWheelEvent>
#include "controller/halvor_quintet.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"
#include "gui/pattern_editor/pattern_hit_test.hpp"
#include "settings/configuration.hpp"

// Works from the current scroll position and cursor row, so the same point can give another cell
// after a move. Don't keep the result for a later event.
PatternCell PatternEditorPanel::cellAt(QPoint point) const
{
    PatternHitTest::View view;
    view.metrics = &metrics;
    view.extraEffectColumns = &extraEffectColumns;
    view.leftShownIndex = leftShownIndex;
    view.cursorRowScreenTop = getCursorRowScreenTop();
    view.cursor = {cursorCell.order, cursorCell.step};
    const PatternSizeCache sizes = patternSizes();
    return PatternHitTest(view, sizes).cellAt(point);
}

void PatternEditorPanel::updateHover(QPoint point)
{
    if (!core_ || !songReady) return;
    const PatternCell cell = cellAt(point);
    // Pointer moves arrive far more often than the cell changes, so nothing is redrawn while the
    // pointer stays within one cell.
    if (cell == hoverCell) return;
    hoverCell = cell;
    markDirty(BACKGROUND | HEADER);
    showChanges();
}

void PatternEditorPanel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hoverCell = PatternCell::none();
}

// The hit area is half a character wider than the signs on either side. With the track at 100, a
// mute bar of 4, a character of 8 and signs 8 wide, left is 108 and x from 109 to 123 counts.
bool PatternEditorPanel::isOnPlusMinus(QPoint point, int visIdx) const
{
    const int w = metrics.charWidth;
    const int left = trackLeft(visIdx) + metrics.muteBarWidth + w / 2;
    return point.x() > left && point.x() < left + metrics.plusMinusWidth + w;
}

void PatternEditorPanel::mousePressEvent(QMouseEvent* event)
{
    if (!core_ || !songReady) return;
    const QPoint point = event->position().toPoint();
    // A press can come without a hover move before it, so the hover cell is brought up to date
    // before it is taken as the pressed cell.
    updateHover(point);
    pressCell = doubleClickCell = hoverCell;
    releaseCell = PatternCell::none();
    plusPressed = minusPressed = false;
    // Other buttons leave the selection alone. The context menu relies on this, as its entries
    // need the selection to survive the right click.
    if (event->button() != Qt::LeftButton) return;
    if (hoverCell.isOnHeader() && hoverCell.track >= 0 && isOnPlusMinus(point, hoverCell.track)) {
        // The signs stand one above the other: the upper half of the header is plus, the lower
        // half minus. The action itself waits for the release.
        if (point.y() < metrics.headerHeight / 2)
            plusPressed = true;
        else
            minusPressed = true;
    }
    selection.clear();
    // With the phase at -1, the next select all begins again with the single track.
    selectAllPhase = -1;
    emit selected(false);
    markDirty(BACKGROUND);
    showChanges();
}

void PatternEditorPanel::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag that began on a cell selects; one from a header or row number does nothing.
    if (!core_ || !songReady || !(event->buttons() & Qt::LeftButton) || !pressCell.isOnCell()) return;
    const QPoint point = event->position().toPoint();
    updateHover(point);
    // Outside the cells the selection keeps its last extent, while the edge tests below may still
    // scroll.
    if (hoverCell.isOnCell()) setSelectionArea(pressCell, hoverCell);

    const bool moveByColumn = config->getMoveCursorByHScroll();
    if (point.x() < metrics.rowNumberWidth && leftShownIndex > 0) {
        // A track has 5 columns plus 2 for each extra effect, so one extra effect makes a jump of
        // 7. The width used is that of the track just left of the view, which exists because
        // leftShownIndex is above 0.
        if (moveByColumn)
            moveCursorColumns(-(5 + 2 * extraEffectColumns.at(static_cast<size_t>(leftShownIndex - 1))));
        else
            scrollViewTracks(-1);
    } else if (point.x() > width() - metrics.rowNumberWidth && hoverCell.track >= 0) {
        if (moveByColumn)
            moveCursorColumns(5 + 2 * extraEffectColumns.at(static_cast<size_t>(leftShownIndex)));
        else
            scrollViewTracks(1);
    }
    // Selecting and sideways scrolling go on in follow mode, but the rows then belong to playback.
    if (isPlayingInFollowMode()) return;
    // The edge zones are the first row below the header and the last row of the panel. Each move
    // event scrolls one step, so holding the pointer still stops the scrolling.
    if (point.y() < metrics.headerHeight + metrics.rowHeight)
        moveCursorSteps(-1);
    else if (point.y() > height() - metrics.rowHeight)
        moveCursorSteps(1);
}

void PatternEditorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!core_ || !songReady) return;
    updateHover(event->position().toPoint());
    releaseCell = hoverCell;
    switch (event->button()) {
    case Qt::LeftButton:
        // Press and release on the same cell make a click. After a drag to another cell the cursor
        // is left alone, so the selection remains.
        if (releaseCell == pressCell) releaseLeftButton();
        break;
    case Qt::RightButton:
        // The pressed cell decides which menu opens and what it acts on, even if the pointer
        // slipped before the release.
        if (pressCell.isOnHeader())
            openHeaderContextMenu(pressCell, event->position().toPoint());
        else
            openPatternContextMenu(pressCell, event->position().toPoint());
        break;
    case Qt::BackButton:
        goToNeighbourOrder(false);
        break;
    case Qt::ForwardButton:
        goToNeighbourOrder(true);
        break;
    default:
        break;
    }
    // Cleared so that a later move or release without a press of its own finds no starting cell.
    pressCell = releaseCell = PatternCell::none();
}

void PatternEditorPanel::releaseLeftButton()
{
    const PatternCell cell = releaseCell;
    if (cell.isOnHeader()) {
        if (cell.track < 0) return;
        // The flags were set on the press, so a click on a sign changes the effect columns without
        // also toggling the track.
        if (plusPressed) {
            onExpandEffectColumnPressed(cell.track);
        } else if (minusPressed) {
            onShrinkEffectColumnPressed(cell.track);
        } else {
            toggleTrack(cell.track);
            moveCursorColumns(columnDistance(cursorCell.track, cursorCell.column, cell.track, 0, false));
        }
    } else if (cell.isOnCell()) {
        // Column first, then row. The sideways move is allowed in follow mode, the row change is
        // not.
        moveCursorColumns(columnDistance(cursorCell.track, cursorCell.column, cell.track, cell.column, false));
        // Straight to the row, also one of a neighbouring order.
        if (!isPlayingInFollowMode()) moveCursorToRow(cell.order, cell.step);
    } else if (cell.isOnRowNumber()) {
        if (!isPlayingInFollowMode()) moveCursorToRow(cell.order, cell.step);
    }
}

void PatternEditorPanel::goToNeighbourOrder(bool next)
{
    if (isPlayingInFollowMode()) return;
    const int orders = static_cast<int>(core_->getOrderSize(songNumber));
    if (orders <= 0) return;
    // Wraps at both ends: with 4 orders, next from 3 gives 0, and previous from 0 gives (0 + 4 -
    // 1) % 4 = 3. Adding orders keeps the left side from going negative.
    const int order = next ? (cursorCell.order + 1) % orders : (cursorCell.order + orders - 1) % orders;
    moveCursorToRow(order, cursorCell.step);
}

void PatternEditorPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!core_ || !songReady) return;
    const QPoint point = event->position().toPoint();
    updateHover(point);
    const PatternCell cell = hoverCell;
    if (event->button() == Qt::LeftButton) {
        if (cell.isOnCell()) {
            if (!config->getDontSelectOnDoubleClick()) onSelectPressed(4);
            // Returning without mousePressEvent leaves pressCell empty, so the release after the
            // double click is not taken for another click. It would otherwise toggle the track or
            // move the cursor.
            return;
        }
        if (cell.isOnRowNumber()) {
            onSelectPressed(5);
            return;
        }
        if (cell.isOnHeader() && cell.track >= 0 && !isOnPlusMinus(point, cell.track)) {
            const int track = shownTracks.at(static_cast<size_t>(cell.track));
            // Whether the clicked track is muted doesn't count, as the first click of the pair has
            // just toggled it. If all others are silent the double click ends the solo, otherwise
            // it starts one.
            bool othersMuted = true;
            for (const TrackDescriptor& descriptor : songLayout.tracks)
                if (descriptor.number != track && !core_->isMute(descriptor.number)) othersMuted = false;
            if (othersMuted)
                onUnmuteAllPressed();
            else
                soloTrack(cell.track);
            return;
        }
    }
    // What is left, such as fast clicks on the plus or minus sign, is handled as a normal press,
    // so no click gets lost.
    mousePressEvent(event);
}

void PatternEditorPanel::wheelEvent(QWheelEvent* event)
{
    if (!core_ || !songReady || isPlayingInFollowMode()) return;
    // Qt reports 120 for one notch of a usual wheel: 240 gives 2 steps, and anything below 120
    // gives 0 and is ignored.
    const int k = event->angleDelta().y() / 120;
    if (k == 0) return;
    if (event->modifiers() & Qt::ControlModifier)
        onNoteTransposePressed(k);
    else if (event->modifiers() & Qt::ShiftModifier)
        onChangeValuesPressed(k);
    else
        moveCursorSteps(-k);
}
