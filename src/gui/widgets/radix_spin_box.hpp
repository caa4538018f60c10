#pragma once

#include <QSpinBox>

/// A spin box that writes hexadecimal digits in upper case, as every row number and
/// position of the program is written.
class RadixSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override;
};
