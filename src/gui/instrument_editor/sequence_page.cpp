/*
 * Connects a page's widgets and its sequence editor with the controller in both directions. An
 * edit signal runs through edit(), which changes the property shown in the number box and
 * announces it. A new number or enabled state runs through rebind(), which changes what the
 * instrument points to and loads the page again. load() fills the widgets with the window's ignore
 * flag raised, so the signals it sets off are not written back. The controller is held weakly;
 * edits and loads do nothing until setContext has supplied one, or after it is gone.
 */
#include "gui/instrument_editor/sequence_page.hpp"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QSpinBox>
#include <stdexcept>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/instrument_editor/format_user_instruments.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"

SequencePage::SequencePage(const Widgets& widgets, SequencePageBinding newBinding, bool& ignoreFlag, QObject* parent)
    : QObject(parent), w(widgets), binding(std::move(newBinding)), ignore(ignoreFlag)
{
    w.editGroupBox->setCheckable(true);
    w.editGroupBox->setChecked(false);
    w.numSpinBox->setPrefix("#");
    w.numSpinBox->setRange(0, 127);
    w.numSpinBox->setKeyboardTracking(binding.keyboardTracking);
    w.usersLineEdit->setReadOnly(true);
    w.usersLineEdit->setFocusPolicy(Qt::NoFocus);
    // Filled before the signal is connected: the first item added to an empty box changes its
    // current index, which would otherwise run onTypeChanged. A box that already has items keeps
    // them.
    if (w.typeComboBox && w.typeComboBox->count() == 0) {
        for (const auto& [text, type] : binding.typeItems)
            w.typeComboBox->addItem(text, type);
    }

    connect(w.numSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, &SequencePage::onNumberChanged);
    connect(w.editGroupBox, &QGroupBox::toggled, this, &SequencePage::onEnabledChanged);
    if (w.typeComboBox) {
        connect(w.typeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &SequencePage::onTypeChanged);
    }

    VisualizedInstrumentMacroEditor* editor = w.editor;
    connect(editor, &VisualizedInstrumentMacroEditor::sequenceDataAdded, this, [this](int row, int col) {
        // Runs before edit(), so the preparer's text and sub-data reach the editor even when the
        // edit is then ignored.
        const SequenceData unit = prepareUnit(row, col);
        // The comma makes the edit count as done whatever the call does, short of throwing
        // out_of_range.
        edit([&](HalvorQuintet& core, int n) { return core.addSequenceData(sequence(), n, unitOf(unit)), true; });
    });
    connect(editor, &VisualizedInstrumentMacroEditor::sequenceDataRemoved, this,
            [this] { edit([&](HalvorQuintet& core, int n) { return core.removeSequenceData(sequence(), n), true; }); });
    connect(editor, &VisualizedInstrumentMacroEditor::sequenceDataChanged, this, [this](int row, int col) {
        const SequenceData unit = prepareUnit(row, col);
        edit([&](HalvorQuintet& core, int n) { return core.setSequenceData(sequence(), n, col, unitOf(unit)), true; });
    });
    connect(editor, &VisualizedInstrumentMacroEditor::loopAdded, this, [this](const InstrumentSequenceLoop& loop) {
        // Here the controller's own answer is passed on, so a refused loop leads to a reload.
        edit([&](HalvorQuintet& core, int n) { return core.addSequenceLoop(sequence(), n, loop); });
    });
    connect(editor, &VisualizedInstrumentMacroEditor::loopRemoved, this, [this](int begin, int end) {
        edit([&](HalvorQuintet& core, int n) { return core.removeSequenceLoop(sequence(), n, begin, end), true; });
    });
    connect(editor, &VisualizedInstrumentMacroEditor::loopCleared, this,
            [this] { edit([&](HalvorQuintet& core, int n) { return core.clearSequenceLoops(sequence(), n), true; }); });
    connect(editor, &VisualizedInstrumentMacroEditor::loopChanged, this,
            [this](int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop) {
                edit([&](HalvorQuintet& core, int n) {
                    return core.changeSequenceLoop(sequence(), n, prevBegin, prevEnd, loop);
                });
            });
    connect(editor, &VisualizedInstrumentMacroEditor::releaseChanged, this,
            [this](const InstrumentSequenceRelease& release) {
                edit([&](HalvorQuintet& core, int n) { return core.setSequenceRelease(sequence(), n, release), true; });
            });
}

int SequencePage::propertyNumber() const { return w.numSpinBox->value(); }

SequenceId SequencePage::sequence() const { return binding.sequence(); }

// Kinds of base units take the value alone.
InstrumentSequenceExtendUnit SequencePage::unitOf(const SequenceData& unit) const
{
    // A negative sub-data means there is none and must not reach the encoded form.
    if (!hasExtendUnits(sequence().kind) || unit.subdata < 0) return InstrumentSequenceExtendUnit::fromData(unit.row);
    return InstrumentSequenceExtendUnit::fromEncodedSubdata(unit.row, unit.subdata);
}

void SequencePage::setContext(const EditorContext& context)
{
    editor_context::keep(controller, context.core);
    if (context.palette) w.editor->setColorPalette(context.palette);
}

void SequencePage::setUnitPreparer(std::function<SequenceData(int, int)> preparer) { prepare = std::move(preparer); }

void SequencePage::setUnitText(std::function<QString(const SequenceData&)> text) { unitText = std::move(text); }

SequenceData SequencePage::prepareUnit(int value, int col)
{
    if (!prepare) return {value, w.editor->getSequenceSubdataAt(col), {}};
    const SequenceData unit = prepare(value, col);
    w.editor->setTextAt(col, unit.text);
    w.editor->setSubdataAt(col, unit.subdata);
    return unit;
}

void SequencePage::edit(const std::function<bool(HalvorQuintet&, int)>& change)
{
    if (ignore) return;
    const std::shared_ptr<HalvorQuintet> core = controller.lock();
    if (!core) return;
    // Read once, so that the change and the announcement name the same property.
    const int number = propertyNumber();
    bool changed = false;
    try {
        changed = change(*core, number);
    } catch (const std::out_of_range&) {
        // The editor and the model disagree (a release off the units); show the model.
        changed = false;
    }
    // Nothing is announced for a refused edit, since the property stays as it was; the editor,
    // which already shows the gesture, is brought back by the reload.
    if (!changed) {
        queueReload();
        return;
    }
    emit parameterChanged(number, instrument);
    emit modified();
}

void SequencePage::queueReload()
{
    // Never inside the editor's own signal sequence: the gesture may emit more.
    if (reloadQueued) return;
    // Several refusals within one gesture share a single reload. The flag drops before load()
    // runs, so a later refusal can queue again. With the page as context object, Qt discards the
    // call if the page is destroyed first.
    reloadQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            reloadQueued = false;
            load();
        },
        Qt::QueuedConnection);
}

void SequencePage::onNumberChanged(int number)
{
    rebind([&](HalvorQuintet& core) { core.setInstrumentSequence(instrument, sequence(), number); });
}

void SequencePage::onEnabledChanged(bool enabled)
{
    rebind([&](HalvorQuintet& core) { core.setInstrumentSequenceEnabled(instrument, sequence(), enabled); });
}

// The order matters: the binding changes first, load() then shows the property it now points to,
// and listeners hear of it last, when the page is up to date. While load() sets the number box
// this is entered again with the flag raised, and just the users line is rebuilt.
void SequencePage::rebind(const std::function<void(HalvorQuintet&)>& change)
{
    if (!ignore) {
        if (const std::shared_ptr<HalvorQuintet> core = controller.lock()) {
            change(*core);
            load();
            emit numberChanged();
            emit modified();
        }
    }
    refreshUsers();
}

void SequencePage::onTypeChanged()
{
    const int type = w.typeComboBox->currentData().toInt();
    // The type is stored outside of loads and for kinds that have one; the editor is told in
    // either case.
    if (!ignore && hasSequenceType(sequence().kind)) {
        if (const std::shared_ptr<HalvorQuintet> core = controller.lock()) {
            const int number = propertyNumber();
            core->setSequenceType(sequence(), number, type);
            emit parameterChanged(number, instrument);
            emit modified();
        }
    }
    w.editor->setSequenceType(type);
}

void SequencePage::refreshUsers()
{
    const std::shared_ptr<HalvorQuintet> core = controller.lock();
    if (!core) return;
    w.usersLineEdit->setText(formatUserInstruments(core->getSequenceUsers(sequence(), propertyNumber())));
}

void SequencePage::answerParameterChange(int number)
{
    if (number == propertyNumber()) load();
}

void SequencePage::load()
{
    const std::shared_ptr<HalvorQuintet> core = controller.lock();
    if (!core) return;
    // Raised before the first widget is touched, so that signals from the setters below end in
    // edit() and rebind() without a write.
    EventGuard guard(ignore);
    const std::unique_ptr<AbstractInstrument> shown = core->getInstrument(instrument);
    if (!shown) return;
    const std::optional<SequencePageSnapshot> snapshot = sequence_pages::read(*shown, sequence());
    // Leaves the widgets as they were when the instrument does not fit the page.
    if (!snapshot) return;

    w.numSpinBox->setValue(snapshot->number);
    VisualizedInstrumentMacroEditor* editor = w.editor;
    // Units go in before loops and release, because those refer to columns the units create.
    editor->clearData();
    for (const SequenceData& unit : snapshot->units) {
        editor->addSequenceData(unit.row, unitText ? unitText(unit) : QString(), unit.subdata);
    }
    for (const InstrumentSequenceLoop& loop : snapshot->loops) {
        editor->addLoop(loop.getBegin(), loop.getEnd(), loop.getTimes());
    }
    editor->setRelease(snapshot->release);
    if (w.typeComboBox) {
        for (int i = 0; i < w.typeComboBox->count(); ++i) {
            // Matched by the stored type, not by position: index 1 is the fixed type in an
            // arpeggio box but the relative type in a pitch box. Without a match the box keeps its
            // item.
            if (w.typeComboBox->itemData(i).toInt() == snapshot->type) {
                w.typeComboBox->setCurrentIndex(i);
                break;
            }
        }
        // The editor follows the stored type even when the box already showed it.
        editor->setSequenceType(snapshot->type);
    }
    w.editGroupBox->setChecked(snapshot->enabled);
    // The number box emits nothing when its number stays the same, so the users line cannot rely
    // on that signal here.
    if (snapshot->enabled) refreshUsers();
}
