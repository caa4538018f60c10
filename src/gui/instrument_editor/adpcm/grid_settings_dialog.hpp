#pragma once

#include <QDialog>

class QSpinBox;

/// Asks for the interval, in samples, of the sample view's grid.
class GridSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GridSettingsDialog(int interval, QWidget* parent = nullptr);
    int getInterval() const;

private:
    QSpinBox* intrSpinBox;
};
