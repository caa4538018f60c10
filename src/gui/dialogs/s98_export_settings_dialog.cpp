/*
 * Builds the S98 settings window and reads its widgets back when asked. Form creates the controls
 * and keeps plain pointers to them, while Qt's parent-child ownership deletes them with the
 * dialog. A change in the target part runs updateSupportInformation, which hands the translated
 * words to showSupport; the resolution and tag texts are read only when a getter is called. The
 * texts pass through S98TagBuilder on their way out.
 */
#include "gui/dialogs/s98_export_settings_dialog.hpp"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include "gui/widgets/dialog_parts.hpp"
#include "gui/dialogs/export_target_form.hpp"
#include "gui/dialogs/s98_tag_builder.hpp"

struct S98ExportSettingsDialog::Form
{
    QVBoxLayout* verticalLayout;
    QGroupBox* resGroupBox;
    QSpinBox* resSpinBox;
    QGroupBox* tagGroupBox;
    QLineEdit* titleLineEdit;
    QLineEdit* artistLineEdit;
    QLineEdit* gameLineEdit;
    QLineEdit* yearLineEdit;
    QLineEdit* genreLineEdit;
    QLineEdit* commentLineEdit;
    QLineEdit* copyrightLineEdit;
    QLineEdit* s98byLineEdit;
    QLineEdit* systemLineEdit;
    ExportTargetForm target;
    QDialogButtonBox* buttonBox;

    explicit Form(QDialog* dialog) : target(dialog, "S98ExportSettingsDialog", false)
    {
        // Form is not a QObject, so tr is borrowed from the dialog, which also sets the
        // translation context.
        const auto tr = [](const char* text) { return S98ExportSettingsDialog::tr(text); };
        dialog->setObjectName("S98ExportSettingsDialog");
        dialog->resize(491, 521);
        verticalLayout = new QVBoxLayout(dialog);

        resGroupBox = named(new QGroupBox(dialog), "resGroupBox");
        resGroupBox->setTitle(tr("Resolution"));
        auto* resLayout = new QHBoxLayout(resGroupBox);
        resSpinBox = named(new QSpinBox(resGroupBox), "resSpinBox");
        resSpinBox->setSuffix("Hz");
        // The range comes before the value: a spin box starts with 0 to 99 and would cut 1000 down
        // to 99.
        resSpinBox->setRange(1, 100000);
        resSpinBox->setValue(1000);
        resLayout->addWidget(resSpinBox);
        verticalLayout->addWidget(resGroupBox);

        tagGroupBox = named(new QGroupBox(dialog), "tagGroupBox");
        tagGroupBox->setTitle(tr("Tag"));
        tagGroupBox->setCheckable(true);
        tagGroupBox->setChecked(true);
        auto* tagGrid = new QGridLayout(tagGroupBox);
        // Each row holds the address of a Form pointer, so the loop can create the edit and store
        // it in its member at once. A new tag text needs a member, a row here and a place in
        // getS98Tag.
        const struct
        {
            const char* labelName;
            const char* caption;
            const char* editName;
            QLineEdit** edit;
        } rows[] = {
            {"titleLabel", "Title", "titleLineEdit", &titleLineEdit},
            {"artistLabel", "Artist", "artistLineEdit", &artistLineEdit},
            {"gameLabel", "Game", "gameLineEdit", &gameLineEdit},
            {"yearLabel", "Year", "yearLineEdit", &yearLineEdit},
            {"genreLabel", "Genre", "genreLineEdit", &genreLineEdit},
            {"commentLabel", "Comment", "commentLineEdit", &commentLineEdit},
            {"copyrightLabel", "Copyright", "copyrightLineEdit", &copyrightLineEdit},
            {"s98byLabel", "S98by", "s98byLineEdit", &s98byLineEdit},
            {"systemLabel", "System", "systemLineEdit", &systemLineEdit},
        };
        QList<QWidget*> order{resSpinBox, tagGroupBox};
        int rowNumber = 0;
        for (const auto& row : rows) {
            auto* label = named(new QLabel(tagGroupBox), row.labelName);
            label->setText(tr(row.caption));
            tagGrid->addWidget(label, rowNumber, 0);
            *row.edit = named(new QLineEdit(tagGroupBox), row.editName);
            tagGrid->addWidget(*row.edit, rowNumber, 1);
            order << *row.edit;
            ++rowNumber;
        }
        // Has to follow the loop, which is what gives systemLineEdit its widget.
        systemLineEdit->setText(tr("NEC PC-9801"));
        verticalLayout->addWidget(tagGroupBox);

        verticalLayout->addWidget(target.groupBox);
        buttonBox = makeButtonBox(*dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);

        for (QRadioButton* button : target.radioButtons())
            order << button;
        // Links neighbours into one Tab chain: resolution, tag box, the edits from top to bottom,
        // then the target buttons.
        for (int i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }
};

// The form is built in the initializer list, once the QDialog base exists to be its parent. The
// last call fills the panel for the initial target, before any change is signalled.
S98ExportSettingsDialog::S98ExportSettingsDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Form>(this))
{
    setWindowTitle(tr("S98 export settings"));
    removeContextHelpButton(*this);
    ui->target.connectChanges(this, &S98ExportSettingsDialog::updateSupportInformation);
    updateSupportInformation();
}

// Defined where Form is complete, because unique_ptr needs the full type to delete it.
S98ExportSettingsDialog::~S98ExportSettingsDialog() = default;

int S98ExportSettingsDialog::getResolution() const { return ui->resSpinBox->value(); }

bool S98ExportSettingsDialog::isTagEnabled() const { return ui->tagGroupBox->isChecked(); }

int S98ExportSettingsDialog::getTarget() const { return ui->target.target(); }

S98Tag S98ExportSettingsDialog::getS98Tag() const
{
    // The list is matched by position to S98TagTexts, whose fields are all QString, so a swapped
    // pair would compile and put texts under the wrong tag.
    return S98TagBuilder::build({ui->titleLineEdit->text(), ui->artistLineEdit->text(), ui->gameLineEdit->text(),
                                 ui->yearLineEdit->text(), ui->genreLineEdit->text(), ui->commentLineEdit->text(),
                                 ui->copyrightLineEdit->text(), ui->s98byLineEdit->text(), ui->systemLineEdit->text()});
}

void S98ExportSettingsDialog::updateSupportInformation() { ui->target.showSupport(tr("Yes"), tr("No")); }
