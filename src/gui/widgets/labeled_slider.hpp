#pragma once

#include <QFrame>
#include <QSlider>
#include <QString>
#include <memory>

class QBoxLayout;
class QLabel;
class SliderStyle;

/// Text of a labelled slider's value: prefix, "+" for a value of 0 or more when signed,
/// the value times the rate in fixed-point with the precision, suffix.
QString formatSliderValue(int value, const QString& prefix, const QString& suffix, double rate, int precision,
                          bool sign);

/// A caption, a slider and a label showing the slider's value. The wheel moves the value
/// by exactly one per event whatever the size of the turn; a left click jumps there.
/// The vertical and horizontal forms differ only in their layout.
class LabeledSlider : public QFrame
{
    Q_OBJECT

public:
    ~LabeledSlider() override;

    int value() const;
    void setValue(int value);
    int maximum() const;
    void setMaximum(int value);
    int minimum() const;
    void setMinimum(int value);
    void setTickPosition(QSlider::TickPosition position);
    void setTickInterval(int interval);
    QString text() const;
    void setText(const QString& text);
    QString prefix() const { return prefix_; }
    void setPrefix(const QString& prefix);
    QString suffix() const { return suffix_; }
    void setSuffix(const QString& suffix);
    void setValueRate(double newRate, int newPrecision = 0);
    void setSign(bool enabled);

signals:
    void valueChanged(int value);

protected:
    LabeledSlider(Qt::Orientation orientation, const QString& className, const QString& text, const QString& prefix,
                  const QString& suffix, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_slider_valueChanged(int value);

private:
    QLabel* textLabel;
    QSlider* slider;
    QLabel* valueLabel;
    std::unique_ptr<SliderStyle> sliderStyle;
    QString prefix_;
    QString suffix_;
    double rate = 1.0;
    int precision = 0;
    bool sign_ = false;

    void updateValueString();
};
