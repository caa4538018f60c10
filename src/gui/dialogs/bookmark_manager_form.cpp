/*
 * Shows one song's bookmarks as list rows and carries edits to the controller. A row number is
 * also the bookmark's index in the song, so list and song must change together, either by editing
 * both sides or by clearing the list and loading it again. The rows hold just text; names and
 * positions are read back from the controller when a row is selected, double-clicked or
 * reformatted. Edits are announced through modified(), and jumps are left to the receiver of
 * positionJumpRequested(). The controller is held weakly and locked for each use.
 */
#include "gui/dialogs/bookmark_manager_form.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/manager_form_support.hpp"
#include "gui/widgets/dialog_parts.hpp"

BookmarkManagerForm::BookmarkManagerForm(std::weak_ptr<HalvorQuintet> controller, bool showHex, QWidget* parent)
    : QWidget(parent), controllerRef(std::move(controller)), songNumber(0), numberFormat(RowNumberFormat::of(showHex))
{
    // Comes first because it creates the widgets that the following lines fill and configure.
    setupForm();
    manager_form::setToolWindowFlags(*this);
    // The song number must be known before loading. Without a controller it stays 0 and the list
    // stays empty.
    if (auto core = controllerRef.lock()) songNumber = core->getCurrentSongNumber();
    loadBookmarks();
    manager_form::setRadix(*orderSpinBox, numberFormat);
    manager_form::setRadix(*stepSpinBox, numberFormat);

    // The keys call the button handlers directly, so they obey the same limits and emit the same
    // signals as a click.
    manager_form::addListKey(*listWidget, QKeySequence(Qt::Key_Insert), [this] { on_createPushButton_clicked(); });
    manager_form::addListKey(*listWidget, QKeySequence(Qt::Key_Delete), [this] { on_removePushButton_clicked(); });
    manager_form::addListKey(*listWidget, QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { on_upToolButton_clicked(); });
    manager_form::addListKey(*listWidget, QKeySequence(Qt::CTRL | Qt::Key_Down),
                             [this] { on_downToolButton_clicked(); });
}

BookmarkManagerForm::~BookmarkManagerForm() = default;

void BookmarkManagerForm::setupForm()
{
    setObjectName("BookmarkManagerForm");
    resize(300, 320);
    setWindowTitle(tr("Bookmark Manager"));

    // The object names matter beyond this method: connectSlotsByName pairs them with the slots
    // named after widget and signal, so a widget renamed here loses its handler unless the slot is
    // renamed too.
    auto* verticalLayout = named(new QVBoxLayout(this), "verticalLayout");
    auto* gridLayout = named(new QGridLayout, "gridLayout");
    verticalLayout->addLayout(gridLayout);

    listWidget = named(new QListWidget, "listWidget");
    // The list spans three grid rows and so stands beside the buttons, the spacer and the sort
    // box. The expanding spacer in the middle row takes up spare height.
    gridLayout->addWidget(listWidget, 0, 0, 3, 1);

    auto* verticalLayout_3 = named(new QVBoxLayout, "verticalLayout_3");
    upToolButton = named(new QToolButton, "upToolButton");
    upToolButton->setText("...");
    upToolButton->setArrowType(Qt::UpArrow);
    downToolButton = named(new QToolButton, "downToolButton");
    downToolButton->setText("...");
    downToolButton->setArrowType(Qt::DownArrow);
    removePushButton = named(new QPushButton(tr("Remove")), "removePushButton");
    clearPushButton = named(new QPushButton(tr("Clear All")), "clearPushButton");
    // The casts give the braced list a single element type, as the buttons are of different
    // classes.
    for (QWidget* widget : {static_cast<QWidget*>(upToolButton), static_cast<QWidget*>(downToolButton),
                            static_cast<QWidget*>(removePushButton), static_cast<QWidget*>(clearPushButton)})
        verticalLayout_3->addWidget(widget);
    gridLayout->addLayout(verticalLayout_3, 0, 1);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);

    sortGroupBox = named(new QGroupBox(tr("Sort by")), "sortGroupBox");
    auto* verticalLayout_2 = named(new QVBoxLayout(sortGroupBox), "verticalLayout_2");
    positionPushButton = named(new QPushButton(tr("Position")), "positionPushButton");
    namePushButton = named(new QPushButton(tr("Name")), "namePushButton");
    verticalLayout_2->addWidget(positionPushButton);
    verticalLayout_2->addWidget(namePushButton);
    gridLayout->addWidget(sortGroupBox, 2, 1);

    bookmarkGroupBox = named(new QGroupBox(tr("Bookmark editor")), "bookmarkGroupBox");
    bookmarkGroupBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* gridLayout_2 = named(new QGridLayout(bookmarkGroupBox), "gridLayout_2");
    gridLayout_2->addWidget(named(new QLabel(tr("Name")), "nameLabel"), 0, 0);
    nameLineEdit = named(new QLineEdit, "nameLineEdit");
    // Covers columns 1 to 4, so the field ends where the Create New button begins in column 5.
    gridLayout_2->addWidget(nameLineEdit, 0, 1, 1, 4);
    createPushButton = named(new QPushButton(tr("Create New")), "createPushButton");
    gridLayout_2->addWidget(createPushButton, 0, 5);
    gridLayout_2->addWidget(named(new QLabel(tr("Order")), "orderLabel"), 1, 0);
    orderSpinBox = manager_form::makePositionSpinBox("orderSpinBox");
    gridLayout_2->addWidget(orderSpinBox, 1, 1);
    gridLayout_2->addWidget(named(new QLabel(tr("Step")), "stepLabel"), 1, 2);
    stepSpinBox = manager_form::makePositionSpinBox("stepSpinBox");
    gridLayout_2->addWidget(stepSpinBox, 1, 3);
    gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 4);
    updatePushButton = named(new QPushButton(tr("Update")), "updatePushButton");
    gridLayout_2->addWidget(updatePushButton, 1, 5);
    verticalLayout->addWidget(bookmarkGroupBox);

    // setTabOrder needs both widgets in the same window, which adding them to the layouts has
    // ensured. Each pair of neighbours is linked, so the 12 entries give 11 links.
    QWidget* tabOrder[] = {listWidget,      upToolButton,       downToolButton,   removePushButton,
                           clearPushButton, positionPushButton, namePushButton,   nameLineEdit,
                           orderSpinBox,    stepSpinBox,        createPushButton, updatePushButton};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Runs last, since it can connect only children that already exist and have their names.
    QMetaObject::connectSlotsByName(this);
}

// Adding, updating and reformatting a row all build its text here, so equal bookmarks give equal
// texts; sortBookmarks relies on that to find the selected row again.
QString BookmarkManagerForm::makeBookmarkText(const QString& name, int order, int step) const
{
    return makeBookmarkRowText(name, tr("Bookmark"), order, step, numberFormat);
}

// With `onlyList` set, the bookmark was just read from the song, as in loadBookmarks, and adding
// it there again would double it.
void BookmarkManagerForm::insertBookmarkRow(const QString& name, int order, int step, bool onlyList)
{
    listWidget->addItem(makeBookmarkText(name, order, step));
    if (onlyList) return;
    if (auto core = controllerRef.lock()) core->addBookmark(songNumber, name.toStdString(), order, step);
}

// The row leaves the list before the bookmark leaves the song: taking the current row
// out makes the list announce its new current row by the number it had before, which
// names the right bookmark only while the song still holds the removed one.
void BookmarkManagerForm::removeBookmarkRow(int row)
{
    delete listWidget->takeItem(row);
    if (auto core = controllerRef.lock()) core->removeBookmark(songNumber, row);
}

// Appends to whatever the list holds, so callers clear it first or start with an empty one. The
// rows follow the song's index order, which is what lets a row number serve as a bookmark index.
void BookmarkManagerForm::loadBookmarks()
{
    auto core = controllerRef.lock();
    if (!core) return;
    const int count = static_cast<int>(core->getBookmarkSize(songNumber));
    for (int i = 0; i < count; ++i) {
        const Bookmark bookmark = core->getBookmark(songNumber, i);
        insertBookmarkRow(QString::fromStdString(bookmark.name), bookmark.order, bookmark.step, true);
    }
}

void BookmarkManagerForm::on_createPushButton_clicked()
{
    auto core = controllerRef.lock();
    // The limit counts the song's bookmarks. Once it is reached, the click is ignored and
    // modified() is not emitted.
    if (!core || core->getBookmarkSize(songNumber) >= static_cast<std::size_t>(manager_form::maxEntries)) return;
    insertBookmarkRow(nameLineEdit->text(), orderSpinBox->value(), stepSpinBox->value(), false);
    emit modified();
}

void BookmarkManagerForm::on_updatePushButton_clicked()
{
    // currentRow() is -1 when no row is current, and then there is nothing to update.
    const int row = listWidget->currentRow();
    auto core = controllerRef.lock();
    if (row < 0 || !core) return;
    const QString name = nameLineEdit->text();
    const int order = orderSpinBox->value();
    const int step = stepSpinBox->value();
    listWidget->item(row)->setText(makeBookmarkText(name, order, step));
    core->changeBookmark(songNumber, row, name.toStdString(), order, step);
    emit modified();
}

void BookmarkManagerForm::on_removePushButton_clicked()
{
    const int row = listWidget->currentRow();
    if (row < 0) return;
    removeBookmarkRow(row);
    emit modified();
}

void BookmarkManagerForm::on_clearPushButton_clicked()
{
    // Clearing an already empty list returns early, so it does not emit modified().
    if (listWidget->count() == 0) return;
    listWidget->clear();
    if (auto core = controllerRef.lock()) core->clearBookmark(songNumber);
    emit modified();
}

void BookmarkManagerForm::on_upToolButton_clicked() { moveCurrentRow(-1); }

void BookmarkManagerForm::on_downToolButton_clicked() { moveCurrentRow(1); }

// Swaps the current bookmark with its neighbour in the song and rebuilds the list from there. With
// three rows, moving row 0 by -1 gives target -1 and moving row 2 by 1 gives target 3; both are
// out of range and change nothing.
void BookmarkManagerForm::moveCurrentRow(int offset)
{
    const int row = listWidget->currentRow();
    const int target = row + offset;
    auto core = controllerRef.lock();
    if (!core || row < 0 || target < 0 || target >= listWidget->count()) return;
    core->swapBookmarks(songNumber, row, target);
    listWidget->clear();
    loadBookmarks();
    // Clearing the list dropped the selection. Selecting the target row keeps the moved bookmark
    // current, so repeated clicks carry it further.
    listWidget->setCurrentRow(target);
    emit modified();
}

void BookmarkManagerForm::on_positionPushButton_clicked() { sortBookmarks(true); }

void BookmarkManagerForm::on_namePushButton_clicked() { sortBookmarks(false); }

// The song does the sorting and the list is loaded again from it. The old row number says nothing
// about the bookmark's new place, so the selection is found again by its text.
void BookmarkManagerForm::sortBookmarks(bool byPosition)
{
    auto core = controllerRef.lock();
    if (!core) return;
    const QListWidgetItem* current = listWidget->currentItem();
    // The text is copied before clear(), which deletes the item that `current` points to.
    const QString currentText = current ? current->text() : QString();
    listWidget->clear();
    if (byPosition)
        core->sortBookmarkByPosition(songNumber);
    else
        core->sortBookmarkByName(songNumber);
    loadBookmarks();
    // The first row with the same text is selected again: it may be another bookmark
    // with the same name and position, which no one can tell apart.
    for (int row = 0; row < listWidget->count(); ++row) {
        if (listWidget->item(row)->text() == currentText) {
            listWidget->setCurrentRow(row);
            break;
        }
    }
    emit modified();
}

// Fills the editor fields from the song rather than from the row's text. A row of -1 means that no
// item is current, and the fields then keep their last values.
void BookmarkManagerForm::on_listWidget_currentRowChanged(int currentRow)
{
    auto core = controllerRef.lock();
    if (currentRow < 0 || !core) return;
    const Bookmark bookmark = core->getBookmark(songNumber, currentRow);
    nameLineEdit->setText(QString::fromStdString(bookmark.name));
    orderSpinBox->setValue(bookmark.order);
    stepSpinBox->setValue(bookmark.step);
}

void BookmarkManagerForm::on_listWidget_itemDoubleClicked(QListWidgetItem* item)
{
    auto core = controllerRef.lock();
    if (!core) return;
    const Bookmark bookmark = core->getBookmark(songNumber, listWidget->row(item));
    emit positionJumpRequested(bookmark.order, bookmark.step);
}

void BookmarkManagerForm::onCurrentSongNumberChanged()
{
    auto core = controllerRef.lock();
    if (!core) return;
    // Set before loading, since loadBookmarks and every later edit address the song by this
    // number.
    songNumber = core->getCurrentSongNumber();
    listWidget->clear();
    loadBookmarks();
}

void BookmarkManagerForm::onConfigurationChanged(bool showHex)
{
    const RowNumberFormat format = RowNumberFormat::of(showHex);
    auto core = controllerRef.lock();
    if (format == numberFormat || !core) return;
    // Stored before the loop because makeBookmarkText reads it.
    numberFormat = format;
    // The texts are rewritten in place instead of being loaded again, so the current row stays
    // selected.
    for (int row = 0; row < listWidget->count(); ++row) {
        const Bookmark bookmark = core->getBookmark(songNumber, row);
        listWidget->item(row)->setText(
            makeBookmarkText(QString::fromStdString(bookmark.name), bookmark.order, bookmark.step));
    }
    manager_form::setRadix(*orderSpinBox, numberFormat);
    manager_form::setRadix(*stepSpinBox, numberFormat);
}

// Removes every bookmark found at this position, or adds one when there is none.
void BookmarkManagerForm::onBookmarkToggleRequested(int order, int step)
{
    auto core = controllerRef.lock();
    if (!core) return;
    const std::vector<int> found = core->findBookmarks(songNumber, order, step);
    if (!found.empty()) {
        // Walks from the last index to the first. With ascending indexes 1 and 4, removing row 1
        // first would turn bookmark 4 into 3 and the next removal would hit the wrong one.
        for (auto index = found.rbegin(); index != found.rend(); ++index)
            removeBookmarkRow(*index);
        emit modified();
        return;
    }
    const std::size_t count = core->getBookmarkSize(songNumber);
    if (count >= static_cast<std::size_t>(manager_form::maxEntries)) return;
    // The number is the count before adding: the first bookmark becomes "Bookmark 0", and with
    // three present the next is "Bookmark 3". Names can repeat after a removal.
    insertBookmarkRow(tr("Bookmark %1").arg(count), order, step, false);
    emit modified();
}

void BookmarkManagerForm::onBookmarkJumpRequested(bool toNext, int order, int step)
{
    auto core = controllerRef.lock();
    // An empty song has no next or previous bookmark to ask for.
    if (!core || core->getBookmarkSize(songNumber) == 0) return;
    const Bookmark target =
        toNext ? core->getNextBookmark(songNumber, order, step) : core->getPreviousBookmark(songNumber, order, step);
    // front() relies on at least one hit, which is expected because the target was just read from
    // the same song. If several bookmarks share the position, the first one found is selected. A
    // changed current row also fills the editor fields through on_listWidget_currentRowChanged.
    listWidget->setCurrentRow(core->findBookmarks(songNumber, target.order, target.step).front());
    emit positionJumpRequested(target.order, target.step);
}
