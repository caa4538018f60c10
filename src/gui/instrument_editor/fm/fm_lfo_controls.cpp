/*
 * Builds the LFO group box and carries values between its controls, an InstrumentFM and the array
 * form used for the clipboard. connectEdits() sends every value control to one callback with its
 * parameter, and load() and setValues() go through the same controls, so values they change reach
 * that callback too. The number box is not connected here and is reached through its accessor.
 * values() and setValues() have to agree on the positions in the array.
 */
#include "gui/instrument_editor/fm/fm_lfo_controls.hpp"
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include "gui/instrument_editor/fm/fm_form_widgets.hpp"
#include "gui/widgets/labeled_vertical_slider.hpp"
#include "instrument/instrument_fm.hpp"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("InstrumentEditorFMForm", text); }

// Relies on AM1 to AM4 being consecutive; `op` counts from 0, so 2 gives AM3.
LFOFMParameter amParameter(int op) { return static_cast<LFOFMParameter>(static_cast<int>(LFOFMParameter::AM1) + op); }
}  // namespace

FMLFOControls::FMLFOControls(QWidget* parent)
{
    group_ = new QGroupBox(tr("LFO"), parent);
    group_->setObjectName("lfoGroupBox");
    group_->setCheckable(true);
    group_->setChecked(false);
    group_->setContextMenuPolicy(Qt::CustomContextMenu);
    QGroupBox& group = *group_;
    number = fm_form_widgets::numberSpinBox("lfoNumSpinBox", &group);
    users = fm_form_widgets::usersLineEdit("lfoUsersLineEdit", &group);
    auto* grid = new QGridLayout(&group);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(number);
    numberRow->addWidget(fm_form_widgets::usersLabel("lfoUsersLabel", &group));
    numberRow->addWidget(users);
    grid->addLayout(numberRow, 0, 0, 1, 4);
    struct SliderEntry
    {
        // Refers to the member pointer itself, so the loop below stores each new slider directly
        // in freq, pms or ams.
        LabeledVerticalSlider*& slider;
        const char* name;
        QString caption;
        int maximum;
    };
    const SliderEntry sliders[] = {
        {freq, "lfoFreqSlider", tr("Freq"), 7},
        {pms, "pmsSlider", "PMS", 7},
        {ams, "amsSlider", "AMS", 3},
    };
    int column = 0;
    for (const SliderEntry& entry : sliders) {
        entry.slider = new LabeledVerticalSlider(entry.caption, "", "", &group);
        entry.slider->setObjectName(entry.name);
        entry.slider->setMaximum(entry.maximum);
        // Each slider spans rows 1 to 3 of its own column; column 3 stacks the stretch, the start
        // count and the AM box beside them.
        grid->addWidget(entry.slider, 1, column++, 3, 1);
    }
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 3);
    auto* startRow = new QFormLayout;
    auto* startLabel = new QLabel(tr("Start count:"), &group);
    startLabel->setObjectName("lfoStartLabel");
    start = new QSpinBox(&group);
    start->setObjectName("lfoStartSpinBox");
    start->setRange(0, 99);
    start->setKeyboardTracking(false);
    startRow->addRow(startLabel, start);
    grid->addLayout(startRow, 2, 3);
    auto* amOps = new QGroupBox(tr("AM operators"), &group);
    amOps->setObjectName("amOpsGroupBox");
    auto* amColumn = new QVBoxLayout(amOps);
    for (int op = 0; op < 4; ++op) {
        auto* box = new QCheckBox(tr("Operator %1").arg(op + 1), amOps);
        box->setObjectName(QString("amOp%1CheckBox").arg(op + 1));
        amColumn->addWidget(box);
        amOperators[static_cast<std::size_t>(op)] = box;
    }
    grid->addWidget(amOps, 3, 3);
}

void FMLFOControls::connectEdits(QObject* context, const std::function<void(LFOFMParameter, int)>& change)
{
    const std::pair<LabeledVerticalSlider*, LFOFMParameter> sliders[] = {
        {freq, LFOFMParameter::FREQ}, {pms, LFOFMParameter::PMS}, {ams, LFOFMParameter::AMS}};
    // `param` is copied into a capture of its own because a C++17 lambda cannot capture a
    // structured binding by name. Each connection also holds its own copy of `change`, so the
    // caller's function object may go away, but whatever it refers to must stay valid as long as
    // `context` lives.
    for (const auto& [slider, param] : sliders)
        QObject::connect(slider, &LabeledSlider::valueChanged, context,
                         [change, param = param](int v) { change(param, v); });
    for (int op = 0; op < 4; ++op)
        QObject::connect(amOperators[static_cast<std::size_t>(op)], &QCheckBox::stateChanged, context,
                         [change, param = amParameter(op)](int state) { change(param, state == Qt::Checked ? 1 : 0); });
    QObject::connect(start, qOverload<int>(&QSpinBox::valueChanged), context,
                     [change](int v) { change(LFOFMParameter::COUNT, v); });
}

void FMLFOControls::load(const InstrumentFM& fm)
{
    // Signals are not blocked: a control whose value differs reports it through connectEdits(). A
    // caller that must not write loaded values back has to ignore the callback while this runs.
    number->setValue(fm.getLFONumber());
    freq->setValue(fm.getLFOParameter(LFOFMParameter::FREQ));
    pms->setValue(fm.getLFOParameter(LFOFMParameter::PMS));
    ams->setValue(fm.getLFOParameter(LFOFMParameter::AMS));
    for (int op = 0; op < 4; ++op)
        amOperators[static_cast<std::size_t>(op)]->setChecked(fm.getLFOParameter(amParameter(op)) != 0);
    start->setValue(fm.getLFOParameter(LFOFMParameter::COUNT));
}

FMClipboardText::LFO FMLFOControls::values() const
{
    const auto am = [this](std::size_t op) { return amOperators[op]->isChecked() ? 1 : 0; };
    // Positions 0 to 3 are frequency, PMS, AMS and start count, 4 to 7 the AM switches of
    // operators 1 to 4; setValues() reads the same layout.
    return {freq->value(), pms->value(), ams->value(), start->value(), am(0), am(1), am(2), am(3)};
}

void FMLFOControls::setValues(const FMClipboardText::LFO& values)
{
    freq->setValue(values[0]);
    pms->setValue(values[1]);
    ams->setValue(values[2]);
    start->setValue(values[3]);
    // The switch of operator 3 (op 2) is at values[6]. Only 1 turns a switch on, whereas load()
    // accepts any nonzero value.
    for (std::size_t op = 0; op < 4; ++op)
        amOperators[op]->setChecked(values[4 + op] == 1);
}
