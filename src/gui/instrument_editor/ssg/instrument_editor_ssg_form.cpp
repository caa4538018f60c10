#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"
#include "gui/instrument_editor/sequence_page_tab.hpp"
#include "gui/instrument_editor/tone_noise_macro_editor.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"

bool hasSquareMask(int value)
{
    if (value < 0 || value > 6) throw std::invalid_argument("Invalid SSGWaveformType");
    return value >= 4;
}

QString periodSuffix(int period, int digits, double clock)
{
    const QString hex = QString("%1 | ").arg(period, digits, 16, QChar('0')).toUpper();
    const QString freq = period == 0 ? QString("-") : QString::number(clock / period, 'f', 4);
    return " (0x" + hex + freq + "Hz)";
}

namespace
{
constexpr const char* kContext = "InstrumentEditorSSGForm";
QString tr(const char* text) { return QCoreApplication::translate(kContext, text); }

/// The cell text of a stored unit with sub-data: the ratio as "first/second", else the
/// raw period.
QString subdataText(const SequenceData& data)
{
    const auto unit = InstrumentSequenceExtendUnit::fromEncodedSubdata(data.row, data.subdata);
    if (unit.subdataType == InstrumentSequenceExtendUnit::RATIO_SUBDATA) {
        const auto ratio = unit.readRatioSubdata();
        return QString("%1/%2").arg(ratio.first).arg(ratio.second);
    }
    return QString::number(unit.subdata);
}

SequenceData toData(const InstrumentSequenceExtendUnit& unit)
{
    if (unit.subdataType == InstrumentSequenceExtendUnit::RATIO_SUBDATA) {
        const auto ratio = unit.readRatioSubdata();
        return {unit.data, unit.subdata, QString("%1/%2").arg(ratio.first).arg(ratio.second)};
    }
    return {unit.data, unit.subdata, QString::number(unit.subdata)};
}

/// A column that arrives with sub-data of its own (a load, or a text entry that left it
/// unchanged) keeps it; a click or the "+" button brings none.
bool keepsOwnSubdata(const VisualizedInstrumentMacroEditor& editor, int col)
{
    return editor.getSequenceSubdataAt(col) >= 0;
}

/// A column as the editor holds it.
SequenceData keptUnit(const VisualizedInstrumentMacroEditor& editor, int value, int col)
{
    const SequenceData& held = editor.sequence().columns.at(static_cast<std::size_t>(col));
    return {value, held.subdata, held.text};
}

QSpinBox* spinBox(const QString& name, int min, int max, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

/// The raw/ratio group below the waveform or envelope editor.
struct SubdataWidgets
{
    QButtonGroup* buttons;
    QRadioButton* raw;
    QSpinBox* rawBox;
    QSpinBox* first;
    QSpinBox* second;
};

SubdataWidgets addSubdataGroup(QVBoxLayout* column, QWidget* parent, const QString& name, const QString& title,
                               const QString& prefix, const QString& ratioText, const QString& secondName, int rawMax,
                               const QString& initialSuffix)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    SubdataWidgets w;
    w.raw = new QRadioButton(tr("Raw"), group);
    w.raw->setObjectName(prefix + "RawRadioButton");
    w.raw->setChecked(true);
    w.rawBox = spinBox(prefix + "RawSpinBox", 0, rawMax, 0, group);
    w.rawBox->setSuffix(initialSuffix);
    auto* ratio = new QRadioButton(ratioText, group);
    ratio->setObjectName(prefix + "RatioRadioButton");
    w.first = spinBox(prefix + "ToneSpinBox", 1, 8, 1, group);
    auto* slash = new QLabel("/", group);
    slash->setObjectName(prefix + "RatioLabel");
    w.second = spinBox(secondName, 1, 8, 1, group);
    w.buttons = new QButtonGroup(group);
    w.buttons->setObjectName(prefix + "ButtonGroup");
    w.buttons->addButton(w.raw);
    w.buttons->addButton(ratio);
    auto* row = new QHBoxLayout(group);
    for (QWidget* widget :
         {static_cast<QWidget*>(w.raw), static_cast<QWidget*>(w.rawBox), static_cast<QWidget*>(ratio),
          static_cast<QWidget*>(w.first), static_cast<QWidget*>(slash), static_cast<QWidget*>(w.second)})
        row->addWidget(widget);
    row->addStretch();
    column->addWidget(group);
    return w;
}
}  // namespace

InstrumentEditorSSGForm::InstrumentEditorSSGForm(int instrumentNumber, QWidget* parent)
    : InstrumentEditorForm(instrumentNumber, parent)
{
    setObjectName("InstrumentEditorSSGForm");
    setWindowTitle("Form");
    resize(507, 390);
    tabWidget_ = new QTabWidget(this);
    tabWidget_->setObjectName("tabWidget");
    (new QVBoxLayout(this))->addWidget(tabWidget_);

    // Waveform
    waveEditor_ = new VisualizedInstrumentMacroEditor;
    waveEditor_->setMaximumDisplayedRowCount(7);
    waveEditor_->setDefaultRow(0);
    for (const char* label : {"Sq", "Tri", "Saw", "InvSaw", "SMTri", "SMSaw", "SMInvSaw"})
        waveEditor_->addRow(tr(label), false);
    waveEditor_->updateLabelWidth();
    const SequencePageTab wave = addSequencePageTab(tabWidget_, "wave", tr("Waveform"), waveEditor_, false, kContext);
    const SubdataWidgets mask =
        addSubdataGroup(wave.column, wave.group, "squareMaskGroupBox", tr("Square mask"), "squareMask",
                        tr("Tone/Mask ratio"), "squareMaskMaskSpinBox", 4095, " (0x000 | -Hz)");
    squareMaskButtonGroup_ = mask.buttons;
    squareMaskRawRadioButton_ = mask.raw;
    squareMaskRawSpinBox_ = mask.rawBox;
    squareMaskToneSpinBox_ = mask.first;
    squareMaskMaskSpinBox_ = mask.second;
    connect(squareMaskRawSpinBox_, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { squareMaskRawSpinBox_->setSuffix(periodSuffix(v, 3, 124800.0)); });

    // Tone/Noise
    tnEditor_ = new ToneNoiseMacroEditor;
    const SequencePageTab tn = addSequencePageTab(tabWidget_, "tn", tr("Tone/Noise"), tnEditor_, false, kContext);

    // Envelope
    envEditor_ = new VisualizedInstrumentMacroEditor;
    envEditor_->setMaximumDisplayedRowCount(16);
    envEditor_->setDefaultRow(15);
    for (int i = 0; i < 16; ++i)
        envEditor_->addRow(QString::number(i), false);
    for (int i = 0; i < 8; ++i)
        envEditor_->addRow(tr("HEnv %1").arg(i), false);
    envEditor_->updateLabelWidth();
    envEditor_->setMultipleReleaseState(true);
    envEditor_->setPermittedReleaseTypes(0b111);
    const SequencePageTab env = addSequencePageTab(tabWidget_, "env", tr("Envelope"), envEditor_, false, kContext);
    const SubdataWidgets hard =
        addSubdataGroup(env.column, env.group, "envHardFreqGroupBox", tr("Hardware envelope frequency"), "hardFreq",
                        tr("Tone/Env ratio"), "hardFreqHardSpinBox", 65535, " (0x0000 | -Hz)");
    hardFreqButtonGroup_ = hard.buttons;
    hardFreqRawRadioButton_ = hard.raw;
    hardFreqRawSpinBox_ = hard.rawBox;
    hardFreqToneSpinBox_ = hard.first;
    hardFreqHardSpinBox_ = hard.second;
    connect(hardFreqRawSpinBox_, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { hardFreqRawSpinBox_->setSuffix(periodSuffix(v, 4, 7800.0)); });

    // Arpeggio
    arpEditor_ = new ArpeggioMacroEditor;
    const SequencePageTab arp = addSequencePageTab(tabWidget_, "arp", tr("Arpeggio"), arpEditor_, true, kContext);

    // Pitch
    ptEditor_ = new VisualizedInstrumentMacroEditor;
    setUpPitchEditor(*ptEditor_);
    const SequencePageTab pt = addSequencePageTab(tabWidget_, "pt", tr("Pitch"), ptEditor_, true, kContext);

    using F = InstrumentEditorSSGForm;
    wavePage_ = addSequencePage(wave, waveEditor_, sequence_pages::ssgWaveform(), &F::waveformNumberChanged,
                                &F::waveformParameterChanged);
    wavePage_->setUnitPreparer([this](int value, int col) {
        if (keepsOwnSubdata(*waveEditor_, col)) return keptUnit(*waveEditor_, value, col);
        if (!hasSquareMask(value)) return SequenceData{value, -1, {}};
        return toData(makeSquareMaskUnit(col, value));
    });
    wavePage_->setUnitText(
        [](const SequenceData& data) { return hasSquareMask(data.row) ? subdataText(data) : QString(); });
    tnPage_ = addSequencePage(tn, tnEditor_, sequence_pages::ssgToneNoise(), &F::toneNoiseNumberChanged,
                              &F::toneNoiseParameterChanged);
    envPage_ = addSequencePage(env, envEditor_, sequence_pages::ssgEnvelope(), &F::envelopeNumberChanged,
                               &F::envelopeParameterChanged);
    envPage_->setUnitPreparer([this](int value, int col) {
        if (keepsOwnSubdata(*envEditor_, col)) return keptUnit(*envEditor_, value, col);
        if (value < 16) return SequenceData{value, -1, {}};
        return toData(makeHardEnvelopeUnit(col, value));
    });
    envPage_->setUnitText([](const SequenceData& data) { return data.row < 16 ? QString() : subdataText(data); });
    arpPage_ = addSequencePage(arp, arpEditor_, sequence_pages::ssgArpeggio(), &F::arpeggioNumberChanged,
                               &F::arpeggioParameterChanged);
    ptPage_ =
        addSequencePage(pt, ptEditor_, sequence_pages::ssgPitch(), &F::pitchNumberChanged, &F::pitchParameterChanged);

    setTabOrder(tabWidget_, wave.group);
    QWidget* order[] = {wave.group,
                        wave.number,
                        squareMaskRawRadioButton_,
                        squareMaskRawSpinBox_,
                        squareMaskButtonGroup_->buttons().at(1),
                        squareMaskToneSpinBox_,
                        squareMaskMaskSpinBox_,
                        tn.group,
                        tn.number,
                        env.group,
                        env.number,
                        hardFreqRawRadioButton_,
                        hardFreqRawSpinBox_,
                        hardFreqButtonGroup_->buttons().at(1),
                        hardFreqToneSpinBox_,
                        hardFreqHardSpinBox_,
                        arp.group,
                        arp.number,
                        arp.type,
                        pt.group,
                        pt.number,
                        pt.type};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void InstrumentEditorSSGForm::updateConfigurationForDisplay() { arpEditor_->onNoteNamesUpdated(); }

void InstrumentEditorSSGForm::updateInstrumentParameters()
{
    EventGuard guard(isIgnoreEvent_);
    const std::unique_ptr<AbstractInstrument> instrument = instrumentCopy();
    if (!instrument) return;
    setWindowTitle(instrumentWindowTitle(instrumentNumber_, instrument->getName()));
    loadSequencePages();
}

InstrumentSequenceExtendUnit InstrumentEditorSSGForm::makeSquareMaskUnit(int /*col*/, int value)
{
    if (squareMaskButtonGroup_->checkedButton() == squareMaskRawRadioButton_)
        return InstrumentSequenceExtendUnit::fromRawSubdata(value, squareMaskRawSpinBox_->value());
    return InstrumentSequenceExtendUnit::fromRatioSubdata(value, squareMaskToneSpinBox_->value(),
                                                          squareMaskMaskSpinBox_->value());
}

InstrumentSequenceExtendUnit InstrumentEditorSSGForm::makeHardEnvelopeUnit(int /*col*/, int value)
{
    if (hardFreqButtonGroup_->checkedButton() == hardFreqRawRadioButton_)
        return InstrumentSequenceExtendUnit::fromRawSubdata(value, hardFreqRawSpinBox_->value());
    return InstrumentSequenceExtendUnit::fromRatioSubdata(value, hardFreqToneSpinBox_->value(),
                                                          hardFreqHardSpinBox_->value());
}

void InstrumentEditorSSGForm::onWaveformNumberChanged() { wavePage_->refreshUsers(); }
void InstrumentEditorSSGForm::onWaveformParameterChanged(int wfNum) { wavePage_->answerParameterChange(wfNum); }
void InstrumentEditorSSGForm::onToneNoiseNumberChanged() { tnPage_->refreshUsers(); }
void InstrumentEditorSSGForm::onToneNoiseParameterChanged(int tnNum) { tnPage_->answerParameterChange(tnNum); }
void InstrumentEditorSSGForm::onEnvelopeNumberChanged() { envPage_->refreshUsers(); }
void InstrumentEditorSSGForm::onEnvelopeParameterChanged(int envNum) { envPage_->answerParameterChange(envNum); }
void InstrumentEditorSSGForm::onArpeggioNumberChanged() { arpPage_->refreshUsers(); }
void InstrumentEditorSSGForm::onArpeggioParameterChanged(int arpNum) { arpPage_->answerParameterChange(arpNum); }
void InstrumentEditorSSGForm::onPitchNumberChanged() { ptPage_->refreshUsers(); }
void InstrumentEditorSSGForm::onPitchParameterChanged(int ptNum) { ptPage_->answerParameterChange(ptNum); }
