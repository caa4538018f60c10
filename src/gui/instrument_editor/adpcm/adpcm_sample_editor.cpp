/*
 * Edits one ADPCM sample through a decoded 16-bit working copy. A load decodes the stored bytes
 * into `sample`; drawing, resizing and reversing change the copy, and storeEditedSample encodes it
 * back into the core and announces the change, which may lead to a new load. The view is a window
 * onto the copy, set by zoom, viewedSampleLen and the scroll bar, rendered into a pixmap that the
 * event filter puts on screen. Changes of length therefore need a refit before the repaint. While
 * isIgnoreEvent is set, control changes are shown but not stored.
 */
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include "controller/halvor_quintet.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/widgets/file_io_error_message_box.hpp"
#include "gui/instrument_editor/adpcm/grid_settings_dialog.hpp"
#include "gui/instrument_editor/adpcm/sample_length_dialog.hpp"
#include "gui/instrument_editor/adpcm/sample_view_maths.hpp"
#include "gui/instrument_editor/format_user_instruments.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/seams/file_dialog_seam.hpp"
#include "io/adpcm_codec.hpp"
#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "io/wav_file.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
// Values of drawMode. With drawSample strokes stay in the working copy until the mode ends or
// another sample is loaded; with directDraw every step of a stroke is stored at once.
constexpr int drawOff = 0;
constexpr int drawSample = 1;
constexpr int directDraw = 2;
// Lowest and highest sample rate in Hz that an import accepts, both included.
constexpr uint32_t minImportRate = 2000;
constexpr uint32_t maxImportRate = 55466;

// Creates an action owned by `owner`. The text must already be translated; an empty icon path
// leaves the action without an icon.
QAction* makeAction(QWidget* owner, const QString& text, const QString& name, const QString& icon, bool checkable)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(name);
    if (!icon.isEmpty()) action->setIcon(QIcon(icon));
    action->setCheckable(checkable);
    return action;
}

// Builds a button whose face runs `first` and whose arrow opens a menu with both actions. The menu
// belongs to the button, the actions keep their own owner.
QToolButton* menuButton(QWidget* parent, const QString& name, QAction* first, QAction* second)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    auto* menu = new QMenu(button);
    menu->addAction(first);
    menu->addAction(second);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setDefaultAction(first);
    return button;
}

QLabel* rightLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

/// `color` as it shows when painted over an opaque `background`.
QColor overBackground(const QColor& color, const QColor& background)
{
    // A translucent background lets something unknown show through, so no single opaque colour
    // would match; the colour is returned unchanged and is blended while painting.
    if (background.alpha() < 255) return color;
    const double a = color.alphaF();
    // Weighted mean per channel: a colour with alpha 51 (0.2) and red 255 over red 0 gives 51.
    auto mix = [a](int top, int bottom) { return qRound(top * a + bottom * (1.0 - a)); };
    return QColor(mix(color.red(), background.red()), mix(color.green(), background.green()),
                  mix(color.blue(), background.blue()));
}

/// Whether a widget is too small for the view's cursor and painting arithmetic.
bool tooSmall(const QSize& size) { return size.width() < 2 || size.height() < 2; }
}  // namespace

// Plain pointers to the controls. The widgets and actions have Qt parents that delete them, so
// this struct frees nothing. The pointers are null until buildWidgets has run.
struct ADPCMSampleEditor::Ui
{
    QSpinBox* sampleNumSpinBox;
    QLineEdit* usersLineEdit;
    QWidget* memoryWidget;
    QToolBar* toolBar;
    QWidget* sampleViewWidget;
    QScrollBar* horizontalScrollBar;
    QCheckBox* repeatCheckBox;
    QLabel* detailLabel;
    QComboBox* rootKeyComboBox;
    QSpinBox* rootKeySpinBox;
    QSpinBox* rootRateSpinBox;
    QAction* action_Resize;
    QAction* actionRe_verse;
    QAction* actionZoom_In;
    QAction* actionZoom_Out;
    QAction* action_Import;
    QAction* action_Clear;
    QAction* action_Grid_View;
    QAction* actionG_rid_Settings;
    QAction* action_Draw_Sample;
    QAction* actionDirec_t_Draw;
    QToolButton* gridToolButton;
    QToolButton* drawToolButton;
};

// The copy starts as two zero samples, the smallest length that the drawing, cursor and store code
// accepts. The root key controls are connected here, after buildWidgets has filled them, because
// adding the first combo box item and presetting the octave would otherwise run onRootKeyChanged.
ADPCMSampleEditor::ADPCMSampleEditor(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui>()), sample(2, 0)
{
    setObjectName("ADPCMSampleEditor");
    buildWidgets();
    onNoteNamesUpdated();
    connect(ui->rootKeyComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ADPCMSampleEditor::onRootKeyChanged);
    connect(ui->rootKeySpinBox, qOverload<int>(&QSpinBox::valueChanged), this, &ADPCMSampleEditor::onRootKeyChanged);
    // From here on paint, resize and pointer events of the two plain widgets pass through
    // eventFilter, which compares them with the ui pointers, so the widgets must exist first.
    ui->memoryWidget->installEventFilter(this);
    ui->sampleViewWidget->installEventFilter(this);
    updateDetailView();
}

// Defined here because unique_ptr can only delete Ui where the struct is complete.
ADPCMSampleEditor::~ADPCMSampleEditor() = default;

// Creates the controls, lays them out in four rows and connects them at the end, when ranges and
// start values are already set, so that building the form does not run the connected slots.
void ADPCMSampleEditor::buildWidgets()
{
    // Hides the member tr() within this method and looks the text up in the context named here.
    auto tr = [](const char* text) { return QCoreApplication::translate("ADPCMSampleEditor", text); };
    Ui& form = *ui;
    resize(400, 340);
    // Without this Qt delivers neither dragEnterEvent nor dropEvent to the editor.
    setAcceptDrops(true);

    form.action_Resize = makeAction(this, tr("&Resize"), "action_Resize", ":/icon/settings", false);
    form.actionRe_verse = makeAction(this, tr("Re&verse"), "actionRe_verse", ":/icon/reverse", false);
    form.actionZoom_In = makeAction(this, tr("Zoom I&n"), "actionZoom_In", ":/icon/zoom_in", false);
    form.actionZoom_Out = makeAction(this, tr("Zoom &Out"), "actionZoom_Out", ":/icon/zoom_out", false);
    form.action_Import = makeAction(this, tr("&Import"), "action_Import", ":/icon/load_inst", false);
    form.action_Clear = makeAction(this, tr("&Clear"), "action_Clear", ":/icon/duplicate_order", false);
    form.action_Grid_View = makeAction(this, tr("&Grid View"), "action_Grid_View", ":/icon/eye", true);
    form.actionG_rid_Settings = makeAction(this, tr("Grid &Settings..."), "actionG_rid_Settings", "", false);
    form.action_Draw_Sample = makeAction(this, tr("&Draw Sample"), "action_Draw_Sample", ":/icon/edit_inst", true);
    form.actionDirec_t_Draw = makeAction(this, tr("Direc&t Draw"), "actionDirec_t_Draw", ":/icon/chart_edit", true);

    // Row 1: sample number, users, memory bar.
    form.sampleNumSpinBox = new QSpinBox(this);
    form.sampleNumSpinBox->setObjectName("sampleNumSpinBox");
    form.sampleNumSpinBox->setPrefix("#");
    form.sampleNumSpinBox->setRange(0, 127);
    // Reports a typed number when the entry is finished; otherwise typing 12 would first switch to
    // sample 1.
    form.sampleNumSpinBox->setKeyboardTracking(false);
    form.usersLineEdit = new QLineEdit(this);
    form.usersLineEdit->setObjectName("usersLineEdit");
    form.usersLineEdit->setReadOnly(true);
    form.memoryWidget = new QWidget(this);
    form.memoryWidget->setObjectName("memoryWidget");
    form.memoryWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    form.memoryWidget->setMinimumWidth(140);
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(form.sampleNumSpinBox);
    topRow->addWidget(rightLabel(tr("Users:"), "usersLabel", this));
    topRow->addWidget(form.usersLineEdit);
    topRow->addStretch();
    topRow->addWidget(rightLabel(tr("Memory:"), "memoryLabel", this));
    topRow->addWidget(form.memoryWidget);

    // Row 2: tool bar, sample view, scroll bar.
    form.toolBar = new QToolBar(this);
    form.toolBar->setObjectName("toolBar");
    form.toolBar->setIconSize(QSize(16, 16));
    form.toolBar->setFixedHeight(28);
    form.toolBar->addAction(form.action_Clear);
    form.toolBar->addAction(form.action_Import);
    form.toolBar->addAction(form.action_Resize);
    form.toolBar->addSeparator();
    form.toolBar->addAction(form.actionZoom_In);
    form.toolBar->addAction(form.actionZoom_Out);
    form.gridToolButton = menuButton(form.toolBar, "gridToolButton", form.action_Grid_View, form.actionG_rid_Settings);
    form.toolBar->addWidget(form.gridToolButton);
    form.toolBar->addSeparator();
    form.drawToolButton = menuButton(form.toolBar, "drawToolButton", form.action_Draw_Sample, form.actionDirec_t_Draw);
    // The action picked last from the menu becomes the face of the draw button. The grid button
    // has no such connection and keeps Grid View on its face.
    connect(form.drawToolButton, &QToolButton::triggered, form.drawToolButton, &QToolButton::setDefaultAction);
    form.toolBar->addWidget(form.drawToolButton);
    form.toolBar->addAction(form.actionRe_verse);
    form.sampleViewWidget = new QWidget(this);
    form.sampleViewWidget->setObjectName("sampleViewWidget");
    form.sampleViewWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Makes Qt send HoverMove events even while no button is held; the cursor read-out and the
    // strokes both depend on them.
    form.sampleViewWidget->setAttribute(Qt::WA_Hover);
    form.horizontalScrollBar = new QScrollBar(Qt::Horizontal, this);
    form.horizontalScrollBar->setObjectName("horizontalScrollBar");
    // Nothing to scroll until refitView or a zoom step sets a real range.
    form.horizontalScrollBar->setMaximum(0);
    auto* viewColumn = new QVBoxLayout;
    viewColumn->setSpacing(0);
    viewColumn->addWidget(form.toolBar);
    viewColumn->addWidget(form.sampleViewWidget);
    viewColumn->addWidget(form.horizontalScrollBar);

    // Row 3: repeat flag and status text.
    form.repeatCheckBox = new QCheckBox(tr("Repeat"), this);
    form.repeatCheckBox->setObjectName("repeatCheckBox");
    form.detailLabel = new QLabel(", x,", this);
    form.detailLabel->setObjectName("detailLabel");
    form.detailLabel->setMinimumWidth(150);
    form.detailLabel->setFrameShape(QFrame::WinPanel);
    form.detailLabel->setFrameShadow(QFrame::Sunken);
    form.detailLabel->setAlignment(Qt::AlignCenter);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(form.repeatCheckBox);
    statusRow->addStretch();
    statusRow->addWidget(form.detailLabel);

    // Row 4: root key and rate.
    auto* rootGroup = new QGroupBox(tr("Root key"), this);
    rootGroup->setObjectName("rootKeyGroupBox");
    form.rootKeyComboBox = new QComboBox(rootGroup);
    form.rootKeyComboBox->setObjectName("rootKeyComboBox");
    // The rows must exist before onNoteNamesUpdated runs, since it only replaces the text of
    // existing items.
    for (int i = 0; i < 12; ++i)
        form.rootKeyComboBox->addItem(QString());
    form.rootKeySpinBox = new QSpinBox(rootGroup);
    form.rootKeySpinBox->setObjectName("rootKeySpinBox");
    form.rootKeySpinBox->setRange(0, 7);
    form.rootKeySpinBox->setValue(5);
    form.rootRateSpinBox = new QSpinBox(rootGroup);
    form.rootRateSpinBox->setObjectName("rootRateSpinBox");
    form.rootRateSpinBox->setRange(1, 65535);
    // Set by hand because the slot that keeps the suffix up to date is not connected yet.
    form.rootRateSpinBox->setSuffix(sample_view_maths::rateSuffix(form.rootRateSpinBox->value()));
    auto* rootRow = new QHBoxLayout(rootGroup);
    rootRow->addWidget(new QLabel(tr("Key"), rootGroup));
    rootRow->addWidget(form.rootKeyComboBox);
    rootRow->addWidget(form.rootKeySpinBox);
    rootRow->addWidget(new QLabel(tr("Rate"), rootGroup));
    rootRow->addWidget(form.rootRateSpinBox, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(topRow);
    column->addLayout(viewColumn, 1);
    column->addLayout(statusRow);
    column->addWidget(rootGroup);

    setTabOrder(form.sampleNumSpinBox, form.usersLineEdit);
    setTabOrder(form.usersLineEdit, form.repeatCheckBox);
    setTabOrder(form.repeatCheckBox, form.rootKeyComboBox);
    setTabOrder(form.rootKeyComboBox, form.rootKeySpinBox);
    setTabOrder(form.rootKeySpinBox, form.rootRateSpinBox);

    connect(form.sampleNumSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &ADPCMSampleEditor::on_sampleNumSpinBox_valueChanged);
    connect(form.repeatCheckBox, &QCheckBox::toggled, this, &ADPCMSampleEditor::on_repeatCheckBox_toggled);
    connect(form.rootRateSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &ADPCMSampleEditor::on_rootRateSpinBox_valueChanged);
    connect(form.horizontalScrollBar, &QScrollBar::valueChanged, this,
            &ADPCMSampleEditor::on_horizontalScrollBar_valueChanged);
    connect(form.action_Resize, &QAction::triggered, this, &ADPCMSampleEditor::on_action_Resize_triggered);
    connect(form.actionRe_verse, &QAction::triggered, this, &ADPCMSampleEditor::on_actionRe_verse_triggered);
    connect(form.actionZoom_In, &QAction::triggered, this, &ADPCMSampleEditor::on_actionZoom_In_triggered);
    connect(form.actionZoom_Out, &QAction::triggered, this, &ADPCMSampleEditor::on_actionZoom_Out_triggered);
    connect(form.action_Import, &QAction::triggered, this, &ADPCMSampleEditor::on_action_Import_triggered);
    connect(form.action_Clear, &QAction::triggered, this, &ADPCMSampleEditor::on_action_Clear_triggered);
    connect(form.action_Grid_View, &QAction::triggered, this, &ADPCMSampleEditor::on_action_Grid_View_triggered);
    connect(form.actionG_rid_Settings, &QAction::triggered, this,
            &ADPCMSampleEditor::on_actionG_rid_Settings_triggered);
    // The handlers hang on triggered, not toggled: setChecked does not emit triggered, so each
    // draw mode can uncheck the other's action without running its handler.
    connect(form.action_Draw_Sample, &QAction::triggered, this, &ADPCMSampleEditor::on_action_Draw_Sample_triggered);
    connect(form.actionDirec_t_Draw, &QAction::triggered, this, &ADPCMSampleEditor::on_actionDirec_t_Draw_triggered);
}

// Common entry for the core, the configuration and the palette. The three setters below come
// through here with the two other members left empty.
void ADPCMSampleEditor::setContext(const EditorContext& context)
{
    editor_context::keep(core_, context.core);
    editor_context::keep(config, context.config);
    editor_context::keep(colorPalette, context.palette);
}

void ADPCMSampleEditor::setCore(std::weak_ptr<HalvorQuintet> core) { setContext({std::move(core), {}, nullptr}); }

void ADPCMSampleEditor::setConfiguration(std::weak_ptr<Configuration> newConfig)
{
    setContext({{}, std::move(newConfig), nullptr});
}

void ADPCMSampleEditor::setColorPalette(std::shared_ptr<ColorPalette> palette)
{
    setContext({{}, {}, std::move(palette)});
}

// The spin box itself holds the current sample number; there is no second field. Changing the box,
// even under the guard, therefore changes where later edits are stored.
int ADPCMSampleEditor::getSampleNumber() const { return ui->sampleNumSpinBox->value(); }

/********** Loading **********/
void ADPCMSampleEditor::setInstrumentSampleParameters(int sampNum, bool repeats, int rkey, int rdeltan, size_t start,
                                                      size_t stop, const std::vector<uint8_t>& rawSample)
{
    // A drawing belongs to the sample it was drawn on: before another sample comes in,
    // it is stored there once, and the new sample's own data is shown. The new number is
    // taken first, so the store's announcement no longer names the sample on view and the
    // embedding form does not load its sample again in the middle of this load.
    // A reload of the drawn sample that the store sets off keeps the drawing on view.
    bool keepDrawing = drawMode == drawSample;
    if (keepDrawing && drawnSampleNumber != sampNum) {
        // Kept aside because the field is overwritten before the store needs the old number.
        const int drawnOn = drawnSampleNumber;
        drawnSampleNumber = sampNum;
        keepDrawing = false;
        {
            // The guard ends with this block: the number changes without being announced, but the
            // store below runs with the flag back in its former state.
            EventGuard guard(isIgnoreEvent);
            ui->sampleNumSpinBox->setValue(sampNum);
        }
        // Must come before the decoding below, which replaces the drawing in `sample`.
        storeEditedSample(drawnOn);
    }

    // The setters that follow trigger the same slots as the user does; under the guard those slots
    // return before writing the values just loaded back to the core.
    EventGuard guard(isIgnoreEvent);
    ui->sampleNumSpinBox->setValue(sampNum);
    updateUsersView();
    ui->repeatCheckBox->setChecked(repeats);
    const auto [note, octave] = sample_view_maths::splitRootKey(rkey);
    ui->rootKeyComboBox->setCurrentIndex(note);
    ui->rootKeySpinBox->setValue(octave);
    ui->rootRateSpinBox->setValue(rdeltan);
    // Set before the memory bar is redrawn, which reads both.
    addrStart = start;
    addrStop = stop;
    updateSampleMemoryBar();
    if (!keepDrawing) {
        // The order matters: the refit needs the new length, and the repaint needs the refitted
        // window.
        sample = io::decodeADPCMB(rawSample);
        refitView();
        updateSampleView();
    }
    updateDetailView();
}

void ADPCMSampleEditor::onSampleNumberChanged() { updateUsersView(); }

// Takes the place of the current sample in memory, counted in blocks of 32 bytes like the totals
// in updateSampleMemoryBar.
void ADPCMSampleEditor::onSampleMemoryUpdated(size_t start, size_t stop)
{
    addrStart = start;
    addrStop = stop;
    updateSampleMemoryBar();
}

void ADPCMSampleEditor::onNoteNamesUpdated()
{
    // Uses key 6, the all-sharp spelling. Replacing item text leaves the current index alone, so
    // no root key is stored by this.
    const auto& names = NoteNameTables::getManager();
    for (int i = 0; i < 12; ++i)
        ui->rootKeyComboBox->setItemText(i, names.getNoteName(i, 6));
}

/********** Views **********/
void ADPCMSampleEditor::updateUsersView()
{
    // Without a core the old text stays.
    if (auto core = core_.lock())
        ui->usersLineEdit->setText(formatUserInstruments(core->getSampleADPCMUsers(getSampleNumber())));
}

void ADPCMSampleEditor::updateSampleMemoryBar()
{
    // The pixmap is null until the widget gets its first resize event, and there are no colours
    // without a palette.
    if (memoryPixmap.isNull() || !colorPalette) return;
    auto core = core_.lock();
    memoryPixmap.fill(colorPalette->sampleMemoryBackground);
    if (core) {
        QPainter painter(&memoryPixmap);
        const double w = memoryPixmap.width();
        const double h = memoryPixmap.height();
        // Whole 32-byte blocks, the unit of addrStart and addrStop. With 8192 blocks and a bar 200
        // pixels wide, a sample from block 1024 to 2048 starts at pixel 25 and is 25 wide.
        const double total = static_cast<double>(core->getADPCMMemorySize() / 32);
        const double stored = static_cast<double>(core->getADPCMStoredSize() / 32);
        // Avoids dividing by zero when the core reports no memory.
        if (total > 0) {
            // At least one pixel, so a small amount does not vanish through scaling.
            painter.fillRect(QRectF(0, 0, std::max(1.0, w * stored / total), h), colorPalette->sampleMemoryFilled);
            // Both zero is taken as "no place in memory", and no mark is drawn.
            if (addrStart || addrStop) {
                const double start = static_cast<double>(addrStart);
                const double stop = static_cast<double>(addrStop);
                painter.fillRect(QRectF(w * start / total, 0, std::max(1.0, w * (stop - start) / total), h),
                                 colorPalette->sampleMemoryCurrentSample);
            }
        }
    }
    // Only schedules a paint event; eventFilter then copies the pixmap to the widget.
    ui->memoryWidget->update();
}

// Renders the visible window of the working copy into samplePixmap: background, zero line, grid,
// then the wave on top. It must run after any change of the samples, the window, the grid or the
// draw mode, since painting merely copies the pixmap.
void ADPCMSampleEditor::updateSampleView()
{
    if (samplePixmap.isNull() || !colorPalette) return;
    const int w = samplePixmap.width();
    const int h = samplePixmap.height();
    samplePixmap.fill(colorPalette->sampleViewBackground);
    const int count = viewedSampleLen;
    const int64_t size = static_cast<int64_t>(sample.size());
    // Fewer than two points make no line, and the column formula below divides by count - 1. The
    // update still shows the cleared background.
    if (tooSmall(samplePixmap.size()) || count < 2 || size < 2) {
        ui->sampleViewWidget->update();
        return;
    }

    QPainter painter(&samplePixmap);
    const int h2 = h / 2;
    painter.setPen(colorPalette->sampleViewCenterLine);
    painter.drawLine(0, h2, w, h2);

    const QColor waveColor = drawMode == drawSample   ? colorPalette->sampleViewDrawWave
                             : drawMode == directDraw ? colorPalette->sampleViewDirectDrawWave
                                                      : colorPalette->sampleViewWave;
    const bool grid = ui->action_Grid_View->isChecked();
    // Used as a divisor, so it is kept at 1 or more.
    const int64_t interval = std::max(gridIntr, 1);
    const int scroll = ui->horizontalScrollBar->value();
    // Indexes outside the copy read its first or last sample. This matters while the window and
    // the copy briefly disagree, for instance when a repaint comes between a change of length and
    // its refit.
    auto valueAt = [&](int64_t index) { return sample[static_cast<size_t>(std::clamp<int64_t>(index, 0, size - 1))]; };

    // Collected first and drawn in two batches: a pen change per column costs more than
    // all the lines together.
    QVector<QLine> waveLines;
    QVector<int> gridColumns;
    if (count > w) {
        // More samples than columns: one sample per column.
        waveLines.reserve(w);
        // The first column always gets a line, the following ones sit on multiples of the
        // interval: with scroll 5 and interval 8 the next limits are (5 / 8 + 1) * 8 = 8, then 16.
        // Comparing with >= is needed because the sampled indexes may step over a multiple.
        int64_t nextGrid = scroll;
        int prevRow = 0;
        for (int x = 0; x < w; ++x) {
            const int64_t index = sample_view_maths::columnIndex(x, w, scroll, count);
            const int row = sample_view_maths::rowOf(valueAt(index), h);
            if (grid && index >= nextGrid) {
                gridColumns.push_back(x);
                nextGrid = (nextGrid / interval + 1) * interval;
            }
            // The first column has no predecessor to connect to.
            if (x > 0) waveLines.push_back(QLine(x - 1, prevRow, x, row));
            prevRow = row;
        }
    } else {
        waveLines.reserve(count);
        int prevX = 0;
        int prevRow = 0;
        for (int i = 0; i < count; ++i) {
            // Spreads the samples from the first to the last column: 5 samples over a width of 101
            // land on 0, 25, 50, 75 and 100. The 64-bit product cannot overflow for int operands.
            const int x = static_cast<int>(static_cast<int64_t>(i) * (w - 1) / (count - 1));
            const int row = sample_view_maths::rowOf(valueAt(static_cast<int64_t>(scroll) + i), h);
            if (grid && i % interval == 0) gridColumns.push_back(x);
            if (i > 0) waveLines.push_back(QLine(prevX, prevRow, x, row));
            prevX = x;
            prevRow = row;
        }
    }
    if (!gridColumns.isEmpty()) {
        // Grid lines only ever cross the background and the zero line: mixed once, they
        // are drawn opaque, which is many times faster than blending each pixel.
        const QColor gridColor = overBackground(colorPalette->sampleViewGrid, colorPalette->sampleViewBackground);
        for (const int x : gridColumns)
            painter.fillRect(x, 0, 1, h + 1, gridColor);
        // The opaque grid has covered the zero line where they cross, so it is drawn again, still
        // before the wave.
        painter.setPen(colorPalette->sampleViewCenterLine);
        painter.drawLine(0, h2, w, h2);
    }
    painter.setPen(waveColor);
    painter.drawLines(waveLines);
    painter.end();
    ui->sampleViewWidget->update();
}

// Turns a widget position into a sample index and a 16-bit value and keeps both in cursorIndex and
// cursorValue, which the drawing methods read instead of the event position.
void ADPCMSampleEditor::updateSampleCursor(int x, int y)
{
    const QSize size = ui->sampleViewWidget->size();
    if (tooSmall(size) || viewedSampleLen < 2 || sample.size() < 2) return;
    const int index = static_cast<int>(
        sample_view_maths::cursorIndex(x, size.width(), ui->horizontalScrollBar->value(), viewedSampleLen));
    // A negative result means no valid position; the last good index stays.
    if (index >= 0) cursorIndex = index;
    const int h2 = size.height() / 2;
    // The middle row is 0 and the top row full scale: with height 200, y = 0 gives 32767, y = 100
    // gives 0 and y = 150 gives -16383. The size check above ensures h2 is at least 1.
    const double value = std::trunc(32767.0 * (h2 - y) / h2);
    // Positions above or below the widget would exceed 16 bits: y = -50 in the same example gives
    // 49150, cut to 32767.
    cursorValue = static_cast<int>(std::clamp(value, -32768.0, 32767.0));
    updateDetailView();
}

void ADPCMSampleEditor::updateDetailView()
{
    // Shows cursor index and value, the length in samples and the zoom step, which counts from 0
    // inside and from 1 on screen.
    ui->detailLabel->setText(
        QString("(%1, %2), %3, x%4").arg(cursorIndex).arg(cursorValue).arg(sample.size()).arg(zoom + 1));
}

// Fits the window to the current length of the copy. Needed after every change of that length,
// before the view is drawn.
void ADPCMSampleEditor::refitView()
{
    const auto fit = sample_view_maths::refit(static_cast<int>(sample.size()), zoom);
    applyViewFit(fit.zoom, fit.count, fit.scrollMaximum);
}

void ADPCMSampleEditor::applyViewFit(int newZoom, int count, int scrollMaximum)
{
    // Zoom and length are set before the scroll range: lowering the maximum can move the scroll
    // value, which at once repaints through on_horizontalScrollBar_valueChanged with whatever
    // window is set by then.
    zoom = newZoom;
    viewedSampleLen = count;
    ui->horizontalScrollBar->setMaximum(std::max(scrollMaximum, 0));
}

/********** Event filter **********/
bool ADPCMSampleEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Draws and tracks the two plain QWidgets without subclassing them. The final return of false
    // lets each widget still handle the event itself.
    if (watched == ui->memoryWidget) {
        if (event->type() == QEvent::Paint) {
            QPainter(ui->memoryWidget).drawPixmap(0, 0, memoryPixmap);
        } else if (event->type() == QEvent::Resize) {
            // A new pixmap has undefined content, so it is filled right after its creation; the
            // sample view below does the same.
            memoryPixmap = QPixmap(ui->memoryWidget->size());
            updateSampleMemoryBar();
        }
    } else if (watched == ui->sampleViewWidget) {
        switch (event->type()) {
        case QEvent::Paint:
            QPainter(ui->sampleViewWidget).drawPixmap(0, 0, samplePixmap);
            break;
        case QEvent::Resize:
            samplePixmap = QPixmap(ui->sampleViewWidget->size());
            updateSampleView();
            break;
        case QEvent::Wheel:
            wheelOverView(static_cast<QWheelEvent*>(event));
            break;
        case QEvent::HoverMove: {
            // The cursor is updated first because the stroke runs to cursorIndex and cursorValue.
            const QPointF pos = static_cast<QHoverEvent*>(event)->position();
            updateSampleCursor(static_cast<int>(pos.x()), static_cast<int>(pos.y()));
            // prevPressIndex is -1 while no stroke is running; pressOnView sets it through
            // finishStrokeStep and the button release clears it.
            if (prevPressIndex != -1) drawStroke();
            break;
        }
        case QEvent::MouseButtonPress:
            pressOnView();
            break;
        case QEvent::MouseButtonRelease:
            prevPressIndex = -1;
            break;
        default:
            break;
        }
    }
    return false;
}

void ADPCMSampleEditor::wheelOverView(QWheelEvent* event)
{
    // Qt reports 120 per notch of a usual wheel, positive away from the user, so 240 makes two
    // steps.
    const int steps = event->angleDelta().y() / 120;
    const bool zooming = event->modifiers().testFlag(Qt::ControlModifier);
    for (int i = 0; i < std::abs(steps); ++i) {
        if (zooming) {
            // Each notch takes the same path as the toolbar action, including its limits and its
            // repaint.
            if (steps > 0)
                on_actionZoom_In_triggered();
            else
                on_actionZoom_Out_triggered();
        } else {
            QScrollBar* bar = ui->horizontalScrollBar;
            // Wheel up moves towards the start. The bar keeps the value in range, and its change
            // signal repaints the view.
            bar->setValue(bar->value() + (steps > 0 ? -1 : 1));
        }
    }
}

/********** Drawing **********/
void ADPCMSampleEditor::pressOnView()
{
    // Leaves prevPressIndex at -1, so later moves do not draw either.
    if (drawMode == drawOff) return;
    // The cursor comes from the last pointer move; a load may have shortened the copy since.
    if (tooSmall(ui->sampleViewWidget->size()) || sample.size() < 2 || cursorIndex < 0 ||
        static_cast<size_t>(cursorIndex) >= sample.size())
        return;
    // Writes a single point; the moves that follow are joined to it by drawStroke.
    sample[static_cast<size_t>(cursorIndex)] = static_cast<int16_t>(cursorValue);
    finishStrokeStep();
}

// Joins the previous stroke point to the cursor with a straight line, one value per sample,
// because pointer events may skip many samples between two positions.
void ADPCMSampleEditor::drawStroke()
{
    const int64_t size = static_cast<int64_t>(sample.size());
    // Points outside the copy are dropped, as a reload during a stroke can leave the copy shorter
    // than the remembered positions.
    auto put = [&](int64_t index, int64_t value) {
        if (index >= 0 && index < size) sample[static_cast<size_t>(index)] = static_cast<int16_t>(value);
    };
    // The interpolation multiplies a distance in samples by a difference in values; for long
    // samples that product does not fit in 32 bits.
    const int64_t px = prevPressIndex;
    const int64_t py = prevPressValue;
    const int64_t cx = cursorIndex;
    const int64_t cy = cursorValue;
    // A move straight up or down replaces the one value and must not reach the divisions below,
    // whose divisor would be zero.
    if (cx == px) {
        put(px, cy);
    } else if (cx < px) {
        // Leftwards, from the cursor up to just before the old point, which the previous step
        // already wrote: from (10, 100) to (6, 500) samples 6 to 9 become 500, 400, 300 and 200.
        for (int64_t k = 0; k < px - cx; ++k)
            put(cx + k, cy + k * (py - cy) / (px - cx));
    } else {
        // Rightwards, starting after the old point and including the cursor: from (10, 100) to
        // (14, 500) samples 11 to 14 become 200, 300, 400 and 500.
        for (int64_t k = 1; k <= cx - px; ++k)
            put(px + k, py + k * (cy - py) / (cx - px));
    }
    finishStrokeStep();
}

/// The cursor becomes the stroke's last point; Direct Draw stores the step at once (the
/// reload that follows repaints), Draw Sample only shows it.
void ADPCMSampleEditor::finishStrokeStep()
{
    // Any index other than -1 also marks the stroke as running until the button is released.
    prevPressIndex = cursorIndex;
    prevPressValue = cursorValue;
    if (drawMode == directDraw)
        storeEditedSample();
    else
        updateSampleView();
}

// Stores under the number on view; the Draw Sample mode passes its own number where that can
// differ.
void ADPCMSampleEditor::storeEditedSample() { storeEditedSample(getSampleNumber()); }

void ADPCMSampleEditor::storeEditedSample(int sampNum)
{
    // Two samples share one byte, so fewer than two give nothing to store.
    if (sample.size() < 2) return;
    auto core = core_.lock();
    if (!core) return;
    // Whole pairs only: an odd last sample is left out rather than put into a half byte.
    std::vector<int16_t> pairs(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2 * 2));
    // Five samples in the copy are stored as four, in two bytes. The pairs are a separate vector,
    // so `sample` itself keeps its length.
    core->storeSampleADPCMRawSample(sampNum, io::encodeADPCMB(pairs));
    // Directly connected receivers run inside these emits and may load the sample again, so after
    // this method a caller must expect `sample` to hold other data or another length.
    emit modified();
    emit sampleAssignRequested();
    emit sampleParameterChanged(sampNum);
}

/********** Controls **********/
void ADPCMSampleEditor::on_sampleNumSpinBox_valueChanged(int arg1)
{
    // Under the guard the change comes from a load and is not announced; the refreshes below run
    // in both cases.
    if (!isIgnoreEvent) emit sampleNumberChanged(arg1);
    updateUsersView();
    updateSampleMemoryBar();
    updateSampleView();
}

// Shared path of the parameter controls: skip while a load sets them, otherwise run `store` with
// the core and the current number and announce the change. The locked pointer keeps the core alive
// during the call.
void ADPCMSampleEditor::storeParameter(const std::function<void(HalvorQuintet&, int)>& store)
{
    if (isIgnoreEvent) return;
    if (auto core = core_.lock()) {
        store(*core, getSampleNumber());
        emit sampleParameterChanged(getSampleNumber());
        emit modified();
    }
}

void ADPCMSampleEditor::on_repeatCheckBox_toggled(bool checked)
{
    storeParameter([checked](HalvorQuintet& core, int n) { core.setSampleADPCMRepeatEnabled(n, checked); });
}

void ADPCMSampleEditor::onRootKeyChanged()
{
    // The key is made from both controls, so a change in either one stores the complete key.
    const int key = sample_view_maths::joinRootKey(ui->rootKeyComboBox->currentIndex(), ui->rootKeySpinBox->value());
    storeParameter([key](HalvorQuintet& core, int n) { core.setSampleADPCMRootKeyNumber(n, key); });
}

void ADPCMSampleEditor::on_rootRateSpinBox_valueChanged(int arg1)
{
    // Updated outside storeParameter, so the suffix also follows a value set by a load.
    ui->rootRateSpinBox->setSuffix(sample_view_maths::rateSuffix(arg1));
    storeParameter([arg1](HalvorQuintet& core, int n) { core.setSampleADPCMRootDeltaN(n, arg1); });
}

/********** Actions **********/
void ADPCMSampleEditor::on_action_Resize_triggered()
{
    // The dialog works with int, so a longer size is cut to the largest int rather than wrapped to
    // a negative one.
    SampleLengthDialog dialog(static_cast<int>(std::min<size_t>(sample.size(), std::numeric_limits<int>::max())), this);
    // Two samples to a byte: anything longer than twice the chip's memory can never be
    // written into it.
    if (auto core = core_.lock())
        dialog.setMaximumLength(static_cast<int>(
            std::min<size_t>(core->getADPCMMemorySize() * 2, static_cast<size_t>(std::numeric_limits<int>::max()))));
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    // Cuts the end off or appends zero samples, which is silence.
    sample.resize(static_cast<size_t>(dialog.getLength()), 0);
    // Stored before the refit, because a reload set off by the store may replace the copy; the
    // window is then fitted to the length that is really there.
    storeEditedSample();
    refitView();
    updateSampleView();
    updateDetailView();
}

void ADPCMSampleEditor::on_actionRe_verse_triggered()
{
    // The length does not change, so zoom and scroll range stay valid and no refit is needed.
    std::reverse(sample.begin(), sample.end());
    storeEditedSample();
    updateSampleView();
}

void ADPCMSampleEditor::on_actionZoom_In_triggered()
{
    const auto fit = sample_view_maths::zoomIn({zoom, viewedSampleLen, 0}, static_cast<int>(sample.size()));
    // An unchanged result means the zoom cannot go further, and the repaint is spared.
    if (fit.count == viewedSampleLen && fit.zoom == zoom) return;
    applyViewFit(fit.zoom, fit.count, fit.scrollMaximum);
    updateSampleView();
    updateDetailView();
}

void ADPCMSampleEditor::on_actionZoom_Out_triggered()
{
    // Step 0 is the widest view.
    if (zoom <= 0) return;
    const auto fit = sample_view_maths::zoomOut({zoom, viewedSampleLen, 0}, static_cast<int>(sample.size()));
    applyViewFit(fit.zoom, fit.count, fit.scrollMaximum);
    updateSampleView();
    updateDetailView();
}

void ADPCMSampleEditor::on_horizontalScrollBar_valueChanged(int) { updateSampleView(); }

void ADPCMSampleEditor::on_action_Clear_triggered()
{
    auto core = core_.lock();
    if (!core) return;
    // Read once before the emits, since a receiver may change the spin box.
    const int sampNum = getSampleNumber();
    core->clearSampleADPCMRawSample(sampNum);
    // The stored size has changed, so the filled part of the bar is redrawn; the working copy is
    // not touched here.
    updateSampleMemoryBar();
    emit modified();
    const auto lockedConfig = config.lock();
    // When only used samples are written, clearing one asks for a new assignment of the memory;
    // otherwise, and without a configuration, just the memory change is announced.
    if (lockedConfig && lockedConfig->getWriteOnlyUsedSamples())
        emit sampleAssignRequested();
    else
        emit sampleMemoryChanged();
    emit sampleParameterChanged(sampNum);
}

// The action's checked state is the only record of grid visibility, and updateSampleView reads it
// there.
void ADPCMSampleEditor::on_action_Grid_View_triggered() { updateSampleView(); }

void ADPCMSampleEditor::on_actionG_rid_Settings_triggered()
{
    GridSettingsDialog dialog(gridIntr, this);
    // A cancelled dialog leaves the interval as it was.
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    gridIntr = dialog.getInterval();
    updateSampleView();
}

void ADPCMSampleEditor::on_action_Draw_Sample_triggered(bool checked)
{
    if (checked) {
        ui->actionDirec_t_Draw->setChecked(false);
        drawMode = drawSample;
        // Remembers which sample the drawing belongs to, so that it is stored there even if
        // another number is on view by then.
        drawnSampleNumber = getSampleNumber();
    } else {
        // Switched off before the store: a reload set off by it then no longer counts as keeping a
        // drawing and shows the data as stored.
        if (drawMode == drawSample) drawMode = drawOff;
        // Without a remembered number the drawing goes to the sample on view.
        storeEditedSample(drawnSampleNumber >= 0 ? drawnSampleNumber : getSampleNumber());
        drawnSampleNumber = -1;
    }
    updateSampleView();
}

void ADPCMSampleEditor::on_actionDirec_t_Draw_triggered(bool checked)
{
    if (checked) {
        ui->action_Draw_Sample->setChecked(false);
        // A pending drawing is stored while the mode is still drawSample, so a reload set off by
        // it leaves the drawing on view. The mode and the remembered number change afterwards.
        if (drawMode == drawSample) storeEditedSample(drawnSampleNumber);
        drawnSampleNumber = -1;
        drawMode = directDraw;
    } else if (drawMode == directDraw) {
        // Nothing is left to store, as each step of a stroke already was.
        drawMode = drawOff;
    }
    updateSampleView();
}

/********** Import **********/
void ADPCMSampleEditor::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!mime->hasUrls()) return;
    const QList<QUrl> urls = mime->urls();
    // Takes exactly one file ending in .wav, in any letter case. A URL that is not local gives an
    // empty path and is refused; a refused drag never reaches dropEvent.
    if (urls.size() == 1 && QFileInfo(urls.front().toLocalFile()).suffix().toLower() == "wav")
        event->acceptProposedAction();
}

void ADPCMSampleEditor::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // The suffix says nothing about the content, which importSampleFrom checks itself.
    if (!urls.isEmpty()) importSampleFrom(urls.front().toLocalFile());
}

void ADPCMSampleEditor::on_action_Import_triggered()
{
    QString dir;
    if (auto lockedConfig = config.lock()) dir = QString::fromStdString(lockedConfig->getWorkingDirectory());
    // Covers both a missing configuration and one without a working directory.
    if (dir.isEmpty()) dir = "./";
    const QString filter = tr("WAV signed 16-bit PCM (*.wav)") + ";;" + tr("All files (*)");
    const QString path = FileDialogSeam::instance().getOpenFileName(this, tr("Import sample"), dir, filter);
    // An empty path means the user cancelled.
    if (!path.isEmpty()) importSampleFrom(path);
}

// Reads, parses and checks the file completely before touching the core, so a rejected file leaves
// the stored sample as it was. Each failure shows one message and returns.
void ADPCMSampleEditor::importSampleFrom(const QString& path)
{
    auto report = [&](const QString& detail) { FileIOErrorMessageBox(path, true, FileType::WAV, detail, this).exec(); };

    const auto file = io::readWholeFile(path.toStdString());
    if (!file) {
        report(tr("Could not open the file."));
        return;
    }
    std::unique_ptr<WavFile> wav;
    try {
        // The constructor parses the bytes and throws on failure; the pointer lets the object
        // outlive the try block.
        wav = std::make_unique<WavFile>(*file);
    } catch (const io::FileIOError& error) {
        FileIOErrorMessageBox(path, true, error, this).exec();
        return;
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
        return;
    }

    const uint32_t rate = wav->getSampleRate();
    if (rate < minImportRate || rate > maxImportRate) {
        report(tr("Supported sample rate is 2kHz-55.5kHz, but the rate of selected sample is %1.").arg(rate));
        return;
    }
    if (wav->getChannelCount() > 1) {
        report(tr("The selected sample is not mono channel."));
        return;
    }

    const ByteBuffer sampleBytes = wav->getSample();
    // Two bytes per 16-bit sample; an odd byte at the end is ignored.
    const size_t count = sampleBytes.size() / 2;
    if (count == 0) {
        // Nothing to upload or show: a sample needs at least one byte.
        FileIOErrorMessageBox(path, true, io::FileCorruptionError(FileType::WAV, file->size()), this).exec();
        return;
    }
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = sampleBytes.readInt16(2 * i);

    // Without a core the import ends here, with no message.
    auto core = core_.lock();
    if (!core) return;
    const int sampNum = getSampleNumber();
    core->storeSampleADPCMRawSample(sampNum, io::encodeADPCMB(samples));
    // These three setters run without the guard, so every value that really changes is stored in
    // the core through storeParameter; a value that is already set emits nothing and stores
    // nothing.
    ui->rootKeyComboBox->setCurrentIndex(0);
    ui->rootKeySpinBox->setValue(5);
    // Scales the rate so that 55500 Hz would be 65536: 44100 Hz gives 52075. The highest accepted
    // rate, 55466 Hz, gives 65496 and still fits the limit of 65535.
    ui->rootRateSpinBox->setValue(static_cast<int>(std::lround(rate * 65536.0 / 55500.0)));
    emit modified();
    emit sampleAssignRequested();
    // This method leaves `sample` alone; the imported data comes into view when a receiver of
    // these signals loads it through setInstrumentSampleParameters.
    emit sampleParameterChanged(sampNum);
}
