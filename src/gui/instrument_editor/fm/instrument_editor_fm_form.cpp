#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"
#include "gui/instrument_editor/fm/fm_form_widgets.hpp"
#include "gui/instrument_editor/format_user_instruments.hpp"
#include "gui/instrument_editor/pan_macro_editor.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/widgets/labeled_horizontal_slider.hpp"
#include "settings/configuration.hpp"

using namespace fm_form_widgets;

InstrumentEditorFMForm::InstrumentEditorFMForm(int instrumentNumber, QWidget* parent)
    : InstrumentEditorForm(instrumentNumber, parent)
{
    setObjectName("InstrumentEditorFMForm");
    setWindowTitle("Form");
    resize(570, 750);
    tabWidget_ = scrolledTabWidget(*this);

    buildEnvelopeTab();
    buildLFOTab();
    buildArpeggioPitchTab();
    buildPanTab();
    tabWidget_->setCurrentIndex(0);
    clipboard_ = std::make_unique<FMFormClipboard>(*envelope_, *lfo_);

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
    envelope_ = std::make_unique<FMEnvelopeControls>(tab);
    envGroupBox_ = envelope_->group();
    (new QVBoxLayout(tab))->addWidget(envGroupBox_);
    envNumSpinBox_ = envelope_->numberSpinBox();
    envUsersLineEdit_ = envelope_->usersLineEdit();

    connect(envelope_->alSlider(), &LabeledSlider::valueChanged, this, [this](int v) {
        changeEnvelopeParameter(FMEnvelopeParameter::AL, v);
        paintAlgorithmDiagram();
        resizeAlgorithmDiagram();
    });
    connect(envelope_->fbSlider(), &LabeledSlider::valueChanged, this,
            [this](int v) { changeEnvelopeParameter(FMEnvelopeParameter::FB, v); });

    envelope_->tables().connectEdits(
        this,
        [this](int op, bool enabled) {
            const std::shared_ptr<HalvorQuintet> core = coreForEdit();
            if (!core) return;
            const int env = envNumSpinBox_->value();
            core->setEnvelopeFMOperatorEnabled(env, op, enabled);
            emit envelopeParameterChanged(env, instrumentNumber_);
            emit modified();
        },
        [this](FMEnvelopeParameter param, int value) { changeEnvelopeParameter(param, value); });
    for (FMOperatorTable* table : envelope_->tables().all()) {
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
    lfo_ = std::make_unique<FMLFOControls>(tab);
    lfoGroupBox_ = lfo_->group();
    lfoNumSpinBox_ = lfo_->numberSpinBox();
    lfoUsersLineEdit_ = lfo_->usersLineEdit();
    lfo_->connectEdits(this, [this](LFOFMParameter param, int value) { changeLFOParameter(param, value); });
    grid->addWidget(lfoGroupBox_, 0, 0);

    envReset_ = std::make_unique<FMEnvelopeResetControls>(tab);
    envReset_->connectEdits(this, [this](FMOperatorTarget target, int state) { changeEnvelopeReset(target, state); });
    grid->addWidget(envReset_->group(), 0, 1);

    // Operator sequence
    QGridLayout* opSeqGrid = nullptr;
    QGroupBox* opSeqGroup =
        selectorGroup("opSeqGroupBox", tr("Operator sequence"), "opSeqType", opSeqTypeComboBox_, tab, opSeqGrid);
    fillOperatorSequenceParameters(opSeqTypeComboBox_);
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

    arpEditor_ = new ArpeggioMacroEditor;
    const SequencePageTab arp = targetedSequenceGroup("arp", tr("Arpeggio"), arpEditor_, arpOpComboBox_, tab, *column);
    arpPage_ = addSequencePage(arp, arpEditor_, sequence_pages::fmArpeggio([this] { return getArpeggioOperator(); }),
                               &InstrumentEditorFMForm::arpeggioNumberChanged,
                               &InstrumentEditorFMForm::arpeggioParameterChanged);
    connect(arpOpComboBox_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!isIgnoreEvent_) setInstrumentArpeggioParameters();
    });

    ptEditor_ = new VisualizedInstrumentMacroEditor;
    setUpPitchEditor(*ptEditor_);
    const SequencePageTab pt = targetedSequenceGroup("pt", tr("Pitch"), ptEditor_, ptOpComboBox_, tab, *column);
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
    envelope_->tables().setEnvelopeSetNames(envelopeSetNames());
    updateConfigurationForDisplay();
}

void InstrumentEditorFMForm::shareColorPalette(const std::shared_ptr<ColorPalette>& palette)
{
    palette_ = palette;
    envelope_->tables().setColorPalette(palette);
}

void InstrumentEditorFMForm::updateConfigurationForDisplay()
{
    const std::shared_ptr<Configuration> config = config_.lock();
    if (!config) return;
    // The tables' "Paste envelope From" entries follow the formats the configuration
    // holds now, so an entry never stands for another format than the one it names.
    envelope_->tables().setDTDisplayType(config->getShowFMDetuneAsSigned());
    envelope_->tables().setEnvelopeSetNames(envelopeSetNames());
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
    EventGuard guard(isIgnoreEvent_);
    const std::unique_ptr<AbstractInstrument> instrument = instrumentCopy();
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
    EventGuard guard(isIgnoreEvent_);
    const std::unique_ptr<InstrumentFM> fm = instrumentCopyAs<InstrumentFM>();
    if (!fm) return;
    envNumSpinBox_->setValue(fm->getEnvelopeNumber());
    onEnvelopeNumberChanged();
    envelope_->load(*fm);
}

void InstrumentEditorFMForm::setInstrumentLFOParameters()
{
    EventGuard guard(isIgnoreEvent_);
    const std::unique_ptr<InstrumentFM> fm = instrumentCopyAs<InstrumentFM>();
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
    EventGuard guard(isIgnoreEvent_);
    const std::unique_ptr<InstrumentFM> fm = instrumentCopyAs<InstrumentFM>();
    if (!fm) return;
    envReset_->load(*fm);
}

// ---- Envelope page ----

void InstrumentEditorFMForm::changeEnvelopeParameter(FMEnvelopeParameter param, int value)
{
    const std::shared_ptr<HalvorQuintet> core = coreForEdit();
    if (!core) return;
    const int env = envNumSpinBox_->value();
    core->setEnvelopeFMParameter(env, param, value);
    emit envelopeParameterChanged(env, instrumentNumber_);
    emit modified();
}

void InstrumentEditorFMForm::changeEnvelopeReset(FMOperatorTarget target, int state)
{
    const std::shared_ptr<HalvorQuintet> core = coreForEdit();
    if (!core) return;
    core->setInstrumentFMEnvelopeResetEnabled(instrumentNumber_, target, state == Qt::Checked);
    emit modified();
}

void InstrumentEditorFMForm::on_envNumSpinBox_valueChanged(int value)
{
    if (const std::shared_ptr<HalvorQuintet> core = coreForEdit()) {
        core->setInstrumentFMEnvelope(instrumentNumber_, value);
        setInstrumentEnvelopeParameters();
        emit envelopeNumberChanged();
        emit modified();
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

void InstrumentEditorFMForm::paintAlgorithmDiagram() { envelope_->paintAlgorithmDiagram(palette_.get()); }

void InstrumentEditorFMForm::resizeAlgorithmDiagram() { envelope_->fitAlgorithmDiagram(); }

void InstrumentEditorFMForm::resizeEvent(QResizeEvent* /*event*/) { resizeAlgorithmDiagram(); }

void InstrumentEditorFMForm::showEvent(QShowEvent* /*event*/)
{
    paintAlgorithmDiagram();
    resizeAlgorithmDiagram();
}

// ---- LFO page ----

void InstrumentEditorFMForm::changeLFOParameter(LFOFMParameter param, int value)
{
    const std::shared_ptr<HalvorQuintet> core = coreForEdit();
    if (!core) return;
    const int lfo = lfoNumSpinBox_->value();
    core->setLFOFMParameter(lfo, param, value);
    emit lfoParameterChanged(lfo, instrumentNumber_);
    emit modified();
}

void InstrumentEditorFMForm::on_lfoNumSpinBox_valueChanged(int value)
{
    rebindLFO([this, value](HalvorQuintet& core) { core.setInstrumentFMLFO(instrumentNumber_, value); });
}

void InstrumentEditorFMForm::on_lfoGroupBox_toggled(bool checked)
{
    rebindLFO([this, checked](HalvorQuintet& core) { core.setInstrumentFMLFOEnabled(instrumentNumber_, checked); });
}

void InstrumentEditorFMForm::rebindLFO(const std::function<void(HalvorQuintet&)>& change)
{
    if (const std::shared_ptr<HalvorQuintet> core = coreForEdit()) {
        change(*core);
        setInstrumentLFOParameters();
        emit lfoNumberChanged();
        emit modified();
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

void InstrumentEditorFMForm::copyEnvelope() { clipboard_->copyEnvelope(); }
void InstrumentEditorFMForm::pasteEnvelope() { clipboard_->pasteEnvelope(); }
void InstrumentEditorFMForm::copyOperator(int opNum) { clipboard_->copyOperator(opNum); }
void InstrumentEditorFMForm::pasteOperator(int opNum) { clipboard_->pasteOperator(opNum); }
void InstrumentEditorFMForm::copyLFO() { clipboard_->copyLFO(); }
void InstrumentEditorFMForm::pasteLFO() { clipboard_->pasteLFO(); }

void InstrumentEditorFMForm::pasteEnvelopeFrom(int typenum)
{
    applyEnvelopeSetText(typenum, ClipboardSeam::instance().text());
}

void InstrumentEditorFMForm::applyEnvelopeSetText(int typenum, const QString& text)
{
    const std::shared_ptr<Configuration> config = config_.lock();
    if (!config) return;
    const std::vector<FMEnvelopeText> formats = config->getFMEnvelopeTexts();
    // A menu built before the formats changed may name an entry that is gone.
    if (typenum < 0 || static_cast<std::size_t>(typenum) >= formats.size()) return;
    const FMEnvelopeText& format = formats[static_cast<std::size_t>(typenum)];
    if (clipboard_->pasteEnvelopeText(text, format.order)) return;
    QMessageBox box(QMessageBox::Critical, tr("Error"),
                    tr("Did not match the clipboard text format with %1.").arg(QString::fromStdString(format.name)),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);  // the name comes from the settings file
    DialogSeam::exec(box);
}

// ---- Menus ----

std::unique_ptr<QMenu> InstrumentEditorFMForm::createEnvelopeContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    const bool canPaste = FMFormClipboard::holdsEnvelope();
    connect(menu->addAction(tr("Copy envelope")), &QAction::triggered, this, &InstrumentEditorFMForm::copyEnvelope);
    QAction* paste = menu->addAction(tr("Paste envelope"));
    paste->setEnabled(canPaste);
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
    paste->setEnabled(on && FMFormClipboard::holdsLFO());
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
