/*
 * Builds the four tabs of the FM instrument window and keeps their controls in step with the core.
 * An edit goes from a control to a change method, which asks coreForEdit() for the core, stores
 * the value under the number shown in the spin box and emits signals. Loading runs the other way:
 * the setInstrument methods take a copy of the instrument and fill the controls, with
 * isIgnoreEvent guarded so that this does not count as editing. Arpeggio, pitch, pan and operator
 * sequences are left to page objects, which read the selected target through callbacks. The build
 * methods must run before the clipboard object and the final connections are made, since those use
 * the controls.
 */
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
    tabWidget = scrolledTabWidget(*this);

    buildEnvelopeTab();
    buildLFOTab();
    buildArpeggioPitchTab();
    buildPanTab();
    tabWidget->setCurrentIndex(0);
    // The clipboard object takes the envelope and LFO controls by reference, so both must exist by
    // now and must not be replaced while it is in use.
    clipboard = std::make_unique<FMFormClipboard>(*envelope, *lfo);

    // These connections come after the tabs are built, so values set during the building do not
    // reach the slots.
    connect(envNumSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &InstrumentEditorFMForm::on_envNumSpinBox_valueChanged);
    connect(envGroupBox, &QWidget::customContextMenuRequested, this,
            &InstrumentEditorFMForm::on_envGroupBox_customContextMenuRequested);
    connect(lfoGroupBox, &QWidget::customContextMenuRequested, this,
            &InstrumentEditorFMForm::on_lfoGroupBox_customContextMenuRequested);
    connect(lfoNumSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &InstrumentEditorFMForm::on_lfoNumSpinBox_valueChanged);
    connect(lfoGroupBox, &QGroupBox::toggled, this, &InstrumentEditorFMForm::on_lfoGroupBox_toggled);
}

void InstrumentEditorFMForm::buildEnvelopeTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("tab_1");
    envelope = std::make_unique<FMEnvelopeControls>(tab);
    envGroupBox = envelope->group();
    (new QVBoxLayout(tab))->addWidget(envGroupBox);
    envNumSpinBox = envelope->numberSpinBox();
    envUsersLineEdit = envelope->usersLineEdit();

    // The diagram is redrawn even if changeEnvelopeParameter() returns early for want of a core,
    // so an algorithm that arrives by loading is drawn too.
    connect(envelope->alSlider(), &LabeledSlider::valueChanged, this, [this](int v) {
        changeEnvelopeParameter(FMEnvelopeParameter::AL, v);
        paintAlgorithmDiagram();
        resizeAlgorithmDiagram();
    });
    connect(envelope->fbSlider(), &LabeledSlider::valueChanged, this,
            [this](int v) { changeEnvelopeParameter(FMEnvelopeParameter::FB, v); });

    envelope->tables().connectEdits(
        this,
        [this](int op, bool enabled) {
            // An operator's on/off state is stored in the envelope, not in the instrument, so it
            // goes out under the envelope number and is announced with envelopeParameterChanged
            // like a slider edit.
            const std::shared_ptr<HalvorQuintet> core = coreForEdit();
            if (!core) return;
            const int env = envNumSpinBox->value();
            core->setEnvelopeFMOperatorEnabled(env, op, enabled);
            emit envelopeParameterChanged(env, instrumentNumber_);
            emit modified();
        },
        [this](FMEnvelopeParameter param, int value) { changeEnvelopeParameter(param, value); });
    // Each table's menu only emits signals. The envelope entries act on the whole envelope
    // whichever table they come from; the operator entries carry the number of their table.
    for (FMOperatorTable* table : envelope->tables().all()) {
        connect(table, &FMOperatorTable::copyEnvelopePressed, this, &InstrumentEditorFMForm::copyEnvelope);
        connect(table, &FMOperatorTable::pasteEnvelopePressed, this, &InstrumentEditorFMForm::pasteEnvelope);
        connect(table, &FMOperatorTable::copyOperatorPressed, this, &InstrumentEditorFMForm::copyOperator);
        connect(table, &FMOperatorTable::pasteOperatorPressed, this, &InstrumentEditorFMForm::pasteOperator);
        connect(table, &FMOperatorTable::pasteEnvelopeFromPressed, this, &InstrumentEditorFMForm::pasteEnvelopeFrom);
    }
    tabWidget->addTab(tab, tr("Envelope"));
}

void InstrumentEditorFMForm::buildLFOTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("tab_2");
    auto* grid = new QGridLayout(tab);

    // LFO
    lfo = std::make_unique<FMLFOControls>(tab);
    lfoGroupBox = lfo->group();
    lfoNumSpinBox = lfo->numberSpinBox();
    lfoUsersLineEdit = lfo->usersLineEdit();
    lfo->connectEdits(this, [this](LFOFMParameter param, int value) { changeLFOParameter(param, value); });
    grid->addWidget(lfoGroupBox, 0, 0);

    envReset = std::make_unique<FMEnvelopeResetControls>(tab);
    envReset->connectEdits(this, [this](FMOperatorTarget target, int state) { changeEnvelopeReset(target, state); });
    grid->addWidget(envReset->group(), 0, 1);

    // Operator sequence
    QGridLayout* opSeqGrid = nullptr;
    QGroupBox* opSeqGroup =
        selectorGroup("opSeqGroupBox", tr("Operator sequence"), "opSeqType", opSeqTypeComboBox, tab, opSeqGrid);
    // The list is filled before setOperatorSequenceEditor() and the page use it, because both take
    // the selected parameter from the combo box's data.
    fillOperatorSequenceParameters(opSeqTypeComboBox);
    opSeqEditor = new VisualizedInstrumentMacroEditor;
    opSeqEditor->setDefaultRow(0);
    opSeqEditor->setLabelsOmitted(true);
    const SequencePageTab opSeq = editGroup("opSeq", tr("Sequence"), opSeqEditor, false, opSeqGroup);
    opSeqGrid->addWidget(opSeq.group, 1, 0, 1, 3);
    setOperatorSequenceEditor();
    // The page gets a callback instead of a fixed parameter, so it follows the combo box at the
    // time it asks. The second lambda adds that parameter to the change signal, since a sequence
    // number alone does not tell which parameter's sequence changed.
    opSeqPage = addSequencePage(opSeq, opSeqEditor,
                                sequence_pages::fmOperatorSequence([this] { return getOperatorSequenceParameter(); }),
                                &InstrumentEditorFMForm::operatorSequenceNumberChanged, [this](int number, int from) {
                                    emit operatorSequenceParameterChanged(getOperatorSequenceParameter(), number, from);
                                });
    // Connected last: the handler loads through opSeqPage, which does not exist while the combo
    // box is being filled.
    connect(opSeqTypeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &InstrumentEditorFMForm::onOperatorSequenceTypeChanged);
    grid->addWidget(opSeqGroup, 1, 0, 1, 2);
    // Spare height is shared 4 to 6 between the upper row and the operator sequence.
    grid->setRowStretch(0, 4);
    grid->setRowStretch(1, 6);

    tabWidget->addTab(tab, tr("LFO/Operator sequence"));
}

void InstrumentEditorFMForm::buildArpeggioPitchTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("tab_3");
    auto* column = new QVBoxLayout(tab);

    arpEditor = new ArpeggioMacroEditor;
    const SequencePageTab arp = targetedSequenceGroup("arp", tr("Arpeggio"), arpEditor, arpOpComboBox, tab, *column);
    arpPage = addSequencePage(arp, arpEditor, sequence_pages::fmArpeggio([this] { return getArpeggioOperator(); }),
                              &InstrumentEditorFMForm::arpeggioNumberChanged,
                              &InstrumentEditorFMForm::arpeggioParameterChanged);
    // Choosing another operator edits nothing; it only loads the sequence of the new target.
    // During a guarded load the handler stays quiet, as the load calls the page itself.
    connect(arpOpComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!isIgnoreEvent) setInstrumentArpeggioParameters();
    });

    ptEditor = new VisualizedInstrumentMacroEditor;
    setUpPitchEditor(*ptEditor);
    const SequencePageTab pt = targetedSequenceGroup("pt", tr("Pitch"), ptEditor, ptOpComboBox, tab, *column);
    ptPage =
        addSequencePage(pt, ptEditor, sequence_pages::fmPitch([this] { return getPitchOperator(); }),
                        &InstrumentEditorFMForm::pitchNumberChanged, &InstrumentEditorFMForm::pitchParameterChanged);
    connect(ptOpComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!isIgnoreEvent) setInstrumentPitchParameters();
    });

    tabWidget->addTab(tab, tr("Arpeggio/Pitch"));
}

void InstrumentEditorFMForm::buildPanTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("tab_4");
    auto* column = new QVBoxLayout(tab);
    panEditor = new PanMacroEditor;
    const SequencePageTab pan = editGroup("pan", tr("Panning"), panEditor, false, tab);
    column->addWidget(pan.group, 1);
    // The empty stretch has the same weight as the group, so the pan editor does not fill the
    // whole tab.
    column->addStretch(1);
    panPage = addSequencePage(pan, panEditor, sequence_pages::fmPan(), &InstrumentEditorFMForm::panNumberChanged,
                              &InstrumentEditorFMForm::panParameterChanged);
    tabWidget->addTab(tab, tr("Panning"));
}

// ---- Hand-over and loading ----

void InstrumentEditorFMForm::shareContext(const EditorContext& context)
{
    // Both calls read the form's own `config` member, not the one in `context`, so that member
    // must already be set when this runs.
    if (!context.config.expired()) {
        envelope->tables().setEnvelopeSetNames(envelopeSetNames());
        updateConfigurationForDisplay();
    }
    // A context without a palette leaves the current one in place. The form keeps its own share
    // because the algorithm diagram is painted with it later.
    if (context.palette) {
        colorPalette = context.palette;
        envelope->tables().setColorPalette(colorPalette);
    }
}

void InstrumentEditorFMForm::updateConfigurationForDisplay()
{
    // The configuration is held only weakly, so it is locked for the length of the call; if it is
    // gone, the display stays as it was.
    const std::shared_ptr<Configuration> lockedConfig = config.lock();
    if (!lockedConfig) return;
    // The tables' "Paste envelope From" entries follow the formats the configuration
    // holds now, so an entry never stands for another format than the one it names.
    envelope->tables().setDTDisplayType(lockedConfig->getShowFMDetuneAsSigned());
    envelope->tables().setEnvelopeSetNames(envelopeSetNames());
    arpEditor->onNoteNamesUpdated();
}

QStringList InstrumentEditorFMForm::envelopeSetNames() const
{
    // The position of a name here is the `typenum` that applyEnvelopeSetText() later looks up, so
    // the order of the configuration's list must be kept. Without a configuration the list is
    // empty.
    QStringList names;
    if (const std::shared_ptr<Configuration> lockedConfig = config.lock()) {
        for (const FMEnvelopeText& text : lockedConfig->getFMEnvelopeTexts())
            names << QString::fromStdString(text.name);
    }
    return names;
}

void InstrumentEditorFMForm::updateInstrumentParameters()
{
    // The guard spans the whole load, so the combo box handlers that test isIgnoreEvent do not
    // start loads of their own. The setters below guard again because they are also called singly,
    // for instance after a number change.
    EventGuard guard(isIgnoreEvent);
    const std::unique_ptr<AbstractInstrument> instrument = instrumentCopy();
    // Without an instrument neither the title nor the controls are touched.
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
    EventGuard guard(isIgnoreEvent);
    const std::unique_ptr<InstrumentFM> fm = instrumentCopyAs<InstrumentFM>();
    if (!fm) return;
    // The number goes in before the values, because changeEnvelopeParameter() takes the envelope
    // it writes to from this spin box.
    envNumSpinBox->setValue(fm->getEnvelopeNumber());
    // QSpinBox emits valueChanged only when the number differs. The users of an unchanged number
    // may have changed, so the list is refreshed explicitly.
    onEnvelopeNumberChanged();
    envelope->load(*fm);
}

void InstrumentEditorFMForm::setInstrumentLFOParameters()
{
    EventGuard guard(isIgnoreEvent);
    const std::unique_ptr<InstrumentFM> fm = instrumentCopyAs<InstrumentFM>();
    if (!fm) return;
    lfo->load(*fm);
    if (fm->getLFOEnabled()) {
        lfoGroupBox->setChecked(true);
        // Checking a box that is already checked emits no toggled signal, so the users' list is
        // refreshed here as well.
        onLFONumberChanged();
    } else {
        lfoGroupBox->setChecked(false);
    }
}

void InstrumentEditorFMForm::setInstrumentOperatorSequenceParameters()
{
    EventGuard guard(isIgnoreEvent);
    // The rows follow the selected parameter before the page reads its sequence.
    opSeqEditor->clearData();
    setOperatorSequenceEditor();
    opSeqPage->load();
}

// The page asks getArpeggioOperator() for its target, so this loads the sequence of the operator
// now selected. The pitch page does the same with its own combo box.
void InstrumentEditorFMForm::setInstrumentArpeggioParameters() { arpPage->load(); }
void InstrumentEditorFMForm::setInstrumentPitchParameters() { ptPage->load(); }
void InstrumentEditorFMForm::setInstrumentPanParameters() { panPage->load(); }

void InstrumentEditorFMForm::setInstrumentEnvelopeResetParameters()
{
    EventGuard guard(isIgnoreEvent);
    const std::unique_ptr<InstrumentFM> fm = instrumentCopyAs<InstrumentFM>();
    if (!fm) return;
    envReset->load(*fm);
}

// ---- Envelope page ----

void InstrumentEditorFMForm::changeEnvelopeParameter(FMEnvelopeParameter param, int value)
{
    const std::shared_ptr<HalvorQuintet> core = coreForEdit();
    if (!core) return;
    const int env = envNumSpinBox->value();
    core->setEnvelopeFMParameter(env, param, value);
    emit envelopeParameterChanged(env, instrumentNumber_);
    emit modified();
}

void InstrumentEditorFMForm::changeEnvelopeReset(FMOperatorTarget target, int state)
{
    const std::shared_ptr<HalvorQuintet> core = coreForEdit();
    if (!core) return;
    // The reset flag belongs to the instrument and not to a shared envelope, so only `modified` is
    // emitted. A partly checked state counts as off.
    core->setInstrumentFMEnvelopeResetEnabled(instrumentNumber_, target, state == Qt::Checked);
    emit modified();
}

// The instrument is bound to the new envelope first, because the reload reads the number back from
// the instrument and would otherwise return the spin box to the old one. The reload then sets the
// same number, which emits no further valueChanged. The users' list is refreshed last even when no
// edit was made, as the number shown has changed anyway.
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
    // Users are looked up by the number in the spin box, so it must be up to date before this is
    // called.
    envUsersLineEdit->setText(formatUserInstruments(core->getEnvelopeFMUsers(envNumSpinBox->value())));
}

void InstrumentEditorFMForm::onEnvelopeParameterChanged(int envNum)
{
    // A change to an envelope that is not on display needs no reload: with envelope 3 shown, a
    // change to envelope 5 is ignored.
    if (envNum == envNumSpinBox->value()) setInstrumentEnvelopeParameters();
}

void InstrumentEditorFMForm::paintAlgorithmDiagram() { envelope->paintAlgorithmDiagram(colorPalette.get()); }

void InstrumentEditorFMForm::resizeAlgorithmDiagram() { envelope->fitAlgorithmDiagram(); }

void InstrumentEditorFMForm::resizeEvent(QResizeEvent* /*event*/) { resizeAlgorithmDiagram(); }

void InstrumentEditorFMForm::showEvent(QShowEvent* /*event*/)
{
    // Painting here applies a palette that was handed over after the last painting; a mere resize
    // only fits the diagram again.
    paintAlgorithmDiagram();
    resizeAlgorithmDiagram();
}

// ---- LFO page ----

void InstrumentEditorFMForm::changeLFOParameter(LFOFMParameter param, int value)
{
    const std::shared_ptr<HalvorQuintet> core = coreForEdit();
    if (!core) return;
    // As with envelopes, the value belongs to the LFO of this number, which other instruments may
    // share.
    const int lfoNumber = lfoNumSpinBox->value();
    core->setLFOFMParameter(lfoNumber, param, value);
    emit lfoParameterChanged(lfoNumber, instrumentNumber_);
    emit modified();
}

void InstrumentEditorFMForm::on_lfoNumSpinBox_valueChanged(int value)
{
    rebindLFO([this, value](HalvorQuintet& core) { core.setInstrumentFMLFO(instrumentNumber_, value); });
}

void InstrumentEditorFMForm::on_lfoGroupBox_toggled(bool checked)
{
    // Switching off only changes the instrument's use of an LFO. The reload then sets the box to
    // what the core holds; if that agrees, no second toggled signal follows.
    rebindLFO([this, checked](HalvorQuintet& core) { core.setInstrumentFMLFOEnabled(instrumentNumber_, checked); });
}

// Shared path for changes to which LFO the instrument uses and whether it uses one. `change` must
// run before the reload, which reads the instrument again, and the signals come after both, so
// receivers find the new state in the core and in this form. The last call also serves a change
// made without an editable core, where only the users' list needs refreshing.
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
    lfoUsersLineEdit->setText(formatUserInstruments(core->getLFOFMUsers(lfoNumSpinBox->value())));
}

void InstrumentEditorFMForm::onLFOParameterChanged(int lfoNum)
{
    // Reloads only if the changed LFO is the one shown.
    if (lfoNum == lfoNumSpinBox->value()) setInstrumentLFOParameters();
}

// ---- Sequence pages ----

FMEnvelopeParameter InstrumentEditorFMForm::getOperatorSequenceParameter() const
{
    // The enum value is kept as item data, so the order of the entries does not matter. With no
    // entry selected, currentData() is invalid and toInt() gives 0.
    return static_cast<FMEnvelopeParameter>(opSeqTypeComboBox->currentData().toInt());
}

FMOperatorTarget InstrumentEditorFMForm::getArpeggioOperator() const
{
    return static_cast<FMOperatorTarget>(arpOpComboBox->currentData().toInt());
}

FMOperatorTarget InstrumentEditorFMForm::getPitchOperator() const
{
    return static_cast<FMOperatorTarget>(ptOpComboBox->currentData().toInt());
}

void InstrumentEditorFMForm::setOperatorSequenceEditor()
{
    setOperatorSequenceRows(*opSeqEditor, getOperatorSequenceParameter());
}

void InstrumentEditorFMForm::onOperatorSequenceTypeChanged(int /*index*/)
{
    if (!isIgnoreEvent) setInstrumentOperatorSequenceParameters();
}

void InstrumentEditorFMForm::onOperatorSequenceNumberChanged() { opSeqPage->refreshUsers(); }

void InstrumentEditorFMForm::onOperatorSequenceParameterChanged(FMEnvelopeParameter param, int opSeqNum)
{
    // Both the parameter and the number must match, because sequences of different parameters can
    // carry the same number. The page compares only the number, so the parameter is checked here.
    if (param == getOperatorSequenceParameter()) opSeqPage->answerParameterChange(opSeqNum);
}

void InstrumentEditorFMForm::onArpeggioNumberChanged() { arpPage->refreshUsers(); }
void InstrumentEditorFMForm::onArpeggioParameterChanged(int arpNum) { arpPage->answerParameterChange(arpNum); }
void InstrumentEditorFMForm::onPitchNumberChanged() { ptPage->refreshUsers(); }
void InstrumentEditorFMForm::onPitchParameterChanged(int ptNum) { ptPage->answerParameterChange(ptNum); }
void InstrumentEditorFMForm::onPanNumberChanged() { panPage->refreshUsers(); }
void InstrumentEditorFMForm::onPanParameterChanged(int panNum) { panPage->answerParameterChange(panNum); }

// ---- Clipboard ----

void InstrumentEditorFMForm::copyEnvelope() { clipboard->copyEnvelope(); }
// The clipboard object was given the controls but no core, so pasted values are stored by way of
// the controls' change signals, just like edits by hand.
void InstrumentEditorFMForm::pasteEnvelope() { clipboard->pasteEnvelope(); }
void InstrumentEditorFMForm::copyOperator(int opNum) { clipboard->copyOperator(opNum); }
void InstrumentEditorFMForm::pasteOperator(int opNum) { clipboard->pasteOperator(opNum); }
void InstrumentEditorFMForm::copyLFO() { clipboard->copyLFO(); }
void InstrumentEditorFMForm::pasteLFO() { clipboard->pasteLFO(); }

void InstrumentEditorFMForm::pasteEnvelopeFrom(int typenum)
{
    // Only this step reads the system clipboard; the conversion below works on whatever text it is
    // given.
    applyEnvelopeSetText(typenum, ClipboardSeam::instance().text());
}

void InstrumentEditorFMForm::applyEnvelopeSetText(int typenum, const QString& text)
{
    const std::shared_ptr<Configuration> lockedConfig = config.lock();
    if (!lockedConfig) return;
    // The list is a local copy, so `format` stays valid while the message box runs its own event
    // loop, even if the settings change meanwhile.
    const std::vector<FMEnvelopeText> formats = lockedConfig->getFMEnvelopeTexts();
    // A menu built before the formats changed may name an entry that is gone.
    if (typenum < 0 || static_cast<std::size_t>(typenum) >= formats.size()) return;
    const FMEnvelopeText& format = formats[static_cast<std::size_t>(typenum)];
    // A true result means that the text fitted the format and was taken over; the message is for
    // the other case only.
    if (clipboard->pasteEnvelopeText(text, format.order)) return;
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
    // Whether pasting is possible is found out once, when the menu is built, so a menu should be
    // made afresh for each showing.
    const bool canPaste = FMFormClipboard::holdsEnvelope();
    connect(menu->addAction(tr("Copy envelope")), &QAction::triggered, this, &InstrumentEditorFMForm::copyEnvelope);
    QAction* paste = menu->addAction(tr("Paste envelope"));
    paste->setEnabled(canPaste);
    connect(paste, &QAction::triggered, this, &InstrumentEditorFMForm::pasteEnvelope);
    QMenu* from = menu->addMenu(tr("Paste envelope From"));
    const QStringList names = envelopeSetNames();
    // `i` is captured by value because the action fires long after the loop has ended. With three
    // formats the entries send 0, 1 and 2, matching their places in the configuration's list.
    for (int i = 0; i < names.size(); ++i)
        connect(from->addAction(names[i]), &QAction::triggered, this, [this, i] { pasteEnvelopeFrom(i); });
    return menu;
}

std::unique_ptr<QMenu> InstrumentEditorFMForm::createLFOContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    // Both entries are disabled while the instrument's LFO is off. The clipboard is examined only
    // if it is on, since `&&` stops at the first false.
    const bool on = lfoGroupBox->isChecked();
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
    // exec() returns only when the menu has closed, so the local pointer keeps it alive for long
    // enough. `pos` is relative to the group box, whereas exec() expects screen coordinates.
    menu->exec(envGroupBox->mapToGlobal(pos));
}

void InstrumentEditorFMForm::on_lfoGroupBox_customContextMenuRequested(const QPoint& pos)
{
    std::unique_ptr<QMenu> menu = createLFOContextMenu();
    menu->exec(lfoGroupBox->mapToGlobal(pos));
}
