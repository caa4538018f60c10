/*
 * Creates the widgets of the configuration dialog and lays them out, one function per page,
 * without reading any stored setting. setupForm joins the pages in a tab widget, adds the buttons,
 * fixes the tab order and finally connects slots by object name, so the names given here are part
 * of the wiring. Widgets needed later are kept in members, and some are reached by index or key:
 * rows of the settings list, font rows and note keys must keep the order of the tables they come
 * from. Page widgets start without a parent and get one when their layout or tab is installed.
 */
#include "gui/dialogs/configuration/configuration_dialog.hpp"

#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include "gui/dialogs/configuration/color_tree_items.hpp"
#include "gui/dialogs/configuration/general_settings.hpp"
#include "gui/dialogs/configuration/key_maps.hpp"
#include "gui/widgets/dialog_parts.hpp"
#include "gui/widgets/labeled_vertical_slider.hpp"
#include "settings/keyboard_layout.hpp"

namespace
{
// Takes up spare height, so that the widgets next to it in the column keep their natural size.
QSpacerItem* verticalSpacer() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }

/// A group box holding one widget beside or under its label.
QGroupBox* groupOf(const char* objectName, const QString& title, QLayout* layout)
{
    auto* group = named(new QGroupBox(title), objectName);
    // The layout arrives already filled; installing it makes the group box the parent of the
    // widgets in it.
    group->setLayout(layout);
    return group;
}

/// A tree of two columns under their headers.
QTreeWidget* twoColumnTree(const char* objectName, const QString& first, const QString& second)
{
    auto* tree = named(new QTreeWidget, objectName);
    tree->setColumnCount(2);
    tree->setHeaderLabels({first, second});
    return tree;
}

// Object name and caption of each font row. Row i here, in fontComboNames and in the two font box
// arrays means the same font, so a new row has to go into all of them at the same place.
const char* const fontRowLabels[4][2] = {
    {"ptnHdFontLabel", QT_TRANSLATE_NOOP("ConfigurationDialog", "Pattern editor header")},
    {"ptnRowFontLabel", QT_TRANSLATE_NOOP("ConfigurationDialog", "Pattern editor rows")},
    {"odrHdFontLabel", QT_TRANSLATE_NOOP("ConfigurationDialog", "Order list header")},
    {"odrRowFontLabel", QT_TRANSLATE_NOOP("ConfigurationDialog", "Order list rows")},
};
// In each row the font box comes first and its size box second.
const char* const fontComboNames[4][2] = {
    {"ptnHdFontComboBox", "ptnHdFontSizeComboBox"},
    {"ptnRowFontComboBox", "ptnRowFontSizeComboBox"},
    {"odrHdFontComboBox", "odrHdFontSizeComboBox"},
    {"odrRowFontComboBox", "odrRowFontSizeComboBox"},
};
// Twelve notes and the first three of the next octave, for one tab. updateNoteNameLabels
// overwrites them with the chosen notation on opening; they remain if the configuration is already
// gone.
const char* const noteCaptions[15] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "C", "C#", "D"};
}  // namespace

void ConfigurationDialog::setupForm()
{
    // The name is what ties on_ConfigurationDialog_accepted to the dialog's own accepted() signal;
    // under another name OK would close the dialog without writing the pages.
    if (objectName().isEmpty()) setObjectName("ConfigurationDialog");
    resize(550, 483);
    setWindowTitle(tr("Configuration"));

    auto* verticalLayout = named(new QVBoxLayout(this), "verticalLayout_5");
    // The pages are made and added in the order of the tabs; addTab takes over each one.
    tabWidget = named(new QTabWidget, "tabWidget");
    tabWidget->addTab(makeGeneralPage(), tr("General"));
    tabWidget->addTab(makeSoundPage(), tr("Sound"));
    tabWidget->addTab(makeMixerPage(), tr("Mixer"));
    tabWidget->addTab(makeAppearancePage(), tr("Appearance"));
    tabWidget->addTab(makeFormatsPage(), tr("Formats"));
    tabWidget->addTab(makeKeysPage(), tr("Keys"));
    tabWidget->setCurrentIndex(0);
    verticalLayout->addWidget(tabWidget);
    verticalLayout->addWidget(
        makeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply));
    // Qt links tab stops only within one window, so the pages have to be inside the dialog before
    // this call.
    setFocusChain();

    // Has to come last: it searches the widgets that exist now for names matching the on_..._...
    // slots. It also means that nothing set up above has triggered those slots.
    QMetaObject::connectSlotsByName(this);
}

QWidget* ConfigurationDialog::makeGeneralPage()
{
    auto* page = named(new QWidget, "generalTab");
    auto* grid = named(new QGridLayout(page), "gridLayout_7");

    auto* listGrid = named(new QGridLayout, "gridLayout_5");
    generalSettingsListWidget = named(new QListWidget, "generalSettingsListWidget");
    // Follows generalSettings() row for row, because filling and applying the page look settings
    // up by row number.
    for (const GeneralSetting& setting : generalSettings()) {
        auto* item = new QListWidgetItem(tr(setting.caption), generalSettingsListWidget);
        // An item shows a check box only once it has a check state; the real state is set by
        // fillGeneralPage.
        item->setCheckState(Qt::Unchecked);
    }
    listGrid->addWidget(generalSettingsListWidget, 0, 0);
    descPlainTextEdit = named(new QPlainTextEdit(tr("Description:")), "descPlainTextEdit");
    descPlainTextEdit->setReadOnly(true);
    // Keeps this display-only text out of the tab order and stops a click from moving the focus to
    // it.
    descPlainTextEdit->setFocusPolicy(Qt::NoFocus);
    listGrid->addWidget(descPlainTextEdit, 1, 0);
    // Shares the height nine to one between the list and the description.
    listGrid->setRowStretch(0, 9);
    listGrid->setRowStretch(1, 1);
    // Spans four rows, to stand beside the three small groups and the spacer in the second column.
    grid->addWidget(groupOf("generalSettingsGroupBox", tr("General settings"), listGrid), 0, 0, 4, 1);

    auto* editRow = named(new QHBoxLayout, "horizontalLayout_2");
    editRow->addWidget(named(new QLabel(tr("Page jump length")), "pageJumpLengthLabel"));
    pageJumpLengthSpinBox = named(new QSpinBox, "pageJumpLengthSpinBox");
    // Also limits what can be stored, since applyGeneralPage takes the value from here unchecked.
    pageJumpLengthSpinBox->setRange(1, 128);
    editRow->addWidget(pageJumpLengthSpinBox);
    grid->addWidget(groupOf("editSettingsGroupBox", tr("Edit settings"), editRow), 0, 1);

    auto* waveRow = named(new QHBoxLayout, "horizontalLayout");
    waveRow->addWidget(named(new QLabel(tr("Frame rate")), "waveViewRateLabel"));
    waveViewRateSpinBox = named(new QSpinBox, "waveViewRateSpinBox");
    waveViewRateSpinBox->setRange(20, 100);
    waveViewRateSpinBox->setSuffix(tr("fps"));
    waveRow->addWidget(waveViewRateSpinBox);
    grid->addWidget(groupOf("waveViewGroupBox", tr("Wave view"), waveRow), 1, 1);

    auto* noteRow = named(new QHBoxLayout, "horizontalLayout_3");
    noteRow->addWidget(named(new QLabel(tr("Notation system")), "noteNameLabel"));
    // Left empty here; fillGeneralPage adds the entries with signals blocked.
    noteNameComboBox = named(new QComboBox, "noteNameComboBox");
    noteRow->addWidget(noteNameComboBox);
    grid->addWidget(groupOf("noteNameGroupBox", tr("Note names"), noteRow), 2, 1);
    grid->addItem(verticalSpacer(), 3, 1);
    return page;
}

QWidget* ConfigurationDialog::makeSoundPage()
{
    auto* page = named(new QWidget, "soundTab");
    auto* grid = named(new QGridLayout(page), "gridLayout");
    // Equal shares, so the sample rate and buffer length groups in the lower row get the same
    // width.
    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(1, 5);

    auto* emulation = named(new QVBoxLayout, "verticalLayout_3");
    // This box and the others on the page get no entries here; fillSoundPage runs once the form is
    // complete.
    emulatorComboBox = named(new QComboBox, "emulatorComboBox");
    emulation->addWidget(emulatorComboBox);
    grid->addWidget(groupOf("groupBoxEmulation", tr("Emulation core"), emulation), 0, 0, 1, 2);

    auto* output = named(new QFormLayout, "formLayout_5");
    audioApiComboBox = named(new QComboBox, "audioApiComboBox");
    output->addRow(named(new QLabel(tr("API")), "audioApiLabel"), audioApiComboBox);
    audioDeviceComboBox = named(new QComboBox, "audioDeviceComboBox");
    output->addRow(named(new QLabel(tr("Device")), "audioDeviceLabel"), audioDeviceComboBox);
    realChipComboBox = named(new QComboBox, "realChipComboBox");
    output->addRow(named(new QLabel(tr("Real chip interface")), "realChipLabel"), realChipComboBox);
    grid->addWidget(groupOf("audioOutputGroupBox", tr("Audio output"), output), 1, 0, 1, 2);

    auto* midi = named(new QFormLayout, "formLayout_2");
    midiApiComboBox = named(new QComboBox, "midiApiComboBox");
    midi->addRow(named(new QLabel(tr("API")), "midiApiLabel"), midiApiComboBox);
    midiInputDeviceComboBox = named(new QComboBox, "midiInputDeviceComboBox");
    midi->addRow(named(new QLabel(tr("Device")), "midiInputNameLabel"), midiInputDeviceComboBox);
    midiInputGroupBox = groupOf("midiInputGroupBox", tr("MIDI input"), midi);
    // A checkable group disables its contents while unchecked, so both MIDI boxes start out
    // disabled.
    midiInputGroupBox->setCheckable(true);
    midiInputGroupBox->setChecked(false);
    grid->addWidget(midiInputGroupBox, 2, 0, 1, 2);

    auto* rate = named(new QVBoxLayout, "verticalLayout_6");
    sampleRateComboBox = named(new QComboBox, "sampleRateComboBox");
    rate->addWidget(sampleRateComboBox);
    grid->addWidget(groupOf("sampleRateGroupBox", tr("Sample rate"), rate), 3, 0);

    auto* buffer = named(new QVBoxLayout, "verticalLayout_7");
    bufferLengthHorizontalSlider = named(new QSlider(Qt::Horizontal), "bufferLengthHorizontalSlider");
    bufferLengthHorizontalSlider->setRange(1, 500);
    buffer->addWidget(bufferLengthHorizontalSlider);
    // Matches the slider's start: setting its range to 1 to 500 lifts the value from 0 to 1.
    bufferLengthLabel = named(new QLabel("1ms"), "bufferLengthLabel");
    bufferLengthLabel->setAlignment(Qt::AlignCenter);
    buffer->addWidget(bufferLengthLabel);
    grid->addWidget(groupOf("bufferLengthGroupBox", tr("Buffer length"), buffer), 3, 1);
    grid->addItem(verticalSpacer(), 4, 0);
    return page;
}

QWidget* ConfigurationDialog::makeMixerPage()
{
    auto* page = named(new QWidget, "mixerTab");
    auto* grid = named(new QGridLayout(page), "gridLayout_9");
    // Returns the slider it was given, so that creating, naming and framing fit in one expression.
    auto frame = [](LabeledVerticalSlider* slider) {
        slider->setFrameShape(QFrame::StyledPanel);
        slider->setFrameShadow(QFrame::Raised);
        return slider;
    };
    masterMixerSlider = frame(named(new LabeledVerticalSlider, "masterMixerSlider"));
    grid->addWidget(masterMixerSlider, 0, 0, 2, 1);

    auto* partGrid = named(new QGridLayout, "gridLayout_11");
    auto* form = named(new QFormLayout, "formLayout_4");
    auto* partLabel =
        named(new QLabel(tr(
                  "The level setting for each part is valid when the mixer in the module properties is not checked.")),
              "mixPartLabel");
    // Without wrapping, this long sentence would force the page to its full width.
    partLabel->setWordWrap(true);
    mixerResetPushButton = named(new QPushButton(tr("Reset")), "mixerResetPushButton");
    form->addRow(partLabel, mixerResetPushButton);
    partGrid->addLayout(form, 0, 0, 1, 2);
    fmMixerSlider = frame(named(new LabeledVerticalSlider, "fmMixerSlider"));
    ssgMixerSlider = frame(named(new LabeledVerticalSlider, "ssgMixerSlider"));
    // Lets the two part sliders grow in height but not shrink below their size hint.
    for (auto* part : {fmMixerSlider, ssgMixerSlider})
        part->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    partGrid->addWidget(fmMixerSlider, 1, 0);
    partGrid->addWidget(ssgMixerSlider, 1, 1);
    grid->addWidget(groupOf("mixerPartGroupBox", tr("Part"), partGrid), 0, 1, 2, 1);
    return page;
}

QWidget* ConfigurationDialog::makeAppearancePage()
{
    auto* page = named(new QWidget, "appearanceTab");
    auto* grid = named(new QGridLayout(page), "gridLayout_18");

    auto* colorGrid = named(new QGridLayout, "gridLayout_20");
    colorsTreeWidget = twoColumnTree("colorsTreeWidget", tr("Item"), tr("Color"));
    // Prevents a colour row from being opened as editable text; colours are changed with the Edit
    // button.
    colorsTreeWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selects single cells instead of whole rows.
    colorsTreeWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Each group becomes a top-level item with its colours as children, in table order. Code that
    // matches rows to palette colours depends on that order, so no sorting may be switched on
    // here.
    for (const ColorTreeGroup& group : colorTreeGroups()) {
        auto* groupItem = new QTreeWidgetItem(colorsTreeWidget, {tr(group.caption)});
        // The new item belongs to its group item, so no pointer needs to be kept.
        for (const char* caption : group.items)
            new QTreeWidgetItem(groupItem, {tr(caption)});
    }
    // Affects only items that already exist, hence after the loop.
    colorsTreeWidget->expandAll();
    colorGrid->addWidget(colorsTreeWidget, 0, 0, 4, 1);
    // Pushes the three buttons down to the bottom of the tree.
    colorGrid->addItem(verticalSpacer(), 0, 1);
    colorLoadPushButton = named(new QPushButton(tr("Load")), "colorLoadPushButton");
    colorSavePushButton = named(new QPushButton(tr("Save")), "colorSavePushButton");
    colorEditPushButton = named(new QPushButton(tr("Edit")), "colorEditPushButton");
    colorGrid->addWidget(colorLoadPushButton, 1, 1);
    colorGrid->addWidget(colorSavePushButton, 2, 1);
    colorGrid->addWidget(colorEditPushButton, 3, 1);
    grid->addWidget(groupOf("colorsGroupBox", tr("Colors"), colorGrid), 0, 0);

    auto* fontGrid = named(new QGridLayout, "gridLayout_19");
    // One row per font: label, font box, size box. The row number is also the index under which
    // both boxes are stored.
    for (int row = 0; row < 4; ++row) {
        fontGrid->addWidget(named(new QLabel(tr(fontRowLabels[row][1])), fontRowLabels[row][0]), row, 0);
        fontComboBoxes[row] = named(new QFontComboBox, fontComboNames[row][0]);
        fontGrid->addWidget(fontComboBoxes[row], row, 1);
        auto* sizes = named(new QComboBox, fontComboNames[row][1]);
        // The sizes are texts in a fixed list, so a size is picked by its entry and cannot be
        // typed in.
        sizes->addItems({"10", "11", "12", "14", "16", "18", "20", "22"});
        sizes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        fontSizeComboBoxes[row] = sizes;
        fontGrid->addWidget(sizes, row, 2);
    }
    grid->addWidget(groupOf("fontSizeGroupBox", tr("Font and size"), fontGrid), 1, 0);
    return page;
}

QWidget* ConfigurationDialog::makeFormatsPage()
{
    auto* page = named(new QWidget, "inputTab");
    auto* grid = named(new QGridLayout(page), "gridLayout_12");
    auto* inner = named(new QGridLayout, "gridLayout_13");
    envelopeTypeListWidget = named(new QListWidget, "envelopeTypeListWidget");
    inner->addWidget(envelopeTypeListWidget, 0, 0, 4, 1);
    inner->addItem(verticalSpacer(), 0, 1);
    addEnvelopeSetPushButton = named(new QPushButton(tr("Add")), "addEnvelopeSetPushButton");
    inner->addWidget(addEnvelopeSetPushButton, 2, 1);
    removeEnvelopeSetpushButton = named(new QPushButton(tr("Remove")), "removeEnvelopeSetpushButton");
    // Nothing is selected in a new list, so Remove, the name field and Edit start disabled. The
    // constructor calls updateEnvelopeSetUi later, when the working copy is loaded.
    removeEnvelopeSetpushButton->setEnabled(false);
    inner->addWidget(removeEnvelopeSetpushButton, 3, 1);
    envelopeSetNameLineEdit = named(new QLineEdit, "envelopeSetNameLineEdit");
    envelopeSetNameLineEdit->setEnabled(false);
    inner->addWidget(envelopeSetNameLineEdit, 4, 0);
    editEnvelopeSetPushButton = named(new QPushButton(tr("Edit")), "editEnvelopeSetPushButton");
    editEnvelopeSetPushButton->setEnabled(false);
    inner->addWidget(editEnvelopeSetPushButton, 4, 1);
    grid->addWidget(groupOf("fmEnvelopeTextGoupBox", tr("FM envelope text"), inner), 0, 0);
    // Goes through the button and not straight to the slot: click() does nothing while Edit is
    // disabled, so a double click obeys the same condition.
    connect(envelopeTypeListWidget, &QListWidget::itemDoubleClicked, editEnvelopeSetPushButton, &QPushButton::click);
    return page;
}

QWidget* ConfigurationDialog::makeKeysPage()
{
    auto* page = named(new QWidget, "keysTab");
    auto* layout = named(new QVBoxLayout(page), "verticalLayout_2");

    auto* shortcutLayout = named(new QVBoxLayout, "verticalLayout");
    shortcutsTreeWidget = twoColumnTree("shortcutsTreeWidget", tr("Action"), tr("Keys"));
    // The actions form a flat list, so the space for expand arrows is dropped.
    shortcutsTreeWidget->setRootIsDecorated(false);
    // Lets Qt measure one row and reuse its height; this holds because each row carries the same
    // kind of edit and button.
    shortcutsTreeWidget->setUniformRowHeights(true);
    shortcutLayout->addWidget(shortcutsTreeWidget);
    layout->addWidget(groupOf("shortcutsGroupBox", tr("Shortcuts"), shortcutLayout));

    auto* layoutGrid = named(new QGridLayout, "gridLayout_15");
    keyboardTypeComboBox = named(new QComboBox, "keyboardTypeComboBox");
    // The position is the stored layout number and is compared with KeyboardLayout::CUSTOM, so the
    // entries must stay in the order of that enumeration. Reordering them would change the meaning
    // of saved settings.
    keyboardTypeComboBox->addItems({tr("Custom"), "QWERTY", "QWERTZ", "AZERTY"});
    layoutGrid->addWidget(keyboardTypeComboBox, 0, 0);
    customLayoutResetButton = named(new QPushButton(tr("Reset")), "customLayoutResetButton");
    customLayoutResetButton->setMaximumWidth(90);
    layoutGrid->addWidget(customLayoutResetButton, 0, 1);
    lowHighKeysTabWidget = named(new QTabWidget, "lowHighKeysTabWidget");
    lowHighKeysTabWidget->setMaximumHeight(120);
    lowHighKeysTabWidget->setTabPosition(QTabWidget::North);
    // The border reaches the note labels inside the tabs. Their own style sheets set just the
    // colours, so the two combine.
    lowHighKeysTabWidget->setStyleSheet("QLabel {\n border: 1px solid rgb(0, 0, 0);\n}");
    // The last argument is the first key number: the low tab holds keys 0 to 14, the high tab 15
    // to 29.
    lowHighKeysTabWidget->addTab(makeOctaveTab("lowOctaveTab", "gridLayout_16", 0), tr("Low"));
    lowHighKeysTabWidget->addTab(makeOctaveTab("highOctaveTab", "gridLayout_14", 15), tr("High"));
    lowHighKeysTabWidget->setCurrentIndex(0);
    layoutGrid->addWidget(lowHighKeysTabWidget, 1, 0, 1, 2);
    auto* layoutGroup = groupOf("noteEntryLayoutGroupBox", tr("Note entry layout"), layoutGrid);
    layoutGroup->setMaximumHeight(216);
    layout->addWidget(layoutGroup);
    return page;
}

// Builds one row of note labels above one row of key edits for 15 consecutive keys. Besides the
// tab it returns, it fills noteLabels and customLayoutKeyEdits, so both tabs have to be built
// before the Keys page is filled or the focus chain is set.
QWidget* ConfigurationDialog::makeOctaveTab(const char* objectName, const char* layoutName, int firstKey)
{
    auto* tab = named(new QWidget, objectName);
    auto* grid = named(new QGridLayout(tab), layoutName);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 15; ++i) {
        const auto key = static_cast<JamKey>(firstKey + i);
        const QString name = QString::fromStdString(jamKeyStoredName(key));
        // Index 11 goes to column 11, 12 to column 13 and 14 to column 15.
        const int column = i < 12 ? i : i + 1;  // column 12 is a gap before the next octave

        auto* label = new QLabel(noteCaptions[i]);
        label->setObjectName(name + "Label");
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setMinimumWidth(16);
        label->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
        label->setFrameShape(QFrame::NoFrame);
        label->setWordWrap(false);
        // Coloured like piano keys: sharps white on black, the others black on white.
        label->setStyleSheet(isSharpJamKey(key) ? "background-color: rgb(0, 0, 0);\ncolor: rgb(255, 255, 255);"
                                                : "background-color: rgb(255, 255, 255);\ncolor: rgb(0, 0, 0);");
        // Stored by overall key number, so index 2 of the high tab is label 17, as
        // updateNoteNameLabels expects.
        noteLabels[static_cast<size_t>(firstKey + i)] = label;
        grid->addWidget(label, 0, column);

        auto* edit = new QKeySequenceEdit;
        edit->setObjectName(name + "Edit");
        edit->setMinimumWidth(16);
        // The later lookups use at(), which throws for a key not entered here.
        customLayoutKeyEdits[key] = edit;
        grid->addWidget(edit, 1, column);
    }
    // Five pixels wide, this fills the column that the loop skipped.
    grid->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 12);
    return tab;
}

// Collects the widgets in the order in which Tab should visit them and then links neighbours. The
// widgets must exist and the key edits be registered before it is called.
void ConfigurationDialog::setFocusChain()
{
    std::vector<QWidget*> chain{tabWidget,
                                generalSettingsListWidget,
                                pageJumpLengthSpinBox,
                                waveViewRateSpinBox,
                                noteNameComboBox,
                                emulatorComboBox,
                                audioApiComboBox,
                                audioDeviceComboBox,
                                realChipComboBox,
                                midiInputGroupBox,
                                midiApiComboBox,
                                midiInputDeviceComboBox,
                                sampleRateComboBox,
                                bufferLengthHorizontalSlider,
                                mixerResetPushButton,
                                colorsTreeWidget,
                                colorLoadPushButton,
                                colorSavePushButton,
                                colorEditPushButton};
    // Within a font row the font comes before its size.
    for (int row = 0; row < 4; ++row) {
        chain.push_back(fontComboBoxes[row]);
        chain.push_back(fontSizeComboBoxes[row]);
    }
    chain.insert(chain.end(), {envelopeTypeListWidget, envelopeSetNameLineEdit, addEnvelopeSetPushButton,
                               removeEnvelopeSetpushButton, editEnvelopeSetPushButton, shortcutsTreeWidget,
                               keyboardTypeComboBox, customLayoutResetButton, lowHighKeysTabWidget});
    // Adds the key edits by number, from the low tab to the high one, because iterating the
    // unordered map would give an arbitrary order.
    for (int key = 0; key < keyboardJamKeyCount; ++key)
        chain.push_back(customLayoutKeyEdits.at(static_cast<JamKey>(key)));
    // Each call puts the second widget right after the first, so the pairs are linked from front
    // to back: for A, B, C first A to B, then B to C.
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}
