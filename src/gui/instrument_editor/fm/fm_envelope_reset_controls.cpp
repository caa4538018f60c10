/*
 * Builds one check box for the whole channel and four for the single operators, and ties each to
 * its FMOperatorTarget. connectEdits passes changes on to a callback and load shows an
 * instrument's settings. Both work on the same signals, so after connecting, load also calls the
 * callback for each box whose state it changes.
 */
#include "gui/instrument_editor/fm/fm_envelope_reset_controls.hpp"
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("InstrumentEditorFMForm", text); }

// Relies on the enum giving operators 1 to 4 the values 1 to 4.
FMOperatorTarget targetOf(int op) { return static_cast<FMOperatorTarget>(op + 1); }
}  // namespace

FMEnvelopeResetControls::FMEnvelopeResetControls(QWidget* parent)
{
    group_ = new QGroupBox(tr("Envelope reset"), parent);
    group_->setObjectName("envResetGroupBox");
    auto* column = new QVBoxLayout(group_);
    all = new QCheckBox(tr("Reset envelope before key on"), group_);
    all->setObjectName("envResetCheckBox");
    column->addWidget(all);
    auto* fm3 = new QGroupBox(tr("FM 3ch"), group_);
    fm3->setObjectName("envResetFm3GroupBox");
    auto* fm3Grid = new QGridLayout(fm3);
    for (int op = 0; op < 4; ++op) {
        auto* box = new QCheckBox(tr("Operator %1").arg(op + 1), fm3);
        box->setObjectName(QString("envResetOp%1CheckBox").arg(op + 1));
        // Fills two rows of two: op 2, shown as Operator 3, goes to row 1, column 0.
        fm3Grid->addWidget(box, op / 2, op % 2);
        operators[static_cast<std::size_t>(op)] = box;
    }
    column->addWidget(fm3);
    column->addStretch();
}

// The lambdas copy the callback, since the reference may not outlive this call. The connections
// end when the context object is destroyed. The state passed on is a Qt::CheckState, where checked
// is 2 and not 1, so receivers should test for non-zero.
void FMEnvelopeResetControls::connectEdits(QObject* context, const std::function<void(FMOperatorTarget, int)>& change)
{
    QObject::connect(all, &QCheckBox::stateChanged, context,
                     [change](int state) { change(FMOperatorTarget::ALL, state); });
    for (int op = 0; op < 4; ++op)
        QObject::connect(operators[static_cast<std::size_t>(op)], &QCheckBox::stateChanged, context,
                         [change, target = targetOf(op)](int state) { change(target, state); });
}

void FMEnvelopeResetControls::load(const InstrumentFM& fm)
{
    all->setChecked(fm.getEnvelopeResetEnabled(FMOperatorTarget::ALL));
    for (int op = 0; op < 4; ++op)
        operators[static_cast<std::size_t>(op)]->setChecked(fm.getEnvelopeResetEnabled(targetOf(op)));
}
