/*
 * Edits a private list of grooves, with one list row per groove: row n shows grooves[n]. Selecting
 * a row fills the value list, the text field and the speed label through showGrooveSequence. The
 * reshaping buttons and the text field compute a whole new groove and hand it to
 * replaceCurrentGroove, which stores it and refreshes both views; the arrow buttons swap two
 * values in place. The vector is the source of truth and the widgets are redrawn from it. Handlers
 * check for a missing selection first, because the helpers index with the current row.
 */
#include "gui/dialogs/groove_settings_dialog.hpp"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <utility>
#include "gui/widgets/dialog_parts.hpp"
#include "gui/dialogs/groove_text.hpp"
#include "gui/dialogs/groove_transformations.hpp"
#include "gui/seams/clipboard_seam.hpp"

namespace
{

QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* box = named(new QSpinBox(parent), name);
    // The range comes before the value, since setValue clamps to the range and a new spin box
    // stops at 99.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QToolButton* arrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow)
{
    auto* button = named(new QToolButton(parent), name);
    button->setArrowType(arrow);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}
}  // namespace

// Plain pointers to the dialog's widgets and layouts. Qt's parent ownership deletes them with the
// dialog, so Form frees nothing itself. Its constructor connects none of the on_... slots; the
// dialog does that once Form is complete.
struct GrooveSettingsDialog::Form
{
    QGridLayout* gridLayout;
    QListWidget* grooveListWidget;
    QGroupBox* seqGroupBox;
    QGridLayout* gridLayout_2;
    QListWidget* seqListWidget;
    QToolButton* upToolButton;
    QToolButton* downToolButton;
    QPushButton* expandPushButton;
    QPushButton* shrinkPushButton;
    QPushButton* genPushButton;
    QHBoxLayout* horizontalLayout;
    QSpinBox* numeratorSpinBox;
    QLabel* divLabel;
    QSpinBox* denominatorSpinBox;
    QPushButton* padPushButton;
    QSpinBox* padSpinBox;
    QPushButton* copyPushButton;
    QLineEdit* lineEdit;
    QLabel* speedLabel;
    QPushButton* addButton;
    QPushButton* removeButton;
    QFrame* line;
    QDialogButtonBox* buttonBox;

    explicit Form(GrooveSettingsDialog* dialog)
    {
        dialog->setObjectName("GrooveSettingsDialog");
        dialog->resize(400, 260);
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName("gridLayout");
        // The other columns keep a stretch of 0, so extra width goes to the groove list first.
        gridLayout->setColumnStretch(0, 4);

        grooveListWidget = named(new QListWidget(dialog), "grooveListWidget");
        // Spans rows 0 to 3, beside the sequence box in rows 0 to 2 and the speed label and
        // buttons in row 3.
        gridLayout->addWidget(grooveListWidget, 0, 0, 4, 1);

        seqGroupBox = named(new QGroupBox(dialog), "seqGroupBox");
        seqGroupBox->setTitle(GrooveSettingsDialog::tr("Sequence"));
        gridLayout_2 = new QGridLayout(seqGroupBox);
        gridLayout_2->setObjectName("gridLayout_2");
        seqListWidget = named(new QListWidget(seqGroupBox), "seqListWidget");
        gridLayout_2->addWidget(seqListWidget, 0, 0, 4, 1);
        upToolButton = arrowButton(seqGroupBox, "upToolButton", Qt::UpArrow);
        gridLayout_2->addWidget(upToolButton, 0, 1);
        downToolButton = arrowButton(seqGroupBox, "downToolButton", Qt::DownArrow);
        gridLayout_2->addWidget(downToolButton, 1, 1);
        expandPushButton = named(new QPushButton(seqGroupBox), "expandPushButton");
        expandPushButton->setText(GrooveSettingsDialog::tr("Expand"));
        gridLayout_2->addWidget(expandPushButton, 0, 2);
        shrinkPushButton = named(new QPushButton(seqGroupBox), "shrinkPushButton");
        shrinkPushButton->setText(GrooveSettingsDialog::tr("Shrink"));
        gridLayout_2->addWidget(shrinkPushButton, 1, 2);
        genPushButton = named(new QPushButton(seqGroupBox), "genPushButton");
        genPushButton->setText(GrooveSettingsDialog::tr("Generate"));
        gridLayout_2->addWidget(genPushButton, 2, 1);
        horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName("horizontalLayout");
        horizontalLayout->setSpacing(3);
        // Both spin boxes of the fraction start at 1, so Generate is not handed a zero divisor.
        // The initial 12 / 2 generates 6 6.
        numeratorSpinBox = spinBox(seqGroupBox, "numeratorSpinBox", 1, 100, 12);
        horizontalLayout->addWidget(numeratorSpinBox);
        divLabel = named(new QLabel(seqGroupBox), "divLabel");
        divLabel->setText("/");
        horizontalLayout->addWidget(divLabel);
        denominatorSpinBox = spinBox(seqGroupBox, "denominatorSpinBox", 1, 100, 2);
        horizontalLayout->addWidget(denominatorSpinBox);
        gridLayout_2->addLayout(horizontalLayout, 2, 2);
        padPushButton = named(new QPushButton(seqGroupBox), "padPushButton");
        padPushButton->setText(GrooveSettingsDialog::tr("Pad"));
        gridLayout_2->addWidget(padPushButton, 3, 1);
        // A minimum of 1 means that Pad inserts no steps of zero ticks.
        padSpinBox = spinBox(seqGroupBox, "padSpinBox", 1, 99, 1);
        gridLayout_2->addWidget(padSpinBox, 3, 2);
        copyPushButton = named(new QPushButton(seqGroupBox), "copyPushButton");
        copyPushButton->setText(GrooveSettingsDialog::tr("Copy Fxx"));
        gridLayout_2->addWidget(copyPushButton, 4, 0);
        lineEdit = named(new QLineEdit(seqGroupBox), "lineEdit");
        gridLayout_2->addWidget(lineEdit, 4, 1, 1, 2);
        gridLayout->addWidget(seqGroupBox, 0, 1, 3, 3);

        speedLabel = named(new QLabel(dialog), "speedLabel");
        // Stands in until showGrooveSequence writes the mean of the selected groove.
        speedLabel->setText("Speed: xx");
        speedLabel->setAlignment(Qt::AlignCenter);
        gridLayout->addWidget(speedLabel, 3, 1);
        addButton = named(new QPushButton(dialog), "addButton");
        addButton->setText(GrooveSettingsDialog::tr("Add"));
        addButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        gridLayout->addWidget(addButton, 3, 2);
        removeButton = named(new QPushButton(dialog), "removeButton");
        removeButton->setText(GrooveSettingsDialog::tr("Remove"));
        removeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Stays disabled until updateAddRemoveButtons finds more than one groove.
        removeButton->setEnabled(false);
        gridLayout->addWidget(removeButton, 3, 3);

        line = makeHorizontalLine();
        gridLayout->addWidget(line, 4, 0, 1, 4);
        buttonBox = makeButtonBox(*dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        gridLayout->addWidget(buttonBox, 5, 0, 1, 4);

        QWidget* order[] = {grooveListWidget, seqListWidget,  upToolButton,     downToolButton,     expandPushButton,
                            shrinkPushButton, genPushButton,  numeratorSpinBox, denominatorSpinBox, padPushButton,
                            padSpinBox,       copyPushButton, lineEdit,         addButton,          removeButton};
        // setTabOrder links two widgets at a time, so neighbouring pairs are chained: the first
        // pair is the groove list and the value list. A new widget needs a place in the array to
        // join the chain.
        for (std::size_t i = 1; i < std::size(order); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }
};

GrooveSettingsDialog::GrooveSettingsDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Form>(this))
{
    setWindowTitle(tr("Groove Settings"));
    // Matches slots named on_<object name>_<signal> with the names given in Form. Renaming a
    // widget there without its slot drops the connection at run time, not at compile time.
    QMetaObject::connectSlotsByName(this);
    removeContextHelpButton(*this);
    ui->grooveListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
}

// Defined here, where Form is a complete type, because unique_ptr needs the full type to delete
// it.
GrooveSettingsDialog::~GrooveSettingsDialog() = default;

// Expects a fresh dialog: the vector is replaced but the list items are appended, so rows and
// grooves line up only if the list was empty.
void GrooveSettingsDialog::setGrooves(const std::vector<std::vector<int>>& newGrooves)
{
    grooves = newGrooves;
    for (std::size_t g = 0; g < grooves.size(); ++g)
        ui->grooveListWidget->addItem(GrooveText::grooveItem(static_cast<int>(g), grooves[g]));
    // Making row 0 current fires on_grooveListWidget_currentRowChanged, which fills the sequence
    // side. With no grooves nothing is selected and that side stays blank.
    ui->grooveListWidget->setCurrentRow(0);
    updateAddRemoveButtons();
}

std::vector<std::vector<int>> GrooveSettingsDialog::getGrooves() const { return grooves; }

void GrooveSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // The text field has already emitted editingFinished when the key climbs up to the dialog, so
    // dropping it here loses no edit. Other keys, such as Escape, keep their usual effect.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

// Rebuilds the sequence side from grooves[n]; at() throws for an index outside the vector.
QString GrooveSettingsDialog::showGrooveSequence(int n)
{
    const std::vector<int>& groove = grooves.at(static_cast<std::size_t>(n));
    ui->seqListWidget->clear();
    for (std::size_t i = 0; i < groove.size(); ++i)
        ui->seqListWidget->addItem(GrooveText::valueItem(static_cast<int>(i), groove[i]));
    // A rebuild puts the selection back on the first value, so the arrow handlers select the moved
    // value again afterwards.
    ui->seqListWidget->setCurrentRow(0);
    const QString text = GrooveText::sequence(groove);
    // setText does not emit editingFinished, so showing a groove does not feed it back through the
    // parser.
    ui->lineEdit->setText(text);
    // Three decimals: the groove 6 7 shows 6.500, and a groove without steps 0.000.
    ui->speedLabel->setText(tr("Speed: %1").arg(GrooveText::mean(groove), 0, 'f', 3));
    return text;
}

// Call this after changing grooves[n]: it redraws the sequence side and the row's own text, so
// both match the vector again.
void GrooveSettingsDialog::updateGrooveItem(int n)
{
    showGrooveSequence(n);
    ui->grooveListWidget->item(n)->setText(GrooveText::grooveItem(n, grooves.at(static_cast<std::size_t>(n))));
}

// Both positions must exist in groove n; at() throws otherwise. The callers check the ends of the
// list beforehand.
void GrooveSettingsDialog::swapSequenceValues(int n, int a, int b)
{
    std::vector<int>& groove = grooves.at(static_cast<std::size_t>(n));
    std::swap(groove.at(static_cast<std::size_t>(a)), groove.at(static_cast<std::size_t>(b)));
    updateGrooveItem(n);
}

int GrooveSettingsDialog::currentGroove() const { return ui->grooveListWidget->currentRow(); }

// Needs a current groove: a row of -1 turns into a huge index and at() throws. Each caller
// therefore returns early when currentGroove is negative.
void GrooveSettingsDialog::replaceCurrentGroove(const std::vector<int>& groove)
{
    const int g = currentGroove();
    grooves.at(static_cast<std::size_t>(g)) = groove;
    updateGrooveItem(g);
}

void GrooveSettingsDialog::updateAddRemoveButtons()
{
    const int count = ui->grooveListWidget->count();
    // The last remaining groove cannot be removed, and Add stops at maxGrooves. This must run
    // after each change in the number of rows.
    ui->removeButton->setEnabled(count > 1);
    ui->addButton->setEnabled(count < maxGrooves);
}

void GrooveSettingsDialog::on_addButton_clicked()
{
    // The size before the push is the new groove's number: with three grooves the item reads "03:
    // 6 6".
    ui->grooveListWidget->addItem(GrooveText::grooveItem(static_cast<int>(grooves.size()), {}) + "6 6");
    grooves.push_back({6, 6});
    // Selected only after the push, because the row handler ignores rows beyond the vector and
    // would leave the old groove's values on show.
    ui->grooveListWidget->setCurrentRow(ui->grooveListWidget->count() - 1);
    updateAddRemoveButtons();
}

void GrooveSettingsDialog::on_removeButton_clicked()
{
    const int r = currentGroove();
    if (r < 0 || grooves.size() <= 1) return;
    // The vector shrinks before the list does, so for a moment the list has one row more than
    // there are grooves. Row signals sent during takeItem meet that state.
    grooves.erase(grooves.begin() + r);
    // takeItem gives up ownership of the item, so it has to be deleted here.
    delete ui->grooveListWidget->takeItem(r);
    // Item texts begin with the groove number, so the rows that moved up are numbered anew; rows
    // before r keep theirs.
    for (int row = r; row < ui->grooveListWidget->count(); ++row)
        ui->grooveListWidget->item(row)->setText(GrooveText::grooveItem(row, grooves[static_cast<std::size_t>(row)]));
    // The signal sent during the removal may have carried the old numbering. With three grooves,
    // removing row 1 can announce row 2, which the handler skips; this call then shows the groove
    // now at row 1.
    if (currentGroove() >= 0) showGrooveSequence(currentGroove());
    updateAddRemoveButtons();
}

// Qt emits this on Return and when the field loses focus.
void GrooveSettingsDialog::on_lineEdit_editingFinished()
{
    if (currentGroove() < 0) return;
    const std::optional<std::vector<int>> values = GrooveText::parse(ui->lineEdit->text());
    // Refused or blank text leaves the groove as it was and stays in the field: "8 4" is applied,
    // "8,4" is not. An applied text is written back in the normal form of GrooveText::sequence.
    if (values && !values->empty()) replaceCurrentGroove(*values);
}

void GrooveSettingsDialog::on_grooveListWidget_currentRowChanged(int currentRow)
{
    // While an item is being taken out, the row may still count the removed groove.
    if (currentRow >= 0 && currentRow < static_cast<int>(grooves.size())) showGrooveSequence(currentRow);
}

void GrooveSettingsDialog::on_upToolButton_clicked()
{
    const int g = currentGroove();
    const int p = ui->seqListWidget->currentRow();
    // p <= 0 covers both no selection and the first value, which has nothing above it.
    if (g < 0 || p <= 0) return;
    swapSequenceValues(g, p - 1, p);
    // The swap rebuilt the list with row 0 current, so the selection is moved to follow the value.
    // Repeated clicks then carry the same value on: 8 4 6 with row 2 chosen becomes 8 6 4 with row
    // 1 chosen.
    ui->seqListWidget->setCurrentRow(p - 1);
}

void GrooveSettingsDialog::on_downToolButton_clicked()
{
    const int g = currentGroove();
    const int p = ui->seqListWidget->currentRow();
    // The last value has nothing below it; in an empty list the row is -1 and is refused too.
    if (g < 0 || p < 0 || p >= ui->seqListWidget->count() - 1) return;
    swapSequenceValues(g, p, p + 1);
    ui->seqListWidget->setCurrentRow(p + 1);
}

void GrooveSettingsDialog::on_expandPushButton_clicked()
{
    if (currentGroove() < 0) return;
    // An empty result means that the transformation was refused, and the groove then stays as it
    // is without any message. The other reshaping buttons follow the same rule.
    if (const auto groove = GrooveTransformations::expand(grooves[static_cast<std::size_t>(currentGroove())]))
        replaceCurrentGroove(*groove);
}

void GrooveSettingsDialog::on_shrinkPushButton_clicked()
{
    if (currentGroove() < 0) return;
    if (const auto groove = GrooveTransformations::shrink(grooves[static_cast<std::size_t>(currentGroove())]))
        replaceCurrentGroove(*groove);
}

void GrooveSettingsDialog::on_genPushButton_clicked()
{
    if (currentGroove() < 0) return;
    // Takes nothing from the current groove: its values and its length are both replaced.
    if (const auto groove =
            GrooveTransformations::generate(ui->numeratorSpinBox->value(), ui->denominatorSpinBox->value()))
        replaceCurrentGroove(*groove);
}

void GrooveSettingsDialog::on_padPushButton_clicked()
{
    if (currentGroove() < 0) return;
    // Doubles the number of steps but keeps the total ticks: 6 6 padded by 1 becomes 5 1 5 1.
    if (const auto groove =
            GrooveTransformations::pad(grooves[static_cast<std::size_t>(currentGroove())], ui->padSpinBox->value()))
        replaceCurrentGroove(*groove);
}

void GrooveSettingsDialog::on_copyPushButton_clicked()
{
    const int g = currentGroove();
    // A groove without steps would make a block of no rows, which nothing pastes.
    if (g < 0 || grooves[static_cast<std::size_t>(g)].empty()) return;
    // The groove 6 6 is copied as "PATTERN_COPY:3,2,2,0F,6,0F,6,", with the values in decimal.
    ClipboardSeam::instance().setText(GrooveText::patternCopy(grooves[static_cast<std::size_t>(g)]));
}
