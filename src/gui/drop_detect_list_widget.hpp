#pragma once

#include <QListWidget>

/// A list that reports where one of its own items was dropped, so the window can swap
/// the two instruments.
class DropDetectListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit DropDetectListWidget(QWidget* parent = nullptr);

signals:
    void itemDroppedAtItemIndex(int dropped, int target);

protected:
    void dropEvent(QDropEvent* event) override;
};
