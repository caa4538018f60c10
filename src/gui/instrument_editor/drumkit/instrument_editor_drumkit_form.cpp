/*
 * Runs the drum-kit window, in which the current row of the key list decides which key the pitch,
 * pan and sample widgets edit. An edit goes to the core with the instrument number and key; the
 * row is then brought up to date and the change is announced. In the other direction, selecting a
 * key or a change made elsewhere reads the kit again and loads the widgets. An EventGuard on
 * isIgnoreEvent marks the stretches where code, not the user, sets widgets.
 */
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include "controller/halvor_quintet.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "gui/instrument_editor/adpcm/sample_form_signals.hpp"
#include "gui/instrument_editor/sequence_page_tab.hpp"
#include "gui/widgets/slider_style.hpp"
#include "instrument/instrument_drumkit.hpp"
#include "settings/configuration.hpp"

namespace drumkit_pan
{
namespace
{
// Indexed by slider position. The codes do not rise with the position, so positionOfCode searches
// the table instead of calculating.
constexpr std::array<int, 3> codes = {2, 3, 1};  // Left, Center, Right
// A slider position, not a pan code; the code for Center is 3.
constexpr int center = 1;
}  // namespace

int positionOfCode(int code)
{
    for (int position = 0; position < static_cast<int>(codes.size()); ++position)
        if (codes[static_cast<std::size_t>(position)] == code) return position;
    return center;
}

// at() throws std::out_of_range outside 0 to 2, whereas textOfPosition falls back to Center. The
// slider's range keeps its positions within the table.
int codeOfPosition(int position) { return codes.at(static_cast<std::size_t>(position)); }

QString textOfPosition(int position)
{
    // The macro just marks the texts for translation. They are looked up on each call, so they
    // follow the translator installed at that time.
    static const char* const texts[] = {QT_TRANSLATE_NOOP("Panning", "Left"), QT_TRANSLATE_NOOP("Panning", "Center"),
                                        QT_TRANSLATE_NOOP("Panning", "Right")};
    return QCoreApplication::translate("Panning", texts[position < 0 || position > 2 ? center : position]);
}
}  // namespace drumkit_pan

namespace
{
constexpr int keyCount = 96;
constexpr int firstShownKey = 48;
// These numbers follow the order of the header labels; column 0 holds the key name. fitKeyColumns
// also relies on panColumn being the last.
constexpr int sampleColumn = 1;
constexpr int pitchColumn = 2;
constexpr int panColumn = 3;
}  // namespace

InstrumentEditorDrumkitForm::InstrumentEditorDrumkitForm(int instrumentNumber, QWidget* parent)
    : InstrumentEditorForm(instrumentNumber, parent), panSliderStyle(std::make_unique<SliderStyle>())
{
    setObjectName("InstrumentEditorDrumkitForm");
    resize(620, 450);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("splitter");
    auto* horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->addWidget(splitter);

    auto* keyGroupBox = new QGroupBox(tr("Sample assignment"), splitter);
    keyGroupBox->setObjectName("keyGroupBox");
    keyTreeWidget = new QTreeWidget(keyGroupBox);
    keyTreeWidget->setObjectName("keyTreeWidget");
    keyTreeWidget->setHeaderLabels({tr("Key"), tr("#"), tr("Pitch"), tr("Pan")});
    keyTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keyTreeWidget->setRootIsDecorated(false);
    keyTreeWidget->setUniformRowHeights(true);
    keyTreeWidget->header()->setMinimumSectionSize(10);
    keyTreeWidget->header()->setDefaultSectionSize(40);
    keyTreeWidget->header()->setStretchLastSection(true);

    auto* formLayout = new QFormLayout;
    formLayout->setObjectName("formLayout");
    auto* pitchLabel = new QLabel(tr("Pitch"), keyGroupBox);
    pitchLabel->setObjectName("pitchLabel");
    pitchSpinBox = new QSpinBox(keyGroupBox);
    pitchSpinBox->setObjectName("pitchSpinBox");
    // fitKeyColumns measures "-95" as the widest pitch text, so a range with longer numbers needs
    // a change there too.
    pitchSpinBox->setRange(-95, 95);
    formLayout->addRow(pitchLabel, pitchSpinBox);
    auto* panLabel = new QLabel(tr("Panning"), keyGroupBox);
    panLabel->setObjectName("panLabel");
    panPosLabel = new QLabel(keyGroupBox);
    panPosLabel->setObjectName("panPosLabel");
    panPosLabel->setFrameShape(QFrame::Panel);
    panPosLabel->setFrameShadow(QFrame::Sunken);
    panPosLabel->setAlignment(Qt::AlignCenter);
    formLayout->addRow(panLabel, panPosLabel);
    panHorizontalSlider = new QSlider(Qt::Horizontal, keyGroupBox);
    panHorizontalSlider->setObjectName("panHorizontalSlider");
    // One position for each entry of drumkit_pan::codes.
    panHorizontalSlider->setRange(0, 2);
    panHorizontalSlider->setPageStep(2);
    panHorizontalSlider->setValue(1);
    panHorizontalSlider->setTickPosition(QSlider::TicksAbove);

    auto* verticalLayout = new QVBoxLayout(keyGroupBox);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->addWidget(keyTreeWidget);
    verticalLayout->addLayout(formLayout);
    verticalLayout->addWidget(panHorizontalSlider);

    sampleGroupBox = new QGroupBox(tr("Sample"), splitter);
    sampleGroupBox->setObjectName("sampleGroupBox");
    sampleGroupBox->setCheckable(true);
    sampleGroupBox->setChecked(false);
    sampleEditor = new ADPCMSampleEditor(sampleGroupBox);
    sampleEditor->setObjectName("sampleEditor");
    auto* horizontalLayout2 = new QHBoxLayout(sampleGroupBox);
    horizontalLayout2->setObjectName("horizontalLayout_2");
    horizontalLayout2->addWidget(sampleEditor);
    // addWidget puts each box last in the splitter, so the key list gets index 0 and the sample
    // side index 1. The stretch factors, setCollapsible and the stored split all count on this
    // order.
    splitter->addWidget(keyGroupBox);
    splitter->addWidget(sampleGroupBox);
    // Extra width goes to the sample side when the window grows, and the key list keeps its own.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    setTabOrder(keyTreeWidget, pitchSpinBox);
    setTabOrder(pitchSpinBox, panHorizontalSlider);
    setTabOrder(panHorizontalSlider, sampleGroupBox);

    const NoteNameTables& names = NoteNameTables::getManager();
    QStringList keyTexts;
    // A row's index is its key number. currentKey and updateSampleParameters depend on this, so
    // the list must not be sorted or given other top-level rows.
    for (int key = 0; key < keyCount; ++key) {
        auto* item = new QTreeWidgetItem(keyTreeWidget);
        keyTexts << names.getNoteString(key, 6);
        item->setText(0, keyTexts.back());
        item->setText(sampleColumn, "-");
        item->setText(pitchColumn, "-");
    }
    fitKeyColumns(keyTexts);
    // Dragging the splitter then stops at the minimum width set by fitKeyColumns instead of
    // folding the key list away.
    splitter->setCollapsible(0, false);

    sample_form_signals::forwardEditor(*sampleEditor, *this, &InstrumentEditorDrumkitForm::onSampleEditorNumberChanged);

    panHorizontalSlider->setStyle(panSliderStyle.get());
    panHorizontalSlider->installEventFilter(this);
    // The slider got its value before its slot was connected, so the label has to be filled in by
    // hand here.
    panPosLabel->setText(drumkit_pan::textOfPosition(panHorizontalSlider->value()));

    // Connects the on_<object name>_<signal> slots. It comes last because the widgets must exist
    // and bear their names by now; a renamed widget would lose its handler.
    QMetaObject::connectSlotsByName(this);
}

void InstrumentEditorDrumkitForm::fitKeyColumns(const QStringList& keyTexts)
{
    // Each column is as wide as its title and the widest text it can show, whatever the
    // font, and the list keeps room for all of them: the splitter stops there, and a
    // window too narrow for both sides grows instead.
    keyTreeWidget->ensurePolished();
    // A cell is as wide as the style draws an item with the text.
    QStyleOptionViewItem cell;
    cell.initFrom(keyTreeWidget);
    cell.font = keyTreeWidget->font();
    // Without this flag the style would leave the text out of the size it calculates.
    cell.features = QStyleOptionViewItem::HasDisplay;
    auto widest = [&](const QStringList& texts) {
        int width = 0;
        for (const QString& text : texts) {
            cell.text = text;
            width = std::max(width, keyTreeWidget->style()
                                        ->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), keyTreeWidget)
                                        .width());
        }
        return width;
    };
    QStringList panTexts;
    for (int position = 0; position < 3; ++position)
        panTexts << drumkit_pan::textOfPosition(position);
    // One entry per column, in column order, with the longest number standing for the others in
    // the sample and pitch columns.
    const QStringList columnTexts[] = {keyTexts, {"127", "-"}, {"-95", "-"}, panTexts};
    QHeaderView* header = keyTreeWidget->header();
    int total = 0;
    for (int column = 0; column <= panColumn; ++column) {
        // The largest of the three wins: a default of 40, a title needing 52 and texts needing 47
        // give 52.
        const int width =
            std::max({header->defaultSectionSize(), header->sectionSizeHint(column), widest(columnTexts[column])});
        if (column < panColumn) header->resizeSection(column, width);  // the last one stretches
        total += width;
    }
    // Adds the frame on both sides and the vertical scroll bar, so that the bar takes no room from
    // the columns.
    keyTreeWidget->setMinimumWidth(total + 2 * keyTreeWidget->frameWidth() +
                                   keyTreeWidget->verticalScrollBar()->sizeHint().width());
}

// Members are destroyed before the QWidget base deletes the child widgets, so panSliderStyle would
// go while the slider still pointed to it. Setting a null style puts the slider back on the
// application's style.
InstrumentEditorDrumkitForm::~InstrumentEditorDrumkitForm()
{
    // The slider must let go of its style before the style is destroyed.
    panHorizontalSlider->setStyle(nullptr);
}

void InstrumentEditorDrumkitForm::shareContext(const EditorContext& context) { sampleEditor->setContext(context); }

void InstrumentEditorDrumkitForm::updateInstrumentParameters()
{
    EventGuard guard(isIgnoreEvent);
    const auto kit = instrumentCopyAs<InstrumentDrumkit>();
    if (!kit) return;
    setWindowTitle(instrumentWindowTitle(instrumentNumber_, kit->getName()));
    for (int key : kit->getAssignedKeys())
        updateSampleParameters(key);
}

void InstrumentEditorDrumkitForm::updateSampleParameters(int key)
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    // Some callers pass currentKey() unchecked, so the -1 of an empty selection ends here.
    if (!core || key < 0 || key >= keyCount) return;
    const auto kit = instrumentCopyAs<InstrumentDrumkit>();
    if (!kit) return;
    QTreeWidgetItem* item = keyTreeWidget->topLevelItem(key);
    if (kit->isAssignedKey(key)) {
        sampleEditor->setInstrumentSampleParameters(kit->getSampleNumber(key), kit->getSampleRepeatEnabled(key),
                                                    kit->getSampleRootKeyNumber(key), kit->getSampleRootDeltaN(key),
                                                    kit->getSampleStartAddress(key), kit->getSampleStopAddress(key),
                                                    kit->getRawSample(key));
        item->setText(sampleColumn, QString::number(kit->getSampleNumber(key)));
        item->setText(pitchColumn, QString::number(kit->getPitch(key)));
        // The stored code becomes a position and then a text: code 2 gives position 0, "Left".
        item->setText(panColumn, drumkit_pan::textOfPosition(drumkit_pan::positionOfCode(kit->getPan(key))));
    } else {
        showNoSample(*core);
        for (int column : {sampleColumn, pitchColumn, panColumn})
            item->setText(column, "-");
    }
}

void InstrumentEditorDrumkitForm::showNoSample(const HalvorQuintet& core)
{
    sampleEditor->setInstrumentSampleParameters(
        0, core.getSampleADPCMRepeatEnabled(0), core.getSampleADPCMRootKeyNumber(0), core.getSampleADPCMRootDeltaN(0),
        core.getSampleADPCMStartAddress(0), core.getSampleADPCMStopAddress(0), core.getSampleADPCMRawSample(0));
}

int InstrumentEditorDrumkitForm::currentKey() const
{
    QTreeWidgetItem* item = keyTreeWidget->currentItem();
    // The row index doubles as the key number; -1 means that no key is selected.
    return item ? keyTreeWidget->indexOfTopLevelItem(item) : -1;
}

bool InstrumentEditorDrumkitForm::isAssigned(int key) const
{
    // Turns away the -1 from currentKey before the kit is asked about it.
    if (key < 0) return false;
    const auto kit = instrumentCopyAs<InstrumentDrumkit>();
    return kit && kit->isAssignedKey(key);
}

void InstrumentEditorDrumkitForm::on_keyTreeWidget_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core || !current) return;
    // The setValue calls below run the valueChanged slots at once, and the guard marks those
    // changes as loading, not editing.
    EventGuard guard(isIgnoreEvent);
    const int key = keyTreeWidget->indexOfTopLevelItem(current);
    const auto kit = instrumentCopyAs<InstrumentDrumkit>();
    // Being assigned implies that the kit exists, which is why the code after the early return
    // uses it without a further check.
    const bool assigned = kit && kit->isAssignedKey(key);
    // setChecked does not emit clicked, so selecting a key does not run on_sampleGroupBox_clicked
    // and switch the sample in the core.
    sampleGroupBox->setChecked(assigned);
    if (!assigned) {
        // The disabled editor shows sample 0 as an ADPCM instrument without a sample of
        // its own does, not what it showed before or its bare widgets.
        showNoSample(*core);
        // Pitch and pan keep the values of the key selected before. Their slots store nothing
        // while the current key is unassigned.
        return;
    }
    updateSampleParameters(key);
    pitchSpinBox->setValue(kit->getPitch(key));
    panHorizontalSlider->setValue(drumkit_pan::positionOfCode(kit->getPan(key)));
}

void InstrumentEditorDrumkitForm::on_sampleGroupBox_clicked(bool checked)
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    const int key = currentKey();
    if (!core || key < 0) return;
    EventGuard guard(isIgnoreEvent);
    // Comes before updateSampleParameters, which reads the kit to decide between the key's values
    // and dashes.
    core->setInstrumentDrumkitSampleEnabled(instrumentNumber_, key, checked);
    if (checked) {
        // Replaces what an earlier key may have left in the widgets with no pitch shift and Center
        // (code 3, position 1).
        pitchSpinBox->setValue(0);
        panHorizontalSlider->setValue(drumkit_pan::positionOfCode(3));
    }
    updateSampleParameters(key);
    emit sampleNumberChanged();
    emit modified();
}

void InstrumentEditorDrumkitForm::onSampleEditorNumberChanged(int sampNum)
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    const int key = currentKey();
    if (!core) return;
    if (!isAssigned(key)) {
        // A key without a sample has nothing to rebind; show sample 0 again.
        updateSampleParameters(key);
        return;
    }
    // The core changes first, so that the refreshed row and whoever hears the announcement find
    // the new binding.
    core->setInstrumentDrumkitSample(instrumentNumber_, key, sampNum);
    updateSampleParameters(key);
    sample_form_signals::announceRebinding(*this, config);
}

void InstrumentEditorDrumkitForm::on_pitchSpinBox_valueChanged(int value)
{
    const std::shared_ptr<HalvorQuintet> core = coreForEdit();
    const int key = currentKey();
    if (!core || !isAssigned(key)) return;
    core->setInstrumentDrumkitPitch(instrumentNumber_, key, value);
    // The sample is the same as before, so writing this one cell is enough and the sample editor
    // need not be reloaded.
    keyTreeWidget->topLevelItem(key)->setText(pitchColumn, QString::number(value));
    emit modified();
}

void InstrumentEditorDrumkitForm::on_panHorizontalSlider_valueChanged(int position)
{
    const QString text = drumkit_pan::textOfPosition(position);
    // Done before the checks below, so the label also follows the slider while a key is being
    // loaded or has no sample.
    panPosLabel->setText(text);
    const std::shared_ptr<HalvorQuintet> core = coreForEdit();
    const int key = currentKey();
    if (!core || !isAssigned(key)) return;
    // The core takes the code, not the position: position 2, "Right", is stored as 1.
    core->setInstrumentDrumkitPan(instrumentNumber_, key, drumkit_pan::codeOfPosition(position));
    keyTreeWidget->topLevelItem(key)->setText(panColumn, text);
    emit modified();
}

void InstrumentEditorDrumkitForm::on_splitter_splitterMoved(int pos, int)
{
    // pos is the handle's distance from the left edge, hence the width of the key list, which
    // showEvent later restores. The setSizes call there does not emit splitterMoved and so does
    // not come back here.
    if (const std::shared_ptr<Configuration> lockedConfig = config.lock())
        lockedConfig->setInstrumentDrumkitWindowHorizontalSplit(pos);
}

void InstrumentEditorDrumkitForm::onSampleNumberChanged() { sampleEditor->onSampleNumberChanged(); }

void InstrumentEditorDrumkitForm::onSampleParameterChanged(int sampNum)
{
    // A change to a sample that is not on display needs no reload.
    if (sampNum == sampleEditor->getSampleNumber()) updateSampleParameters(currentKey());
}

void InstrumentEditorDrumkitForm::onSampleMemoryUpdated()
{
    const int key = currentKey();
    const auto kit = instrumentCopyAs<InstrumentDrumkit>();
    // Without an assigned key there is no address range to pass on, so the sample editor gets 0
    // for both ends.
    if (kit && key >= 0 && kit->isAssignedKey(key))
        sampleEditor->onSampleMemoryUpdated(kit->getSampleStartAddress(key), kit->getSampleStopAddress(key));
    else
        sampleEditor->onSampleMemoryUpdated(0, 0);
}

bool InstrumentEditorDrumkitForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panHorizontalSlider && event->type() == QEvent::Wheel) {
        // Just the sign counts, so each wheel event moves one position however large its delta: up
        // goes right, down goes left. setValue stops at 0 and 2.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0)
            panHorizontalSlider->setValue(panHorizontalSlider->value() + 1);
        else if (delta < 0)
            panHorizontalSlider->setValue(panHorizontalSlider->value() - 1);
        // Marks the event as handled; the slider would otherwise apply its own wheel step as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InstrumentEditorDrumkitForm::showEvent(QShowEvent*)
{
    // A window can be shown many times. The starting key and split are applied the first time, so
    // that later shows keep what the user chose.
    if (hasShown) return;
    QTreeWidgetItem* first = keyTreeWidget->topLevelItem(firstShownKey);
    // Runs on_keyTreeWidget_currentItemChanged, which fills the widgets for this key. That slot
    // does nothing without a core, so the context must be set before the first show.
    keyTreeWidget->setCurrentItem(first);
    keyTreeWidget->scrollToItem(first, QAbstractItemView::PositionAtTop);
    if (const std::shared_ptr<Configuration> lockedConfig = config.lock()) {
        const int split = lockedConfig->getInstrumentDrumkitWindowHorizontalSplit();
        // -1 means that no split is stored yet, so the width from the layout is saved. Otherwise
        // the rest goes to the sample side: split 200 in a splitter 620 wide with a handle of 5
        // gives 200 and 415.
        if (split == -1)
            lockedConfig->setInstrumentDrumkitWindowHorizontalSplit(splitter->sizes().at(0));
        else
            splitter->setSizes({split, splitter->width() - splitter->handleWidth() - split});
    }
    hasShown = true;
}
