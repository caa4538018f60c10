#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/instrument_editor/editor_window_teardown.hpp"
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"
#include "gui/instrument_editor/fm/fm_algorithm_diagram.hpp"
#include "gui/instrument_editor/fm/fm_clipboard_text.hpp"
#include "gui/instrument_editor/fm/fm_envelope_text_paste.hpp"
#include "gui/instrument_editor/format_user_instruments.hpp"
#include "gui/instrument_editor/instrument_editor_keys.hpp"
#include "gui/widgets/labeled_horizontal_slider.hpp"
#include "gui/widgets/labeled_vertical_slider.hpp"
#include "gui/instrument_editor/pan_macro_editor.hpp"
#include "gui/instrument_editor/sequence_page.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

using Param = Ui::FMOperatorParameter;

FMEnvelopeParameter fmEnvelopeParameterOf(int op, Ui::FMOperatorParameter code)
{
    const int c = static_cast<int>(code);
    if (c == static_cast<int>(Param::SSGEG)) return static_cast<FMEnvelopeParameter>(38 + op);
    if (c < 0 || c > static_cast<int>(Param::DT)) throw std::invalid_argument("Unexpected FMOperatorParameter.");
    return static_cast<FMEnvelopeParameter>(2 + 9 * op + c);
}

namespace
{
std::unique_ptr<InstrumentFM> fmCopy(HalvorQuintet& core, int number)
{
    std::unique_ptr<AbstractInstrument> instrument = core.getInstrument(number);
    auto* fm = dynamic_cast<InstrumentFM*>(instrument.get());
    if (!fm) return nullptr;
    instrument.release();
    return std::unique_ptr<InstrumentFM>(fm);
}

QSpinBox* numberSpinBox(const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setPrefix("#");
    box->setRange(0, 127);
    box->setKeyboardTracking(false);
    return box;
}

QLabel* usersLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(QCoreApplication::translate("InstrumentEditorFMForm", "Users:"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* usersLineEdit(const QString& name, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}

/// A checkable "Sequence" box of a sequence page: number, users line (and type) above
/// the editor.
struct EditGroup
{
    QGroupBox* group;
    QSpinBox* number;
    QLineEdit* users;
    QComboBox* type = nullptr;
};

EditGroup editGroup(const QString& prefix, const QString& title, VisualizedInstrumentMacroEditor* editor, bool typed,
                    QWidget* parent)
{
    EditGroup w;
    w.group = new QGroupBox(title, parent);
    w.group->setObjectName(prefix + "EditGroupBox");
    w.group->setCheckable(true);
    w.group->setChecked(false);
    w.number = numberSpinBox(prefix + "NumSpinBox", w.group);
    w.users = usersLineEdit(prefix + "UsersLineEdit", w.group);
    auto* grid = new QGridLayout(w.group);
    grid->addWidget(w.number, 0, 0);
    grid->addWidget(usersLabel(prefix + "UsersLabel", w.group), 0, 1);
    grid->addWidget(w.users, 0, 2);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    int columns = 4;
    if (typed) {
        auto* typeLabel = new QLabel(QCoreApplication::translate("InstrumentEditorFMForm", "Type:"), w.group);
        typeLabel->setObjectName(prefix + "TypeLabel");
        w.type = new QComboBox(w.group);
        w.type->setObjectName(prefix + "TypeComboBox");
        grid->addWidget(typeLabel, 0, 4);
        grid->addWidget(w.type, 0, 5);
        columns = 6;
    }
    editor->setObjectName(prefix + "Editor");
    editor->setParent(w.group);
    grid->addWidget(editor, 1, 0, 1, columns);
    grid->setRowStretch(1, 1);
    return w;
}

/// An outer group box with an "Operator:" selector row above its content.
QGroupBox* selectorGroup(const QString& name, const QString& title, const QString& prefix, QComboBox*& selector,
                         QWidget* parent, QGridLayout*& grid)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* label = new QLabel(QCoreApplication::translate("InstrumentEditorFMForm", "Operator:"), group);
    label->setObjectName(prefix + "Label");
    selector = new QComboBox(group);
    selector->setObjectName(prefix + "ComboBox");
    grid = new QGridLayout(group);
    grid->addWidget(label, 0, 0);
    grid->addWidget(selector, 0, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    return group;
}

void fillTargets(QComboBox* box)
{
    box->addItem(QCoreApplication::translate("InstrumentEditorFMForm", "All"), static_cast<int>(FMOperatorTarget::ALL));
    for (int i = 1; i <= 4; ++i)
        box->addItem(QString("Op%1").arg(i), i);
}
}  // namespace

InstrumentEditorFMForm::InstrumentEditorFMForm(int instrumentNumber, QWidget* parent)
    : QWidget(parent), instrumentNumber_(instrumentNumber)
{
    setObjectName("InstrumentEditorFMForm");
    setWindowTitle("Form");
    resize(570, 750);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    outer->addWidget(scrollArea);
    auto* contents = new QWidget;
    contents->setObjectName("scrollAreaWidgetContents");
    tabWidget_ = new QTabWidget(contents);
    tabWidget_->setObjectName("tabWidget");
    (new QVBoxLayout(contents))->addWidget(tabWidget_);
    scrollArea->setWidget(contents);

    buildEnvelopeTab();
    buildLFOTab();
    buildArpeggioPitchTab();
    buildPanTab();
    tabWidget_->setCurrentIndex(0);

    connect(envNumSpinBox_, qOverload<int>(&QSpinBox::valueChanged), this,
            &InstrumentEditorFMForm::on_envNumSpinBox_valueChanged);
    connect(envGroupBox_, &QWidget::customContextMenuRequested, this,
            &InstrumentEditorFMForm::on_envGroupBox_customContextMenuRequested);
    connect(lfoGroupBox_, &QWidget::customContextMenuRequested, this,
            &InstrumentEditorFMForm::on_lfoGroupBox_customContextMenuRequested);
    connect(lfoNumSpinBox_, qOverload<int>(&QSpinBox::valueChanged), this,
            &InstrumentEditorFMForm::on_lfoNumSpinBox_valueChanged);
    connect(lfoGroupBox_, &QGroupBox::toggled, this, &InstrumentEditorFMForm::on_lfoGroupBox_toggled);
}

InstrumentEditorFMForm::~InstrumentEditorFMForm() { detachForTeardown(*this); }

void InstrumentEditorFMForm::buildEnvelopeTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("tab_1");
    envGroupBox_ = new QGroupBox(tr("Envelope"), tab);
    envGroupBox_->setObjectName("envGroupBox");
    envGroupBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    (new QVBoxLayout(tab))->addWidget(envGroupBox_);

    envNumSpinBox_ = numberSpinBox("envNumSpinBox", envGroupBox_);
    envUsersLineEdit_ = usersLineEdit("envUsersLineEdit", envGroupBox_);
    fbSlider_ = new LabeledHorizontalSlider("FB", "", "", envGroupBox_);
    fbSlider_->setObjectName("fbSlider");
    alSlider_ = new LabeledHorizontalSlider("AL", "", "", envGroupBox_);
    alSlider_->setObjectName("alSlider");
    for (LabeledHorizontalSlider* slider : {fbSlider_, alSlider_}) {
        slider->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        slider->setMaximum(7);
    }
    alGraphicsView_ = new QGraphicsView(envGroupBox_);
    alGraphicsView_->setObjectName("alGraphicsView");
    alGraphicsView_->setStyleSheet("");
    alGraphicsView_->setScene(new QGraphicsScene(alGraphicsView_));

    auto* grid = new QGridLayout;
    grid->addWidget(envNumSpinBox_, 0, 0);
    grid->addWidget(usersLabel("envUsersLabel", envGroupBox_), 0, 1);
    grid->addWidget(envUsersLineEdit_, 0, 2);
    auto* sliders = new QHBoxLayout;
    sliders->addWidget(fbSlider_);
    sliders->addWidget(alSlider_);
    grid->addLayout(sliders, 1, 0, 1, 3);
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 6);
    top->addWidget(alGraphicsView_, 4);
    auto* column = new QVBoxLayout(envGroupBox_);
    column->addLayout(top, 1);

    connect(alSlider_, &LabeledSlider::valueChanged, this, [this](int v) {
        changeEnvelopeParameter(FMEnvelopeParameter::AL, v);
        paintAlgorithmDiagram();
        resizeAlgorithmDiagram();
    });
    connect(fbSlider_, &LabeledSlider::valueChanged, this,
            [this](int v) { changeEnvelopeParameter(FMEnvelopeParameter::FB, v); });

    for (int op = 0; op < 4; ++op) {
        auto* table = new FMOperatorTable(envGroupBox_);
        table->setObjectName(QString("op%1Table").arg(op + 1));
        table->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        table->setOperatorNumber(op);
        column->addWidget(table, 2);
        opTables_[static_cast<std::size_t>(op)] = table;
        connect(table, &FMOperatorTable::operatorEnableChanged, this, [this, op](bool enabled) {
            if (isIgnoreEvent_) return;
            const std::shared_ptr<HalvorQuintet> core = core_.lock();
            if (!core) return;
            const int env = envNumSpinBox_->value();
            core->setEnvelopeFMOperatorEnabled(env, op, enabled);
            emit envelopeParameterChanged(env, instrumentNumber_);
            emit modified();
        });
        connect(table, &FMOperatorTable::operatorValueChanged, this, [this, op](Param code, int value) {
            const FMEnvelopeParameter param = fmEnvelopeParameterOf(op, code);
            changeEnvelopeParameter(param, value);
        });
        connect(table, &FMOperatorTable::copyEnvelopePressed, this, &InstrumentEditorFMForm::copyEnvelope);
        connect(table, &FMOperatorTable::pasteEnvelopePressed, this, &InstrumentEditorFMForm::pasteEnvelope);
        connect(table, &FMOperatorTable::copyOperatorPressed, this, &InstrumentEditorFMForm::copyOperator);
        connect(table, &FMOperatorTable::pasteOperatorPressed, this, &InstrumentEditorFMForm::pasteOperator);
        connect(table, &FMOperatorTable::pasteEnvelopeFromPressed, this, &InstrumentEditorFMForm::pasteEnvelopeFrom);
    }
    tabWidget_->addTab(tab, tr("Envelope"));
}

void InstrumentEditorFMForm::buildLFOTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("tab_2");
    auto* grid = new QGridLayout(tab);

    // LFO
    lfoGroupBox_ = new QGroupBox(tr("LFO"), tab);
    lfoGroupBox_->setObjectName("lfoGroupBox");
    lfoGroupBox_->setCheckable(true);
    lfoGroupBox_->setChecked(false);
    lfoGroupBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    lfoNumSpinBox_ = numberSpinBox("lfoNumSpinBox", lfoGroupBox_);
    lfoUsersLineEdit_ = usersLineEdit("lfoUsersLineEdit", lfoGroupBox_);
    auto* lfoGrid = new QGridLayout(lfoGroupBox_);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(lfoNumSpinBox_);
    numberRow->addWidget(usersLabel("lfoUsersLabel", lfoGroupBox_));
    numberRow->addWidget(lfoUsersLineEdit_);
    lfoGrid->addLayout(numberRow, 0, 0, 1, 4);
    struct SliderEntry
    {
        LabeledVerticalSlider*& slider;
        const char* name;
        QString caption;
        int maximum;
        LFOFMParameter param;
    };
    const SliderEntry sliders[] = {
        {lfoFreqSlider_, "lfoFreqSlider", tr("Freq"), 7, LFOFMParameter::FREQ},
        {pmsSlider_, "pmsSlider", "PMS", 7, LFOFMParameter::PMS},
        {amsSlider_, "amsSlider", "AMS", 3, LFOFMParameter::AMS},
    };
    int column = 0;
    for (const SliderEntry& entry : sliders) {
        entry.slider = new LabeledVerticalSlider(entry.caption, "", "", lfoGroupBox_);
        entry.slider->setObjectName(entry.name);
        entry.slider->setMaximum(entry.maximum);
        lfoGrid->addWidget(entry.slider, 1, column++, 3, 1);
        const LFOFMParameter param = entry.param;
        connect(entry.slider, &LabeledSlider::valueChanged, this,
                [this, param](int v) { changeLFOParameter(param, v); });
    }
    lfoGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 3);
    auto* startRow = new QFormLayout;
    auto* startLabel = new QLabel(tr("Start count:"), lfoGroupBox_);
    startLabel->setObjectName("lfoStartLabel");
    lfoStartSpinBox_ = new QSpinBox(lfoGroupBox_);
    lfoStartSpinBox_->setObjectName("lfoStartSpinBox");
    lfoStartSpinBox_->setRange(0, 99);
    lfoStartSpinBox_->setKeyboardTracking(false);
    startRow->addRow(startLabel, lfoStartSpinBox_);
    lfoGrid->addLayout(startRow, 2, 3);
    auto* amOps = new QGroupBox(tr("AM operators"), lfoGroupBox_);
    amOps->setObjectName("amOpsGroupBox");
    auto* amColumn = new QVBoxLayout(amOps);
    for (int op = 0; op < 4; ++op) {
        auto* box = new QCheckBox(tr("Operator %1").arg(op + 1), amOps);
        box->setObjectName(QString("amOp%1CheckBox").arg(op + 1));
        amColumn->addWidget(box);
        amOpCheckBoxes_[static_cast<std::size_t>(op)] = box;
        const auto param = static_cast<LFOFMParameter>(static_cast<int>(LFOFMParameter::AM1) + op);
        connect(box, &QCheckBox::stateChanged, this,
                [this, param](int state) { changeLFOParameter(param, state == Qt::Checked ? 1 : 0); });
    }
    lfoGrid->addWidget(amOps, 3, 3);
    connect(lfoStartSpinBox_, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { changeLFOParameter(LFOFMParameter::COUNT, v); });
    grid->addWidget(lfoGroupBox_, 0, 0);

    // Envelope reset
    auto* resetGroup = new QGroupBox(tr("Envelope reset"), tab);
    resetGroup->setObjectName("envResetGroupBox");
    auto* resetColumn = new QVBoxLayout(resetGroup);
    envResetCheckBox_ = new QCheckBox(tr("Reset envelope before key on"), resetGroup);
    envResetCheckBox_->setObjectName("envResetCheckBox");
    resetColumn->addWidget(envResetCheckBox_);
    auto* fm3 = new QGroupBox(tr("FM 3ch"), resetGroup);
    fm3->setObjectName("envResetFm3GroupBox");
    auto* fm3Grid = new QGridLayout(fm3);
    for (int op = 0; op < 4; ++op) {
        auto* box = new QCheckBox(tr("Operator %1").arg(op + 1), fm3);
        box->setObjectName(QString("envResetOp%1CheckBox").arg(op + 1));
        fm3Grid->addWidget(box, op / 2, op % 2);
        envResetOpCheckBoxes_[static_cast<std::size_t>(op)] = box;
    }
    resetColumn->addWidget(fm3);
    resetColumn->addStretch();
    grid->addWidget(resetGroup, 0, 1);
    connect(envResetCheckBox_, &QCheckBox::stateChanged, this,
            [this](int state) { changeEnvelopeReset(FMOperatorTarget::ALL, state); });
    for (int op = 0; op < 4; ++op) {
        const auto target = static_cast<FMOperatorTarget>(op + 1);
        connect(envResetOpCheckBoxes_[static_cast<std::size_t>(op)], &QCheckBox::stateChanged, this,
                [this, target](int state) { changeEnvelopeReset(target, state); });
    }

    // Operator sequence
    auto* opSeqGroup = new QGroupBox(tr("Operator sequence"), tab);
    opSeqGroup->setObjectName("opSeqGroupBox");
    auto* opSeqGrid = new QGridLayout(opSeqGroup);
    auto* typeLabel = new QLabel(tr("Operator:"), opSeqGroup);
    typeLabel->setObjectName("opSeqTypeLabel");
    opSeqTypeComboBox_ = new QComboBox(opSeqGroup);
    opSeqTypeComboBox_->setObjectName("opSeqTypeComboBox");
    opSeqTypeComboBox_->addItem("AL", static_cast<int>(FMEnvelopeParameter::AL));
    opSeqTypeComboBox_->addItem("FB", static_cast<int>(FMEnvelopeParameter::FB));
    for (int op = 1; op <= 4; ++op) {
        int k = 0;
        for (const char* name : {"AR", "DR", "SR", "RR", "SL", "TL", "KS", "ML", "DT"})
            opSeqTypeComboBox_->addItem(QString("%1%2").arg(name).arg(op), 2 + 9 * (op - 1) + k++);
    }
    opSeqGrid->addWidget(typeLabel, 0, 0);
    opSeqGrid->addWidget(opSeqTypeComboBox_, 0, 1);
    opSeqGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    opSeqEditor_ = new VisualizedInstrumentMacroEditor;
    opSeqEditor_->setDefaultRow(0);
    opSeqEditor_->setLabelsOmitted(true);
    const EditGroup opSeq = editGroup("opSeq", tr("Sequence"), opSeqEditor_, false, opSeqGroup);
    opSeqGrid->addWidget(opSeq.group, 1, 0, 1, 3);
    setOperatorSequenceEditor();
    opSeqPage_ = new SequencePage({opSeq.group, opSeq.number, opSeq.users, opSeqEditor_},
                                  sequence_pages::fmOperatorSequence([this] { return getOperatorSequenceParameter(); }),
                                  isIgnoreEvent_, this);
    opSeqPage_->setInstrumentNumber(instrumentNumber_);
    connect(opSeqPage_, &SequencePage::numberChanged, this, &InstrumentEditorFMForm::operatorSequenceNumberChanged);
    connect(opSeqPage_, &SequencePage::parameterChanged, this, [this](int number, int from) {
        emit operatorSequenceParameterChanged(getOperatorSequenceParameter(), number, from);
    });
    connect(opSeqPage_, &SequencePage::modified, this, &InstrumentEditorFMForm::modified);
    connect(opSeqTypeComboBox_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &InstrumentEditorFMForm::onOperatorSequenceTypeChanged);
    grid->addWidget(opSeqGroup, 1, 0, 1, 2);
    grid->setRowStretch(0, 4);
    grid->setRowStretch(1, 6);

    tabWidget_->addTab(tab, tr("LFO/Operator sequence"));
}

SequencePage* InstrumentEditorFMForm::makePage(SequencePage* page, void (InstrumentEditorFMForm::*numberSignal)(),
                                               void (InstrumentEditorFMForm::*parameterSignal)(int, int))
{
    page->setInstrumentNumber(instrumentNumber_);
    connect(page, &SequencePage::numberChanged, this, numberSignal);
    connect(page, &SequencePage::parameterChanged, this, parameterSignal);
    connect(page, &SequencePage::modified, this, &InstrumentEditorFMForm::modified);
    return page;
}

void InstrumentEditorFMForm::buildArpeggioPitchTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("tab_3");
    auto* column = new QVBoxLayout(tab);

    QGridLayout* grid = nullptr;
    QGroupBox* arpGroup = selectorGroup("arpGroupBox", tr("Arpeggio"), "arpOp", arpOpComboBox_, tab, grid);
    fillTargets(arpOpComboBox_);
    arpEditor_ = new ArpeggioMacroEditor;
    const EditGroup arp = editGroup("arp", tr("Sequence"), arpEditor_, true, arpGroup);
    grid->addWidget(arp.group, 1, 0, 1, 3);
    column->addWidget(arpGroup, 1);
    arpPage_ = makePage(
        new SequencePage({arp.group, arp.number, arp.users, arpEditor_, arp.type},
                         sequence_pages::fmArpeggio([this] { return getArpeggioOperator(); }), isIgnoreEvent_, this),
        &InstrumentEditorFMForm::arpeggioNumberChanged, &InstrumentEditorFMForm::arpeggioParameterChanged);
    connect(arpOpComboBox_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!isIgnoreEvent_) setInstrumentArpeggioParameters();
    });

    QGroupBox* ptGroup = selectorGroup("ptGroupBox", tr("Pitch"), "ptOp", ptOpComboBox_, tab, grid);
    fillTargets(ptOpComboBox_);
    ptEditor_ = new VisualizedInstrumentMacroEditor;
    ptEditor_->setMaximumDisplayedRowCount(15);
    ptEditor_->setDefaultRow(127);
    ptEditor_->setLabelsOmitted(true);
    for (int i = -127; i <= 127; ++i)
        ptEditor_->addRow(QString::asprintf("%+d", i), false);
    ptEditor_->updateLabelWidth();
    ptEditor_->setUpperRow(134);
    ptEditor_->setValueOffset(-127);
    const EditGroup pt = editGroup("pt", tr("Sequence"), ptEditor_, true, ptGroup);
    grid->addWidget(pt.group, 1, 0, 1, 3);
    column->addWidget(ptGroup, 1);
    ptPage_ =
        makePage(new SequencePage({pt.group, pt.number, pt.users, ptEditor_, pt.type},
                                  sequence_pages::fmPitch([this] { return getPitchOperator(); }), isIgnoreEvent_, this),
                 &InstrumentEditorFMForm::pitchNumberChanged, &InstrumentEditorFMForm::pitchParameterChanged);
    connect(ptOpComboBox_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!isIgnoreEvent_) setInstrumentPitchParameters();
    });

    tabWidget_->addTab(tab, tr("Arpeggio/Pitch"));
}

void InstrumentEditorFMForm::buildPanTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("tab_4");
    auto* column = new QVBoxLayout(tab);
    panEditor_ = new PanMacroEditor;
    const EditGroup pan = editGroup("pan", tr("Panning"), panEditor_, false, tab);
    column->addWidget(pan.group, 1);
    column->addStretch(1);
    panPage_ = makePage(
        new SequencePage({pan.group, pan.number, pan.users, panEditor_}, sequence_pages::fmPan(), isIgnoreEvent_, this),
        &InstrumentEditorFMForm::panNumberChanged, &InstrumentEditorFMForm::panParameterChanged);
    tabWidget_->addTab(tab, tr("Panning"));
}

// ---- Hand-over and loading ----

void InstrumentEditorFMForm::setCore(std::weak_ptr<HalvorQuintet> core)
{
    core_ = core;
    for (SequencePage* page : {opSeqPage_, arpPage_, ptPage_, panPage_})
        page->setCore(core);
    updateInstrumentParameters();
}

void InstrumentEditorFMForm::setConfiguration(std::weak_ptr<Configuration> config)
{
    config_ = std::move(config);
    const QStringList names = envelopeSetNames();
    for (FMOperatorTable* table : opTables_)
        table->setEnvelopeSetNames(names);
    updateConfigurationForDisplay();
}

void InstrumentEditorFMForm::setColorPalette(std::shared_ptr<ColorPalette> palette)
{
    palette_ = palette;
    for (FMOperatorTable* table : opTables_)
        table->setColorPalette(palette);
    for (VisualizedInstrumentMacroEditor* editor :
         {opSeqEditor_, static_cast<VisualizedInstrumentMacroEditor*>(arpEditor_), ptEditor_,
          static_cast<VisualizedInstrumentMacroEditor*>(panEditor_)})
        editor->setColorPalette(palette);
}

void InstrumentEditorFMForm::setInstrumentNumber(int number)
{
    instrumentNumber_ = number;
    for (SequencePage* page : {opSeqPage_, arpPage_, ptPage_, panPage_})
        page->setInstrumentNumber(number);
}

void InstrumentEditorFMForm::updateConfigurationForDisplay()
{
    const std::shared_ptr<Configuration> config = config_.lock();
    if (!config) return;
    // The tables' "Paste envelope From" entries follow the formats the configuration
    // holds now, so an entry never stands for another format than the one it names.
    const QStringList names = envelopeSetNames();
    for (FMOperatorTable* table : opTables_) {
        table->setDTDisplayType(config->getShowFMDetuneAsSigned());
        table->setEnvelopeSetNames(names);
    }
    arpEditor_->onNoteNamesUpdated();
}

QStringList InstrumentEditorFMForm::envelopeSetNames() const
{
    QStringList names;
    if (const std::shared_ptr<Configuration> config = config_.lock()) {
        for (const FMEnvelopeText& text : config->getFMEnvelopeTexts())
            names << QString::fromStdString(text.name);
    }
    return names;
}

void InstrumentEditorFMForm::updateInstrumentParameters()
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    EventGuard guard(isIgnoreEvent_);
    const auto instrument = core->getInstrument(instrumentNumber_);
    if (!instrument) return;
    setWindowTitle(QString("%1: %2")
                       .arg(instrumentNumber_, 2, 16, QChar('0'))
                       .toUpper()
                       .arg(QString::fromStdString(instrument->getName())));
    setInstrumentEnvelopeParameters();
    setInstrumentLFOParameters();
    setInstrumentOperatorSequenceParameters();
    setInstrumentArpeggioParameters();
    setInstrumentPitchParameters();
    setInstrumentPanParameters();
    setInstrumentEnvelopeResetParameters();
}

void InstrumentEditorFMForm::setInstrumentEnvelopeParameters()
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    EventGuard guard(isIgnoreEvent_);
    const std::unique_ptr<InstrumentFM> fm = fmCopy(*core, instrumentNumber_);
    if (!fm) return;
    envNumSpinBox_->setValue(fm->getEnvelopeNumber());
    onEnvelopeNumberChanged();
    alSlider_->setValue(fm->getEnvelopeParameter(FMEnvelopeParameter::AL));
    fbSlider_->setValue(fm->getEnvelopeParameter(FMEnvelopeParameter::FB));
    for (int op = 0; op < 4; ++op) {
        FMOperatorTable* table = opTables_[static_cast<std::size_t>(op)];
        for (int code = 0; code <= static_cast<int>(Param::DT); ++code) {
            const auto param = static_cast<Param>(code);
            table->setValue(param, fm->getEnvelopeParameter(fmEnvelopeParameterOf(op, param)));
        }
        table->setValue(Param::SSGEG, fm->getEnvelopeParameter(fmEnvelopeParameterOf(op, Param::SSGEG)));
        table->setGroupChecked(fm->getOperatorEnabled(op));
    }
}

void InstrumentEditorFMForm::setInstrumentLFOParameters()
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    EventGuard guard(isIgnoreEvent_);
    const std::unique_ptr<InstrumentFM> fm = fmCopy(*core, instrumentNumber_);
    if (!fm) return;
    lfoNumSpinBox_->setValue(fm->getLFONumber());
    lfoFreqSlider_->setValue(fm->getLFOParameter(LFOFMParameter::FREQ));
    pmsSlider_->setValue(fm->getLFOParameter(LFOFMParameter::PMS));
    amsSlider_->setValue(fm->getLFOParameter(LFOFMParameter::AMS));
    for (int op = 0; op < 4; ++op) {
        const auto param = static_cast<LFOFMParameter>(static_cast<int>(LFOFMParameter::AM1) + op);
        amOpCheckBoxes_[static_cast<std::size_t>(op)]->setChecked(fm->getLFOParameter(param) != 0);
    }
    lfoStartSpinBox_->setValue(fm->getLFOParameter(LFOFMParameter::COUNT));
    if (fm->getLFOEnabled()) {
        lfoGroupBox_->setChecked(true);
        onLFONumberChanged();
    } else {
        lfoGroupBox_->setChecked(false);
    }
}

void InstrumentEditorFMForm::setInstrumentOperatorSequenceParameters()
{
    EventGuard guard(isIgnoreEvent_);
    // The rows follow the selected parameter before the page reads its sequence.
    opSeqEditor_->clearData();
    setOperatorSequenceEditor();
    opSeqPage_->load();
}

void InstrumentEditorFMForm::setInstrumentArpeggioParameters() { arpPage_->load(); }
void InstrumentEditorFMForm::setInstrumentPitchParameters() { ptPage_->load(); }
void InstrumentEditorFMForm::setInstrumentPanParameters() { panPage_->load(); }

void InstrumentEditorFMForm::setInstrumentEnvelopeResetParameters()
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    EventGuard guard(isIgnoreEvent_);
    const std::unique_ptr<InstrumentFM> fm = fmCopy(*core, instrumentNumber_);
    if (!fm) return;
    envResetCheckBox_->setChecked(fm->getEnvelopeResetEnabled(FMOperatorTarget::ALL));
    for (int op = 0; op < 4; ++op)
        envResetOpCheckBoxes_[static_cast<std::size_t>(op)]->setChecked(
            fm->getEnvelopeResetEnabled(static_cast<FMOperatorTarget>(op + 1)));
}

// ---- Envelope page ----

void InstrumentEditorFMForm::changeEnvelopeParameter(FMEnvelopeParameter param, int value)
{
    if (isIgnoreEvent_) return;
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    const int env = envNumSpinBox_->value();
    core->setEnvelopeFMParameter(env, param, value);
    emit envelopeParameterChanged(env, instrumentNumber_);
    emit modified();
}

void InstrumentEditorFMForm::changeEnvelopeReset(FMOperatorTarget target, int state)
{
    if (isIgnoreEvent_) return;
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    core->setInstrumentFMEnvelopeResetEnabled(instrumentNumber_, target, state == Qt::Checked);
    emit modified();
}

void InstrumentEditorFMForm::on_envNumSpinBox_valueChanged(int value)
{
    if (!isIgnoreEvent_) {
        if (const std::shared_ptr<HalvorQuintet> core = core_.lock()) {
            core->setInstrumentFMEnvelope(instrumentNumber_, value);
            setInstrumentEnvelopeParameters();
            emit envelopeNumberChanged();
            emit modified();
        }
    }
    onEnvelopeNumberChanged();
}

void InstrumentEditorFMForm::onEnvelopeNumberChanged()
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    envUsersLineEdit_->setText(formatUserInstruments(core->getEnvelopeFMUsers(envNumSpinBox_->value())));
}

void InstrumentEditorFMForm::onEnvelopeParameterChanged(int envNum)
{
    if (envNum == envNumSpinBox_->value()) setInstrumentEnvelopeParameters();
}

void InstrumentEditorFMForm::paintAlgorithmDiagram()
{
    if (!palette_) return;
    alGraphicsView_->setBackgroundBrush(QBrush(palette_->fmAlgorithmBackground));
    drawFMAlgorithmDiagram(*alGraphicsView_->scene(), alSlider_->value(), palette_->fmAlgorithmLine);
}

void InstrumentEditorFMForm::resizeAlgorithmDiagram()
{
    alGraphicsView_->fitInView(alGraphicsView_->scene()->itemsBoundingRect(), Qt::KeepAspectRatio);
}

void InstrumentEditorFMForm::resizeEvent(QResizeEvent* /*event*/) { resizeAlgorithmDiagram(); }

void InstrumentEditorFMForm::showEvent(QShowEvent* /*event*/)
{
    paintAlgorithmDiagram();
    resizeAlgorithmDiagram();
}

// ---- LFO page ----

void InstrumentEditorFMForm::changeLFOParameter(LFOFMParameter param, int value)
{
    if (isIgnoreEvent_) return;
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    const int lfo = lfoNumSpinBox_->value();
    core->setLFOFMParameter(lfo, param, value);
    emit lfoParameterChanged(lfo, instrumentNumber_);
    emit modified();
}

void InstrumentEditorFMForm::on_lfoNumSpinBox_valueChanged(int value)
{
    if (!isIgnoreEvent_) {
        if (const std::shared_ptr<HalvorQuintet> core = core_.lock()) {
            core->setInstrumentFMLFO(instrumentNumber_, value);
            setInstrumentLFOParameters();
            emit lfoNumberChanged();
            emit modified();
        }
    }
    onLFONumberChanged();
}

void InstrumentEditorFMForm::on_lfoGroupBox_toggled(bool checked)
{
    if (!isIgnoreEvent_) {
        if (const std::shared_ptr<HalvorQuintet> core = core_.lock()) {
            core->setInstrumentFMLFOEnabled(instrumentNumber_, checked);
            setInstrumentLFOParameters();
            emit lfoNumberChanged();
            emit modified();
        }
    }
    onLFONumberChanged();
}

void InstrumentEditorFMForm::onLFONumberChanged()
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    lfoUsersLineEdit_->setText(formatUserInstruments(core->getLFOFMUsers(lfoNumSpinBox_->value())));
}

void InstrumentEditorFMForm::onLFOParameterChanged(int lfoNum)
{
    if (lfoNum == lfoNumSpinBox_->value()) setInstrumentLFOParameters();
}

// ---- Sequence pages ----

FMEnvelopeParameter InstrumentEditorFMForm::getOperatorSequenceParameter() const
{
    return static_cast<FMEnvelopeParameter>(opSeqTypeComboBox_->currentData().toInt());
}

FMOperatorTarget InstrumentEditorFMForm::getArpeggioOperator() const
{
    return static_cast<FMOperatorTarget>(arpOpComboBox_->currentData().toInt());
}

FMOperatorTarget InstrumentEditorFMForm::getPitchOperator() const
{
    return static_cast<FMOperatorTarget>(ptOpComboBox_->currentData().toInt());
}

void InstrumentEditorFMForm::setOperatorSequenceEditor()
{
    const int param = static_cast<int>(getOperatorSequenceParameter());
    int rows = 32, shown = 16;  // AR, DR, SR
    if (param < 2) {
        rows = shown = 8;  // AL, FB
    } else {
        switch ((param - 2) % 9) {
        case 3:  // RR
        case 4:  // SL
        case 7:  // ML
            rows = shown = 16;
            break;
        case 5:  // TL
            rows = 128;
            break;
        case 6:  // KS
            rows = shown = 4;
            break;
        case 8:  // DT
            rows = shown = 8;
            break;
        default:
            break;
        }
    }
    opSeqEditor_->clearRows();
    for (int i = 0; i < rows; ++i)
        opSeqEditor_->addRow(QString::number(i), false);
    opSeqEditor_->updateLabelWidth();
    opSeqEditor_->setMaximumDisplayedRowCount(shown);
    opSeqEditor_->setUpperRow(shown - 1);
}

void InstrumentEditorFMForm::onOperatorSequenceTypeChanged(int /*index*/)
{
    if (!isIgnoreEvent_) setInstrumentOperatorSequenceParameters();
}

void InstrumentEditorFMForm::onOperatorSequenceNumberChanged() { opSeqPage_->refreshUsers(); }

void InstrumentEditorFMForm::onOperatorSequenceParameterChanged(FMEnvelopeParameter param, int opSeqNum)
{
    if (param == getOperatorSequenceParameter()) opSeqPage_->answerParameterChange(opSeqNum);
}

void InstrumentEditorFMForm::onArpeggioNumberChanged() { arpPage_->refreshUsers(); }
void InstrumentEditorFMForm::onArpeggioParameterChanged(int arpNum) { arpPage_->answerParameterChange(arpNum); }
void InstrumentEditorFMForm::onPitchNumberChanged() { ptPage_->refreshUsers(); }
void InstrumentEditorFMForm::onPitchParameterChanged(int ptNum) { ptPage_->answerParameterChange(ptNum); }
void InstrumentEditorFMForm::onPanNumberChanged() { panPage_->refreshUsers(); }
void InstrumentEditorFMForm::onPanParameterChanged(int panNum) { panPage_->answerParameterChange(panNum); }

// ---- Clipboard ----

void InstrumentEditorFMForm::copyEnvelope()
{
    FMClipboardText::Envelope env;
    env.fb = fbSlider_->value();
    env.al = alSlider_->value();
    for (std::size_t op = 0; op < 4; ++op)
        env.operators[op] = FMClipboardText::parseOperator(opTables_[op]->toString()).value();
    ClipboardSeam::instance().setText(FMClipboardText::formatEnvelope(env));
}

void InstrumentEditorFMForm::pasteEnvelope() { applyEnvelopeText(ClipboardSeam::instance().text()); }

void InstrumentEditorFMForm::copyOperator(int opNum)
{
    ClipboardSeam::instance().setText(FMClipboardText::operatorPrefix +
                                      opTables_.at(static_cast<std::size_t>(opNum))->toString());
}

void InstrumentEditorFMForm::pasteOperator(int opNum) { applyOperatorText(opNum, ClipboardSeam::instance().text()); }

void InstrumentEditorFMForm::copyLFO() { ClipboardSeam::instance().setText(FMClipboardText::formatLFO(lfoValues())); }

void InstrumentEditorFMForm::pasteLFO() { applyLFOText(ClipboardSeam::instance().text()); }

void InstrumentEditorFMForm::pasteEnvelopeFrom(int typenum)
{
    applyEnvelopeSetText(typenum, ClipboardSeam::instance().text());
}

namespace
{
void setOperatorValues(FMOperatorTable& table, const FMClipboardText::Operator& values)
{
    for (int i = 0; i < 9; ++i)
        table.setValue(static_cast<Param>(i), values[static_cast<std::size_t>(i)]);
    table.setValue(Param::SSGEG, values[9]);
}
}  // namespace

void InstrumentEditorFMForm::applyEnvelopeText(const QString& text)
{
    const std::optional<FMClipboardText::Envelope> env = FMClipboardText::parseEnvelope(text);
    if (!env) return;
    fbSlider_->setValue(env->fb);
    alSlider_->setValue(env->al);
    for (std::size_t op = 0; op < 4; ++op)
        setOperatorValues(*opTables_[op], env->operators[op]);
}

void InstrumentEditorFMForm::applyOperatorText(int opNum, const QString& text)
{
    const std::optional<FMClipboardText::Operator> op = FMClipboardText::parseOperator(text);
    if (op) setOperatorValues(*opTables_.at(static_cast<std::size_t>(opNum)), *op);
}

void InstrumentEditorFMForm::applyLFOText(const QString& text)
{
    const std::optional<FMClipboardText::LFO> lfo = FMClipboardText::parseLFO(text);
    if (!lfo) return;
    lfoFreqSlider_->setValue((*lfo)[0]);
    pmsSlider_->setValue((*lfo)[1]);
    amsSlider_->setValue((*lfo)[2]);
    lfoStartSpinBox_->setValue((*lfo)[3]);
    for (std::size_t op = 0; op < 4; ++op)
        amOpCheckBoxes_[op]->setChecked((*lfo)[4 + op] == 1);
}

FMClipboardText::LFO InstrumentEditorFMForm::lfoValues() const
{
    const auto am = [this](std::size_t op) { return amOpCheckBoxes_[op]->isChecked() ? 1 : 0; };
    return {lfoFreqSlider_->value(),
            pmsSlider_->value(),
            amsSlider_->value(),
            lfoStartSpinBox_->value(),
            am(0),
            am(1),
            am(2),
            am(3)};
}

void InstrumentEditorFMForm::applyEnvelopeSetText(int typenum, const QString& text)
{
    const std::shared_ptr<Configuration> config = config_.lock();
    if (!config) return;
    const std::vector<FMEnvelopeText> formats = config->getFMEnvelopeTexts();
    // A menu built before the formats changed may name an entry that is gone.
    if (typenum < 0 || static_cast<std::size_t>(typenum) >= formats.size()) return;
    const FMEnvelopeText& format = formats[static_cast<std::size_t>(typenum)];
    const FMEnvelopeTextPaste::Result result = FMEnvelopeTextPaste::read(text, format.order);
    if (!result.ok) {
        QMessageBox box(QMessageBox::Critical, tr("Error"),
                        tr("Did not match the clipboard text format with %1.").arg(QString::fromStdString(format.name)),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);  // the name comes from the settings file
        DialogSeam::exec(box);
        return;
    }
    for (const FMEnvelopeTextPaste::Value& v : result.values) {
        switch (v.type) {
        case FMEnvelopeTextType::AL:
            alSlider_->setValue(v.value);
            break;
        case FMEnvelopeTextType::FB:
            fbSlider_->setValue(v.value);
            break;
        default:
            opTables_.at(static_cast<std::size_t>(FMEnvelopeTextPaste::operatorIndex(v.type)))
                ->setValue(static_cast<Param>(FMEnvelopeTextPaste::fieldIndex(v.type)), v.value);
            break;
        }
    }
}

// ---- Menus ----

std::unique_ptr<QMenu> InstrumentEditorFMForm::createEnvelopeContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    const QString clip = ClipboardSeam::instance().text();
    connect(menu->addAction(tr("Copy envelope")), &QAction::triggered, this, &InstrumentEditorFMForm::copyEnvelope);
    QAction* paste = menu->addAction(tr("Paste envelope"));
    paste->setEnabled(clip.startsWith(FMClipboardText::envelopePrefix));
    connect(paste, &QAction::triggered, this, &InstrumentEditorFMForm::pasteEnvelope);
    QMenu* from = menu->addMenu(tr("Paste envelope From"));
    const QStringList names = envelopeSetNames();
    for (int i = 0; i < names.size(); ++i)
        connect(from->addAction(names[i]), &QAction::triggered, this, [this, i] { pasteEnvelopeFrom(i); });
    return menu;
}

std::unique_ptr<QMenu> InstrumentEditorFMForm::createLFOContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    const bool on = lfoGroupBox_->isChecked();
    QAction* copy = menu->addAction(tr("Copy LFO parameters"));
    copy->setEnabled(on);
    connect(copy, &QAction::triggered, this, &InstrumentEditorFMForm::copyLFO);
    QAction* paste = menu->addAction(tr("Paste LFO parameters"));
    paste->setEnabled(on && ClipboardSeam::instance().text().startsWith(FMClipboardText::lfoPrefix));
    connect(paste, &QAction::triggered, this, &InstrumentEditorFMForm::pasteLFO);
    return menu;
}

void InstrumentEditorFMForm::on_envGroupBox_customContextMenuRequested(const QPoint& pos)
{
    std::unique_ptr<QMenu> menu = createEnvelopeContextMenu();
    menu->exec(envGroupBox_->mapToGlobal(pos));
}

void InstrumentEditorFMForm::on_lfoGroupBox_customContextMenuRequested(const QPoint& pos)
{
    std::unique_ptr<QMenu> menu = createLFOContextMenu();
    menu->exec(lfoGroupBox_->mapToGlobal(pos));
}

// ---- Keys ----

void InstrumentEditorFMForm::keyPressEvent(QKeyEvent* event)
{
    instrument_editor_keys::handleKeyPress(*this, *event, config_, [this](JamKey key) { emit jamKeyOnEvent(key); });
}

void InstrumentEditorFMForm::keyReleaseEvent(QKeyEvent* event)
{
    instrument_editor_keys::handleKeyRelease(*event, config_, [this](JamKey key) { emit jamKeyOffEvent(key); });
}
