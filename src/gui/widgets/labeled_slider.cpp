/*
 * Builds a caption, a slider and a value label and keeps the label in step with the slider. Each
 * change of value goes through the inner slider, whose valueChanged signal refreshes the label and
 * is then passed on as this widget's own. Changing the prefix, suffix, rate or sign rewrites the
 * label but emits nothing. Wheel events are caught by an event filter before the slider sees them.
 */
#include "gui/widgets/labeled_slider.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QWheelEvent>
#include "gui/widgets/slider_style.hpp"

QString formatSliderValue(int value, const QString& prefix, const QString& suffix, double rate, int precision,
                          bool sign)
{
    QString text = prefix;
    // The sign is decided on the raw value, before the rate: 5 at rate 0.5 and precision 1 gives
    // "+2.5". Negative numbers bring their own minus.
    if (sign && value >= 0) text += "+";
    text += QString::number(static_cast<double>(value) * rate, 'f', precision);
    return text + suffix;
}

LabeledSlider::LabeledSlider(Qt::Orientation orientation, const QString& className, const QString& text,
                             const QString& prefix, const QString& suffix, QWidget* parent)
    : QFrame(parent), prefix_(prefix), suffix_(suffix)
{
    const bool vertical = orientation == Qt::Vertical;
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setObjectName(vertical ? "verticalLayout" : "horizontalLayout");
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 0);
    textLabel = new QLabel("Text", this);
    textLabel->setObjectName("textLabel");
    slider = new QSlider(orientation, this);
    slider->setObjectName("slider");
    valueLabel = new QLabel("0", this);
    valueLabel->setObjectName("valueLabel");
    if (vertical) {
        textLabel->setAlignment(Qt::AlignCenter);
        valueLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(textLabel);
        layout->addWidget(slider, 0, Qt::AlignHCenter);
        layout->addWidget(valueLabel);
    } else {
        layout->addWidget(textLabel, 0, Qt::AlignVCenter);
        layout->addWidget(slider);
        layout->addWidget(valueLabel, 0, Qt::AlignVCenter);
    }
    setStyleSheet(className + " {\n\tborder: 0;\n}");
    connect(slider, &QSlider::valueChanged, this, &LabeledSlider::on_slider_valueChanged);

    textLabel->setText(text);
    // No valueChanged has fired yet, so the prefix and suffix must be written into the label here.
    updateValueString();
    // QWidget::setStyle() does not take ownership, so the member keeps the style alive.
    sliderStyle = std::make_unique<SliderStyle>();
    slider->setStyle(sliderStyle.get());
    slider->installEventFilter(this);
}

// Members are destroyed before the base class deletes the child widgets, so without this explicit
// delete the style would go first.
LabeledSlider::~LabeledSlider()
{
    // The slider must not outlive its style.
    delete slider;
}

int LabeledSlider::value() const { return slider->value(); }
// The slider clamps the value to its range and signals only a real change.
void LabeledSlider::setValue(int value) { slider->setValue(value); }
int LabeledSlider::maximum() const { return slider->maximum(); }
// A maximum below the current value pulls the value down, which also emits valueChanged.
void LabeledSlider::setMaximum(int value) { slider->setMaximum(value); }
int LabeledSlider::minimum() const { return slider->minimum(); }
void LabeledSlider::setMinimum(int value) { slider->setMinimum(value); }
void LabeledSlider::setTickPosition(QSlider::TickPosition position) { slider->setTickPosition(position); }
void LabeledSlider::setTickInterval(int interval) { slider->setTickInterval(interval); }
QString LabeledSlider::text() const { return textLabel->text(); }
void LabeledSlider::setText(const QString& text) { textLabel->setText(text); }

void LabeledSlider::setPrefix(const QString& prefix)
{
    prefix_ = prefix;
    updateValueString();
}

void LabeledSlider::setSuffix(const QString& suffix)
{
    suffix_ = suffix;
    updateValueString();
}

// The rate affects the shown number only; value() and valueChanged stay in slider steps.
void LabeledSlider::setValueRate(double newRate, int newPrecision)
{
    rate = newRate;
    precision = newPrecision;
    updateValueString();
}

void LabeledSlider::setSign(bool enabled)
{
    sign_ = enabled;
    updateValueString();
}

bool LabeledSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == slider && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0) {
            slider->setValue(slider->value() + 1);
        } else if (delta < 0) {
            slider->setValue(slider->value() - 1);
        }
        // Consumed even for a vertical delta of 0, so QSlider does not add its own wheel step.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void LabeledSlider::on_slider_valueChanged(int value)
{
    // The label is already up to date when receivers of valueChanged run.
    updateValueString();
    emit valueChanged(value);
}

void LabeledSlider::updateValueString()
{
    valueLabel->setText(formatSliderValue(slider->value(), prefix_, suffix_, rate, precision, sign_));
}
