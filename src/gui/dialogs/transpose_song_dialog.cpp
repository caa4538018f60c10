/*
 * Offers a semitone amount and a checklist of 128 instruments to leave out. setupForm builds the
 * widgets, then the constructor finds the list and buttons by object name and adds one item per
 * instrument. The items belong to the list widget; instrumentItems keeps them by number, and
 * getExcludedInstruments reads their check marks through it.
 */
#include "gui/dialogs/transpose_song_dialog.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include "gui/widgets/dialog_parts.hpp"
#include "gui/dialogs/row_texts.hpp"

TransposeSongDialog::TransposeSongDialog(QWidget* parent) : QDialog(parent), instrumentItems{}
{
    setupForm();
    removeContextHelpButton(*this);

    // These names must match the ones given in setupForm: findChild returns null for an unknown
    // name, and the loop below needs all three widgets.
    auto* listWidget = findChild<QListWidget*>("listWidget");
    auto* reversePushButton = findChild<QPushButton*>("reversePushButton");
    auto* clearPushButton = findChild<QPushButton*>("clearPushButton");
    for (int number = 0; number < instrumentCount; ++number) {
        auto* item = new QListWidgetItem(makeInstrumentNumberText(number));
        item->setCheckState(Qt::Unchecked);
        instrumentItems[number] = item;
        // Each item has its own connections, so one click on a button reaches all 128. The lambda
        // captures the pointer by value, because `item` is a new variable on every pass.
        connect(reversePushButton, &QPushButton::clicked, this,
                [item] { item->setCheckState(item->checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked); });
        connect(clearPushButton, &QPushButton::clicked, this, [item] { item->setCheckState(Qt::Unchecked); });
        listWidget->addItem(item);
    }
}

TransposeSongDialog::~TransposeSongDialog() = default;

void TransposeSongDialog::setupForm()
{
    setObjectName("TransposeSongDialog");
    resize(300, 300);
    setWindowTitle(tr("Transpose Song"));

    auto* verticalLayout = named(new QVBoxLayout(this), "verticalLayout");
    auto* horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    horizontalLayout->addWidget(named(new QLabel(tr("Semitones")), "seminotesLabel"));
    spinBox = named(new QSpinBox, "spinBox");
    spinBox->setRange(-96, 96);
    spinBox->setValue(0);
    horizontalLayout->addWidget(spinBox);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    auto* groupBox = named(new QGroupBox(tr("Exclude these instruments")), "groupBox");
    auto* gridLayout = named(new QGridLayout(groupBox), "gridLayout");
    auto* listWidget = named(new QListWidget, "listWidget");
    // Fills a column downwards and then starts the next; Adjust lays the columns out again when
    // the list is resized.
    listWidget->setFlow(QListView::TopToBottom);
    listWidget->setWrapping(true);
    listWidget->setResizeMode(QListView::Adjust);
    listWidget->setSpacing(1);
    listWidget->setUniformItemSizes(true);
    listWidget->setTextElideMode(Qt::ElideNone);
    gridLayout->addWidget(listWidget, 0, 0, 1, 5);
    auto* reversePushButton = named(new QPushButton(tr("Reverse")), "reversePushButton");
    auto* clearPushButton = named(new QPushButton(tr("Clear All")), "clearPushButton");
    // The spacers in columns 0, 2 and 4 share the spare width around the two buttons, under a list
    // that spans all five columns.
    for (int column : {0, 2, 4})
        gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, column);
    gridLayout->addWidget(reversePushButton, 1, 1);
    gridLayout->addWidget(clearPushButton, 1, 3);
    verticalLayout->addWidget(groupBox);

    verticalLayout->addWidget(makeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));

    // Tab order can be set only now that the layouts have put these widgets into the same window.
    setTabOrder(spinBox, listWidget);
    setTabOrder(listWidget, reversePushButton);
    setTabOrder(reversePushButton, clearPushButton);
}

int TransposeSongDialog::getSeminotes() const { return spinBox->value(); }

std::vector<int> TransposeSongDialog::getExcludedInstruments() const
{
    std::vector<int> numbers;
    // Counting up gives ascending numbers: with "0A" and "03" checked the result is 3, 10.
    for (int number = 0; number < instrumentCount; ++number)
        if (instrumentItems[number]->checkState() == Qt::Checked) numbers.push_back(number);
    return numbers;
}
