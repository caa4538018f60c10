// Mouse, wheel and hover handling of the pattern editor panel. Every handler hits the
// cells at the event's own position: the hover position lags a fast drag, and the rows
// scroll under a pointer that does not move.

#include <QMouseEvent>
#include <QWheelEvent>
#include "controller/halvor_quintet.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"
#include "gui/pattern_editor/pattern_hit_test.hpp"
#include "settings/configuration.hpp"

PatternCell PatternEditorPanel::cellAt(QPoint point) const
{
    PatternHitTest::View view;
    view.metrics = &metrics_;
    view.extraEffectColumns = &extraEffectColumns_;
    view.leftShownIndex = leftShownIndex_;
    view.cursorRowScreenTop = getCursorRowScreenTop();
    view.cursor = {cursorCell_.order, cursorCell_.step};
    const PatternSizeCache sizes = patternSizes();
    return PatternHitTest(view, sizes).cellAt(point);
}

void PatternEditorPanel::updateHover(QPoint point)
{
    if (!core_ || !songReady_) return;
    const PatternCell cell = cellAt(point);
    if (cell == hoverCell_) return;
    hoverCell_ = cell;
    markDirty(BACKGROUND | HEADER);
    showChanges();
}

void PatternEditorPanel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hoverCell_ = PatternCell::none();
}

bool PatternEditorPanel::isOnPlusMinus(QPoint point, int visIdx) const
{
    const int w = metrics_.charWidth;
    const int left = trackLeft(visIdx) + metrics_.muteBarWidth + w / 2;
    return point.x() > left && point.x() < left + metrics_.plusMinusWidth + w;
}

void PatternEditorPanel::mousePressEvent(QMouseEvent* event)
{
    if (!core_ || !songReady_) return;
    const QPoint point = event->position().toPoint();
    updateHover(point);
    pressCell_ = doubleClickCell_ = hoverCell_;
    releaseCell_ = PatternCell::none();
    plusPressed_ = minusPressed_ = false;
    if (event->button() != Qt::LeftButton) return;
    if (hoverCell_.isOnHeader() && hoverCell_.track >= 0 && isOnPlusMinus(point, hoverCell_.track)) {
        if (point.y() < metrics_.headerHeight / 2)
            plusPressed_ = true;
        else
            minusPressed_ = true;
    }
    selection_.clear();
    selectAllPhase_ = -1;
    emit selected(false);
    markDirty(BACKGROUND);
    showChanges();
}

void PatternEditorPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!core_ || !songReady_ || !(event->buttons() & Qt::LeftButton) || !pressCell_.isOnCell()) return;
    const QPoint point = event->position().toPoint();
    updateHover(point);
    if (hoverCell_.isOnCell()) setSelectionArea(pressCell_, hoverCell_);

    const bool moveByColumn = config_->getMoveCursorByHScroll();
    if (point.x() < metrics_.rowNumberWidth && leftShownIndex_ > 0) {
        if (moveByColumn)
            moveCursorColumns(-(5 + 2 * extraEffectColumns_.at(static_cast<size_t>(leftShownIndex_ - 1))));
        else
            scrollViewTracks(-1);
    } else if (point.x() > width() - metrics_.rowNumberWidth && hoverCell_.track >= 0) {
        if (moveByColumn)
            moveCursorColumns(5 + 2 * extraEffectColumns_.at(static_cast<size_t>(leftShownIndex_)));
        else
            scrollViewTracks(1);
    }
    if (isPlayingInFollowMode()) return;
    if (point.y() < metrics_.headerHeight + metrics_.rowHeight)
        moveCursorSteps(-1);
    else if (point.y() > height() - metrics_.rowHeight)
        moveCursorSteps(1);
}

void PatternEditorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!core_ || !songReady_) return;
    updateHover(event->position().toPoint());
    releaseCell_ = hoverCell_;
    switch (event->button()) {
    case Qt::LeftButton:
        if (releaseCell_ == pressCell_) releaseLeftButton();
        break;
    case Qt::RightButton:
        if (pressCell_.isOnHeader())
            openHeaderContextMenu(pressCell_, event->position().toPoint());
        else
            openPatternContextMenu(pressCell_, event->position().toPoint());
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
    pressCell_ = releaseCell_ = PatternCell::none();
}

void PatternEditorPanel::releaseLeftButton()
{
    const PatternCell cell = releaseCell_;
    if (cell.isOnHeader()) {
        if (cell.track < 0) return;
        if (plusPressed_) {
            onExpandEffectColumnPressed(cell.track);
        } else if (minusPressed_) {
            onShrinkEffectColumnPressed(cell.track);
        } else {
            toggleTrack(cell.track);
            moveCursorColumns(columnDistance(cursorCell_.track, cursorCell_.column, cell.track, 0, false));
        }
    } else if (cell.isOnCell()) {
        moveCursorColumns(columnDistance(cursorCell_.track, cursorCell_.column, cell.track, cell.column, false));
        // Straight to the row, also one of a neighbouring order.
        if (!isPlayingInFollowMode()) moveCursorToRow(cell.order, cell.step);
    } else if (cell.isOnRowNumber()) {
        if (!isPlayingInFollowMode()) moveCursorToRow(cell.order, cell.step);
    }
}

void PatternEditorPanel::goToNeighbourOrder(bool next)
{
    if (isPlayingInFollowMode()) return;
    const int orders = static_cast<int>(core_->getOrderSize(songNumber_));
    if (orders <= 0) return;
    const int order = next ? (cursorCell_.order + 1) % orders : (cursorCell_.order + orders - 1) % orders;
    moveCursorToRow(order, cursorCell_.step);
}

void PatternEditorPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!core_ || !songReady_) return;
    const QPoint point = event->position().toPoint();
    updateHover(point);
    const PatternCell cell = hoverCell_;
    if (event->button() == Qt::LeftButton) {
        if (cell.isOnCell()) {
            if (!config_->getDontSelectOnDoubleClick()) onSelectPressed(4);
            return;
        }
        if (cell.isOnRowNumber()) {
            onSelectPressed(5);
            return;
        }
        if (cell.isOnHeader() && cell.track >= 0 && !isOnPlusMinus(point, cell.track)) {
            const int track = shownTracks_.at(static_cast<size_t>(cell.track));
            bool othersMuted = true;
            for (const TrackDescriptor& descriptor : songLayout_.tracks)
                if (descriptor.number != track && !core_->isMute(descriptor.number)) othersMuted = false;
            if (othersMuted)
                onUnmuteAllPressed();
            else
                soloTrack(cell.track);
            return;
        }
    }
    mousePressEvent(event);
}

void PatternEditorPanel::wheelEvent(QWheelEvent* event)
{
    if (!core_ || !songReady_ || isPlayingInFollowMode()) return;
    const int k = event->angleDelta().y() / 120;
    if (k == 0) return;
    if (event->modifiers() & Qt::ControlModifier)
        onNoteTransposePressed(k);
    else if (event->modifiers() & Qt::ShiftModifier)
        onChangeValuesPressed(k);
    else
        moveCursorSteps(-k);
}
