#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include "gui/instrument_editor/macro_sequence.hpp"
#include "gui/widgets/editor_context.hpp"
#include "instrument/instrument_fm.hpp"
#include "instrument/instrument_sequence_loop.hpp"
#include "instrument/instrument_sequence_release.hpp"
#include "instrument/sequence_id.hpp"

class AbstractInstrument;
class HalvorQuintet;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class VisualizedInstrumentMacroEditor;

/// What a page reads of its property from a copy of the window's instrument.
struct SequencePageSnapshot
{
    bool enabled = false;
    int number = 0;
    std::vector<SequenceData> units;            ///< value, sub-data (-1 without) and an empty text
    std::vector<InstrumentSequenceLoop> loops;  ///< an enclosing loop before its inner loops
    InstrumentSequenceRelease release;
    int type = 0;  ///< SequenceType; 0 for kinds without one
};

/// What a page shows: the sequence (asked at each call, as the FM operator sequence,
/// arpeggio and pitch pages follow the envelope parameter or operator target the window
/// shows) and how its widgets look.
struct SequencePageBinding
{
    std::function<SequenceId()> sequence;
    /// The type combo box's items (text, SequenceType), added when the box is empty.
    std::vector<std::pair<QString, int>> typeItems;
    /// Whether the number box reports every keystroke (the SSG and ADPCM pitch pages).
    bool keyboardTracking = false;
};

/// The bindings of the thirteen sequence pages of the FM, SSG and ADPCM windows. The FM
/// operator sequence, arpeggio and pitch pages ask their selector (the envelope
/// parameter or the operator target the window shows) at each call.
namespace sequence_pages
{
SequencePageBinding fmOperatorSequence(std::function<FMEnvelopeParameter()> parameter);
SequencePageBinding fmArpeggio(std::function<FMOperatorTarget()> target);
SequencePageBinding fmPitch(std::function<FMOperatorTarget()> target);
SequencePageBinding fmPan();
SequencePageBinding ssgWaveform();
SequencePageBinding ssgToneNoise();
SequencePageBinding ssgEnvelope();
SequencePageBinding ssgArpeggio();
SequencePageBinding ssgPitch();
SequencePageBinding adpcmEnvelope();
SequencePageBinding adpcmArpeggio();
SequencePageBinding adpcmPitch();
SequencePageBinding adpcmPan();

/// What the page of `sequence` reads from the instrument; nothing for an instrument of
/// another type.
std::optional<SequencePageSnapshot> read(const AbstractInstrument& instrument, SequenceId sequence);
}  // namespace sequence_pages

/// One sequence property page of an instrument editor window: binds the window's
/// instrument to a numbered sequence property (number box, edit group box, users line)
/// and passes every edit of the page's sequence editor to the controller at once. The
/// page connects its widgets itself; the window only forwards the three signals under
/// its own names, calls load when it loads, and answers the form manager through
/// refreshUsers and answerParameterChange.
///
/// Loads write nothing: they run under the window's ignore flag. A loop edit that the
/// controller refuses changes nothing there; the page then reloads once the editor's
/// signals of that gesture are through.
class SequencePage : public QObject
{
    Q_OBJECT

public:
    struct Widgets
    {
        QGroupBox* editGroupBox;
        QSpinBox* numSpinBox;
        QLineEdit* usersLineEdit;
        VisualizedInstrumentMacroEditor* editor;
        QComboBox* typeComboBox = nullptr;
    };

    /// `ignoreFlag` is the window's: raised while the window fills its widgets.
    SequencePage(const Widgets& widgets, SequencePageBinding newBinding, bool& ignoreFlag, QObject* parent = nullptr);

    /// Keeps the controller the window's context gives and hands the palette to the
    /// page's sequence editor.
    void setContext(const EditorContext& context);
    void setInstrumentNumber(int number) { instrument = number; }
    int instrumentNumber() const { return instrument; }
    /// The property number shown.
    int propertyNumber() const;

    /// How the value of column `col` becomes a unit: the value, sub-data and cell text
    /// to store. The text and sub-data are written back into the editor first. By
    /// default a column keeps the sub-data the editor holds.
    void setUnitPreparer(std::function<SequenceData(int value, int col)> preparer);
    /// The cell text of a loaded unit (empty by default).
    void setUnitText(std::function<QString(const SequenceData&)> text);

public slots:
    /// Loads the page from a fresh copy of the instrument, writing nothing.
    void load();
    /// Rebuilds the users line.
    void refreshUsers();
    /// Reloads when the page shows that property number.
    void answerParameterChange(int number);

signals:
    void numberChanged();
    void parameterChanged(int number, int fromInstrument);
    void modified();

private:
    Widgets w;
    SequencePageBinding binding;
    bool& ignore;
    std::weak_ptr<HalvorQuintet> controller;
    int instrument = 0;
    bool reloadQueued = false;
    std::function<SequenceData(int, int)> prepare;
    std::function<QString(const SequenceData&)> unitText;

    void onNumberChanged(int number);
    void onEnabledChanged(bool enabled);
    void onTypeChanged();
    /// Changes the instrument's binding (number or enabled flag), reloads and announces
    /// it; the users line is rebuilt also while the window fills its widgets.
    void rebind(const std::function<void(HalvorQuintet&)>& change);
    /// Runs an edit of the property shown and announces it; a refused one reloads later.
    void edit(const std::function<bool(HalvorQuintet&, int number)>& change);
    void queueReload();
    SequenceData prepareUnit(int value, int col);
    SequenceId sequence() const;
    InstrumentSequenceExtendUnit unitOf(const SequenceData& unit) const;
};
