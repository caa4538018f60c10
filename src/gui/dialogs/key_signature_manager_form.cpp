/*
 * Lists the key signatures of one song and edits them through the controller. Row i of the list
 * stands for entry i of the song, and the handlers use the row directly as the index. Adding and
 * updating therefore change the song first and then rebuild the list from it, while removal takes
 * the row out by itself. Edits made by the user end with the modified signal; loading, song
 * changes and display changes do not emit it. The controller is held weakly and locked for each
 * use.
 */
#include "gui/dialogs/key_signature_manager_form.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/manager_form_support.hpp"
#include "gui/widgets/dialog_parts.hpp"
#include "gui/display_names/note_name_tables.hpp"

namespace
{
// Keys run from 0 to 20 and are added to the combo box in that order, so a key equals its row
// there; onConfigurationChanged relies on this.
constexpr int keyCount = 21;

// Asks the current name table on each call, so calling it again after a configuration change picks
// up new names.
QString keyName(int key) { return NoteNameTables::getManager().getKeyName(key); }
}  // namespace

KeySignatureManagerForm::KeySignatureManagerForm(std::weak_ptr<HalvorQuintet> controller, bool showHex, QWidget* parent)
    : QWidget(parent), controllerRef(std::move(controller)), songNumber(0), numberFormat(RowNumberFormat::of(showHex))
{
    setupForm();
    manager_form::setToolWindowFlags(*this);
    // Must precede loadKeySignatures, which reads the entries of songNumber.
    if (auto core = controllerRef.lock()) songNumber = core->getCurrentSongNumber();
    for (int key = 0; key < keyCount; ++key)
        keyComboBox->addItem(QIcon(), keyName(key), key);
    loadKeySignatures();
    manager_form::setRadix(*orderSpinBox, numberFormat);
    manager_form::setRadix(*stepSpinBox, numberFormat);

    // The keys run the same slots as the buttons, so the entry limit, the protected first row and
    // the modified signal apply to both.
    manager_form::addListKey(*listWidget, QKeySequence(Qt::Key_Insert), [this] { on_createPushButton_clicked(); });
    manager_form::addListKey(*listWidget, QKeySequence(Qt::Key_Delete), [this] { on_removePushButton_clicked(); });
}

KeySignatureManagerForm::~KeySignatureManagerForm() = default;

void KeySignatureManagerForm::setupForm()
{
    setObjectName("KeySignatureManagerForm");
    resize(320, 289);
    setWindowTitle(tr("Key Signature Manager"));

    auto* gridLayout = named(new QGridLayout(this), "gridLayout");
    listWidget = named(new QListWidget, "listWidget");
    gridLayout->addWidget(listWidget, 0, 0, 3, 1);

    auto* verticalLayout_2 = named(new QVBoxLayout, "verticalLayout_2");
    removePushButton = named(new QPushButton(tr("Remove")), "removePushButton");
    clearAllPushButton = named(new QPushButton(tr("Clear All")), "clearAllPushButton");
    verticalLayout_2->addWidget(removePushButton);
    verticalLayout_2->addWidget(clearAllPushButton);
    gridLayout->addLayout(verticalLayout_2, 0, 1);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);

    editorGroupBox = named(new QGroupBox(tr("Key signature editor")), "editorGroupBox");
    auto* verticalLayout_3 = named(new QVBoxLayout(editorGroupBox), "verticalLayout_3");
    auto* formLayout = named(new QFormLayout, "formLayout");
    keyComboBox = named(new QComboBox, "keyComboBox");
    formLayout->addRow(named(new QLabel(tr("Key")), "keyLabel"), keyComboBox);
    orderSpinBox = manager_form::makePositionSpinBox("orderSpinBox");
    formLayout->addRow(named(new QLabel(tr("Order")), "orderLabel"), orderSpinBox);
    stepSpinBox = manager_form::makePositionSpinBox("stepSpinBox");
    formLayout->addRow(named(new QLabel(tr("Step")), "stepLabel"), stepSpinBox);
    verticalLayout_3->addLayout(formLayout);
    createPushButton = named(new QPushButton(tr("Create New")), "createPushButton");
    updatePushButton = named(new QPushButton(tr("Update")), "updatePushButton");
    verticalLayout_3->addWidget(createPushButton);
    verticalLayout_3->addWidget(updatePushButton);
    gridLayout->addWidget(editorGroupBox, 2, 1);

    QWidget* tabOrder[] = {listWidget,   removePushButton, clearAllPushButton, keyComboBox,
                           orderSpinBox, stepSpinBox,      createPushButton,   updatePushButton};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The names given above must match the on_... slots, and the widgets must already be children
    // of the form for the lookup to find them.
    QMetaObject::connectSlotsByName(this);
}

QString KeySignatureManagerForm::makeKeySignatureText(int key, int order, int step) const
{
    return makeKeySignatureRowText(keyName(key), order, step, numberFormat);
}

// With onlyList the row is just appended to the list, as loading needs; otherwise the entry goes
// into the song and the list is rebuilt. Loading with onlyList false would add every entry to the
// song again.
void KeySignatureManagerForm::insertKeySignatureRow(int key, int order, int step, bool onlyList)
{
    if (onlyList) {
        listWidget->addItem(makeKeySignatureText(key, order, step));
        return;
    }
    if (auto core = controllerRef.lock()) core->addKeySignature(songNumber, key, order, step);
    // Reading the list back lets the song decide where the new entry stands, which keeps rows and
    // indices equal.
    reloadKeySignatures();
}

void KeySignatureManagerForm::loadKeySignatures()
{
    auto core = controllerRef.lock();
    if (!core) return;
    const int count = static_cast<int>(core->getKeySignatureSize(songNumber));
    for (int i = 0; i < count; ++i) {
        const KeySignature entry = core->getKeySignature(songNumber, i);
        insertKeySignatureRow(entry.keySignature, entry.order, entry.step, true);
    }
}

void KeySignatureManagerForm::reloadKeySignatures()
{
    // Clearing drops the current row. The editor fields keep their values, because the row handler
    // ignores a negative row.
    listWidget->clear();
    loadKeySignatures();
}

// As in the bookmark form, the row leaves the list before the entry leaves the song,
// so that the row the list makes current still names an entry of the song.
void KeySignatureManagerForm::removeKeySignatureRow(int row)
{
    // The first entry stays in place, whatever the caller asks.
    if (row == 0) return;
    // With three entries, removing row 1 can make the list announce row 2 at once; that lookup
    // works because the song still holds all three.
    delete listWidget->takeItem(row);
    if (auto core = controllerRef.lock()) core->removeKeySignature(songNumber, row);
}

int KeySignatureManagerForm::editorKey() const { return keyComboBox->currentData().toInt(); }

void KeySignatureManagerForm::on_createPushButton_clicked()
{
    auto core = controllerRef.lock();
    // At the limit nothing is added and modified is not emitted.
    if (!core || core->getKeySignatureSize(songNumber) >= static_cast<std::size_t>(manager_form::maxEntries)) return;
    insertKeySignatureRow(editorKey(), orderSpinBox->value(), stepSpinBox->value(), false);
    emit modified();
}

void KeySignatureManagerForm::on_updatePushButton_clicked()
{
    const int row = listWidget->currentRow();
    auto core = controllerRef.lock();
    if (row < 0 || !core) return;
    const int key = editorKey();
    const int order = orderSpinBox->value();
    const int step = stepSpinBox->value();
    // The first entry stays at the song's start: moving it away places a new entry.
    if (row == 0 && (order != 0 || step != 0))
        core->addKeySignature(songNumber, key, order, step);
    else
        core->changeKeySignature(songNumber, row, key, order, step);
    // A changed position can alter an entry's place among the others, so the whole list is read
    // again.
    reloadKeySignatures();
    emit modified();
}

void KeySignatureManagerForm::on_removePushButton_clicked()
{
    const int row = listWidget->currentRow();
    // Covers no selection and the protected first row, so modified is not emitted when nothing is
    // removed.
    if (row <= 0) return;
    removeKeySignatureRow(row);
    emit modified();
}

void KeySignatureManagerForm::on_clearAllPushButton_clicked()
{
    if (listWidget->count() == 0) return;
    listWidget->clear();
    if (auto core = controllerRef.lock()) core->clearKeySignature(songNumber);
    // Shows whatever entries the song holds after the clearing instead of assuming that none are
    // left.
    loadKeySignatures();
    emit modified();
}

void KeySignatureManagerForm::on_listWidget_currentRowChanged(int currentRow)
{
    auto core = controllerRef.lock();
    if (currentRow < 0 || !core) return;
    const KeySignature entry = core->getKeySignature(songNumber, currentRow);
    const int item = keyComboBox->findData(entry.keySignature);
    // A key that the combo box does not list leaves the previous choice standing.
    if (item >= 0) keyComboBox->setCurrentIndex(item);
    orderSpinBox->setValue(entry.order);
    stepSpinBox->setValue(entry.step);
}

void KeySignatureManagerForm::on_listWidget_itemDoubleClicked(QListWidgetItem* item)
{
    auto core = controllerRef.lock();
    if (!core) return;
    const KeySignature entry = core->getKeySignature(songNumber, listWidget->row(item));
    // The form does not move the cursor itself; it hands the position to whoever is connected.
    emit positionJumpRequested(entry.order, entry.step);
}

void KeySignatureManagerForm::onCurrentSongNumberChanged()
{
    auto core = controllerRef.lock();
    if (!core) return;
    songNumber = core->getCurrentSongNumber();
    // The rows still belong to the previous song until this reload, so songNumber must not change
    // without it.
    reloadKeySignatures();
}

void KeySignatureManagerForm::onConfigurationChanged(bool showHex)
{
    for (int key = 0; key < keyCount; ++key)
        keyComboBox->setItemText(key, keyName(key));
    // Set before the rows are rewritten, because makeKeySignatureText formats with it.
    numberFormat = RowNumberFormat::of(showHex);
    if (auto core = controllerRef.lock()) {
        for (int row = 0; row < listWidget->count(); ++row) {
            const KeySignature entry = core->getKeySignature(songNumber, row);
            // Changing the text of existing items keeps the current row, unlike a reload.
            listWidget->item(row)->setText(makeKeySignatureText(entry.keySignature, entry.order, entry.step));
        }
    }
    manager_form::setRadix(*orderSpinBox, numberFormat);
    manager_form::setRadix(*stepSpinBox, numberFormat);
}
