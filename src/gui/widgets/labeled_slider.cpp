#include "gui/widgets/labeled_slider.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QWheelEvent>
#include "gui/widgets/slider_style.hpp"

QString formatSliderValue(int value, const QString& prefix, const QString& suffix, double rate, int precision,
                          bool sign)
{
    QString text = prefix;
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
    textLabel_ = new QLabel("Text", this);
    textLabel_->setObjectName("textLabel");
    slider_ = new QSlider(orientation, this);
    slider_->setObjectName("slider");
    valueLabel_ = new QLabel("0", this);
    valueLabel_->setObjectName("valueLabel");
    if (vertical) {
        textLabel_->setAlignment(Qt::AlignCenter);
        valueLabel_->setAlignment(Qt::AlignCenter);
        layout->addWidget(textLabel_);
        layout->addWidget(slider_, 0, Qt::AlignHCenter);
        layout->addWidget(valueLabel_);
    } else {
        layout->addWidget(textLabel_, 0, Qt::AlignVCenter);
        layout->addWidget(slider_);
        layout->addWidget(valueLabel_, 0, Qt::AlignVCenter);
    }
    setStyleSheet(className + " {\n\tborder: 0;\n}");
    connect(slider_, &QSlider::valueChanged, this, &LabeledSlider::on_slider_valueChanged);

    textLabel_->setText(text);
    updateValueString();
    style_ = std::make_unique<SliderStyle>();
    slider_->setStyle(style_.get());
    slider_->installEventFilter(this);
}

LabeledSlider::~LabeledSlider()
{
    // The slider must not outlive its style.
    delete slider_;
}

int LabeledSlider::value() const { return slider_->value(); }
void LabeledSlider::setValue(int value) { slider_->setValue(value); }
int LabeledSlider::maximum() const { return slider_->maximum(); }
void LabeledSlider::setMaximum(int value) { slider_->setMaximum(value); }
int LabeledSlider::minimum() const { return slider_->minimum(); }
void LabeledSlider::setMinimum(int value) { slider_->setMinimum(value); }
void LabeledSlider::setTickPosition(QSlider::TickPosition position) { slider_->setTickPosition(position); }
void LabeledSlider::setTickInterval(int interval) { slider_->setTickInterval(interval); }
QString LabeledSlider::text() const { return textLabel_->text(); }
void LabeledSlider::setText(const QString& text) { textLabel_->setText(text); }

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

void LabeledSlider::setValueRate(double rate, int precision)
{
    rate_ = rate;
    precision_ = precision;
    updateValueString();
}

void LabeledSlider::setSign(bool enabled)
{
    sign_ = enabled;
    updateValueString();
}

bool LabeledSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == slider_ && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0) {
            slider_->setValue(slider_->value() + 1);
        } else if (delta < 0) {
            slider_->setValue(slider_->value() - 1);
        }
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void LabeledSlider::on_slider_valueChanged(int value)
{
    updateValueString();
    emit valueChanged(value);
}

void LabeledSlider::updateValueString()
{
    valueLabel_->setText(formatSliderValue(slider_->value(), prefix_, suffix_, rate_, precision_, sign_));
}
