#include "gui/widgets/drop_detect_list_widget.hpp"

#include <QDataStream>
#include <QDropEvent>
#include <QMimeData>

DropDetectListWidget::DropDetectListWidget(QWidget* parent) : QListWidget(parent) {}

int DropDetectListWidget::draggedRow(const QMimeData& data)
{
    // The item-model data list starts with the row of the dragged item.
    QByteArray encoded = data.data("application/x-qabstractitemmodeldatalist");
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    int row = -1;
    stream >> row;
    return stream.status() == QDataStream::Ok ? row : -1;
}

void DropDetectListWidget::dropEvent(QDropEvent* event)
{
    // QListWidget's own handling would move the item (or insert copies of it), and a move
    // reported back to the drag would remove the dragged row: the rows must stay as they
    // are for the window's exchange, so the drop is taken as a copy that changes nothing.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QListWidgetItem* item = itemAt(event->position().toPoint());
    if (!item) return;
    const int dropped = draggedRow(*event->mimeData());
    if (dropped < 0) return;
    emit itemDroppedAtItemIndex(dropped, row(item));
}
