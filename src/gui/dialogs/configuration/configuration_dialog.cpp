/*
 * Moves settings between the configuration and the General and Keys pages, and controls how the
 * whole dialog is opened and written back. The constructor builds the form and then fills it page
 * by page; OK and Apply share one slot that writes the pages in turn. The configuration is held
 * weakly, so slots that need it lock it first and do nothing to it when it is gone. Previewing
 * note names goes through a shared name table, which is switched for a moment and then set back.
 */
#include "gui/dialogs/configuration/configuration_dialog.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include "gui/dialogs/configuration/configured_values.hpp"
#include "gui/dialogs/configuration/envelope_text_order.hpp"
#include "gui/dialogs/configuration/general_settings.hpp"
#include "gui/dialogs/configuration/key_maps.hpp"
#include "gui/widgets/dialog_parts.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/widgets/to_key_sequence.hpp"
#include "settings/configuration.hpp"

namespace
{
/// Key signature whose spelling the note labels show: a new song's default.
constexpr int labelKeySignature = 6;

// Changes the table that getManager() hands to its other callers too, so a mere preview has to
// switch it back.
void selectNotationSystem(int system)
{
    NoteNameTables::getManager().setNotationSystem(static_cast<NotationSystem>(system));
}
}  // namespace

ConfigurationDialog::ConfigurationDialog(std::weak_ptr<Configuration> config, std::weak_ptr<ColorPalette> palette,
                                         std::weak_ptr<const AudioStream> stream, QWidget* parent)
    : QDialog(parent), configRef(std::move(config)), paletteRef(std::move(palette)), streamRef(std::move(stream))
{
    // Comes first, because the fill methods write straight into the widgets it creates.
    setupForm();
    removeContextHelpButton(*this);
    // Apply neither accepts nor rejects a dialog, so its click needs a connection of its own. The
    // box is found by name, as no member keeps it.
    connect(findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &ConfigurationDialog::onApplyClicked);

    const auto configuration = configRef.lock();
    if (!configuration) return;
    fillGeneralPage(*configuration);
    fillKeysPage(*configuration);
    updateNoteNameLabels();
    fillSoundPage(*configuration);
    fillMixerPage(*configuration);
    // A copy, so edits on the Formats page stay out of the configuration until the pages are
    // written.
    envelopeTexts = configuration->getFMEnvelopeTexts();
    updateEnvelopeSetUi();
    fillAppearancePage(*configuration);
}

ConfigurationDialog::~ConfigurationDialog() = default;

void ConfigurationDialog::onApplyClicked()
{
    on_ConfigurationDialog_accepted();
    emit applyPressed();
}

void ConfigurationDialog::on_ConfigurationDialog_accepted()
{
    const auto configuration = configRef.lock();
    if (!configuration) return;
    applyGeneralPage(*configuration);
    applyKeysPage(*configuration);
    const bool emulatorChanged = applySoundPage(*configuration);
    applyMixerPage(*configuration);
    // The list keeps its rows (and their order) for further edits; the stored copy is sorted.
    std::vector<FMEnvelopeText> sorted = envelopeTexts;
    sortByName(sorted);
    configuration->setFMEnvelopeTexts(sorted);
    applyAppearancePage(*configuration);

    // Asked last, so that the pages are already stored when the message appears.
    if (emulatorChanged) {
        QMessageBox box(QMessageBox::Information, tr("Configuration"),
                        tr("The change of emulator will be effective after restarting the program."), QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        DialogSeam::exec(box);
    }
}

// General page ------------------------------------------------------------------------------

void ConfigurationDialog::fillGeneralPage(const Configuration& config)
{
    // Row i stands for generalSettings()[i], the order in which makeGeneralPage added the items;
    // applyGeneralPage relies on it too.
    for (int row = 0; row < generalSettingCount; ++row) {
        const GeneralSetting& setting = generalSettings()[static_cast<size_t>(row)];
        QListWidgetItem* item = generalSettingsListWidget->item(row);
        item->setCheckState((config.*setting.get)() ? Qt::Checked : Qt::Unchecked);
        // Kept in the item for on_generalSettingsListWidget_itemSelectionChanged to show.
        item->setData(Qt::UserRole, tr(setting.description));
    }
    pageJumpLengthSpinBox->setValue(shownPageJumpLength(config.getPageJumpLength()));
    // The box holds 20 to 100, so a stored 120 would show as 100 and be written back as 100.
    waveViewRateSpinBox->setValue(config.getFrameRate());

    // The slots are connected by now, and adding the first entry to an empty box makes it current.
    // Without the block that would run the preview slot in the middle of filling.
    const bool wasBlocked = noteNameComboBox->blockSignals(true);
    for (const NotationSystemEntry& entry : notationSystemEntries()) {
        noteNameComboBox->addItem(QCoreApplication::translate("NotationSystem", entry.name));
        if (entry.system == config.getNotationSystem())
            noteNameComboBox->setCurrentIndex(noteNameComboBox->count() - 1);
    }
    noteNameComboBox->blockSignals(wasBlocked);
}

void ConfigurationDialog::applyGeneralPage(Configuration& config) const
{
    for (int row = 0; row < generalSettingCount; ++row) {
        const GeneralSetting& setting = generalSettings()[static_cast<size_t>(row)];
        (config.*setting.set)(generalSettingsListWidget->item(row)->checkState() == Qt::Checked);
    }
    config.setPageJumpLength(static_cast<size_t>(pageJumpLengthSpinBox->value()));
    config.setFrameRate(waveViewRateSpinBox->value());
    // The index is a position in notationSystemEntries(), not the system's number. An empty box
    // gives -1, which is stored as system 0.
    const int index = noteNameComboBox->currentIndex();
    config.setNotationSystem(index < 0 ? 0 : notationSystemEntries().at(static_cast<size_t>(index)).system);
}

void ConfigurationDialog::on_generalSettingsListWidget_itemSelectionChanged()
{
    // There may be no current item; the description is then left blank.
    const QListWidgetItem* item = generalSettingsListWidget->currentItem();
    const QString description = item ? item->data(Qt::UserRole).toString() : QString();
    descPlainTextEdit->setPlainText(tr("Description: %1").arg(description));
}

void ConfigurationDialog::on_noteNameComboBox_currentIndexChanged(int index)
{
    // Qt reports -1 when no entry is current, and at() would throw on it.
    if (index < 0) return;
    // Only the labels show the choice; the program goes on naming notes the configured way.
    selectNotationSystem(notationSystemEntries().at(static_cast<size_t>(index)).system);
    updateNoteNameLabels();
    // The labels have copied their texts by now, so switching the table back to the configured
    // system leaves the preview on them.
    for (const NotationSystemEntry& entry : notationSystemEntries()) {
        const auto configuration = configRef.lock();
        if (configuration && entry.system == configuration->getNotationSystem()) {
            selectNotationSystem(entry.system);
            break;
        }
    }
}

void ConfigurationDialog::updateNoteNameLabels()
{
    const NoteNameTables& names = NoteNameTables::getManager();
    for (int key = 0; key < keyboardJamKeyCount; ++key) {
        // Each tab has 15 keys, an octave and three notes of the next, folded here to notes 0 to
        // 11. Key 17 gives 2; key 28 gives 13 and then 1.
        const int note = key % 15 < 12 ? key % 15 : key % 15 - 12;
        noteLabels[static_cast<size_t>(key)]->setText(names.getNoteName(note, labelKeySignature));
    }
}

// Keys page ---------------------------------------------------------------------------------

void ConfigurationDialog::fillKeysPage(const Configuration& config)
{
    shortcutsTreeWidget->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    shortcutsTreeWidget->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    const KeyboardShortcuts shortcuts = config.getKeyboardShortcuts();
    for (int id = 0; id < shortcutActionCount; ++id) {
        const auto action = static_cast<ShortcutAction>(id);
        auto* item = new QTreeWidgetItem(shortcutsTreeWidget, {tr(shortcutActionCaption(action))});
        // Created without a parent: the layout hands the edit and the button to this widget, and
        // setItemWidget gives the widget to the tree.
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setSpacing(0);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* edit = new QKeySequenceEdit(toKeySequence(shortcuts.at(action)));
        // A key pressed in the edit is recorded as part of the sequence, so emptying it takes a
        // button.
        auto* clear = new QToolButton;
        clear->setIcon(QIcon(":/icon/remove_inst"));
        connect(clear, &QToolButton::clicked, edit, &QKeySequenceEdit::clear);
        rowLayout->addWidget(edit);
        rowLayout->addWidget(clear);
        shortcutEdits[id] = edit;
        shortcutsTreeWidget->setItemWidget(item, 1, row);
    }

    // The stored number is used directly as the box index. For 0, already current, no signal
    // follows and the key edits stay enabled as built, which suits "Custom".
    keyboardTypeComboBox->setCurrentIndex(config.getNoteEntryLayout());
    // Keys that the stored layout lacks keep an empty edit.
    for (const auto& [text, key] : config.getCustomLayout())
        customLayoutKeyEdits.at(key)->setKeySequence(toKeySequence(text));
}

void ConfigurationDialog::applyKeysPage(Configuration& config) const
{
    // Starts empty and is rebuilt from the edits, so the stored set is replaced as a whole.
    KeyboardShortcuts shortcuts;
    for (const auto& [id, edit] : shortcutEdits)
        shortcuts[static_cast<ShortcutAction>(id)] = storedKeyText(edit->keySequence());
    config.setKeyboardShortcuts(shortcuts);
    config.setNoteEntryLayout(keyboardTypeComboBox->currentIndex());

    std::vector<std::pair<JamKey, QKeySequence>> keys;
    // Goes by key number because the unordered map has no dependable order; customLayoutFromKeys
    // gets the keys in the same sequence each time.
    for (int key = 0; key < keyboardJamKeyCount; ++key) {
        const auto jamKey = static_cast<JamKey>(key);
        keys.emplace_back(jamKey, customLayoutKeyEdits.at(jamKey)->keySequence());
    }
    config.setCustomLayout(customLayoutFromKeys(keys));
}

void ConfigurationDialog::on_keyboardTypeComboBox_currentIndexChanged(int index)
{
    const bool custom = index == static_cast<int>(KeyboardLayout::CUSTOM);
    lowHighKeysTabWidget->setEnabled(custom);
    customLayoutResetButton->setEnabled(custom);
}

void ConfigurationDialog::on_customLayoutResetButton_clicked()
{
    const auto configuration = configRef.lock();
    if (!configuration) return;
    // Only the edits are refilled from the QWERTY mapping; the stored custom layout changes when
    // the pages are written.
    const JamKeyLayout qwerty = configuration->getMappingLayouts().at(KeyboardLayout::QWERTY);
    for (const auto& [text, key] : qwerty)
        customLayoutKeyEdits.at(key)->setKeySequence(toKeySequence(text));
}

void ConfigurationDialog::showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, tr("Error"), text, QMessageBox::Ok, this);
    // Otherwise Qt guesses the format and might take angle brackets in the text for markup.
    box.setTextFormat(Qt::PlainText);
    DialogSeam::exec(box);
}
