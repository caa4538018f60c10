/*
 * Builds the target choice of an export dialog and translates between its radio buttons and the
 * flags of ExportTarget. The constructor creates two independent groups of buttons and a support
 * panel; target() reads the buttons, and showSupport() passes those flags to ExportTarget and
 * writes its answers into the panel. The widgets are owned by their Qt parents, so this object
 * must not be used once the dialog is gone.
 */
#include "gui/dialogs/export_target_form.hpp"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include "gui/dialogs/export_target.hpp"

namespace
{
QGroupBox* namedGroup(QWidget* parent, const char* name, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

// The group must already have a layout, because the button is added through group->layout(). Radio
// buttons with the same parent exclude each other, so the parent also decides which choice a
// button belongs to.
QRadioButton* radio(QGroupBox* group, const char* name, const QString& caption, bool checked = false)
{
    auto* button = new QRadioButton(caption, group);
    button->setObjectName(name);
    button->setChecked(checked);
    group->layout()->addWidget(button);
    return button;
}

QLabel* valueLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::WinPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
}  // namespace

// Only the context pointer is kept, so the text it points to has to outlive the form; a string
// literal does.
ExportTargetForm::ExportTargetForm(QWidget* dialog, const char* newContext, bool offerYm2610b) : context(newContext)
{
    groupBox = namedGroup(dialog, "groupBox", translated("Target"));
    auto* row = new QHBoxLayout(groupBox);

    QGroupBox* fmGroup = namedGroup(groupBox, "groupBox_2", translated("FM"));
    new QVBoxLayout(fmGroup);
    ym2608RadioButton = radio(fmGroup, "ym2608RadioButton", translated("YM2608 OPNA"), true);
    ym2612RadioButton = radio(fmGroup, "ym2612RadioButton", translated("YM2612 OPN2"));
    ym2203RadioButton = radio(fmGroup, "ym2203RadioButton", translated("YM2203 OPN"));
    // Buttons appear in the order of creation, which puts this one above "None". When it is not
    // offered the pointer stays null, and the other methods test for that.
    if (offerYm2610b) ym2610bRadioButton = radio(fmGroup, "ym2610bRadioButton", translated("YM2610B OPNB"));
    noneFmRadioButton = radio(fmGroup, "noneFmRadioButton", translated("None"));
    row->addWidget(fmGroup);

    QGroupBox* ssgGroup = namedGroup(groupBox, "groupBox_3", translated("SSG"));
    auto* ssgLayout = new QVBoxLayout(ssgGroup);
    internalSsgRadioButton = radio(ssgGroup, "internalSsgRadioButton", translated("OPN internal"), true);
    ay8910PsgRadioButton = radio(ssgGroup, "ay8910PsgRadioButton", translated("AY-3-8910 PSG"));
    ym2149PsgRadioButton = radio(ssgGroup, "ym2149PsgRadioButton", translated("YM2149 PSG"));
    ssgLayout->addStretch();
    row->addWidget(ssgGroup);

    QGroupBox* supportGroup = namedGroup(groupBox, "groupBox_4", translated("Support"));
    auto* supportLayout = new QVBoxLayout(supportGroup);
    auto* form = new QFormLayout;
    // The value label is taken by reference to the pointer, so the call fills the member itself.
    // The caption is translated here, while the text must come already translated.
    const auto addRow = [&](const char* captionName, const char* caption, QLabel*& value, const char* valueName,
                            const QString& text) {
        auto* label = new QLabel(translated(caption), supportGroup);
        label->setObjectName(captionName);
        value = valueLabel(supportGroup, valueName, text);
        form->addRow(label, value);
    };
    // These starting texts match the buttons checked above: a YM2608 with its internal SSG plays 6
    // FM channels, SSG, rhythm and ADPCM. A change of the default buttons needs a change here too.
    addRow("label", "FM Channels", supportFmChannelsLabel, "supportFmChannelsLabel", "6");
    addRow("label_4", "SSG", supportSsgLabel, "supportSsgLabel", translated("Yes"));
    addRow("label_6", "Rhythm", supportRhythmLabel, "supportRhythmLabel", translated("Yes"));
    addRow("label_7", "ADPCM", supportAdpcmLabel, "supportAdpcmLabel", translated("Yes"));
    supportLayout->addLayout(form);
    supportLayout->addStretch();
    row->addWidget(supportGroup);
}

QList<QRadioButton*> ExportTargetForm::radioButtons() const
{
    QList<QRadioButton*> buttons{ym2608RadioButton, ym2612RadioButton, ym2203RadioButton};
    if (ym2610bRadioButton) buttons << ym2610bRadioButton;
    buttons << noneFmRadioButton << internalSsgRadioButton << ay8910PsgRadioButton << ym2149PsgRadioButton;
    return buttons;
}

int ExportTargetForm::target() const
{
    // Also the result for the "None" button, which needs no branch of its own.
    int flags = ExportTarget::noFm;
    if (ym2608RadioButton->isChecked()) {
        flags = ExportTarget::ym2608;
    } else if (ym2612RadioButton->isChecked()) {
        flags = ExportTarget::ym2612;
    } else if (ym2203RadioButton->isChecked()) {
        flags = ExportTarget::ym2203;
    } else if (ym2610bRadioButton && ym2610bRadioButton->isChecked()) {
        flags = ExportTarget::ym2610b;
    }
    // The SSG bits are added to the FM flag. The internal SSG adds nothing, so YM2612 with it has
    // no SSG at all, while YM2612 with the AY-3-8910 gives both flags.
    if (ay8910PsgRadioButton->isChecked()) {
        flags |= ExportTarget::ay8910Ssg;
    } else if (ym2149PsgRadioButton->isChecked()) {
        flags |= ExportTarget::ym2149Ssg;
    }
    return flags;
}

void ExportTargetForm::showSupport(const QString& yes, const QString& no)
{
    const ExportTarget support(target());
    // Taken from the window and not from the labels, which may still be red from an earlier call.
    const QPalette normal = groupBox->window()->palette();
    QPalette red = normal;
    red.setBrush(QPalette::WindowText, QBrush(QColor("#EF2929")));

    const int channels = support.fmChannelCount();
    supportFmChannelsLabel->setText(QString::number(channels));
    // Fewer than 6 channels counts as a limitation: a YM2203 shows a red 3, and no FM chip a red
    // 0.
    supportFmChannelsLabel->setPalette(channels == 6 ? normal : red);
    const auto show = [&](QLabel* label, bool supported) {
        label->setText(supported ? yes : no);
        label->setPalette(supported ? normal : red);
    };
    show(supportSsgLabel, support.supportsSsg());
    show(supportRhythmLabel, support.supportsRhythm());
    show(supportAdpcmLabel, support.supportsAdpcm());
}

QString ExportTargetForm::translated(const char* text) const { return QCoreApplication::translate(context, text); }
