/*
 * Builds the VGM settings window and returns its GD3 texts, the tag switch and the chosen target.
 * Form creates the widgets, which the dialog owns as their parent, and keeps pointers that the
 * getters read on demand. getGD3Tag collects the single text getters and passes them to
 * GD3TagBuilder. A change in the target part runs updateSupportInformation, which the constructor
 * also calls once for the first display.
 */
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
#include "gui/widgets/dialog_parts.hpp"
#include "gui/dialogs/export_target_form.hpp"
#include "gui/dialogs/gd3_tag_builder.hpp"

namespace
{
// Least width of the captions in column 0, in pixels, so that the edits of separate group boxes
// begin at the same place.
constexpr int rowLabelWidth = 70;

QGroupBox* titledGroup(QWidget* parent, const char* name, const QString& title)
{
    auto* box = named(new QGroupBox(parent), name);
    box->setTitle(title);
    return box;
}

QLabel* rowLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = named(new QLabel(parent), name);
    // The text has to be set before the width is worked out, because sizeHint measures it: a hint
    // of 95 gives 95, one of 40 gives 70.
    label->setText(text);
    // The rows line up at this width; a longer translation widens its label rather than being cut.
    label->setFixedWidth(std::max(rowLabelWidth, label->sizeHint().width()));
    return label;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& placeholder)
{
    // The placeholder given below shows only while the edit is empty and is not part of text(), so
    // it can't end up in the tag.
    auto* edit = named(new QLineEdit(parent), name);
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

    /// The names and caption of a row with an English and a Japanese text.
    struct TextRow
    {
        const char* labelName;
        // Source text, not yet translated; addTextRow passes it to tr.
        const char* caption;
        const char* enName;
        const char* jpName;
    };

    // Creates the label, the English edit and the Japanese edit in columns 0 to 2 of the row. The
    // edits come back through the pointer references, which the constructor binds to Form's
    // members. The grid must already be installed on its group box, as parentWidget() supplies the
    // parent of the new widgets.
    static void addTextRow(QGridLayout* grid, int row, const TextRow& names, QLineEdit*& en, QLineEdit*& jp)
    {
        QWidget* group = grid->parentWidget();
        grid->addWidget(rowLabel(group, names.labelName, VgmExportSettingsDialog::tr(names.caption)), row, 0);
        en = lineEdit(group, names.enName, VgmExportSettingsDialog::tr("English"));
        grid->addWidget(en, row, 1);
        jp = lineEdit(group, names.jpName, VgmExportSettingsDialog::tr("Japanese"));
        grid->addWidget(jp, row, 2);
    }

    explicit Form(QDialog* dialog) : target(dialog, "VgmExportSettingsDialog", true)
    {
        const auto tr = [](const char* text) { return VgmExportSettingsDialog::tr(text); };
        dialog->setObjectName("VgmExportSettingsDialog");
        dialog->resize(507, 654);
        verticalLayout = new QVBoxLayout(dialog);

        gd3GroupBox = titledGroup(dialog, "gd3GroupBox", tr("GD3 tag"));
        // Unchecking a checkable box disables the groups inside it but keeps their texts, so
        // getGD3Tag still returns them.
        gd3GroupBox->setCheckable(true);
        gd3GroupBox->setChecked(true);
        auto* gd3Grid = new QGridLayout(gd3GroupBox);
        gd3Grid->setSpacing(3);
        gd3Grid->setContentsMargins(6, 6, 6, 6);

        trackGroupBox = titledGroup(gd3GroupBox, "trackGroupBox", tr("Track"));
        auto* trackGrid = new QGridLayout(trackGroupBox);
        addTextRow(trackGrid, 0, {"titleLabel", "Title", "titleEnLineEdit", "titleJpLineEdit"}, titleEnLineEdit,
                   titleJpLineEdit);
        addTextRow(trackGrid, 1, {"authorLabel", "Author", "authorEnLineEdit", "authorJpLineEdit"}, authorEnLineEdit,
                   authorJpLineEdit);
        gd3Grid->addWidget(trackGroupBox, 0, 0, 1, 2);

        gameGroupBox = titledGroup(gd3GroupBox, "gameGroupBox", tr("Game"));
        auto* gameGrid = new QGridLayout(gameGroupBox);
        addTextRow(gameGrid, 0, {"nameLabel", "Name", "nameEnLineEdit", "nameJpLineEdit"}, nameEnLineEdit,
                   nameJpLineEdit);
        addTextRow(gameGrid, 1, {"systemLabel", "System", "systemEnLineEdit", "systemJpLineEdit"}, systemEnLineEdit,
                   systemJpLineEdit);
        // Has to follow the addTextRow call that sets systemEnLineEdit.
        systemEnLineEdit->setText(tr("NEC PC-9801"));
        gameGrid->addWidget(rowLabel(gameGroupBox, "releaseDateLabel", tr("Release date")), 2, 0);
        releaseDateLineEdit = named(new QLineEdit(gameGroupBox), "releaseDateLineEdit");
        gameGrid->addWidget(releaseDateLineEdit, 2, 1);
        // Equal stretch lets the English and Japanese columns share the spare width evenly.
        gameGrid->setColumnStretch(1, 1);
        gameGrid->setColumnStretch(2, 1);
        gd3Grid->addWidget(gameGroupBox, 1, 0, 1, 2);

        vgmFileGroupBox = titledGroup(gd3GroupBox, "vgmFileGroupBox", tr("VGM file"));
        auto* fileGrid = new QGridLayout(vgmFileGroupBox);
        fileGrid->addWidget(rowLabel(vgmFileGroupBox, "creatorLabel", tr("Creator")), 0, 0);
        creatorLineEdit = named(new QLineEdit(vgmFileGroupBox), "creatorLineEdit");
        fileGrid->addWidget(creatorLineEdit, 0, 1);
        fileGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2, 1, 2);
        fileGrid->addWidget(rowLabel(vgmFileGroupBox, "notesLabel", tr("Notes")), 1, 0);
        notesPlainTextEdit = named(new QPlainTextEdit(vgmFileGroupBox), "notesPlainTextEdit");
        // The notes go under their caption and span four columns, the width taken above by the
        // creator's label, edit and spacer.
        fileGrid->addWidget(notesPlainTextEdit, 2, 0, 1, 4);
        gd3Grid->addWidget(vgmFileGroupBox, 2, 0, 1, 2);
        gd3Grid->setRowStretch(0, 1);
        gd3Grid->setColumnStretch(0, 2);
        verticalLayout->addWidget(gd3GroupBox);

        verticalLayout->addWidget(target.groupBox);
        buttonBox = makeButtonBox(*dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);

        // Runs down the form, each English edit before its Japanese one, and then into the target
        // buttons; the last loop links each widget to the one before it.
        QList<QWidget*> order{gd3GroupBox,      titleEnLineEdit,     titleJpLineEdit, authorEnLineEdit,
                              authorJpLineEdit, nameEnLineEdit,      nameJpLineEdit,  systemEnLineEdit,
                              systemJpLineEdit, releaseDateLineEdit, creatorLineEdit, notesPlainTextEdit};
        for (QRadioButton* button : target.radioButtons())
            order << button;
        for (int i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }
};

// Form needs a constructed QDialog as parent, which the base initializer provides. The closing
// call shows the support of the initial target, as no change has been signalled yet.
VgmExportSettingsDialog::VgmExportSettingsDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Form>(this))
{
    setWindowTitle(tr("VGM export settings"));
    removeContextHelpButton(*this);
    ui->target.connectChanges(this, &VgmExportSettingsDialog::updateSupportInformation);
    updateSupportInformation();
}

// Has to come after Form's definition, since destroying ui needs the complete type.
VgmExportSettingsDialog::~VgmExportSettingsDialog() = default;

int VgmExportSettingsDialog::getTarget() const { return ui->target.target(); }

bool VgmExportSettingsDialog::isGD3Enabled() const { return ui->gd3GroupBox->isChecked(); }

GD3Tag VgmExportSettingsDialog::getGD3Tag() const
{
    // Filled by position in the GD3 order, where the authors follow the systems although the form
    // shows them below the title. The getters all return QString, so no type error would tell of a
    // swapped pair.
    return GD3TagBuilder::build({getTrackNameEn(), getTrackNameJp(), getGameNameEn(), getGameNameJp(),
                                 getSystemNameEn(), getSystemNameJp(), getAuthorEn(), getAuthorJp(), getReleaseDate(),
                                 getCreator(), getNotes()});
}

// The title edits hold the track names and the name edits the game names, so these getters are not
// called after their widgets.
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
// Line breaks in the notes come back as "\n".
QString VgmExportSettingsDialog::getNotes() const { return ui->notesPlainTextEdit->toPlainText(); }

void VgmExportSettingsDialog::updateSupportInformation() { ui->target.showSupport(tr("Yes"), tr("No")); }
