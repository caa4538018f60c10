/*
 * Lets the user edit a module's tick rate, mixer and songs on widgets, and writes the result back
 * in one step. The constructor builds the widgets through Form, connects the slots by object name
 * and then loads the module's values. A tree row keeps, as hidden data, the number its song had
 * when the dialog opened, or SongListPlan::newSong for an inserted one, so moving and removing
 * rows touches nothing but the tree. onAccepted reads the rows from top to bottom and passes them
 * to SongListPlan.
 */
#include "gui/dialogs/module_properties_dialog.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>
#include <utility>
#include <vector>
#include "gui/widgets/dialog_parts.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/song_list_plan.hpp"

namespace
{
// The number and type columns also hold a value under Qt::UserRole: the song's number at loading
// and its SongType. Code reads those values back; the visible text of these two columns is for
// display.
enum SongColumn
{
    NUMBER_COLUMN = 0,
    TITLE_COLUMN = 1,
    TYPE_COLUMN = 2
};

// The names are plain source text; the constructor translates them for the combo box. The map is
// sorted by key, so the combo box lists the types in the order of their enum values.
const std::map<SongType, QString>& songTypeNames()
{
    static const std::map<SongType, QString> names{{SongType::STANDARD, "Standard"},
                                                   {SongType::FM3CH_EXPANDED, "FM3ch expanded"}};
    return names;
}

// A type without an entry in the map gives an empty string, so its row shows a blank type while
// the hidden value stays intact.
QString songTypeName(int type)
{
    const auto found = songTypeNames().find(static_cast<SongType>(type));
    return found == songTypeNames().end() ? QString() : found->second;
}

QLabel* levelLabel(QWidget* parent, const char* name)
{
    auto* label = named(new QLabel(parent), name);
    label->setFrameShape(QFrame::WinPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setText("+0.0dB");
    return label;
}

QLabel* captionLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = named(new QLabel(parent), name);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The format forces a sign and one decimal: 3 becomes "+3.0dB" and -2.5 becomes "-2.5dB". The
// rounding affects the label alone, since the exact levels stay in the dialog's members.
QString levelText(double dB) { return QString::asprintf("%+.1fdB", dB); }
}  // namespace

// Holds plain pointers to the widgets; Qt's parent-child ownership deletes them with the dialog.
// The object names are part of the wiring: connectSlotsByName pairs a slot such as
// on_updateButton_clicked with the child named "updateButton", so renaming one side alone breaks
// the connection.
struct ModulePropertiesDialog::Form
{
    QGroupBox* tickFrequencyGroupBox;
    QRadioButton* ntscRadioButton;
    QRadioButton* palRadioButton;
    QRadioButton* customTickFreqRadioButton;
    QSpinBox* customTickFreqSpinBox;
    QButtonGroup* tickFreqButtonGroup;
    QGroupBox* mixerGroupBox;
    QComboBox* mixerTypeComboBox;
    QGroupBox* mixerCustomGroupBox;
    QLabel* customMixerFMLevelLabel;
    QLabel* customMixerSSGLevelLabel;
    QPushButton* customMixerSetPushButton;
    QGroupBox* songCtrlGroupBox;
    QTreeWidget* songTreeWidget;
    QToolButton* upToolButton;
    QToolButton* downToolButton;
    QPushButton* removePushButton;
    QGroupBox* sngGroupBox;
    QLineEdit* sngTitleLineEdit;
    QComboBox* sngTypeComboBox;
    QPushButton* insertPushButton;
    QPushButton* updateButton;
    QDialogButtonBox* buttonBox;

    explicit Form(QDialog* dialog)
    {
        // Form is not a QObject, so this lambda looks the texts up in the dialog's own translation
        // context.
        const auto tr = [](const char* text) { return ModulePropertiesDialog::tr(text); };
        dialog->setObjectName("ModulePropertiesDialog");
        dialog->resize(417, 491);
        auto* verticalLayout = new QVBoxLayout(dialog);

        tickFrequencyGroupBox = named(new QGroupBox(dialog), "tickFrequencyGroupBox");
        tickFrequencyGroupBox->setTitle(tr("Tick frequency"));
        auto* tickLayout = new QHBoxLayout(tickFrequencyGroupBox);
        ntscRadioButton = named(new QRadioButton(tickFrequencyGroupBox), "ntscRadioButton");
        ntscRadioButton->setText(tr("60Hz (NTSC)"));
        ntscRadioButton->setChecked(true);
        tickLayout->addWidget(ntscRadioButton);
        palRadioButton = named(new QRadioButton(tickFrequencyGroupBox), "palRadioButton");
        palRadioButton->setText(tr("50Hz (PAL)"));
        tickLayout->addWidget(palRadioButton);
        auto* customLayout = new QHBoxLayout;
        customLayout->setSpacing(0);
        customTickFreqRadioButton = named(new QRadioButton(tickFrequencyGroupBox), "customTickFreqRadioButton");
        customTickFreqRadioButton->setText(tr("Custom"));
        customLayout->addWidget(customTickFreqRadioButton);
        customTickFreqSpinBox = named(new QSpinBox(tickFrequencyGroupBox), "customTickFreqSpinBox");
        customTickFreqSpinBox->setSuffix(tr("Hz"));
        // QSpinBox clamps to this range, so a loaded rate of 600 would show as 511.
        customTickFreqSpinBox->setRange(1, 511);
        customTickFreqSpinBox->setValue(60);
        customLayout->addWidget(customTickFreqSpinBox);
        tickLayout->addLayout(customLayout);
        // The group lets one button at a time be checked, which is why onAccepted can take
        // "neither NTSC nor PAL" to mean Custom.
        tickFreqButtonGroup = new QButtonGroup(dialog);
        tickFreqButtonGroup->setObjectName("tickFreqButtonGroup");
        for (QRadioButton* button : {ntscRadioButton, palRadioButton, customTickFreqRadioButton})
            tickFreqButtonGroup->addButton(button);
        verticalLayout->addWidget(tickFrequencyGroupBox);

        mixerGroupBox = named(new QGroupBox(dialog), "mixerGroupBox");
        mixerGroupBox->setTitle(tr("Mixer"));
        mixerGroupBox->setCheckable(true);
        mixerGroupBox->setChecked(true);
        auto* mixerLayout = new QVBoxLayout(mixerGroupBox);
        mixerTypeComboBox = named(new QComboBox(mixerGroupBox), "mixerTypeComboBox");
        // The order of the items is fixed by the module's mixer type: item i stands for type i +
        // 1, and type 0 is the unchecked group box. "Custom" must stay first, because the index
        // handler tests for 0 and onAccepted for type 1.
        for (const char* item :
             {"Custom", "PC-9821 with PC-9801-86", "PC-9821 with Speak Board", "PC-88VA2", "PC-8801mkIISR"})
            mixerTypeComboBox->addItem(tr(item));
        // No slot is connected yet, so this change does not reach the index handler, and the
        // custom box is disabled by hand below. Starting at 1 also matters later: loading a custom
        // mixer then changes the index from 1 to 0, which fires the handler and enables that box.
        mixerTypeComboBox->setCurrentIndex(1);
        mixerLayout->addWidget(mixerTypeComboBox);
        mixerCustomGroupBox = named(new QGroupBox(mixerGroupBox), "mixerCustomGroupBox");
        mixerCustomGroupBox->setTitle(tr("Custom mixer"));
        mixerCustomGroupBox->setEnabled(false);
        auto* customMixerLayout = new QHBoxLayout(mixerCustomGroupBox);
        customMixerLayout->addWidget(captionLabel(mixerCustomGroupBox, "customMixerFMLabel", tr("FM")));
        customMixerFMLevelLabel = levelLabel(mixerCustomGroupBox, "customMixerFMLevelLabel");
        customMixerLayout->addWidget(customMixerFMLevelLabel);
        customMixerLayout->addWidget(captionLabel(mixerCustomGroupBox, "customMixerSSGLabel", tr("SSG")));
        customMixerSSGLevelLabel = levelLabel(mixerCustomGroupBox, "customMixerSSGLevelLabel");
        customMixerLayout->addWidget(customMixerSSGLevelLabel);
        customMixerSetPushButton = named(new QPushButton(mixerCustomGroupBox), "customMixerSetPushButton");
        customMixerSetPushButton->setText(tr("Set"));
        customMixerLayout->addWidget(customMixerSetPushButton);
        mixerLayout->addWidget(mixerCustomGroupBox);
        verticalLayout->addWidget(mixerGroupBox);

        buildSongControl(dialog, tr);
        verticalLayout->addWidget(songCtrlGroupBox);

        buttonBox = makeButtonBox(*dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);

        QWidget* order[] = {ntscRadioButton,          palRadioButton,   customTickFreqRadioButton,
                            customTickFreqSpinBox,    mixerGroupBox,    mixerTypeComboBox,
                            customMixerSetPushButton, songTreeWidget,   upToolButton,
                            downToolButton,           removePushButton, sngTitleLineEdit,
                            sngTypeComboBox,          insertPushButton, updateButton};
        // setTabOrder links two widgets at a time, so the array is walked in overlapping pairs. It
        // needs all the widgets to exist, hence its place after buildSongControl.
        for (std::size_t i = 1; i < std::size(order); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }

    // A template because the translator passed in is a lambda, whose type has no name. It creates
    // songCtrlGroupBox, which the constructor adds to the dialog's layout afterwards.
    template <typename Translate>
    void buildSongControl(QDialog* dialog, const Translate& tr)
    {
        songCtrlGroupBox = named(new QGroupBox(dialog), "songCtrlGroupBox");
        songCtrlGroupBox->setTitle(tr("Song control"));
        auto* grid = new QGridLayout(songCtrlGroupBox);
        songTreeWidget = named(new QTreeWidget(songCtrlGroupBox), "songTreeWidget");
        songTreeWidget->setColumnCount(3);
        songTreeWidget->setHeaderLabels({tr("Number"), tr("Title"), tr("Song type")});
        songTreeWidget->setRootIsDecorated(false);
        // The tree spans rows 0 to 4 of the left column. On its right, the expanding spacer in row
        // 1 pushes the arrows and the Remove button down to rows 2 to 4; the song editor takes row
        // 5 across both columns.
        grid->addWidget(songTreeWidget, 0, 0, 5, 1);
        grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
        const auto arrow = [this](const char* name, Qt::ArrowType type) {
            auto* button = named(new QToolButton(songCtrlGroupBox), name);
            button->setArrowType(type);
            button->setEnabled(false);
            button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
            return button;
        };
        upToolButton = arrow("upToolButton", Qt::UpArrow);
        grid->addWidget(upToolButton, 2, 1);
        downToolButton = arrow("downToolButton", Qt::DownArrow);
        grid->addWidget(downToolButton, 3, 1);
        removePushButton = named(new QPushButton(songCtrlGroupBox), "removePushButton");
        removePushButton->setText(tr("Remove"));
        removePushButton->setEnabled(false);
        grid->addWidget(removePushButton, 4, 1);

        sngGroupBox = named(new QGroupBox(songCtrlGroupBox), "sngGroupBox");
        sngGroupBox->setTitle(tr("Song"));
        auto* songGrid = new QGridLayout(sngGroupBox);
        auto* titleLabel = named(new QLabel(sngGroupBox), "sngTitleLabel");
        titleLabel->setText(tr("Title"));
        songGrid->addWidget(titleLabel, 0, 0);
        sngTitleLineEdit = named(new QLineEdit(sngGroupBox), "sngTitleLineEdit");
        sngTitleLineEdit->setPlaceholderText(tr("Untitled"));
        songGrid->addWidget(sngTitleLineEdit, 0, 1);
        auto* typeLabel = named(new QLabel(sngGroupBox), "sngTypeLabel");
        typeLabel->setText(tr("Song type"));
        songGrid->addWidget(typeLabel, 1, 0);
        sngTypeComboBox = named(new QComboBox(sngGroupBox), "sngTypeComboBox");
        songGrid->addWidget(sngTypeComboBox, 1, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        insertPushButton = named(new QPushButton(sngGroupBox), "insertPushButton");
        insertPushButton->setText(tr("Insert"));
        insertPushButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        buttons->addWidget(insertPushButton, 0, Qt::AlignRight);
        updateButton = named(new QPushButton(sngGroupBox), "updateButton");
        updateButton->setText(tr("Update"));
        buttons->addWidget(updateButton);
        songGrid->addLayout(buttons, 2, 1);
        grid->addWidget(sngGroupBox, 5, 0, 1, 2);
    }
};

// The controller must still be alive while the constructor runs, as the initial values are read
// from it.
ModulePropertiesDialog::ModulePropertiesDialog(std::weak_ptr<HalvorQuintet> newCore, double newConfigFmLevel,
                                               double newConfigSsgLevel, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Form>(this)), core(std::move(newCore)), configFmLevel(newConfigFmLevel),
      configSsgLevel(newConfigSsgLevel)
{
    setWindowTitle(tr("Module properties"));
    // Has to come after Form has named the widgets, and before the values are loaded, so that
    // loading a custom mixer reaches on_mixerTypeComboBox_currentIndexChanged.
    QMetaObject::connectSlotsByName(this);
    removeContextHelpButton(*this);

    const int frequency = this->core.lock()->getModuleTickFrequency();
    // Set for the standard rates too, so that switching to Custom starts from the current rate. A
    // rate of 50 checks PAL and 75 checks Custom.
    ui->customTickFreqSpinBox->setValue(frequency);
    if (frequency == 50) {
        ui->palRadioButton->setChecked(true);
    } else if (frequency == 60) {
        ui->ntscRadioButton->setChecked(true);
    } else {
        ui->customTickFreqRadioButton->setChecked(true);
    }

    const int mixerType = this->core.lock()->getModuleMixerType();
    // Type 0 means no mixer and has no item of its own. Other types sit one index lower: type 3
    // selects index 2, "PC-9821 with Speak Board".
    if (mixerType != 0) {
        ui->mixerGroupBox->setChecked(true);
        ui->mixerTypeComboBox->setCurrentIndex(mixerType - 1);
    } else {
        ui->mixerGroupBox->setChecked(false);
    }
    setCustomMixerLevels(this->core.lock()->getModuleCustomMixerFMLevel(),
                         this->core.lock()->getModuleCustomMixerSSGLevel());

    ui->songTreeWidget->header()->setSectionResizeMode(NUMBER_COLUMN, QHeaderView::ResizeToContents);
    const auto songCount = static_cast<int>(this->core.lock()->getSongCount());
    // Row and song number are equal at this point, so i serves as both the position and the number
    // the row remembers.
    for (int i = 0; i < songCount; ++i) {
        const auto shared = this->core.lock();
        insertSongItem(i, QString::fromStdString(shared->getSongTitle(i)),
                       static_cast<int>(shared->getSongLayout(i).type), i);
    }

    // The type value travels as item data, so inserting, updating and selecting a song do not
    // depend on the translated text or on the item order.
    for (const auto& [type, name] : songTypeNames())
        ui->sngTypeComboBox->addItem(QCoreApplication::translate("SongType", name.toUtf8().constData()),
                                     static_cast<int>(type));
}

// Defined here because unique_ptr can delete a Form only where that type is complete.
ModulePropertiesDialog::~ModulePropertiesDialog() = default;

// Changes the stored levels and their labels together. onAccepted takes the levels from the
// members, so changing a label alone would have no effect on the module.
void ModulePropertiesDialog::setCustomMixerLevels(double fm, double ssg)
{
    customFmLevel = fm;
    customSsgLevel = ssg;
    ui->customMixerFMLevelLabel->setText(levelText(fm));
    ui->customMixerSSGLevelLabel->setText(levelText(ssg));
}

// Puts a row at `position`, from 0 to the current row count, and the tree takes ownership of the
// item. `number` is the hidden song number, not the one displayed: inserting a new song at row 1
// of three makes the old rows 1 and 2 show 2 and 3, yet they still remember 1 and 2.
void ModulePropertiesDialog::insertSongItem(int position, const QString& title, int type, int number)
{
    auto* item = new QTreeWidgetItem;
    item->setData(NUMBER_COLUMN, Qt::UserRole, number);
    item->setText(TITLE_COLUMN, title);
    item->setText(TYPE_COLUMN, songTypeName(type));
    item->setData(TYPE_COLUMN, Qt::UserRole, type);
    ui->songTreeWidget->insertTopLevelItem(position, item);
    renumberSongItems(position);
    updateSongControlButtons();
}

// Works for neighbours only, with `second` equal to `first` + 1: the lower row is taken out and
// put back above the upper one. With rows A, B, C, the call (1, 2) takes C and inserts it at 1,
// giving A, C, B. Callers set the current row again afterwards.
void ModulePropertiesDialog::swapSongItems(int first, int second)
{
    QTreeWidget* tree = ui->songTreeWidget;
    QTreeWidgetItem* lower = tree->takeTopLevelItem(second);
    tree->insertTopLevelItem(first, lower);
    renumberSongItems(first);
}

// Shows the row index, counted from 0. Rows above `from` have not shifted and are skipped, and the
// hidden song numbers are left alone.
void ModulePropertiesDialog::renumberSongItems(int from)
{
    for (int row = from; row < ui->songTreeWidget->topLevelItemCount(); ++row)
        ui->songTreeWidget->topLevelItem(row)->setText(NUMBER_COLUMN, QString::number(row));
}

// Must run after the row count or the current row changes. Moving and removing need a current row
// and at least two rows. The arrows stay enabled on the first and last row, where their handlers
// simply return.
void ModulePropertiesDialog::updateSongControlButtons()
{
    const int count = ui->songTreeWidget->topLevelItemCount();
    const bool movable = ui->songTreeWidget->currentItem() && count > 1;
    ui->upToolButton->setEnabled(movable);
    ui->downToolButton->setEnabled(movable);
    ui->removePushButton->setEnabled(movable);
    // A module file holds no more songs than this.
    ui->insertPushButton->setEnabled(count < SongListPlan::maxSongs);
}

void ModulePropertiesDialog::on_mixerTypeComboBox_currentIndexChanged(int index)
{
    ui->mixerCustomGroupBox->setEnabled(index == 0);
}

void ModulePropertiesDialog::on_customMixerSetPushButton_clicked()
{
    setCustomMixerLevels(configFmLevel, configSsgLevel);
}

// Copies the current row into the editor, replacing text that was typed there but not applied. If
// the combo box has no entry for the row's type, it keeps its previous choice.
void ModulePropertiesDialog::on_songTreeWidget_itemSelectionChanged()
{
    if (QTreeWidgetItem* item = ui->songTreeWidget->currentItem()) {
        ui->sngTitleLineEdit->setText(item->text(TITLE_COLUMN));
        const int index = ui->sngTypeComboBox->findData(item->data(TYPE_COLUMN, Qt::UserRole));
        if (index >= 0) ui->sngTypeComboBox->setCurrentIndex(index);
    }
    updateSongControlButtons();
}

void ModulePropertiesDialog::on_upToolButton_clicked()
{
    QTreeWidget* tree = ui->songTreeWidget;
    const int row = tree->indexOfTopLevelItem(tree->currentItem());
    // Covers both the top row, 0, and the -1 that stands for no current row.
    if (row <= 0) return;
    swapSongItems(row - 1, row);
    // Keeps the moved song current, so that repeated clicks carry it further up.
    tree->setCurrentItem(tree->topLevelItem(row - 1));
}

void ModulePropertiesDialog::on_downToolButton_clicked()
{
    QTreeWidget* tree = ui->songTreeWidget;
    const int row = tree->indexOfTopLevelItem(tree->currentItem());
    if (row < 0 || row >= tree->topLevelItemCount() - 1) return;
    // The row below is lifted over the current one, which leaves the current song at row + 1.
    swapSongItems(row, row + 1);
    tree->setCurrentItem(tree->topLevelItem(row + 1));
}

void ModulePropertiesDialog::on_removePushButton_clicked()
{
    QTreeWidget* tree = ui->songTreeWidget;
    QTreeWidgetItem* item = tree->currentItem();
    if (!item || tree->topLevelItemCount() <= 1) return;
    const int row = tree->indexOfTopLevelItem(item);
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here. The row
    // index is read beforehand because the item has no place in the tree afterwards.
    delete tree->takeTopLevelItem(row);
    renumberSongItems(row);
    updateSongControlButtons();
}

// The new song goes in front of the current row, or at the end if there is none. With row 2
// current, it becomes row 2 and the old one moves to 3. Making it current then triggers the
// selection handler, which refreshes the buttons.
void ModulePropertiesDialog::on_insertPushButton_clicked()
{
    QTreeWidget* tree = ui->songTreeWidget;
    if (tree->topLevelItemCount() >= SongListPlan::maxSongs) return;
    QTreeWidgetItem* current = tree->currentItem();
    const int position = current ? tree->indexOfTopLevelItem(current) : tree->topLevelItemCount();
    insertSongItem(position, ui->sngTitleLineEdit->text(), ui->sngTypeComboBox->currentData().toInt(),
                   SongListPlan::newSong);
    tree->setCurrentItem(tree->topLevelItem(position));
}

// Leaves the hidden song number unchanged, so the row still refers to the same song after its
// title or type is edited.
void ModulePropertiesDialog::on_updateButton_clicked()
{
    QTreeWidgetItem* item = ui->songTreeWidget->currentItem();
    if (!item) return;
    const int type = ui->sngTypeComboBox->currentData().toInt();
    item->setText(TITLE_COLUMN, ui->sngTitleLineEdit->text());
    item->setText(TYPE_COLUMN, songTypeName(type));
    item->setData(TYPE_COLUMN, Qt::UserRole, type);
}

void ModulePropertiesDialog::onAccepted()
{
    const std::shared_ptr<HalvorQuintet> shared = core.lock();
    // If the controller is already gone, the edits are dropped.
    if (!shared) return;

    if (ui->ntscRadioButton->isChecked()) {
        shared->setModuleTickFrequency(60);
    } else if (ui->palRadioButton->isChecked()) {
        shared->setModuleTickFrequency(50);
    } else {
        // The module gets just the number, so a custom rate of 60 is shown as NTSC when a dialog
        // next loads it.
        shared->setModuleTickFrequency(ui->customTickFreqSpinBox->value());
    }

    if (ui->mixerGroupBox->isChecked()) {
        // Reverses the shift made at loading: index 0 is type 1, the custom mixer. The two custom
        // levels are written for that type alone; with another mixer chosen, a change made by the
        // Set button is discarded.
        const int type = ui->mixerTypeComboBox->currentIndex() + 1;
        shared->setModuleMixerType(type);
        if (type == 1) {
            shared->setModuleCustomMixerFMLevel(customFmLevel);
            shared->setModuleCustomMixerSSGLevel(customSsgLevel);
        }
    } else {
        shared->setModuleMixerType(0);
    }

    // The order of the rows is the new song order. Take songs 0, 1 and 2: removing 0, moving 2 up
    // and then inserting a song while 2 is current gives rows numbered newSong, 2, 1, and no row
    // mentions song 0.
    std::vector<SongListRow> rows;
    for (int row = 0; row < ui->songTreeWidget->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = ui->songTreeWidget->topLevelItem(row);
        rows.push_back({item->data(NUMBER_COLUMN, Qt::UserRole).toInt(), item->text(TITLE_COLUMN).toStdString(),
                        static_cast<SongType>(item->data(TYPE_COLUMN, Qt::UserRole).toInt())});
    }
    SongListPlan(std::move(rows)).apply(*shared);
}
