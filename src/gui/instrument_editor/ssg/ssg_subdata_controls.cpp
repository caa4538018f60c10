/*
 * Offers the choice between a raw period and a ratio as the sub-data of a new unit. The
 * constructor builds the widgets and ties the raw box's suffix to its value. The choice is kept in
 * the widgets themselves, and unit() reads them at the moment of the call.
 */
#include "gui/instrument_editor/ssg/ssg_subdata_controls.hpp"
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Period 171 with 3 digits and a clock of 124800 gives " (0x0AB | 729.8246Hz)". The upper-casing
// is done before the prefix is added, so the x stays small. Period 0 is caught before the
// division.
QString periodSuffix(int period, int digits, double clock)
{
    const QString hex = QString("%1 | ").arg(period, digits, 16, QChar('0')).toUpper();
    const QString freq = period == 0 ? QString("-") : QString::number(clock / period, 'f', 4);
    return " (0x" + hex + freq + "Hz)";
}

namespace
{
QSpinBox* spinBox(const QString& name, int min, int max, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range goes first because setValue clamps to the range in force.
    box->setRange(min, max);
    box->setValue(value);
    return box;
}
}  // namespace

SSGSubdataControls::SSGSubdataControls(QVBoxLayout& column, QWidget* parent, const Setup& setup, QObject* context)
{
    auto* group = new QGroupBox(setup.title, parent);
    group->setObjectName(setup.name);
    raw = new QRadioButton(QCoreApplication::translate("InstrumentEditorSSGForm", "Raw"), group);
    raw->setObjectName(setup.prefix + "RawRadioButton");
    raw->setChecked(true);
    rawBox = spinBox(setup.prefix + "RawSpinBox", 0, setup.rawMaximum, 0, group);
    // Set by hand, as the signal that updates the suffix is connected further down and the box
    // already holds 0.
    rawBox->setSuffix(periodSuffix(0, setup.digits, setup.clock));
    ratio = new QRadioButton(setup.ratioText, group);
    ratio->setObjectName(setup.prefix + "RatioRadioButton");
    first = spinBox(setup.prefix + "ToneSpinBox", 1, 8, 1, group);
    auto* slash = new QLabel("/", group);
    slash->setObjectName(setup.prefix + "RatioLabel");
    second = spinBox(setup.secondName, 1, 8, 1, group);
    buttons = new QButtonGroup(group);
    buttons->setObjectName(setup.prefix + "ButtonGroup");
    buttons->addButton(raw);
    buttons->addButton(ratio);
    auto* row = new QHBoxLayout(group);
    for (QWidget* widget : {static_cast<QWidget*>(raw), static_cast<QWidget*>(rawBox), static_cast<QWidget*>(ratio),
                            static_cast<QWidget*>(first), static_cast<QWidget*>(slash), static_cast<QWidget*>(second)})
        row->addWidget(widget);
    row->addStretch();
    column.addWidget(group);
    // The lambda copies what it needs, because setup is a reference that may not outlive the
    // constructor. The connection ends when the context object is destroyed.
    QObject::connect(rawBox, qOverload<int>(&QSpinBox::valueChanged), context,
                     [box = rawBox, digits = setup.digits, clock = setup.clock](int v) {
                         box->setSuffix(periodSuffix(v, digits, clock));
                     });
}

InstrumentSequenceExtendUnit SSGSubdataControls::unit(int value) const
{
    if (buttons->checkedButton() == raw) return InstrumentSequenceExtendUnit::fromRawSubdata(value, rawBox->value());
    return InstrumentSequenceExtendUnit::fromRatioSubdata(value, first->value(), second->value());
}

std::array<QWidget*, 5> SSGSubdataControls::tabOrder() const { return {raw, rawBox, ratio, first, second}; }
