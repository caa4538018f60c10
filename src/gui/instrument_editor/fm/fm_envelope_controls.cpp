/*
 * Builds the envelope group box and moves values between its widgets and an instrument, a
 * clipboard envelope or a list of pasted values. The widgets hold the only copy of the values
 * here: the setters write to them and values() reads them back. Neither load nor setValues redraws
 * the diagram; that takes a call of paintAlgorithmDiagram once AL is set, and then
 * fitAlgorithmDiagram to scale the new picture to the view.
 */
#include "gui/instrument_editor/fm/fm_envelope_controls.hpp"
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include "gui/instrument_editor/fm/fm_algorithm_diagram.hpp"
#include "gui/instrument_editor/fm/fm_form_widgets.hpp"
#include "gui/widgets/labeled_horizontal_slider.hpp"
#include "instrument/instrument_fm.hpp"
#include "settings/color_palette.hpp"

FMEnvelopeControls::FMEnvelopeControls(QWidget* parent)
{
    // The class is not a QObject and has no tr of its own, so the translation context is named
    // here; changing that name would lose the translations.
    group_ = new QGroupBox(QCoreApplication::translate("InstrumentEditorFMForm", "Envelope"), parent);
    group_->setObjectName("envGroupBox");
    group_->setContextMenuPolicy(Qt::CustomContextMenu);
    QGroupBox& group = *group_;
    number = fm_form_widgets::numberSpinBox("envNumSpinBox", &group);
    users = fm_form_widgets::usersLineEdit("envUsersLineEdit", &group);
    fb = new LabeledHorizontalSlider("FB", "", "", &group);
    fb->setObjectName("fbSlider");
    al = new LabeledHorizontalSlider("AL", "", "", &group);
    al->setObjectName("alSlider");
    for (LabeledHorizontalSlider* slider : {fb, al}) {
        slider->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        slider->setMaximum(7);
    }
    diagram = new QGraphicsView(&group);
    diagram->setObjectName("alGraphicsView");
    diagram->setStyleSheet("");
    // A view does not take ownership of its scene, so the scene gets the view as its parent and is
    // deleted with it.
    diagram->setScene(new QGraphicsScene(diagram));

    auto* grid = new QGridLayout;
    grid->addWidget(number, 0, 0);
    grid->addWidget(fm_form_widgets::usersLabel("envUsersLabel", &group), 0, 1);
    grid->addWidget(users, 0, 2);
    auto* sliders = new QHBoxLayout;
    sliders->addWidget(fb);
    sliders->addWidget(al);
    grid->addLayout(sliders, 1, 0, 1, 3);
    auto* top = new QHBoxLayout;
    // The stretch factors 6 and 4 share the width between the controls and the diagram.
    top->addLayout(grid, 6);
    top->addWidget(diagram, 4);
    auto* column = new QVBoxLayout(&group);
    column->addLayout(top, 1);
    // The tables need the finished group and column, which is why the member is optional and
    // filled last. From here on it always has a value, and the other methods dereference it
    // without a check.
    tables_.emplace(&group, *column);
}

void FMEnvelopeControls::load(const InstrumentFM& fm)
{
    al->setValue(fm.getEnvelopeParameter(FMEnvelopeParameter::AL));
    fb->setValue(fm.getEnvelopeParameter(FMEnvelopeParameter::FB));
    tables_->load(fm);
}

FMClipboardText::Envelope FMEnvelopeControls::values() const
{
    FMClipboardText::Envelope env;
    env.fb = fb->value();
    env.al = al->value();
    for (int op = 0; op < 4; ++op)
        env.operators[static_cast<std::size_t>(op)] = tables_->values(op);
    return env;
}

void FMEnvelopeControls::setValues(const FMClipboardText::Envelope& values)
{
    fb->setValue(values.fb);
    al->setValue(values.al);
    for (int op = 0; op < 4; ++op)
        tables_->setValues(op, values.operators[static_cast<std::size_t>(op)]);
}

// Values are applied in list order, so if a type occurs twice the later value stays.
void FMEnvelopeControls::setValues(const std::vector<FMEnvelopeTextPaste::Value>& values)
{
    for (const FMEnvelopeTextPaste::Value& v : values) {
        switch (v.type) {
        case FMEnvelopeTextType::AL:
            al->setValue(v.value);
            break;
        case FMEnvelopeTextType::FB:
            fb->setValue(v.value);
            break;
        default:
            // A type other than AL and FB is taken as an operator's field: it yields both the
            // table and the parameter. The cast needs fieldIndex to number the fields as
            // Ui::FMOperatorParameter does.
            tables_->at(FMEnvelopeTextPaste::operatorIndex(v.type))
                ->setValue(static_cast<Ui::FMOperatorParameter>(FMEnvelopeTextPaste::fieldIndex(v.type)), v.value);
            break;
        }
    }
}

void FMEnvelopeControls::paintAlgorithmDiagram(const ColorPalette* palette)
{
    if (!palette) return;
    diagram->setBackgroundBrush(QBrush(palette->fmAlgorithmBackground));
    // The algorithm is read from the slider at this moment, so AL must be set before the call.
    drawFMAlgorithmDiagram(*diagram->scene(), al->value(), palette->fmAlgorithmLine);
}

void FMEnvelopeControls::fitAlgorithmDiagram()
{
    // The scale is worked out from the view's present size and the present items, so a resize or a
    // new picture needs another call.
    diagram->fitInView(diagram->scene()->itemsBoundingRect(), Qt::KeepAspectRatio);
}
