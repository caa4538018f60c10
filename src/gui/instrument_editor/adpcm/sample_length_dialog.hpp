#pragma once

#include <QDialog>

class QSpinBox;

/// Asks for the new length, in samples, of an ADPCM sample (even steps, at least 2).
class SampleLengthDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SampleLengthDialog(int length, QWidget* parent = nullptr);
    int getLength() const;
    /// Lowers the longest length offered (never below 2); a value above it is clamped.
    void setMaximumLength(int maximum);

private:
    QSpinBox* spinBox;
};
