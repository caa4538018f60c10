/*
 * Builds the instrument list and keeps each entry's bank position as item data, so that selection,
 * key presses and MIDI notes lead back to a bank index without parsing the shown text. The
 * constructor wires the widgets, fills the list and only then filters its events. From there key
 * events on the list become jam signals before the list handles them. MIDI notes come in through
 * two slots and depend on the same current entry.
 */
#include "gui/instrument_editor/instrument_selection_dialog.hpp"
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include "gui/instrument_editor/instrument_editor_keys.hpp"
#include "io/abstract_bank.hpp"

InstrumentSelectionDialog::InstrumentSelectionDialog(const AbstractBank& bank, const QString& text,
                                                     std::weak_ptr<Configuration> newConfig, QWidget* parent)
    : QDialog(parent), config(std::move(newConfig))
{
    setObjectName("InstrumentSelectionDialog");
    setWindowTitle(tr("Select instruments"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    label = new QLabel(text, this);
    label->setObjectName("label");
    // Plain text keeps a caller's text with characters such as < or & from being read as markup.
    label->setTextFormat(Qt::PlainText);
    searchLineEdit = new QLineEdit(this);
    searchLineEdit->setObjectName("searchLineEdit");
    searchLineEdit->setPlaceholderText(tr("Search..."));
    listWidget = new QListWidget(this);
    listWidget->setObjectName("listWidget");
    listWidget->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName("buttonBox");
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(searchLineEdit),
                            static_cast<QWidget*>(listWidget), static_cast<QWidget*>(buttonBox)})
        layout->addWidget(widget);
    // Connects on_searchLineEdit_textChanged by its name, so the line edit must exist as a child
    // and carry the object name "searchLineEdit" by now. Renaming either one breaks the search
    // without a compile error.
    QMetaObject::connectSlotsByName(this);

    for (size_t i = 0; i < bank.getNumInstruments(); ++i) {
        auto* item = new QListWidgetItem(QString("%1 %2").arg(QString::fromStdString(bank.getInstrumentIdentifier(i)),
                                                              QString::fromStdString(bank.getInstrumentName(i))));
        // The position is stored as qulonglong, and the readers convert it back with toULongLong;
        // both sides must keep the same role and type.
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(i));
        listWidget->addItem(item);
    }
    listWidget->installEventFilter(this);
}

InstrumentSelectionDialog::~InstrumentSelectionDialog() = default;

std::vector<size_t> InstrumentSelectionDialog::getSelectedIndices() const
{
    std::vector<size_t> indices;
    for (const QListWidgetItem* item : listWidget->selectedItems())
        indices.push_back(static_cast<size_t>(item->data(Qt::UserRole).toULongLong()));
    return indices;
}

// Hides entries instead of removing them, so their selection and stored positions survive a
// search. The match ignores case and covers the whole text: "pia" and "3" both keep an entry "3
// Piano". An empty search shows everything again.
void InstrumentSelectionDialog::on_searchLineEdit_textChanged(const QString& search)
{
    for (int i = 0; i < listWidget->count(); ++i) {
        QListWidgetItem* item = listWidget->item(i);
        item->setHidden(!search.isEmpty() && !item->text().contains(search, Qt::CaseInsensitive));
    }
}

// Runs before the list sees the key, so a press is reported with the entry that was current before
// the key could move it. Without a current entry nothing is emitted. The release signal carries
// the key alone, as the current entry may have changed since the press.
bool InstrumentSelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (watched == listWidget && (press || event->type() == QEvent::KeyRelease) && listWidget->currentItem()) {
        const size_t id = static_cast<size_t>(listWidget->currentItem()->data(Qt::UserRole).toULongLong());
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // A press is mapped as a release is: Escape stays the dialog's own.
        if (press && key.key() != Qt::Key_Escape) {
            instrument_editor_keys::handleKeyRelease(key, config, [&](JamKey k) { emit jamKeyOnEvent(id, k); });
        } else if (!press) {
            instrument_editor_keys::handleKeyRelease(key, config, [this](JamKey k) { emit jamKeyOffEvent(k); });
        }
    }
    // The key is not swallowed here: the base class decides, so that list navigation goes on
    // working beside the jam signals.
    return QDialog::eventFilter(watched, event);
}

void InstrumentSelectionDialog::onJamKeyOnByMidi(int key)
{
    // The current entry counts, not the selected ones: several may be selected, but one note plays
    // one instrument.
    if (const QListWidgetItem* item = listWidget->currentItem())
        emit jamKeyOnMidiEvent(static_cast<size_t>(item->data(Qt::UserRole).toULongLong()), key);
}

void InstrumentSelectionDialog::onJamKeyOffByMidi(int key)
{
    if (listWidget->currentItem()) emit jamKeyOffMidiEvent(key);
}
