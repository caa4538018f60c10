/*
 * Fills a three-column table from effectListRows() once, in the constructor, and then fits the
 * columns and rows to the texts. The order of the steps matters: the form creates the table, the
 * rows supply the texts, and only then can they be measured.
 */
#include "gui/dialogs/effect_list_dialog.hpp"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include "gui/widgets/dialog_parts.hpp"
#include "gui/dialogs/effect_list_rows.hpp"
#include "gui/display_names/effect_description.hpp"

EffectListDialog::EffectListDialog(QWidget* parent) : QDialog(parent)
{
    setupForm();
    removeContextHelpButton(*this);
    // These widths act as minimums, since fitTexts() never goes below the current width.
    tableWidget->setColumnWidth(0, 50);
    tableWidget->setColumnWidth(1, 100);
    for (const EffectListRow& row : effectListRows())
        addRow(row);
    fitTexts();
}

void EffectListDialog::fitTexts()
{
    // The effect and track-type columns are widened to their longest text, whatever the
    // font; descriptions wrap in the column that takes the rest of the width, and every
    // row is as high as its wrapped description.
    const QAbstractItemView& view = *tableWidget;
    // The widest of three wins: with a current width of 50, a longest cell of 62 and a header of
    // 55, the column becomes 62.
    for (int column : {0, 1})
        tableWidget->setColumnWidth(column, std::max({tableWidget->columnWidth(column), view.sizeHintForColumn(column),
                                                      tableWidget->horizontalHeader()->sectionSizeHint(column)}));
    tableWidget->setWordWrap(true);
    tableWidget->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

EffectListDialog::~EffectListDialog() = default;

void EffectListDialog::setupForm()
{
    setObjectName("EffectListDialog");
    resize(530, 400);
    setWindowTitle(tr("Effect list"));

    auto* verticalLayout = named(new QVBoxLayout(this), "verticalLayout");
    // Created without a parent; adding it to the dialog's layout below makes the dialog its owner.
    tableWidget = named(new QTableWidget(0, 3), "tableWidget");
    tableWidget->setHorizontalHeaderLabels({tr("Effect"), tr("Track type"), tr("Description")});
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->horizontalHeader()->setMinimumSectionSize(27);
    tableWidget->horizontalHeader()->setStretchLastSection(true);
    tableWidget->verticalHeader()->setVisible(false);
    verticalLayout->addWidget(tableWidget);
    verticalLayout->addWidget(makeButtonBox(*this, QDialogButtonBox::Close));
}

void EffectListDialog::addRow(const EffectListRow& effect)
{
    // The count before the insertion is the index of the new last row. The table takes ownership
    // of the items set in it.
    const int row = tableWidget->rowCount();
    tableWidget->insertRow(row);
    tableWidget->setItem(row, 0, new QTableWidgetItem(EffectDescription::getEffectFormat(effect.kind)));
    tableWidget->setItem(row, 1, new QTableWidgetItem(makeTrackTypeText(effect.sources, tr("Rhythm"))));
    tableWidget->setItem(row, 2, new QTableWidgetItem(EffectDescription::getEffectDescription(effect.kind)));
}
