/*
 * Lets the base list handle a drop, then reports the dragged row and the row under the pointer if
 * the drag began in this same list.
 */
#include "gui/drop_detect_list_widget.hpp"

#include <QDataStream>
#include <QDropEvent>
#include <QMimeData>

DropDetectListWidget::DropDetectListWidget(QWidget* parent) : QListWidget(parent) {}

void DropDetectListWidget::dropEvent(QDropEvent* event)
{
    QListWidget::dropEvent(event);
    // Rows of another widget mean nothing here.
    if (event->source() != this) return;
    QListWidgetItem* item = itemAt(event->position().toPoint());
    // A drop on the empty area has no target row, so nothing is reported.
    if (!item) return;
    const int target = row(item);
    // The item-model data list starts with the row of the dragged item.
    QByteArray encoded = event->mimeData()->data("application/x-qabstractitemmodeldatalist");
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    int dropped = -1;
    stream >> dropped;
    if (stream.status() != QDataStream::Ok) return;
    emit itemDroppedAtItemIndex(dropped, target);
}
