#pragma once

#include <QWidget>
#include <memory>
#include <utility>
#include <vector>
#include "gui/instrument_editor/sequence_page.hpp"
#include "gui/instrument_editor/sequence_page_tab.hpp"
#include "gui/widgets/editor_context.hpp"
#include "instrument/abstract_instrument.hpp"
#include "playback/jam_key.hpp"

class ColorPalette;
class Configuration;
class HalvorQuintet;
class JamKeyRouter;
class VisualizedInstrumentMacroEditor;

/// What the editor windows of the FM, SSG, ADPCM and drum-kit instruments have in
/// common: the instrument number, the controller and the configuration, the ignore flag
/// raised while the window fills its widgets, the note keys that play the instrument as
/// jam notes, and the window's sequence pages, which follow the window's controller,
/// instrument number and palette.
///
/// A window hands its context on to its own parts in shareContext and to its pages;
/// handing over the controller then loads the whole window through
/// updateInstrumentParameters.
class InstrumentEditorForm : public QWidget
{
    Q_OBJECT

public:
    ~InstrumentEditorForm() override;

    /// Takes the parts the context gives: keeps the controller and the configuration (as
    /// weak references), hands the context to the window's own parts, then to its pages
    /// (the palette goes on to their editors), and, when the context gives the
    /// controller, loads the whole window (title included).
    void setContext(const EditorContext& context);
    void setCore(std::weak_ptr<HalvorQuintet> core);
    void setConfiguration(std::weak_ptr<Configuration> newConfig);
    void setColorPalette(std::shared_ptr<ColorPalette> palette);
    int getInstrumentNumber() const { return instrumentNumber_; }
    /// Renumbers the window and its pages; nothing is reloaded.
    void setInstrumentNumber(int number);

signals:
    void jamKeyOnEvent(JamKey key);
    void jamKeyOffEvent(JamKey key);
    void modified();

protected:
    InstrumentEditorForm(int instrumentNumber, QWidget* parent);

    /// Escape closes (hides) the window; keys of the note-entry layout play jam notes,
    /// also those pressed on the child that has the focus unless it uses them itself.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    /// Titles the window and loads everything it shows, writing nothing.
    virtual void updateInstrumentParameters() = 0;
    /// The window's own parts take the parts the context gives, after the window has kept
    /// them and before the pages take them. Nothing by default.
    virtual void shareContext(const EditorContext& context);

    /// Makes the page of `tab` with `editor` and keeps it among the window's pages. Its
    /// announcements leave under the window's signals: `numberSignal`, `parameterSlot`
    /// (a signal of the window or any slot taking the number and the sending instrument)
    /// and modified.
    template <typename Form, typename ParameterSlot>
    SequencePage* addSequencePage(const SequencePageTab& tab, VisualizedInstrumentMacroEditor* editor,
                                  SequencePageBinding binding, void (Form::*numberSignal)(),
                                  ParameterSlot parameterSlot);
    /// Loads every page, in the order they were added.
    void loadSequencePages();
    /// A copy of the window's instrument; nothing without a controller or instrument.
    std::unique_ptr<AbstractInstrument> instrumentCopy() const;
    /// The same, only when the instrument is an `Instrument`.
    template <typename Instrument>
    std::unique_ptr<Instrument> instrumentCopyAs() const;
    /// The controller, for writing an edit of the user: none while the window fills its
    /// widgets, or when it has no controller.
    std::shared_ptr<HalvorQuintet> coreForEdit() const;

    int instrumentNumber_;
    /// Raised while the window fills its widgets: their signals then write nothing.
    bool isIgnoreEvent = false;
    std::weak_ptr<HalvorQuintet> core_;
    std::weak_ptr<Configuration> config;

private:
    std::vector<SequencePage*> pages;
    std::unique_ptr<JamKeyRouter> jamKeyRouter;

    SequencePage* keepSequencePage(const SequencePageTab& tab, VisualizedInstrumentMacroEditor* editor,
                                   SequencePageBinding binding);
};

template <typename Instrument>
std::unique_ptr<Instrument> InstrumentEditorForm::instrumentCopyAs() const
{
    std::unique_ptr<AbstractInstrument> instrument = instrumentCopy();
    if (!dynamic_cast<Instrument*>(instrument.get())) return nullptr;
    return std::unique_ptr<Instrument>(static_cast<Instrument*>(instrument.release()));
}

template <typename Form, typename ParameterSlot>
SequencePage* InstrumentEditorForm::addSequencePage(const SequencePageTab& tab, VisualizedInstrumentMacroEditor* editor,
                                                    SequencePageBinding binding, void (Form::*numberSignal)(),
                                                    ParameterSlot parameterSlot)
{
    auto* form = static_cast<Form*>(this);
    SequencePage* page = keepSequencePage(tab, editor, std::move(binding));
    connect(page, &SequencePage::numberChanged, form, numberSignal);
    connect(page, &SequencePage::parameterChanged, form, parameterSlot);
    connect(page, &SequencePage::modified, this, &InstrumentEditorForm::modified);
    return page;
}
