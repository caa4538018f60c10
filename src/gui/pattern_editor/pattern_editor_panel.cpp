/*
 * Keeps the state behind the pattern grid: cursor, shown tracks, effect columns, fonts and the
 * layers waiting to be redrawn. Requests follow one path: change the state, flag the touched
 * layers with markDirty, then call showChanges. Track positions in the cursor and in
 * leftShownIndex count through shownTracks, while the controller takes song track numbers, so they
 * are translated through that vector. Pattern sizes come from snapshots that a SizeScope holds for
 * the length of an action; whoever changes patterns must call patternsChanged before sizes are
 * read again.
 */
#include "gui/pattern_editor/pattern_editor_panel.hpp"

#include <QApplication>
#include <QFontInfo>
#include <QShortcut>
#include <QThread>
#include <algorithm>
#include <stdexcept>
#include "controller/halvor_quintet.hpp"
#include "gui/display_names/track_names.hpp"
#include "gui/widgets/event_guard.hpp"
#include "gui/pattern_editor/pattern_cursor_walk.hpp"
#include "gui/widgets/to_key_sequence.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

/// The panel's navigation keys and the effect-column keys. The fixed ones get their key
/// here, the configured ones in onShortcutUpdated.
struct PatternEditorPanel::NavigationShortcuts
{
    // The panel owns these shortcuts as their parent. They are null until createShortcuts has run,
    // and onShortcutUpdated uses them without a check.
    QShortcut* previousHighlighted = nullptr;
    QShortcut* previousHighlightedSelect = nullptr;
    QShortcut* nextHighlighted = nullptr;
    QShortcut* nextHighlightedSelect = nullptr;
    QShortcut* expandEffect = nullptr;
    QShortcut* shrinkEffect = nullptr;
};

PatternEditorPanel::PatternEditorPanel(QWidget* parent)
    : QWidget(parent), config(std::make_shared<Configuration>()), rowFont("Monospace", 10),
      headerFont(QApplication::font()), shortcuts(std::make_unique<NavigationShortcuts>())
{
    // If the named family is missing, the hint steers the substitution to a fixed-pitch font,
    // which the column widths need: they are multiples of the advance of '0'.
    rowFont.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    headerFont.setPointSize(10);
    songLayout.tracks = {TrackDescriptor{0, SoundSource::FM, 0}};
    // The default Configuration made in the initializer list lets the measuring here and the key
    // setup below work before setConfiguration is called.
    metrics = PatternEditorMetrics::measure(rowFont, headerFont, config->getShowRowNumberInHex());
    updateDrawnTracksWidth();
    // The shortcut objects must exist before onShortcutUpdated gives them their keys.
    createShortcuts();
    createEntryShortcuts();
    onShortcutUpdated();
    installMidiHandler();
    // Makes Qt send hover events when the mouse enters or leaves, which the frame's event filter
    // turns into redraws.
    setAttribute(Qt::WA_Hover);
    // Promises Qt that painting covers the whole widget, so the background is not erased first. A
    // paint that leaves gaps would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMouseTracking(false);
}

// Counterpart of installMidiHandler in the constructor, run while the panel's members still exist.
PatternEditorPanel::~PatternEditorPanel() { removeMidiHandler(); }

void PatternEditorPanel::createShortcuts()
{
    const auto add = [this](const QKeySequence& key, auto action) {
        auto* shortcut = new QShortcut(key, this);
        // The key works only while the panel itself has the focus, so other widgets of the window
        // can use the same keys.
        shortcut->setContext(Qt::WidgetShortcut);
        // Shortcuts pass the frame's event filter; a frozen panel drops them itself.
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            // Opened before the action, so that the size lookups of one key press share a
            // snapshot.
            const SizeScope scope(*this);
            if (!inputFrozen) action();
        });
        return shortcut;
    };
    // An editable step of 0 would leave the arrow keys stuck, so they move by one row then. Being
    // lambdas, the step and page lengths are read at each key press and follow later changes.
    const auto stepMove = [this] { return editableStep == 0 ? 1 : editableStep; };
    const auto pageMove = [this] { return static_cast<int>(config->getPageJumpLength()); };
    add(Qt::Key_Up, [=] { verticalKey(-stepMove(), false); });
    add(Qt::Key_Down, [=] { verticalKey(stepMove(), false); });
    add(Qt::SHIFT | Qt::Key_Up, [=] { verticalKey(-stepMove(), true); });
    add(Qt::SHIFT | Qt::Key_Down, [=] { verticalKey(stepMove(), true); });
    add(Qt::Key_PageUp, [=] { verticalKey(-pageMove(), false); });
    add(Qt::Key_PageDown, [=] { verticalKey(pageMove(), false); });
    add(Qt::SHIFT | Qt::Key_PageUp, [=] { verticalKey(-pageMove(), true); });
    add(Qt::SHIFT | Qt::Key_PageDown, [=] { verticalKey(pageMove(), true); });
    // Home and End are moves relative to the cursor: on step 20 of a pattern of 64 they are -20
    // and 43.
    const auto toFirst = [this] { return -cursorCell.step; };
    const auto toLast = [this] { return patternSize(cursorCell.order) - 1 - cursorCell.step; };
    add(Qt::Key_Home, [=] { verticalKey(toFirst(), false); });
    add(Qt::Key_End, [=] { verticalKey(toLast(), false); });
    add(Qt::SHIFT | Qt::Key_Home, [=] { verticalKey(toFirst(), true); });
    add(Qt::SHIFT | Qt::Key_End, [=] { verticalKey(toLast(), true); });
    const auto previousHighlight = [this] {
        // PatternCursorWalk keeps references to the columns and the sizes, so the cache needs a
        // name and must live until the move is computed.
        const PatternSizeCache sizes = patternSizes();
        return PatternCursorWalk(extraEffectColumns, sizes)
            .previousHighlightMove({cursorCell.order, cursorCell.step}, highlight1Interval);
    };
    const auto nextHighlight = [this] {
        const PatternSizeCache sizes = patternSizes();
        return PatternCursorWalk(extraEffectColumns, sizes)
            .nextHighlightMove({cursorCell.order, cursorCell.step}, highlight1Interval);
    };
    // Created without a key; onShortcutUpdated assigns the configured one.
    shortcuts->previousHighlighted = add({}, [=] { verticalKey(previousHighlight(), false); });
    shortcuts->previousHighlightedSelect = add({}, [=] { verticalKey(previousHighlight(), true); });
    shortcuts->nextHighlighted = add({}, [=] { verticalKey(nextHighlight(), false); });
    shortcuts->nextHighlightedSelect = add({}, [=] { verticalKey(nextHighlight(), true); });
    add(Qt::Key_Left, [this] { horizontalKey(-1, false); });
    add(Qt::Key_Right, [this] { horizontalKey(1, false); });
    add(Qt::SHIFT | Qt::Key_Left, [this] { horizontalKey(-1, true); });
    add(Qt::SHIFT | Qt::Key_Right, [this] { horizontalKey(1, true); });
    // The track is looked up when the key is pressed, so the action applies to wherever the cursor
    // stands then.
    shortcuts->expandEffect = add({}, [this] { onExpandEffectColumnPressed(cursorCell.track); });
    shortcuts->shrinkEffect = add({}, [this] { onShrinkEffectColumnPressed(cursorCell.track); });
}

void PatternEditorPanel::onShortcutUpdated()
{
    const KeyboardShortcuts keys = config->getKeyboardShortcuts();
    const auto text = [&keys](ShortcutAction action) {
        const auto found = keys.find(action);
        // An action missing from the map gives an empty text, like one without a key.
        return found == keys.end() ? std::string() : found->second;
    };
    // An empty key stays empty, since a bare "Shift+" names no key. "Ctrl+Up" becomes
    // "Shift+Ctrl+Up".
    const auto shifted = [](const std::string& key) { return key.empty() ? key : "Shift+" + key; };
    const std::string previous = text(ShortcutAction::PREV_HIGHLIGHTED_STEP);
    const std::string next = text(ShortcutAction::NEXT_HIGHLIGHTED_STEP);
    shortcuts->previousHighlighted->setKey(toKeySequence(previous));
    shortcuts->previousHighlightedSelect->setKey(toKeySequence(shifted(previous)));
    shortcuts->nextHighlighted->setKey(toKeySequence(next));
    shortcuts->nextHighlightedSelect->setKey(toKeySequence(shifted(next)));
    shortcuts->expandEffect->setKey(toKeySequence(text(ShortcutAction::EXPAND_EFFECT)));
    shortcuts->shrinkEffect->setKey(toKeySequence(text(ShortcutAction::SHRINK_EFFECT)));
    updateEntryShortcuts();
}

void PatternEditorPanel::setContext(const EditorContext& context)
{
    // The single setters below fill one member of the context each, so the other two arrive here
    // empty.
    editor_context::keep(core_, context.core);
    editor_context::keep(config, context.config);
    editor_context::keep(colorPalette, context.palette);
}

void PatternEditorPanel::setCore(std::shared_ptr<HalvorQuintet> core) { setContext({core, {}, nullptr}); }

void PatternEditorPanel::setCommandStack(std::weak_ptr<QUndoStack> stack) { commandStack = std::move(stack); }

void PatternEditorPanel::setConfiguration(std::shared_ptr<Configuration> newConfig)
{
    setContext({{}, newConfig, nullptr});
}

void PatternEditorPanel::setColorPalette(std::shared_ptr<ColorPalette> newPalette)
{
    setContext({{}, {}, std::move(newPalette)});
}

void PatternEditorPanel::setFonts(const QString& headerFamily, int headerSize, const QString& rowsFamily, int rowsSize)
{
    headerFont = QFont(headerFamily, headerSize);
    rowFont = QFont(rowsFamily, rowsSize);
    // The track widths are sums of these metrics, so measuring comes before
    // updateDrawnTracksWidth, and both come before the view is set up again.
    metrics = PatternEditorMetrics::measure(rowFont, headerFont, config->getShowRowNumberInHex());
    updateDrawnTracksWidth();
    setUpView();
    markDirty(ALL_LAYERS);
    showChanges();
}

// Gives the family Qt really uses, which differs from the requested one if that is not installed.
QString PatternEditorPanel::getHeaderFont() const { return QFontInfo(headerFont).family(); }

QString PatternEditorPanel::getRowsFont() const { return QFontInfo(rowFont).family(); }

void PatternEditorPanel::setVisibleTracks(std::vector<int> tracks)
{
    const SizeScope scope(*this);
    const int trackCount = static_cast<int>(songLayout.tracks.size());
    // Drops numbers the song does not have: with six tracks, 0, 5 and 6 become 0 and 5.
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(), [&](int t) { return t < 0 || t >= trackCount; }),
                 tracks.end());
    // A file may hide every track; a grid without columns could hold no cursor.
    if (tracks.empty())
        for (int t = 0; t < trackCount; ++t)
            tracks.push_back(t);
    shownTracks = std::move(tracks);
    readEffectColumns();
    // The cursor's track is a position among the shown tracks. If fewer are shown now, it moves to
    // the last one, and its column is limited to that track's last, 4 with one effect column and
    // 10 with four.
    const bool cursorMoved = cursorCell.track >= static_cast<int>(shownTracks.size());
    if (cursorMoved) {
        cursorCell.track = static_cast<int>(shownTracks.size()) - 1;
        cursorCell.column = std::min(cursorCell.column, 4 + 2 * extraEffectColumns.back());
    }
    // The leftmost drawn track may not lie to the right of the cursor's track.
    leftShownIndex = std::min(cursorCell.track, leftShownIndex);
    updateDrawnTracksWidth();
    // The controller gets the song's track number, the signal below the position among the shown
    // tracks.
    if (core_) core_->setCurrentTrack(shownTracks.at(static_cast<size_t>(cursorCell.track)));
    emit currentTrackChanged(cursorCell.track);
    if (cursorMoved) {
        // The value must be in the unit of the scroll bar: a column index if the bar moves the
        // cursor, else the leftmost track.
        emit hScrollBarChangeRequested(config->getMoveCursorByHScroll() ? cursorColumnIndex() : leftShownIndex);
    }
    markDirty(ALL_LAYERS);
    showChanges();
}

void PatternEditorPanel::readEffectColumns()
{
    // Keeps one entry per shown track even without a controller; other methods index this vector
    // by position and throw if it is shorter.
    extraEffectColumns.assign(shownTracks.size(), 0);
    if (!core_) return;
    for (size_t i = 0; i < shownTracks.size(); ++i) {
        const std::size_t width = core_->getEffectDisplayWidth(songNumber, shownTracks[i]);
        // At most three extra columns are shown, so a track has four effect columns and 11 columns
        // at the most.
        extraEffectColumns[i] = static_cast<int>(std::min<std::size_t>(width, 3));
    }
}

void PatternEditorPanel::onSongLoaded()
{
    // The sizes are the loaded song's: the song shown before may be gone.
    songNumber = core_->getCurrentSongNumber();
    const SizeScope scope(*this);
    songReady = true;
    // Read before the layout is replaced, because adaptVisibleTracks needs the old and the new
    // type to carry the track choice over.
    const SongType oldType = songLayout.type;
    songLayout = core_->getSongLayout(songNumber);
    std::vector<int> tracks = adaptVisibleTracks(shownTracks, oldType, songLayout.type);
    const int trackCount = static_cast<int>(songLayout.tracks.size());
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(), [&](int t) { return t < 0 || t >= trackCount; }),
                 tracks.end());
    if (tracks.empty())
        for (int t = 0; t < trackCount; ++t)
            tracks.push_back(t);
    shownTracks = std::move(tracks);
    readEffectColumns();
    cursorCell = {0, 0, core_->getCurrentOrderNumber(), core_->getCurrentStepNumber()};
    // The position taken from the controller may lie outside the new song's orders or steps; this
    // corrects it on both sides.
    keepCursorInPattern();
    // The cursor starts on the first shown track, which need not be the song's track 0, so the
    // controller is brought in line if it differs.
    if (core_->getCurrentTrackDescriptor().number != shownTracks.front()) core_->setCurrentTrack(shownTracks.front());
    leftShownIndex = 0;
    updateDrawnTracksWidth();
    // From here on, cells that refer to the previous song are dropped: mouse positions, selection,
    // shift anchor, marker and a half-finished entry.
    clearMousePositions();
    selection.clear();
    shiftAnchor = PatternCell::none();
    markerRow = PatternCell::none();
    entryCount = 0;
    selectAllPhase = -1;
    // Tells listeners that the selection is gone.
    emit selected(false);
    markDirty(ALL_LAYERS);
    showChanges();
}

void PatternEditorPanel::clearMousePositions()
{
    hoverCell = PatternCell::none();
    pressCell = PatternCell::none();
    releaseCell = PatternCell::none();
}

// ---- Redraw requests ----

void PatternEditorPanel::markDirty(unsigned layers)
{
    // Layers add up, so a later request never cancels an earlier one.
    dirty |= layers;
    // Rows flagged for another reason than the follow step are drawn in full.
    if (layers & ROW_LAYERS) pendingScrollRows = 0;
}

void PatternEditorPanel::redrawForPatternChange(bool patternSizeChanged)
{
    // Comes before the redraw, which would otherwise work with the old sizes. If sizes changed,
    // rows can move, so more than the text is flagged.
    patternsChanged();
    markDirty(patternSizeChanged ? ROW_LAYERS : TEXT);
    showChanges();
}

void PatternEditorPanel::redrawRowLayers()
{
    patternsChanged();
    markDirty(ROW_LAYERS);
    showChanges();
}

void PatternEditorPanel::redrawForFocusChange()
{
    // The first focus change redraws each layer; later ones just set a flag of their own and leave
    // the layers alone.
    if (focusSeenOnce) {
        focusDirty = true;
    } else {
        markDirty(ALL_LAYERS);
        focusSeenOnce = true;
    }
    showChanges();
}

void PatternEditorPanel::redrawForHoverChange()
{
    markDirty(BACKGROUND | HEADER);
    showChanges();
}

void PatternEditorPanel::refreshEditMode()
{
    markDirty(BACKGROUND);
    showChanges();
}

void PatternEditorPanel::updateMarker()
{
    markerRow.order = core_->getMarkerOrder();
    markerRow.step = core_->getMarkerStep();
    markDirty(BACKGROUND);
    showChanges();
}

void PatternEditorPanel::setPatternHighlight1Count(int count)
{
    // The interval also sets how far the previous and next highlight keys jump.
    highlight1Interval = count;
    markDirty(BACKGROUND | TEXT);
    showChanges();
}

void PatternEditorPanel::setPatternHighlight2Count(int count)
{
    highlight2Interval = count;
    markDirty(BACKGROUND | TEXT);
    showChanges();
}

void PatternEditorPanel::onDefaultPatternSizeChanged()
{
    patternsChanged();
    // Read after patternsChanged, so this is the new size. A cursor on step 100 moves to 63 when
    // the pattern now has 64 steps; without a positive size it stays.
    const int size = patternSize(cursorCell.order);
    if (size > 0) cursorCell.step = std::min(cursorCell.step, size - 1);
    markDirty(ROW_LAYERS);
    showChanges();
}

void PatternEditorPanel::setEditableStep(int n) { editableStep = n; }

void PatternEditorPanel::waitForPaints()
{
    // Blocks the calling thread and looks again every 10 ms. The caller has to stop new paints
    // first, as freeze does by turning updates off.
    while (paintsInProgress != 0)
        QThread::msleep(10);
    cursorCell = {0, 0, 0, 0};
}

// ---- Helpers ----

PatternEditorPanel::SizeScope::SizeScope(const PatternEditorPanel& newPanel, SizeLifetime lifetime) : panel(newPanel)
{
    // Scopes may nest: the outermost takes the snapshot and inner ones share it, whatever lifetime
    // they ask for.
    if (panel.sizeScopeDepth++ != 0) return;
    if (lifetime == SizeLifetime::FOLLOW_STEPS) {
        // Follow steps reuse one snapshot from step to step, so the sizes are not read anew at
        // each one. It lasts until patternsChanged or an ordinary outermost scope drops it.
        if (!panel.followSizes.isValid()) panel.followSizes = panel.freshPatternSizes();
        panel.scopedSizes = panel.followSizes;
    } else {
        panel.followSizes = PatternSizeCache();
        panel.scopedSizes = panel.freshPatternSizes();
    }
}

PatternEditorPanel::SizeScope::~SizeScope()
{
    // The snapshot ends with the outermost scope, so sizes do not go stale between actions.
    if (--panel.sizeScopeDepth == 0) panel.scopedSizes = PatternSizeCache();
}

PatternSizeCache PatternEditorPanel::patternSizes() const
{
    // Outside a scope each call builds a new cache, so code with several lookups should open a
    // scope or keep the result.
    return sizeScopeDepth > 0 ? scopedSizes : freshPatternSizes();
}

void PatternEditorPanel::patternsChanged()
{
    followSizes = PatternSizeCache();
    // Inside an open scope the snapshot is replaced at once, so the rest of the action sees the
    // changed patterns.
    if (sizeScopeDepth > 0) scopedSizes = freshPatternSizes();
}

PatternSizeCache PatternEditorPanel::freshPatternSizes() const
{
    if (!core_) return {};
    // The song number is copied into the callback, so a cache kept across a song change would go
    // on asking for the old song.
    const int song = songNumber;
    HalvorQuintet* core = core_.get();
    return PatternSizeCache([core, song](int order) { return core->getPatternSizeFromOrderNumber(song, order); },
                            static_cast<int>(core->getOrderSize(song)));
}

int PatternEditorPanel::patternSize(int order) const { return patternSizes().size(order); }

bool PatternEditorPanel::isPlayingInFollowMode() const { return core_ && core_->isPlaySong() && core_->isFollowPlay(); }

void PatternEditorPanel::keepCursorInPattern()
{
    if (!core_) return;
    const PatternSizeCache sizes = patternSizes();
    const int orders = sizes.orderCount();
    if (orders <= 0) return;
    // An order outside the song leads to the last order, step 0: order 5 in a song of three orders
    // becomes order 2. The controller is written to only when something is corrected.
    if (cursorCell.order >= orders || cursorCell.order < 0) {
        cursorCell.order = orders - 1;
        cursorCell.step = 0;
        core_->setCurrentOrderNumber(cursorCell.order);
        core_->setCurrentStepNumber(0);
    }
    const int size = sizes.size(cursorCell.order);
    if (cursorCell.step >= size || cursorCell.step < 0) {
        // Step 40 in a pattern of 32 becomes 31; a size of 0 gives step 0, as the inner maximum
        // keeps the upper bound from going below the lower one.
        cursorCell.step = std::clamp(cursorCell.step, 0, std::max(size - 1, 0));
        core_->setCurrentStepNumber(cursorCell.step);
    }
}

int PatternEditorPanel::tracksSpanWidth(int first, int last) const
{
    // The row number column is included, so an empty range, with last before first, still gives
    // its width. trackLeft relies on this for the leftmost track.
    int width = metrics.rowNumberWidth;
    for (int t = first; t <= last; ++t)
        width += metrics.trackWidth(extraEffectColumns.at(static_cast<size_t>(t)));
    return width;
}

int PatternEditorPanel::trackLeft(int visIdx) const { return tracksSpanWidth(leftShownIndex, visIdx - 1); }

void PatternEditorPanel::updateDrawnTracksWidth()
{
    drawnTracksWidth = tracksSpanWidth(leftShownIndex, static_cast<int>(shownTracks.size()) - 1);
}

int PatternEditorPanel::cursorColumnIndex() const
{
    // Column positions do not depend on pattern lengths, so an empty cache will do.
    const PatternSizeCache sizes;
    return PatternCursorWalk(extraEffectColumns, sizes).columnIndex(cursorCell.track, cursorCell.column);
}

int PatternEditorPanel::columnDistance(int track1, int column1, int track2, int column2, bool allColumns) const
{
    const PatternSizeCache sizes;
    return PatternCursorWalk(extraEffectColumns, sizes).columnDistance(track1, column1, track2, column2, allColumns);
}

int PatternEditorPanel::stepDistance(int order1, int step1, int order2, int step2) const
{
    const PatternSizeCache sizes = patternSizes();
    return PatternCursorWalk(extraEffectColumns, sizes).stepDistance({order1, step1}, {order2, step2});
}

int PatternEditorPanel::lastColumnIndex() const
{
    const PatternSizeCache sizes;
    return PatternCursorWalk(extraEffectColumns, sizes).lastColumnIndex();
}

int PatternEditorPanel::lastLeftIndex() const
{
    const int last = static_cast<int>(shownTracks.size()) - 1;
    // Finds the first track from which the rest fits. With a number column of 24, four tracks of
    // 142 and a panel width of 460, starting at 0 needs 592 and at 1 needs 450, so the result is
    // 1. If not even the last two fit, it is the last track.
    for (int left = 0; left < last; ++left)
        if (tracksSpanWidth(left, last) <= width()) return left;
    return std::max(last, 0);
}

// ---- Mute and solo ----

void PatternEditorPanel::toggleTrack(int visIdx)
{
    const int track = shownTracks.at(static_cast<size_t>(visIdx));
    core_->setTrackMuteState(track, !core_->isMute(track));
    // Muting by hand ends the solo state, so the next solo request mutes the other tracks again.
    soloing = false;
    markDirty(OVERLAY | HEADER);
    showChanges();
}

void PatternEditorPanel::soloTrack(int visIdx)
{
    const int track = shownTracks.at(static_cast<size_t>(visIdx));
    // Solo on track 2 mutes the others, and a second solo on 2 unmutes them all. Solo on 4 while 2
    // is solo finds 4 muted, so the solo moves over to 4.
    const bool muteOthers = !soloing || core_->isMute(track);
    soloing = muteOthers;
    // Goes through the song's tracks rather than the shown ones, so hidden tracks are muted and
    // unmuted too.
    for (const TrackDescriptor& descriptor : songLayout.tracks)
        core_->setTrackMuteState(descriptor.number, muteOthers && descriptor.number != track);
    markDirty(OVERLAY | HEADER);
    showChanges();
}

void PatternEditorPanel::onToggleTrackPressed() { toggleTrack(cursorCell.track); }

void PatternEditorPanel::onSoloTrackPressed() { soloTrack(cursorCell.track); }

void PatternEditorPanel::onUnmuteAllPressed()
{
    for (const TrackDescriptor& descriptor : songLayout.tracks)
        core_->setTrackMuteState(descriptor.number, false);
    soloing = false;
    markDirty(OVERLAY | HEADER);
    showChanges();
}

// ---- Effect columns ----

void PatternEditorPanel::onExpandEffectColumnPressed(int trackVisIdx) { changeEffectColumns(trackVisIdx, 1); }

void PatternEditorPanel::onShrinkEffectColumnPressed(int trackVisIdx) { changeEffectColumns(trackVisIdx, -1); }

void PatternEditorPanel::changeEffectColumns(int trackVisIdx, int delta)
{
    // A reference, so the change below also reaches the width and index calculations that follow.
    int& extra = extraEffectColumns.at(static_cast<size_t>(trackVisIdx));
    // A request beyond the range of 0 to 3 is ignored, without a redraw or a signal.
    if (extra + delta < 0 || extra + delta > 3) return;
    extra += delta;
    core_->setEffectDisplayWidth(songNumber, shownTracks.at(static_cast<size_t>(trackVisIdx)),
                                 static_cast<std::size_t>(extra));
    // The cursor may have stood in a column that went away.
    if (trackVisIdx == cursorCell.track) cursorCell.column = std::min(cursorCell.column, 4 + 2 * extra);
    updateDrawnTracksWidth();
    // Position and maximum are sent together after the count and the cursor are settled, in the
    // unit the scroll bar uses. Adding a column to the first of two tracks raises the last column
    // index from 9 to 11.
    if (config->getMoveCursorByHScroll())
        emit effectColsCompanded(cursorColumnIndex(), lastColumnIndex());
    else
        emit effectColsCompanded(leftShownIndex, lastLeftIndex());
    markDirty(ALL_LAYERS);
    showChanges();
}
