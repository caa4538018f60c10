/*
 * Places the panel in a grid without gaps beside a vertical and above a horizontal scroll bar and
 * ties the three together. Scroll requests of the panel move the bars, and the bars' valueChanged
 * signals go back to the panel; a QScrollBar emits that signal just when its value changes, so the
 * round trip ends by itself. The event filter hands focus on, turns focus and hover changes into
 * redraws and holds back input while the editor is frozen. updateHorizontalRange has no effect
 * until onSongLoaded has run, and that call needs a controller to be set.
 */
#include "gui/pattern_editor/pattern_editor.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>
#include "controller/halvor_quintet.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"

namespace
{
/// A new range that may be smaller or larger than the old one, without clamping the
/// new value to the old maximum.
void setValueAndMaximum(QScrollBar* bar, int value, int maximum)
{
    // With an old maximum of 63, a new value of 100 and a new maximum of 127, the range must grow
    // first, or the value would be cut to 63.
    if (bar->maximum() < value) {
        bar->setMaximum(maximum);
        bar->setValue(value);
    } else {
        // When the maximum falls from 127 to 31 and the new value is 20, the value goes first:
        // lowering the maximum under an old value of 100 would clamp it to 31 and send the panel
        // an extra valueChanged.
        bar->setValue(value);
        bar->setMaximum(maximum);
    }
}
}  // namespace

PatternEditor::PatternEditor(QWidget* parent) : QFrame(parent)
{
    if (objectName().isEmpty()) setObjectName("PatternEditor");
    resize(400, 300);
    setWindowTitle("Frame");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    panel = new PatternEditorPanel(this);
    panel->setObjectName("panel");
    gridLayout->addWidget(panel, 0, 0);
    verticalScrollBar = new QScrollBar(Qt::Vertical, this);
    verticalScrollBar->setObjectName("verticalScrollBar");
    gridLayout->addWidget(verticalScrollBar, 0, 1);
    horizontalScrollBar = new QScrollBar(Qt::Horizontal, this);
    horizontalScrollBar->setObjectName("horizontalScrollBar");
    gridLayout->addWidget(horizontalScrollBar, 1, 0);

    // The frame filters its own events too, so that focus given to it ends up in the panel.
    installEventFilter(this);
    panel->installEventFilter(this);
    verticalScrollBar->installEventFilter(this);
    panel->setFocus(Qt::OtherFocusReason);

    // Just a value arrives here, so it is clamped to whatever range the bar has at that moment;
    // setVisibleTracks widens the range for this reason.
    connect(panel, &PatternEditorPanel::hScrollBarChangeRequested, horizontalScrollBar, &QScrollBar::setValue);
    connect(panel, &PatternEditorPanel::vScrollBarChangeRequested, this,
            [this](int num, int max) { setValueAndMaximum(verticalScrollBar, num, max); });
    connect(panel, &PatternEditorPanel::currentTrackChanged, this, &PatternEditor::currentTrackChanged);
    connect(panel, &PatternEditorPanel::currentOrderChanged, this, &PatternEditor::currentOrderChanged);
    // Showing or hiding an effect column changes both the column count and the track widths, so
    // the range has to follow along with the value.
    connect(panel, &PatternEditorPanel::effectColsCompanded, this,
            [this](int num, int max) { setValueAndMaximum(horizontalScrollBar, num, max); });
    connect(panel, &PatternEditorPanel::selected, this, &PatternEditor::selected);
    connect(panel, &PatternEditorPanel::instrumentEntered, this, &PatternEditor::instrumentEntered);
    connect(panel, &PatternEditorPanel::volumeEntered, this, &PatternEditor::volumeEntered);
    connect(panel, &PatternEditorPanel::effectEntered, this, &PatternEditor::effectEntered);
    connect(horizontalScrollBar, &QScrollBar::valueChanged, panel, &PatternEditorPanel::onHScrollBarChanged);
    // Pressing a slider gives the focus back to the panel, whose shortcuts react only while the
    // panel itself has it.
    connect(horizontalScrollBar, &QScrollBar::sliderPressed, this, [this] { panel->setFocus(Qt::OtherFocusReason); });
    connect(verticalScrollBar, &QScrollBar::valueChanged, panel, &PatternEditorPanel::onVScrollBarChanged);
    connect(verticalScrollBar, &QScrollBar::sliderPressed, this, [this] { panel->setFocus(Qt::OtherFocusReason); });
}

PatternEditor::~PatternEditor() = default;

void PatternEditor::setContext(const EditorContext& context)
{
    // The frame keeps the controller for itself as well: onSongLoaded reads the pattern size from
    // it and eventFilter the playback state.
    editor_context::keep(core, context.core);
    panel->setContext(context);
}

void PatternEditor::setCore(std::shared_ptr<HalvorQuintet> controller) { setContext({controller, {}, nullptr}); }

void PatternEditor::setCommandStack(std::weak_ptr<QUndoStack> stack) { panel->setCommandStack(std::move(stack)); }

void PatternEditor::setConfiguration(std::shared_ptr<Configuration> config) { setContext({{}, config, nullptr}); }

void PatternEditor::setColorPalette(std::shared_ptr<ColorPalette> palette) { setContext({{}, {}, std::move(palette)}); }

void PatternEditor::addPanelAction(QAction* action) { panel->addAction(action); }

void PatternEditor::refreshEditMode() { panel->refreshEditMode(); }

void PatternEditor::followControllerPosition(bool afterPlaybackStart)
{
    panel->followControllerPosition(afterPlaybackStart, false, false);
}

void PatternEditor::jumpToCurrentPosition(bool trackChanged)
{
    panel->followControllerPosition(false, true, trackChanged);
}

void PatternEditor::updateMarker() { panel->updateMarker(); }

void PatternEditor::copySelectedCells() { panel->copySelectedCells(); }

void PatternEditor::cutSelectedCells() { panel->cutSelectedCells(); }

void PatternEditor::freeze()
{
    // Updates go off before the wait, so that no new paint starts while waitForPaints lets the
    // running ones end. That last call also puts the panel's cursor on the first cell of order 0.
    setUpdatesEnabled(false);
    frozen = true;
    panel->setInputFrozen(true);
    panel->waitForPaints();
}

void PatternEditor::unfreeze()
{
    // Input is let in again first; setUpdatesEnabled(true) then schedules a repaint, which shows
    // whatever changed during the freeze.
    frozen = false;
    panel->setInputFrozen(false);
    setUpdatesEnabled(true);
}

QString PatternEditor::getHeaderFont() const { return panel->getHeaderFont(); }

QString PatternEditor::getRowsFont() const { return panel->getRowsFont(); }

void PatternEditor::setFonts(const QString& headerFamily, int headerSize, const QString& rowsFamily, int rowsSize)
{
    panel->setFonts(headerFamily, headerSize, rowsFamily, rowsSize);
}

std::vector<int> PatternEditor::getVisibleTracks() const { return panel->getVisibleTracks(); }

void PatternEditor::setVisibleTracks(std::vector<int> tracks)
{
    // The panel may request a new scroll value while it takes over the tracks. The wide temporary
    // range keeps the old, perhaps smaller maximum from cutting that value; updateHorizontalRange
    // then sets the real one.
    horizontalScrollBar->setMaximum(200);
    panel->setVisibleTracks(std::move(tracks));
    updateHorizontalRange();
}

void PatternEditor::setHorizontalScrollMode(bool cellBased, bool refresh)
{
    // The unit of the bar has to agree with getMoveCursorByHScroll in the configuration, which
    // decides whether the panel reports a column or a track. Without refresh the old range stays
    // until the next call that updates it.
    scrollByColumn = cellBased;
    if (refresh) updateHorizontalRange();
}

void PatternEditor::updateHorizontalRange()
{
    if (!panel->isReady() || !hasLoadedSong) return;
    // Counted in columns, the bar ends at the last column: two tracks of five columns each end at
    // index 9. Counted in tracks, it ends at the first track from which the rest fits into the
    // panel.
    horizontalScrollBar->setMaximum(scrollByColumn ? panel->lastColumnIndex() : panel->lastLeftIndex());
}

void PatternEditor::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // In track mode the last left track depends on the width of the panel, so a resize can change
    // the range.
    updateHorizontalRange();
}

void PatternEditor::onSongLoaded()
{
    // Index 0 is valid in either unit and in any range, so the bar can be reset before the new
    // song's range is known.
    horizontalScrollBar->setValue(0);
    panel->onSongLoaded();
    // Set before the range update, which returns at once without it.
    hasLoadedSong = true;
    updateHorizontalRange();
    // Read after the panel has loaded, because keepCursorInPattern may have moved the controller
    // to another order. Steps count from 0, so a pattern of 64 steps gives a maximum of 63.
    const int song = core->getCurrentSongNumber();
    verticalScrollBar->setMaximum(
        static_cast<int>(core->getPatternSizeFromOrderNumber(song, core->getCurrentOrderNumber())) - 1);
    verticalScrollBar->setValue(0);
}

bool PatternEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        // The event itself still goes on to the frame, since false is returned.
        if (event->type() == QEvent::FocusIn) panel->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (watched == panel) {
        // True swallows an event, so while frozen the panel receives paint events and nothing else
        // through this filter.
        if (frozen) return event->type() != QEvent::Paint;
        switch (event->type()) {
        case QEvent::FocusIn:
            panel->redrawForFocusChange();
            emit focusIn();
            break;
        case QEvent::FocusOut:
            panel->redrawForFocusChange();
            emit focusOut();
            break;
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
            panel->redrawForHoverChange();
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == verticalScrollBar) {
        // A frozen bar gets no events at all, not even paint events.
        if (frozen) return true;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::DragMove:
            // While a song plays in follow mode, playback sets the position, so mouse and wheel
            // input to the bar is swallowed. Without a controller the events pass.
            return core && core->isPlaySong() && core->isFollowPlay();
        default:
            return false;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// ---- Slots forwarded to the panel ----

void PatternEditor::onOrderListCurrentTrackChanged(int idx) { panel->onOrderListCurrentTrackChanged(idx); }

void PatternEditor::onOrderListCurrentOrderChanged(int num) { panel->onOrderListCurrentOrderChanged(num); }

void PatternEditor::onOrderListEdited() { panel->onOrderListEdited(); }

void PatternEditor::onDefaultPatternSizeChanged() { panel->onDefaultPatternSizeChanged(); }

void PatternEditor::onShortcutUpdated() { panel->onShortcutUpdated(); }

// False says that no pattern size changed, so redrawing the text layer is enough.
void PatternEditor::onPatternDataGlobalChanged() { panel->redrawForPatternChange(false); }

void PatternEditor::setPatternHighlight1Count(int count) { panel->setPatternHighlight1Count(count); }

void PatternEditor::setPatternHighlight2Count(int count) { panel->setPatternHighlight2Count(count); }

void PatternEditor::setEditableStep(int n) { panel->setEditableStep(n); }

void PatternEditor::onDeletePressed() { panel->onDeletePressed(); }

void PatternEditor::onPastePressed() { panel->onPastePressed(); }

void PatternEditor::onPasteMixPressed() { panel->onPasteMixPressed(); }

void PatternEditor::onPasteInsertPressed() { panel->onPasteInsertPressed(); }

void PatternEditor::onPasteOverwritePressed() { panel->onPasteOverwritePressed(); }

void PatternEditor::onSelectPressed(int type) { panel->onSelectPressed(type); }

void PatternEditor::onTransposePressed(bool isOctave, bool isIncreased)
{
    // An octave is twelve semitones: octave down passes -12, a single step up passes 1.
    const int amount = isOctave ? 12 : 1;
    panel->onNoteTransposePressed(isIncreased ? amount : -amount);
}

void PatternEditor::onChangeValuesPressed(bool isCoarse, bool isIncreased)
{
    // The sign carries the direction, so a coarse decrease passes -16.
    const int amount = isCoarse ? 16 : 1;
    panel->onChangeValuesPressed(isIncreased ? amount : -amount);
}

void PatternEditor::onToggleTrackPressed() { panel->onToggleTrackPressed(); }

void PatternEditor::onSoloTrackPressed() { panel->onSoloTrackPressed(); }

void PatternEditor::onExpandPressed() { panel->onExpandPressed(); }

void PatternEditor::onShrinkPressed() { panel->onShrinkPressed(); }

void PatternEditor::onInterpolatePressed() { panel->onInterpolatePressed(); }

void PatternEditor::onReversePressed() { panel->onReversePressed(); }

void PatternEditor::onReplaceInstrumentPressed() { panel->onReplaceInstrumentPressed(); }

void PatternEditor::onFollowModeChanged() { panel->onFollowModeChanged(); }

// The row layers are redrawn in full, with the pattern sizes read anew.
void PatternEditor::onStoppedPlaySong() { panel->redrawRowLayers(); }

void PatternEditor::onDuplicateInstrumentsRemoved() { panel->redrawForPatternChange(false); }

void PatternEditor::onPlayStepPressed() { panel->onPlayStepPressed(); }
