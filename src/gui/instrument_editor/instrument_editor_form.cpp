/*
 * Carries the behaviour the instrument editor windows share. References come in through
 * setContext, directly or by way of the three single-part setters, and travel from the window to
 * its own parts and then to its pages; a load follows only when a live controller came along.
 * Edits take the opposite way through coreForEdit, which yields nothing while isIgnoreEvent is
 * raised. Key events go to instrument_editor_keys, which calls back to emit the jam signals.
 */
#include "gui/instrument_editor/instrument_editor_form.hpp"
#include <QKeyEvent>
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/editor_window_teardown.hpp"
#include "gui/instrument_editor/instrument_editor_keys.hpp"
#include "gui/instrument_editor/jam_key_router.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"

// The predicate reads config each time it is called, so the router follows a configuration handed
// over later; until then no key counts as a note key.
InstrumentEditorForm::InstrumentEditorForm(int instrumentNumber, QWidget* parent)
    : QWidget(parent), instrumentNumber_(instrumentNumber),
      jamKeyRouter(std::make_unique<JamKeyRouter>(
          *this, [this](int key) { return instrument_editor_keys::isNoteKey(key, config); }))
{}

// The window's widgets go only after this, so it is detached before any of them can
// commit a half-typed number.
InstrumentEditorForm::~InstrumentEditorForm() { detachForTeardown(*this); }

void InstrumentEditorForm::setContext(const EditorContext& context)
{
    editor_context::keep(core_, context.core);
    editor_context::keep(config, context.config);
    shareContext(context);
    for (SequencePage* page : pages)
        page->setContext(context);
    // Comes last, so that the load finds the controller kept and the parts and pages already
    // supplied.
    if (!context.core.expired()) updateInstrumentParameters();
}

void InstrumentEditorForm::setCore(std::weak_ptr<HalvorQuintet> core) { setContext({std::move(core), {}, nullptr}); }

void InstrumentEditorForm::setConfiguration(std::weak_ptr<Configuration> newConfig)
{
    setContext({{}, std::move(newConfig), nullptr});
}

void InstrumentEditorForm::setColorPalette(std::shared_ptr<ColorPalette> palette)
{
    setContext({{}, {}, std::move(palette)});
}

void InstrumentEditorForm::setInstrumentNumber(int number)
{
    instrumentNumber_ = number;
    for (SequencePage* page : pages)
        page->setInstrumentNumber(number);
}

void InstrumentEditorForm::shareContext(const EditorContext& /*context*/) {}

void InstrumentEditorForm::loadSequencePages()
{
    for (SequencePage* page : pages)
        page->load();
}

std::unique_ptr<AbstractInstrument> InstrumentEditorForm::instrumentCopy() const
{
    // The lock keeps the controller alive while the copy is made.
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    return core ? core->getInstrument(instrumentNumber_) : nullptr;
}

std::shared_ptr<HalvorQuintet> InstrumentEditorForm::coreForEdit() const
{
    return isIgnoreEvent ? nullptr : core_.lock();
}

SequencePage* InstrumentEditorForm::keepSequencePage(const SequencePageTab& tab,
                                                     VisualizedInstrumentMacroEditor* editor,
                                                     SequencePageBinding binding)
{
    auto* page =
        new SequencePage({tab.group, tab.number, tab.users, editor, tab.type}, std::move(binding), isIgnoreEvent, this);
    // Gives the page its starting number; later changes reach it through setInstrumentNumber.
    page->setInstrumentNumber(instrumentNumber_);
    pages.push_back(page);
    return page;
}

void InstrumentEditorForm::keyPressEvent(QKeyEvent* event)
{
    instrument_editor_keys::handleKeyPress(*this, *event, config, [this](JamKey key) { emit jamKeyOnEvent(key); });
}

void InstrumentEditorForm::keyReleaseEvent(QKeyEvent* event)
{
    instrument_editor_keys::handleKeyRelease(*event, config, [this](JamKey key) { emit jamKeyOffEvent(key); });
}
