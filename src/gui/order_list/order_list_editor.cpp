/*
 * Joins the order list panel to its two scroll bars and to the window. Cursor moves travel from
 * the panel's signals to the bars and on to the window, while a bar moved by the user reports back
 * to the panel through valueChanged. An event filter on the frame, the panel and the vertical bar
 * forwards focus, triggers redraws and blocks input. The frame holds the controller for its own
 * range and input checks, and a horizontal range is computed once a controller is set and a song
 * has been loaded.
 */
#include "gui/order_list/order_list_editor.hpp"

#include <QScrollBar>
#include "controller/halvor_quintet.hpp"
#include "gui/order_list/order_list_panel.hpp"
#include "ui_order_list_editor.h"

// The frame filters its own events as well as those of the panel and the vertical bar, so
// eventFilter has to tell the three apart by `watched`.
OrderListEditor::OrderListEditor(QWidget* parent) : QFrame(parent), ui(std::make_unique<Ui::OrderListEditor>())
{
    ui->setupUi(this);
    OrderListPanel* panel = ui->panel;
    QScrollBar* horizontal = ui->horizontalScrollBar;
    QScrollBar* vertical = ui->verticalScrollBar;

    installEventFilter(this);
    panel->installEventFilter(this);
    vertical->installEventFilter(this);

    connect(panel, &OrderListPanel::hScrollBarChangeRequested, horizontal, &QScrollBar::setValue);
    connect(panel, &OrderListPanel::vScrollBarChangeRequested, vertical, [vertical](int num, int max) {
        // Maximum first when it grows, so that the new value is not clamped to the old one.
        if (vertical->maximum() < num) {
            vertical->setMaximum(max);
            vertical->setValue(num);
        } else {
            // Value first when it fits the present range: going from value 9 of 9 to 7 of 8,
            // lowering the maximum first would clamp the bar to 8 and announce that order before
            // 7.
            vertical->setValue(num);
            vertical->setMaximum(max);
        }
    });
    connect(panel, &OrderListPanel::currentTrackChanged, this, &OrderListEditor::currentTrackChanged);
    connect(panel, &OrderListPanel::currentOrderChanged, this, &OrderListEditor::currentOrderChanged);
    connect(panel, &OrderListPanel::orderEdited, this, &OrderListEditor::orderEdited);
    connect(panel, &OrderListPanel::selected, this, &OrderListEditor::selected);
    // A bar emits valueChanged just when its value really changes, so a request that repeats the
    // present value ends here instead of circling between panel and bar.
    connect(horizontal, &QScrollBar::valueChanged, panel, &OrderListPanel::onHScrollBarChanged);
    // Grabbing a slider hands keyboard focus to the panel, so that typing goes on in the list.
    connect(horizontal, &QScrollBar::sliderPressed, panel, [panel] { panel->setFocus(Qt::OtherFocusReason); });
    connect(vertical, &QScrollBar::valueChanged, panel, &OrderListPanel::onVScrollBarChanged);
    connect(vertical, &QScrollBar::sliderPressed, panel, [panel] { panel->setFocus(Qt::OtherFocusReason); });
}

// Defined here, where the generated Ui class is complete, because the unique_ptr needs the full
// type to delete it.
OrderListEditor::~OrderListEditor() = default;

OrderListPanel* OrderListEditor::getPanel() const { return ui->panel; }

QScrollBar* OrderListEditor::getHorizontalScrollBar() const { return ui->horizontalScrollBar; }

QScrollBar* OrderListEditor::getVerticalScrollBar() const { return ui->verticalScrollBar; }

// The frame takes the controller for itself, as its scroll ranges and input filter ask it
// directly, and hands the whole context to the panel.
void OrderListEditor::setContext(const EditorContext& context)
{
    editor_context::keep(core, context.core);
    ui->panel->setContext(context);
}

void OrderListEditor::setCore(std::shared_ptr<HalvorQuintet> controller) { setContext({controller, {}, nullptr}); }

void OrderListEditor::setCommandStack(std::weak_ptr<QUndoStack> stack) { ui->panel->setCommandStack(std::move(stack)); }

void OrderListEditor::setConfiguration(std::shared_ptr<Configuration> config) { setContext({{}, config, nullptr}); }

void OrderListEditor::setColorPalette(std::shared_ptr<ColorPalette> palette)
{
    setContext({{}, {}, std::move(palette)});
}

void OrderListEditor::setFonts(const QString& headerFamily, int headerSize, const QString& rowsFamily, int rowsSize)
{
    ui->panel->setFonts(headerFamily, headerSize, rowsFamily, rowsSize);
}

QString OrderListEditor::getHeaderFont() const { return ui->panel->getHeaderFont(); }

QString OrderListEditor::getRowsFont() const { return ui->panel->getRowsFont(); }

int OrderListEditor::getHeaderFontSize() const { return ui->panel->getHeaderFontSize(); }

int OrderListEditor::getRowsFontSize() const { return ui->panel->getRowsFontSize(); }

void OrderListEditor::addPanelAction(QAction* action) { ui->panel->addAction(action); }

void OrderListEditor::refreshEditMode() { ui->panel->refreshEditMode(); }

// Passes `ignoreFollowMode` as false, so with follow mode off a change of the playing order leaves
// the cursor where it is.
void OrderListEditor::followControllerPosition(bool afterPlaybackStart)
{
    ui->panel->followControllerPosition(afterPlaybackStart, false, false);
}

// Overrides the follow setting: the cursor goes to the controller's position even when the list
// does not follow playback.
void OrderListEditor::jumpToCurrentPosition(bool trackChanged)
{
    ui->panel->followControllerPosition(false, true, trackChanged);
}

void OrderListEditor::copySelectedCells() { ui->panel->copySelectedCells(); }

void OrderListEditor::deleteOrder() { ui->panel->deleteOrder(); }

void OrderListEditor::insertOrderBelow() { ui->panel->insertOrderBelow(); }

// Updates go off first so that no new paint starts during the wait; the flag then makes
// eventFilter swallow the events of the three watched widgets. The wait also puts the panel's
// cursor at order 0.
void OrderListEditor::freeze()
{
    setUpdatesEnabled(false);
    frozen = true;
    ui->panel->waitForPaints();
}

void OrderListEditor::unfreeze()
{
    // Enabling updates schedules a repaint, whose events the filter has to let through again.
    frozen = false;
    setUpdatesEnabled(true);
}

void OrderListEditor::setVisibleTracks(const std::vector<int>& tracks)
{
    // The panel may request a bar value while it takes the tracks, and the bar clamps values to
    // the maximum in force. This maximum is temporary: updateHorizontalRange replaces it once a
    // song is loaded.
    ui->horizontalScrollBar->setMaximum(20);
    ui->panel->setVisibleTracks(tracks);
    // Has to follow the panel's setVisibleTracks, which sets the panel maximum width read here.
    updateMaximumWidth();
    updateHorizontalRange();
}

// With `refresh` false the mode is just stored, and the bar keeps its range until the next
// updateHorizontalRange.
void OrderListEditor::setHorizontalScrollMode(bool cellBased, bool refresh)
{
    scrollByColumn = cellBased;
    if (refresh) updateHorizontalRange();
}

// With six columns of which two fit, the maximum is 5 when the bar picks the cursor's column and 4
// when it picks the first column shown.
void OrderListEditor::updateHorizontalRange()
{
    if (!core || !hasLoadedSong) return;
    ui->horizontalScrollBar->setMaximum(scrollByColumn ? ui->panel->lastColumnIndex() : ui->panel->lastLeftIndex());
}

// A list of few tracks may be narrower than the horizontal bar wants to be; the panel is then
// allowed to grow to the bar's hint. A panel limit of 110 with a hint of 150 and a vertical bar of
// 16 gives the frame 150 + 16 + 2 = 168.
void OrderListEditor::updateMaximumWidth()
{
    const int hint = ui->horizontalScrollBar->sizeHint().width();
    int width = ui->panel->maximumWidth();
    if (hint > width) {
        width = hint;
        ui->panel->setMaximumWidth(hint);
    }
    setMaximumWidth(width + ui->verticalScrollBar->width() + 2);
}

void OrderListEditor::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The width decides how many columns fit, and with it the largest leftmost column.
    updateHorizontalRange();
}

// ---- Slots ----

void OrderListEditor::onPatternEditorCurrentTrackChanged(int idx)
{
    ui->panel->onPatternEditorCurrentTrackChanged(idx);
}

void OrderListEditor::onPatternEditorCurrentOrderChanged(int num, int max)
{
    ui->panel->onPatternEditorCurrentOrderChanged(num);
    // Maximum before value, or an order beyond the old end would be clamped.
    ui->verticalScrollBar->setMaximum(max);
    ui->verticalScrollBar->setValue(num);
}

// Needs a controller. The panel loads first, because both width and range are computed from its
// new columns.
void OrderListEditor::onSongLoaded()
{
    ui->horizontalScrollBar->setValue(0);
    ui->panel->onSongLoaded();
    updateMaximumWidth();
    // Set before the call below, which returns early without it.
    hasLoadedSong = true;
    updateHorizontalRange();
    ui->verticalScrollBar->setValue(0);
    // Orders count from 0, so a song of 12 orders scrolls up to 11.
    ui->verticalScrollBar->setMaximum(static_cast<int>(core->getOrderSize(core->getCurrentSongNumber())) - 1);
}

void OrderListEditor::onShortcutUpdated() { ui->panel->onShortcutUpdated(); }

void OrderListEditor::onPastePressed() { ui->panel->onPastePressed(); }

void OrderListEditor::onSelectPressed(int type) { ui->panel->onSelectPressed(type); }

void OrderListEditor::onDuplicatePressed() { ui->panel->onDuplicatePressed(); }

void OrderListEditor::onMoveOrderPressed(bool isUp) { ui->panel->onMoveOrderPressed(isUp); }

void OrderListEditor::onClonePatternsPressed() { ui->panel->onClonePatternsPressed(); }

void OrderListEditor::onCloneOrderPressed() { ui->panel->onCloneOrderPressed(); }

void OrderListEditor::onFollowModeChanged() { ui->panel->onFollowModeChanged(); }

void OrderListEditor::onStoppedPlaySong() { ui->panel->onStoppedPlaySong(); }

void OrderListEditor::onGoOrderRequested(bool toNext) { ui->panel->onGoOrderRequested(toNext); }

// Redraws the texts and leaves the row backgrounds as they are.
void OrderListEditor::onOrderDataGlobalChanged() { ui->panel->redrawForPatternChange(false); }

// ---- Event filter ----

bool OrderListEditor::eventFilter(QObject* watched, QEvent* event)
{
    // While frozen, returning true keeps events from the frame, the panel and the vertical bar.
    if (frozen) return true;
    if (watched == this) {
        // The frame has nothing to edit, so focus given to it moves on to the panel.
        if (event->type() == QEvent::FocusIn) ui->panel->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (watched == ui->panel) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The panel redraws before the signal goes out; returning false below still lets it
            // handle the event itself.
            ui->panel->redrawForFocusChange();
            emit focusIn();
            break;
        case QEvent::FocusOut:
            ui->panel->redrawForFocusChange();
            emit focusOut();
            break;
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
            ui->panel->redrawForHoverChange();
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == ui->verticalScrollBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::DragMove:
            // Playback owns the cursor's order in follow mode, so mouse and wheel input is
            // swallowed then. Values set by code still reach the bar, and without a controller the
            // input passes.
            return core && core->isPlaySong() && core->isFollowPlay();
        default:
            return false;
        }
    }
    return false;
}
