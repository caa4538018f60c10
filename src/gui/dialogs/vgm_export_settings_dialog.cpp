#include "gui/dialogs/vgm_export_settings_dialog.hpp"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include "gui/dialogs/export_target_form.hpp"
#include "gui/dialogs/gd3_tag_builder.hpp"
#include "gui/dialogs/named_widget.hpp"

namespace
{
constexpr int rowLabelWidth = 70;

QGroupBox* titledGroup(QWidget* parent, const char* name, const QString& title)
{
    auto* box = namedWidget<QGroupBox>(parent, name);
    box->setTitle(title);
    return box;
}

QLabel* rowLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = namedWidget<QLabel>(parent, name);
    label->setText(text);
    // The rows line up at this width; a longer translation widens its label rather than being cut.
    label->setFixedWidth(std::max(rowLabelWidth, label->sizeHint().width()));
    return label;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& placeholder)
{
    auto* edit = namedWidget<QLineEdit>(parent, name);
    edit->setPlaceholderText(placeholder);
    return edit;
}
}  // namespace

struct VgmExportSettingsDialog::Form
{
    QVBoxLayout* verticalLayout;
    QGroupBox* gd3GroupBox;
    QGroupBox* trackGroupBox;
    QLineEdit* titleEnLineEdit;
    QLineEdit* titleJpLineEdit;
    QLineEdit* authorEnLineEdit;
    QLineEdit* authorJpLineEdit;
    QGroupBox* gameGroupBox;
    QLineEdit* nameEnLineEdit;
    QLineEdit* nameJpLineEdit;
    QLineEdit* systemEnLineEdit;
    QLineEdit* systemJpLineEdit;
    QLineEdit* releaseDateLineEdit;
    QGroupBox* vgmFileGroupBox;
    QLineEdit* creatorLineEdit;
    QPlainTextEdit* notesPlainTextEdit;
    ExportTargetForm target;
    QDialogButtonBox* buttonBox;

    explicit Form(QDialog* dialog) : target(dialog, "VgmExportSettingsDialog", true)
    {
        const auto tr = [](const char* text) { return VgmExportSettingsDialog::tr(text); };
        dialog->setObjectName("VgmExportSettingsDialog");
        dialog->resize(507, 654);
        verticalLayout = new QVBoxLayout(dialog);

        gd3GroupBox = titledGroup(dialog, "gd3GroupBox", tr("GD3 tag"));
        gd3GroupBox->setCheckable(true);
        gd3GroupBox->setChecked(true);
        auto* gd3Grid = new QGridLayout(gd3GroupBox);
        gd3Grid->setSpacing(3);
        gd3Grid->setContentsMargins(6, 6, 6, 6);

        trackGroupBox = titledGroup(gd3GroupBox, "trackGroupBox", tr("Track"));
        auto* trackGrid = new QGridLayout(trackGroupBox);
        trackGrid->addWidget(rowLabel(trackGroupBox, "titleLabel", tr("Title")), 0, 0);
        titleEnLineEdit = lineEdit(trackGroupBox, "titleEnLineEdit", tr("English"));
        trackGrid->addWidget(titleEnLineEdit, 0, 1);
        titleJpLineEdit = lineEdit(trackGroupBox, "titleJpLineEdit", tr("Japanese"));
        trackGrid->addWidget(titleJpLineEdit, 0, 2);
        trackGrid->addWidget(rowLabel(trackGroupBox, "authorLabel", tr("Author")), 1, 0);
        authorEnLineEdit = lineEdit(trackGroupBox, "authorEnLineEdit", tr("English"));
        trackGrid->addWidget(authorEnLineEdit, 1, 1);
        authorJpLineEdit = lineEdit(trackGroupBox, "authorJpLineEdit", tr("Japanese"));
        trackGrid->addWidget(authorJpLineEdit, 1, 2);
        gd3Grid->addWidget(trackGroupBox, 0, 0, 1, 2);

        gameGroupBox = titledGroup(gd3GroupBox, "gameGroupBox", tr("Game"));
        auto* gameGrid = new QGridLayout(gameGroupBox);
        gameGrid->addWidget(rowLabel(gameGroupBox, "nameLabel", tr("Name")), 0, 0);
        nameEnLineEdit = lineEdit(gameGroupBox, "nameEnLineEdit", tr("English"));
        gameGrid->addWidget(nameEnLineEdit, 0, 1);
        nameJpLineEdit = lineEdit(gameGroupBox, "nameJpLineEdit", tr("Japanese"));
        gameGrid->addWidget(nameJpLineEdit, 0, 2);
        gameGrid->addWidget(rowLabel(gameGroupBox, "systemLabel", tr("System")), 1, 0);
        systemEnLineEdit = lineEdit(gameGroupBox, "systemEnLineEdit", tr("English"));
        systemEnLineEdit->setText(tr("NEC PC-9801"));
        gameGrid->addWidget(systemEnLineEdit, 1, 1);
        systemJpLineEdit = lineEdit(gameGroupBox, "systemJpLineEdit", tr("Japanese"));
        gameGrid->addWidget(systemJpLineEdit, 1, 2);
        gameGrid->addWidget(rowLabel(gameGroupBox, "releaseDateLabel", tr("Release date")), 2, 0);
        releaseDateLineEdit = namedWidget<QLineEdit>(gameGroupBox, "releaseDateLineEdit");
        gameGrid->addWidget(releaseDateLineEdit, 2, 1);
        gameGrid->setColumnStretch(1, 1);
        gameGrid->setColumnStretch(2, 1);
        gd3Grid->addWidget(gameGroupBox, 1, 0, 1, 2);

        vgmFileGroupBox = titledGroup(gd3GroupBox, "vgmFileGroupBox", tr("VGM file"));
        auto* fileGrid = new QGridLayout(vgmFileGroupBox);
        fileGrid->addWidget(rowLabel(vgmFileGroupBox, "creatorLabel", tr("Creator")), 0, 0);
        creatorLineEdit = namedWidget<QLineEdit>(vgmFileGroupBox, "creatorLineEdit");
        fileGrid->addWidget(creatorLineEdit, 0, 1);
        fileGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2, 1, 2);
        fileGrid->addWidget(rowLabel(vgmFileGroupBox, "notesLabel", tr("Notes")), 1, 0);
        notesPlainTextEdit = namedWidget<QPlainTextEdit>(vgmFileGroupBox, "notesPlainTextEdit");
        fileGrid->addWidget(notesPlainTextEdit, 2, 0, 1, 4);
        gd3Grid->addWidget(vgmFileGroupBox, 2, 0, 1, 2);
        gd3Grid->setRowStretch(0, 1);
        gd3Grid->setColumnStretch(0, 2);
        verticalLayout->addWidget(gd3GroupBox);

        verticalLayout->addWidget(target.groupBox);
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
        buttonBox->setObjectName("buttonBox");
        verticalLayout->addWidget(buttonBox);

        QList<QWidget*> order{gd3GroupBox,      titleEnLineEdit,     titleJpLineEdit, authorEnLineEdit,
                              authorJpLineEdit, nameEnLineEdit,      nameJpLineEdit,  systemEnLineEdit,
                              systemJpLineEdit, releaseDateLineEdit, creatorLineEdit, notesPlainTextEdit};
        for (QRadioButton* button : target.radioButtons())
            order << button;
        for (int i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }
};

VgmExportSettingsDialog::VgmExportSettingsDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Form>(this))
{
    setWindowTitle(tr("VGM export settings"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    for (QRadioButton* button : ui->target.radioButtons())
        connect(button, &QRadioButton::toggled, this, &VgmExportSettingsDialog::updateSupportInformation);
    updateSupportInformation();
}

VgmExportSettingsDialog::~VgmExportSettingsDialog() = default;

int VgmExportSettingsDialog::getTarget() const { return ui->target.target(); }

bool VgmExportSettingsDialog::isGD3Enabled() const { return ui->gd3GroupBox->isChecked(); }

GD3Tag VgmExportSettingsDialog::getGD3Tag() const
{
    return GD3TagBuilder::build({getTrackNameEn(), getTrackNameJp(), getGameNameEn(), getGameNameJp(),
                                 getSystemNameEn(), getSystemNameJp(), getAuthorEn(), getAuthorJp(), getReleaseDate(),
                                 getCreator(), getNotes()});
}

QString VgmExportSettingsDialog::getTrackNameEn() const { return ui->titleEnLineEdit->text(); }
QString VgmExportSettingsDialog::getTrackNameJp() const { return ui->titleJpLineEdit->text(); }
QString VgmExportSettingsDialog::getGameNameEn() const { return ui->nameEnLineEdit->text(); }
QString VgmExportSettingsDialog::getGameNameJp() const { return ui->nameJpLineEdit->text(); }
QString VgmExportSettingsDialog::getSystemNameEn() const { return ui->systemEnLineEdit->text(); }
QString VgmExportSettingsDialog::getSystemNameJp() const { return ui->systemJpLineEdit->text(); }
QString VgmExportSettingsDialog::getAuthorEn() const { return ui->authorEnLineEdit->text(); }
QString VgmExportSettingsDialog::getAuthorJp() const { return ui->authorJpLineEdit->text(); }
QString VgmExportSettingsDialog::getReleaseDate() const { return ui->releaseDateLineEdit->text(); }
QString VgmExportSettingsDialog::getCreator() const { return ui->creatorLineEdit->text(); }
QString VgmExportSettingsDialog::getNotes() const { return ui->notesPlainTextEdit->toPlainText(); }

void VgmExportSettingsDialog::updateSupportInformation() { ui->target.showSupport(tr("Yes"), tr("No")); }
