/*
 * Turns keys, mouse, wheel and scroll bar changes into cursor moves, selections and digit entry.
 * Cursor moves meet in moveCursorTracks and moveCursorOrders, which take a relative distance,
 * restart digit entry, tell the scroll bar and the pattern editor, and repaint. A change that came
 * from one of those two sets a suppress flag first, so that it is not echoed to its sender. A
 * mouse gesture is carried from press to release in pressCell and hoverCell, and a keyboard
 * selection grows from shiftAnchor.
 */
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/order_list/order_list_cursor_walk.hpp"
#include "gui/order_list/order_list_panel.hpp"
#include "settings/configuration.hpp"

// ---- Cursor ----

void OrderListPanel::moveCursorTracks(int n)
{
    // Kept to see whether the cursor move shifted the view. If it did not, the texts and the
    // header still fit and the backgrounds alone are marked.
    const int previousLeft = leftShownIndex;
    const int index =
        order_list_walk::walkTracks(cursorCell.track, n, static_cast<int>(shownTracks.size()), config->getWarpCursor());
    setCursorTrackIndex(index);
    // A half-typed number ends here: the next digit counts as a first one, in the new cell.
    entryCount = 0;

    if (!suppressScrollBarSync) emit hScrollBarChangeRequested(hScrollValue());
    if (!suppressPatternEditorSync) emit currentTrackChanged(index);

    backgroundDirty = true;
    if (leftShownIndex != previousLeft) {
        textDirty = true;
        headerDirty = true;
    }
    pendingScrollRows = 0;
    repaint();
}

void OrderListPanel::scrollViewTracks(int n)
{
    // The view moves first and the cursor follows by the same distance. The text and header flags
    // must be set here, because moveCursorTracks reads leftShownIndex after this change and would
    // not notice it.
    leftShownIndex += n;
    updateTracksWidth();
    textDirty = true;
    headerDirty = true;
    moveCursorTracks(n);
}

void OrderListPanel::moveCursorOrders(int n)
{
    const int count = orderCount();
    cursorCell.order = order_list_walk::walkOrders(cursorCell.order, n, count);
    entryCount = 0;

    if (!suppressScrollBarSync) emit vScrollBarChangeRequested(cursorCell.order, count - 1);
    if (!suppressPatternEditorSync) emit currentOrderChanged(cursorCell.order);

    // Rows are laid out around the cursor's row, so another order puts different numbers in the
    // slots and the texts go stale along with the backgrounds.
    backgroundDirty = true;
    textDirty = true;
    pendingScrollRows = 0;
    repaint();
}

void OrderListPanel::onHScrollBarChanged(int num)
{
    EventGuard guard(suppressScrollBarSync);
    // The setting decides what num means: the cursor's column, or the leftmost shown column. In
    // the second case a left index of 2 and a num of 5 scroll by 3.
    if (config->getMoveCursorByHScroll()) {
        if (num != cursorCell.track) moveCursorTracks(num - cursorCell.track);
    } else if (num != leftShownIndex) {
        scrollViewTracks(num - leftShownIndex);
    }
}

void OrderListPanel::onVScrollBarChanged(int num)
{
    EventGuard guard(suppressScrollBarSync);
    if (num != cursorCell.order) moveCursorOrders(num - cursorCell.order);
}

void OrderListPanel::onPatternEditorCurrentTrackChanged(int idx)
{
    // Only the signal back to the pattern editor is held; the scroll bar is still told about the
    // move.
    EventGuard guard(suppressPatternEditorSync);
    if (idx != cursorCell.track) moveCursorTracks(idx - cursorCell.track);
}

void OrderListPanel::onPatternEditorCurrentOrderChanged(int num)
{
    EventGuard guard(suppressPatternEditorSync);
    if (num != cursorCell.order) moveCursorOrders(num - cursorCell.order);
}

void OrderListPanel::onGoOrderRequested(bool toNext) { moveCursorOrders(toNext ? 1 : -1); }

// ---- Selection ----

void OrderListPanel::setSelectionArea(const OrderListCell& a, const OrderListCell& b)
{
    selection.span(a, b);
    emit selected(true);
    backgroundDirty = true;
    pendingScrollRows = 0;
    repaint();
}

// Type 0 clears, 1 alternates between column and everything, 2 and 5 take the cursor's row, 3 its
// column and 4 its cell. Each of them except 1 puts selectAllPhase back to -1, so that the next 1
// starts with the column again.
void OrderListPanel::onSelectPressed(int type)
{
    const int lastOrder = orderCount() - 1;
    switch (type) {
    case 0:
        selection.clear();
        selectAllPhase = -1;
        emit selected(false);
        backgroundDirty = true;
        pendingScrollRows = 0;
        repaint();
        break;
    case 1:
        // From -1 the phase goes to 0 for the column, then 1 for the whole list, then 0 again.
        selectAllPhase = (selectAllPhase + 1) % 2;
        if (selectAllPhase == 0)
            setSelectionArea({cursorCell.track, 0}, {cursorCell.track, lastOrder});
        else
            setSelectionArea({0, 0}, {lastColumnIndex(), lastOrder});
        break;
    case 2:
    case 5:
        selectAllPhase = -1;
        setSelectionArea({0, cursorCell.order}, {lastColumnIndex(), cursorCell.order});
        break;
    case 3:
        selectAllPhase = -1;
        setSelectionArea({cursorCell.track, 0}, {cursorCell.track, lastOrder});
        break;
    case 4:
        selectAllPhase = -1;
        setSelectionArea(cursorCell, cursorCell);
        break;
    default:
        break;
    }
}

// ---- Keys ----

bool OrderListPanel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const bool consumed = keyPressed(static_cast<QKeyEvent*>(event));
        // A key that was not consumed is marked ignored, so Qt passes it on to the parent widget.
        event->setAccepted(consumed);
        return consumed;
    }
    case QEvent::KeyRelease: {
        const bool consumed = keyReleased(static_cast<QKeyEvent*>(event));
        event->setAccepted(consumed);
        return consumed;
    }
    case QEvent::HoverMove:
        return updateHover(static_cast<QHoverEvent*>(event)->position());
    default:
        return QWidget::event(event);
    }
}

bool OrderListPanel::keyPressed(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Shift) {
        shiftAnchor = cursorCell;
        return true;
    }

    const bool vertical = key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Up || key == Qt::Key_Down ||
                          key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    if (vertical || horizontal) {
        // In follow mode playback sets the row, so vertical keys are left unconsumed; Left and
        // Right still work.
        if (vertical && isPlayingInFollowMode()) return false;
        const bool extends = event->modifiers() & Qt::ShiftModifier;
        // A Shift that went down while another widget had the focus was never seen here:
        // the selection then starts where the cursor stands before this move.
        if (extends && !shiftAnchor.isCell()) shiftAnchor = cursorCell;
        const int pageJump = static_cast<int>(config->getPageJumpLength());
        switch (key) {
        case Qt::Key_Home:
            // Moves are relative, so jumps are computed as distances: at order 12 of 40, Home
            // moves by -12 and End by 27.
            moveCursorOrders(-cursorCell.order);
            break;
        case Qt::Key_End:
            moveCursorOrders(orderCount() - 1 - cursorCell.order);
            break;
        case Qt::Key_Up:
            moveCursorOrders(-1);
            break;
        case Qt::Key_Down:
            moveCursorOrders(1);
            break;
        case Qt::Key_PageUp:
            moveCursorOrders(-pageJump);
            break;
        case Qt::Key_PageDown:
            moveCursorOrders(pageJump);
            break;
        case Qt::Key_Left:
            moveCursorTracks(-1);
            break;
        default:
            moveCursorTracks(1);
            break;
        }
        // The anchor stays put while the cursor moves, so going back towards it shrinks the
        // selection. A move without Shift drops the selection.
        if (extends)
            setSelectionArea(shiftAnchor, cursorCell);
        else
            onSelectPressed(0);
        return true;
    }

    // The keypad flag is masked out so that digits typed there count; with any other modifier the
    // key is not taken as a digit.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    return enterOrderData(key);
}

bool OrderListPanel::keyReleased(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Shift) return false;
    // An anchor that is not a cell makes the next extending move start from the cursor.
    shiftAnchor = {};
    return true;
}

bool OrderListPanel::enterOrderData(int key)
{
    // Qt numbers these keys consecutively, so a subtraction gives the value: C is 2 past A and
    // yields 12.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        setPatternDigit(key - Qt::Key_0);
    else if (key >= Qt::Key_A && key <= Qt::Key_F)
        setPatternDigit(key - Qt::Key_A + 10);
    else
        return false;
    return true;
}

// ---- Mouse ----

bool OrderListPanel::updateHover(const QPointF& position)
{
    // The hit test needs the cursor's order because rows are placed relative to it; the same point
    // means another cell after a vertical move.
    const OrderListCell cell =
        metrics.hit(position, cursorCell.order, orderCount(), leftShownIndex, static_cast<int>(shownTracks.size()));
    if (cell != hoverCell) {
        hoverCell = cell;
        headerDirty = true;
        backgroundDirty = true;
        pendingScrollRows = 0;
        repaint();
    }
    return true;
}

void OrderListPanel::leaveEvent(QEvent*) { hoverCell = {}; }

// Press, move and release hit the cell under their own position: Qt sends the hover move
// after the mouse move, and rows scroll under a pointer that stands still.

void OrderListPanel::mousePressEvent(QMouseEvent* event)
{
    updateHover(event->position());
    pressCell = hoverCell;
    releaseCell = {};
    // Other buttons keep the selection, so a right click can open the menu for it.
    if (event->button() == Qt::LeftButton) {
        selection.clear();
        selectAllPhase = -1;
        emit selected(false);
    }
}

void OrderListPanel::mouseMoveEvent(QMouseEvent* event)
{
    // A drag that began on the header or the order numbers selects nothing.
    if (!(event->buttons() & Qt::LeftButton) || !pressCell.isCell()) return;
    updateHover(event->position());
    if (hoverCell.isCell()) setSelectionArea(pressCell, hoverCell);

    const QPointF point = event->position();
    // At the left or right edge each move event shifts by one column, moving the cursor or the
    // view as the scroll bar setting says.
    if (point.x() < metrics.orderNumberWidth && leftShownIndex > 0) {
        if (config->getMoveCursorByHScroll())
            moveCursorTracks(-1);
        else
            scrollViewTracks(-1);
    } else if (point.x() > width() - metrics.orderNumberWidth && hoverCell.track != -1) {
        if (config->getMoveCursorByHScroll())
            moveCursorTracks(1);
        else
            scrollViewTracks(1);
    }
    if (!isPlayingInFollowMode()) {
        // The header and the row below it pull the cursor up, the lowest row pulls it down, one
        // order for each move event.
        if (point.y() < metrics.headerHeight + metrics.rowHeight)
            moveCursorOrders(-1);
        else if (point.y() > height() - metrics.rowHeight)
            moveCursorOrders(1);
    }
}

void OrderListPanel::mouseReleaseEvent(QMouseEvent* event)
{
    updateHover(event->position());
    releaseCell = hoverCell;
    const bool following = isPlayingInFollowMode();
    switch (event->button()) {
    case Qt::LeftButton:
        // Press and release on the same spot make a click. A cell moves the cursor both ways, an
        // order number (track -2) changes the row alone, and a track header (order -2) the column
        // alone.
        if (pressCell == releaseCell) {
            if (releaseCell.isCell()) {
                moveCursorTracks(releaseCell.track - cursorCell.track);
                if (!following) moveCursorOrders(releaseCell.order - cursorCell.order);
            } else if (releaseCell.track == -2 && releaseCell.order >= 0) {
                if (!following) moveCursorOrders(releaseCell.order - cursorCell.order);
            } else if (releaseCell.order == -2 && releaseCell.track >= 0) {
                moveCursorTracks(releaseCell.track - cursorCell.track);
            }
        } else if (pressCell.isCell() && releaseCell.isCell()) {
            // A drag ends at the cell it is released on, whatever move events came before.
            setSelectionArea(pressCell, releaseCell);
        }
        break;
    case Qt::RightButton:
        // The menu belongs to the cell where the button went down, even if the pointer has moved
        // since.
        showContextMenu(pressCell, event->position().toPoint());
        break;
    case Qt::XButton1:
        if (!following) moveCursorOrders(-1);
        break;
    case Qt::XButton2:
        if (!following) moveCursorOrders(1);
        break;
    default:
        break;
    }
    // Without a press cell, later move events cannot extend a finished drag.
    pressCell = {};
    releaseCell = {};
}

void OrderListPanel::wheelEvent(QWheelEvent* event)
{
    if (isPlayingInFollowMode()) return;
    // Qt reports 120 units for a usual wheel notch, and the division truncates: -300 gives -2,
    // which moves the cursor two orders down.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0) moveCursorOrders(-notches);
}
