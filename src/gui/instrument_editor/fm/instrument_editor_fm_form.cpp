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
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"
#include "gui/instrument_editor/fm/fm_algorithm_diagram.hpp"
#include "gui/instrument_editor/fm/fm_envelope_text_paste.hpp"
#include "gui/instrument_editor/fm/fm_form_widgets.hpp"
#include "gui/instrument_editor/fm/fm_lfo_controls.hpp"
#include "gui/instrument_editor/format_user_instruments.hpp"
#include "gui/instrument_editor/pan_macro_editor.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/widgets/labeled_horizontal_slider.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

using Param = Ui::FMOperatorParameter;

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
}  // namespace

using namespace fm_form_widgets;

InstrumentEditorFMForm::InstrumentEditorFMForm(int instrumentNumber, QWidget* parent)
    : InstrumentEditorForm(instrumentNumber, parent)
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

    opTables_ = std::make_unique<FMOperatorTables>(envGroupBox_, *column);
    for (int op = 0; op < 4; ++op) {
        FMOperatorTable* table = opTables_->at(op);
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
    lfo_ = std::make_unique<FMLFOControls>(*lfoGroupBox_);
    lfoNumSpinBox_ = lfo_->numberSpinBox();
    lfoUsersLineEdit_ = lfo_->usersLineEdit();
    lfo_->connectEdits(this, [this](LFOFMParameter param, int value) { changeLFOParameter(param, value); });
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
    fillOperatorSequenceParameters(opSeqTypeComboBox_);
    opSeqGrid->addWidget(typeLabel, 0, 0);
    opSeqGrid->addWidget(opSeqTypeComboBox_, 0, 1);
    opSeqGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    opSeqEditor_ = new VisualizedInstrumentMacroEditor;
    opSeqEditor_->setDefaultRow(0);
    opSeqEditor_->setLabelsOmitted(true);
    const SequencePageTab opSeq = editGroup("opSeq", tr("Sequence"), opSeqEditor_, false, opSeqGroup);
    opSeqGrid->addWidget(opSeq.group, 1, 0, 1, 3);
    setOperatorSequenceEditor();
    opSeqPage_ = addSequencePage(
        opSeq, opSeqEditor_, sequence_pages::fmOperatorSequence([this] { return getOperatorSequenceParameter(); }),
        &InstrumentEditorFMForm::operatorSequenceNumberChanged, [this](int number, int from) {
            emit operatorSequenceParameterChanged(getOperatorSequenceParameter(), number, from);
        });
    connect(opSeqTypeComboBox_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &InstrumentEditorFMForm::onOperatorSequenceTypeChanged);
    grid->addWidget(opSeqGroup, 1, 0, 1, 2);
    grid->setRowStretch(0, 4);
    grid->setRowStretch(1, 6);

    tabWidget_->addTab(tab, tr("LFO/Operator sequence"));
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
    const SequencePageTab arp = editGroup("arp", tr("Sequence"), arpEditor_, true, arpGroup);
    grid->addWidget(arp.group, 1, 0, 1, 3);
    column->addWidget(arpGroup, 1);
    arpPage_ = addSequencePage(arp, arpEditor_, sequence_pages::fmArpeggio([this] { return getArpeggioOperator(); }),
                               &InstrumentEditorFMForm::arpeggioNumberChanged,
                               &InstrumentEditorFMForm::arpeggioParameterChanged);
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
    const SequencePageTab pt = editGroup("pt", tr("Sequence"), ptEditor_, true, ptGroup);
    grid->addWidget(pt.group, 1, 0, 1, 3);
    column->addWidget(ptGroup, 1);
    ptPage_ =
        addSequencePage(pt, ptEditor_, sequence_pages::fmPitch([this] { return getPitchOperator(); }),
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
    const SequencePageTab pan = editGroup("pan", tr("Panning"), panEditor_, false, tab);
    column->addWidget(pan.group, 1);
    column->addStretch(1);
    panPage_ = addSequencePage(pan, panEditor_, sequence_pages::fmPan(), &InstrumentEditorFMForm::panNumberChanged,
                               &InstrumentEditorFMForm::panParameterChanged);
    tabWidget_->addTab(tab, tr("Panning"));
}

// ---- Hand-over and loading ----

void InstrumentEditorFMForm::shareConfiguration(const std::weak_ptr<Configuration>& /*config*/)
{
    opTables_->setEnvelopeSetNames(envelopeSetNames());
    updateConfigurationForDisplay();
}

void InstrumentEditorFMForm::shareColorPalette(const std::shared_ptr<ColorPalette>& palette)
{
    palette_ = palette;
    opTables_->setColorPalette(palette);
}

void InstrumentEditorFMForm::updateConfigurationForDisplay()
{
    const std::shared_ptr<Configuration> config = config_.lock();
    if (!config) return;
    // The tables' "Paste envelope From" entries follow the formats the configuration
    // holds now, so an entry never stands for another format than the one it names.
    opTables_->setDTDisplayType(config->getShowFMDetuneAsSigned());
    opTables_->setEnvelopeSetNames(envelopeSetNames());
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
    setWindowTitle(instrumentWindowTitle(instrumentNumber_, instrument->getName()));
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
    opTables_->load(*fm);
}

void InstrumentEditorFMForm::setInstrumentLFOParameters()
{
    const std::shared_ptr<HalvorQuintet> core = core_.lock();
    if (!core) return;
    EventGuard guard(isIgnoreEvent_);
    const std::unique_ptr<InstrumentFM> fm = fmCopy(*core, instrumentNumber_);
    if (!fm) return;
    lfo_->load(*fm);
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
    setOperatorSequenceRows(*opSeqEditor_, getOperatorSequenceParameter());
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
    for (int op = 0; op < 4; ++op)
        env.operators[static_cast<std::size_t>(op)] = opTables_->values(op);
    ClipboardSeam::instance().setText(FMClipboardText::formatEnvelope(env));
}

void InstrumentEditorFMForm::pasteEnvelope() { applyEnvelopeText(ClipboardSeam::instance().text()); }

void InstrumentEditorFMForm::copyOperator(int opNum)
{
    ClipboardSeam::instance().setText(FMClipboardText::operatorPrefix + opTables_->at(opNum)->toString());
}

void InstrumentEditorFMForm::pasteOperator(int opNum) { applyOperatorText(opNum, ClipboardSeam::instance().text()); }

void InstrumentEditorFMForm::copyLFO()
{
    ClipboardSeam::instance().setText(FMClipboardText::formatLFO(lfo_->values()));
}

void InstrumentEditorFMForm::pasteLFO() { applyLFOText(ClipboardSeam::instance().text()); }

void InstrumentEditorFMForm::pasteEnvelopeFrom(int typenum)
{
    applyEnvelopeSetText(typenum, ClipboardSeam::instance().text());
}

void InstrumentEditorFMForm::applyEnvelopeText(const QString& text)
{
    const std::optional<FMClipboardText::Envelope> env = FMClipboardText::parseEnvelope(text);
    if (!env) return;
    fbSlider_->setValue(env->fb);
    alSlider_->setValue(env->al);
    for (int op = 0; op < 4; ++op)
        opTables_->setValues(op, env->operators[static_cast<std::size_t>(op)]);
}

void InstrumentEditorFMForm::applyOperatorText(int opNum, const QString& text)
{
    const std::optional<FMClipboardText::Operator> op = FMClipboardText::parseOperator(text);
    if (op) opTables_->setValues(opNum, *op);
}

void InstrumentEditorFMForm::applyLFOText(const QString& text)
{
    const std::optional<FMClipboardText::LFO> lfo = FMClipboardText::parseLFO(text);
    if (lfo) lfo_->setValues(*lfo);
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
            opTables_->at(FMEnvelopeTextPaste::operatorIndex(v.type))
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
