#pragma once

#include <QListWidget>

class QMimeData;

/// A list that reports where one of its own items was dropped, so the window can swap
/// the two instruments. The list itself never moves, copies or removes items on a drop:
/// the exchange is the controller's and the window's.
class DropDetectListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit DropDetectListWidget(QWidget* parent = nullptr);

    /// The row of the dragged item in a drag of items, -1 when the data holds none.
    static int draggedRow(const QMimeData& data);

signals:
    void itemDroppedAtItemIndex(int dropped, int target);

protected:
    void dropEvent(QDropEvent* event) override;
};
