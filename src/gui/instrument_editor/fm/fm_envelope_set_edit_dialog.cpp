/*
 * Lets the user edit an ordered list that says what each number in an envelope text means, one row
 * for each number. The chosen types live in the rows' combo boxes alone: the constructor fills
 * them from the given set, the button slots add, move and remove rows, and getSet reads them back
 * from top to bottom. Each change of rows is followed by renumberFrom, which keeps the first
 * column equal to the row index.
 */
#include "gui/instrument_editor/fm/fm_envelope_set_edit_dialog.hpp"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QTreeWidget>
#include "gui/widgets/dialog_parts.hpp"

namespace
{
// Three general codes (Skip, AL, FB) and nine parameters for each of four operators: 3 + 4 * 9 =
// 39.
constexpr int typeCount = 39;
// The order must be that of the enum within each operator, because names are found by arithmetic
// on the code.
constexpr const char* operatorParameters[] = {"AR", "DR", "SR", "RR", "SL", "TL", "KS", "ML", "DT"};
}  // namespace

// Code 13 gives (13 - 3) / 9 = 1 with remainder 1, hence "DR2"; the last code, 38, gives "DT4". A
// code outside the range gives an empty string.
QString fmEnvelopeTextTypeName(FMEnvelopeTextType type)
{
    const int code = static_cast<int>(type);
    if (code == 0) return FMEnvelopeSetEditDialog::tr("Skip");
    if (code == 1) return "AL";
    if (code == 2) return "FB";
    if (code < 3 || code >= typeCount) return QString();
    const int operatorIndex = (code - 3) / 9;
    return QString("%1%2").arg(operatorParameters[(code - 3) % 9]).arg(operatorIndex + 1);
}

FMEnvelopeSetEditDialog::FMEnvelopeSetEditDialog(const std::vector<FMEnvelopeTextType>& set, QWidget* parent)
    : QDialog(parent)
{
    // The form comes first, because insertRow needs the tree widget to exist.
    setupForm();
    removeContextHelpButton(*this);
    for (size_t i = 0; i < set.size(); ++i)
        insertRow(static_cast<int>(i), set[i]);
}

FMEnvelopeSetEditDialog::~FMEnvelopeSetEditDialog() = default;

void FMEnvelopeSetEditDialog::setupForm()
{
    setObjectName("FMEnvelopeSetEditDialog");
    resize(400, 300);
    setWindowTitle(tr("Edit FM envelope set"));

    auto* gridLayout = named(new QGridLayout(this), "gridLayout");
    // The widgets are made without a parent; the layout is installed on the dialog and makes the
    // dialog their parent as they are added.
    gridLayout->addWidget(named(new QLabel(tr("Set digit types in the order of appearance.")), "label"), 0, 0, 1, 2);

    treeWidget = named(new QTreeWidget, "treeWidget");
    treeWidget->setColumnCount(2);
    treeWidget->setHeaderLabels({tr("Number"), tr("Type")});
    treeWidget->setRootIsDecorated(false);
    treeWidget->setUniformRowHeights(true);
    gridLayout->addWidget(treeWidget, 1, 0, 7, 1);

    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    upToolButton = named(new QToolButton, "upToolButton");
    upToolButton->setArrowType(Qt::UpArrow);
    // Up, down and remove act on the current row, so they start disabled until there is one.
    upToolButton->setEnabled(false);
    gridLayout->addWidget(upToolButton, 3, 1);
    downToolButton = named(new QToolButton, "downToolButton");
    downToolButton->setArrowType(Qt::DownArrow);
    downToolButton->setEnabled(false);
    gridLayout->addWidget(downToolButton, 4, 1);
    addPushButton = named(new QPushButton(tr("Add")), "addPushButton");
    gridLayout->addWidget(addPushButton, 5, 1);
    removePushButton = named(new QPushButton(tr("Remove")), "removePushButton");
    removePushButton->setEnabled(false);
    gridLayout->addWidget(removePushButton, 6, 1);

    gridLayout->addWidget(makeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel), 8, 0, 1, 2);

    setTabOrder(treeWidget, upToolButton);
    setTabOrder(upToolButton, downToolButton);
    setTabOrder(downToolButton, addPushButton);
    setTabOrder(addPushButton, removePushButton);

    // Connects the slots named on_, object name, signal name to the children found at this moment.
    // It must therefore run after the children are created and named, and renaming an object or
    // its slot breaks the link.
    QMetaObject::connectSlotsByName(this);
}

QComboBox* FMEnvelopeSetEditDialog::makeTypeComboBox(FMEnvelopeTextType type)
{
    auto* box = new QComboBox;
    // The code is stored as the entry's data, so reading a row back does not depend on the
    // translated text or the position in the list.
    for (int code = 0; code < typeCount; ++code)
        box->addItem(fmEnvelopeTextTypeName(static_cast<FMEnvelopeTextType>(code)), code);
    const int index = box->findData(static_cast<int>(type));
    box->setCurrentIndex(index < 0 ? 0 : index);  // a code no entry carries shows "Skip"
    return box;
}

void FMEnvelopeSetEditDialog::insertRow(int row, FMEnvelopeTextType type)
{
    auto* item = new QTreeWidgetItem;
    // The item has to be in the tree before a cell widget can be set for it.
    treeWidget->insertTopLevelItem(row, item);
    treeWidget->setItemWidget(item, 1, makeTypeComboBox(type));
    renumberFrom(row);
}

// Reads the stored code of the row's box; a row without a box counts as code 0, "Skip".
FMEnvelopeTextType FMEnvelopeSetEditDialog::typeAt(int row) const
{
    auto* box = qobject_cast<QComboBox*>(treeWidget->itemWidget(treeWidget->topLevelItem(row), 1));
    return static_cast<FMEnvelopeTextType>(box ? box->currentData().toInt() : 0);
}

// Rows above the given one keep their numbers, so only the rows from there on are rewritten.
// Counting starts at 0.
void FMEnvelopeSetEditDialog::renumberFrom(int row)
{
    for (int i = row; i < treeWidget->topLevelItemCount(); ++i)
        treeWidget->topLevelItem(i)->setText(0, QString::number(i));
}

// Exchanges row upper with the one below it. Both must exist, which the callers check first.
void FMEnvelopeSetEditDialog::swapRows(int upper)
{
    // An item taken out of the view loses its cell widget, so both rows get new boxes.
    const FMEnvelopeTextType upperType = typeAt(upper);
    // Both types are read before the item is taken out, as the lower row's choice is lost with its
    // box.
    const FMEnvelopeTextType lowerType = typeAt(upper + 1);
    QTreeWidgetItem* lower = treeWidget->takeTopLevelItem(upper + 1);
    // Moving the lower item up is enough: the other one slides down to upper + 1 by itself.
    treeWidget->insertTopLevelItem(upper, lower);
    treeWidget->setItemWidget(treeWidget->topLevelItem(upper), 1, makeTypeComboBox(lowerType));
    treeWidget->setItemWidget(treeWidget->topLevelItem(upper + 1), 1, makeTypeComboBox(upperType));
    renumberFrom(upper);
}

void FMEnvelopeSetEditDialog::setRowButtonsEnabled(bool enabled)
{
    upToolButton->setEnabled(enabled);
    downToolButton->setEnabled(enabled);
    removePushButton->setEnabled(enabled);
}

void FMEnvelopeSetEditDialog::on_upToolButton_clicked()
{
    const int row = treeWidget->indexOfTopLevelItem(treeWidget->currentItem());
    // Covers the first row, which cannot go higher, and the index -1 given when there is no
    // current item.
    if (row <= 0) return;
    swapRows(row - 1);
    // The moved row stays current, so repeated clicks carry the same entry further.
    treeWidget->setCurrentItem(treeWidget->topLevelItem(row - 1));
}

void FMEnvelopeSetEditDialog::on_downToolButton_clicked()
{
    const int row = treeWidget->indexOfTopLevelItem(treeWidget->currentItem());
    // Stops at the last row, since swapRows needs a row below.
    if (row < 0 || row >= treeWidget->topLevelItemCount() - 1) return;
    swapRows(row);
    treeWidget->setCurrentItem(treeWidget->topLevelItem(row + 1));
}

void FMEnvelopeSetEditDialog::on_addPushButton_clicked()
{
    const int current = treeWidget->indexOfTopLevelItem(treeWidget->currentItem());
    // The new row goes in at the current position and pushes that row down: with row 2 current,
    // the new one becomes 2 and the old one 3. Without a current row it goes to the top.
    const int row = current < 0 ? 0 : current;
    insertRow(row, FMEnvelopeTextType::SKIP);
    treeWidget->setCurrentItem(treeWidget->topLevelItem(row));
    setRowButtonsEnabled(true);
}

void FMEnvelopeSetEditDialog::on_removePushButton_clicked()
{
    const int row = treeWidget->indexOfTopLevelItem(treeWidget->currentItem());
    if (row < 0) return;
    // Taking an item out hands its ownership to the caller, so it must be deleted here.
    delete treeWidget->takeTopLevelItem(row);
    renumberFrom(row);
    if (treeWidget->topLevelItemCount() == 0) setRowButtonsEnabled(false);
}

void FMEnvelopeSetEditDialog::on_treeWidget_itemSelectionChanged()
{
    setRowButtonsEnabled(treeWidget->currentItem() != nullptr);
}

// Rows set to "Skip" are kept in the result, so an entry's index stays the position of its number
// in the text.
std::vector<FMEnvelopeTextType> FMEnvelopeSetEditDialog::getSet() const
{
    std::vector<FMEnvelopeTextType> set;
    for (int row = 0; row < treeWidget->topLevelItemCount(); ++row)
        set.push_back(typeAt(row));
    return set;
}
