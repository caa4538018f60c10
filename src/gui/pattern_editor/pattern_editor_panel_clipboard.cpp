// Copy, cut, erase and the four pastes of the pattern editor panel. The clipboard holds
// the block as text (pattern_clipboard_text); the controller checks every cell of a
// paste and refuses the whole paste for one that does not fit.

#include <QStringList>
#include "controller/halvor_quintet.hpp"
#include "gui/pattern_editor/pattern_clipboard_text.hpp"
#include "gui/pattern_editor/pattern_editor_panel_edit.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "settings/configuration.hpp"

using namespace gui_command_impl;

namespace
{
// A track's columns are 0 note, 1 instrument, 2 volume, then four pairs of effect ID and effect
// value in 3 to 10. Multiplying a track number by this and adding the column gives one running
// cell index across tracks.
constexpr int columnsPerTrack = 11;
}

// Reads the block row by row, left to right, into one flat list of strings. From track 0 column 8
// to track 1 column 1 the width is (11 + 1) - (0 + 8) + 1 = 5, that is columns 8, 9, 10, 0 and 1.
void PatternEditorPanel::copySelectedCells()
{
    if (!core_ || !selection.exists()) return;
    const PatternCell& topLeft = selection.topLeft();
    const PatternCell& bottomRight = selection.bottomRight();
    const int leftTrack = trackNumber(topLeft.track);
    const int rightTrack = trackNumber(bottomRight.track);
    // Tracks between the corners count with all their columns, shown or not.
    const int width =
        (rightTrack * columnsPerTrack + bottomRight.column) - (leftTrack * columnsPerTrack + topLeft.column) + 1;
    // Both corner rows count, hence the + 1. Every cell is read from the top-left corner's order.
    const int rows = bottomRight.step - topLeft.step + 1;
    QStringList cells;
    for (int step = topLeft.step; step <= bottomRight.step; ++step) {
        int track = leftTrack;
        int column = topLeft.column;
        for (int i = 0; i < width; ++i) {
            const int order = topLeft.order;
            // From column 3 on, odd columns hold effect IDs and even ones their values. Columns 5
            // and 6 both give effect index 1, by (5 - 3) / 2 and (6 - 4) / 2.
            if (column == 0)
                cells << QString::number(core_->getStepNoteNumber(songNumber, track, order, step));
            else if (column == 1)
                cells << QString::number(core_->getStepInstrument(songNumber, track, order, step));
            else if (column == 2)
                cells << QString::number(core_->getStepVolume(songNumber, track, order, step));
            else if (column % 2 == 1)
                cells << QString::fromStdString(
                    core_->getStepEffectID(songNumber, track, order, step, (column - 3) / 2));
            else
                cells << QString::number(core_->getStepEffectValue(songNumber, track, order, step, (column - 4) / 2));
            // Past a track's last column the row goes on at the note column of the next track
            // number.
            if (++column == columnsPerTrack) {
                column = 0;
                ++track;
            }
        }
    }
    // The start column travels with the text, because a paste needs it to place the block on
    // matching columns.
    ClipboardSeam::instance().setText(pattern_clipboard_text::encodeCells(topLeft.column, width, rows, cells));
}

void PatternEditorPanel::cutSelectedCells()
{
    // Without this test a cut with nothing selected would still rewrite whatever text the
    // clipboard holds.
    if (!core_ || !selection.exists()) return;
    // The copy must come first, since it reads the cells from the song that the erase then clears.
    copySelectedCells();
    eraseSelectedCells();
    ClipboardSeam& clipboard = ClipboardSeam::instance();
    clipboard.setText(pattern_clipboard_text::toCutText(clipboard.text()));
}

void PatternEditorPanel::eraseSelectedCells()
{
    if (!core_ || !selection.exists()) return;
    // The corners are taken by value, so the edit below does not depend on the selection staying
    // as it is.
    const PatternCell topLeft = selection.topLeft();
    const PatternCell bottomRight = selection.bottomRight();
    runEdit<EraseCellsInPatternQtCommand>([&] {
        core_->eraseSelectedCells(songNumber, trackNumber(topLeft.track), topLeft.column, topLeft.order, topLeft.step,
                                  trackNumber(bottomRight.track), bottomRight.column, bottomRight.step);
    });
}

// In paste mode 0, or with nothing selected, the block goes to the given position, its column
// fitted to the block. Otherwise it goes to the selection's top-left row and track, but keeps the
// block's own start column.
PatternCell PatternEditorPanel::pastePosition(int startColumn, const PatternCell& position, int width) const
{
    if (config->getPasteMode() == 0 || !selection.exists())
        return {position.track, pattern_clipboard_text::pasteColumn(startColumn, position.column, width),
                position.order, position.step};
    const PatternCell& topLeft = selection.topLeft();
    return {topLeft.track, startColumn, topLeft.order, topLeft.step};
}

// Shared path of the four pastes: `paste` is the controller member function to call and `Mirror`
// the command type handed to runEdit.
template <class Mirror, class Paste>
void PatternEditorPanel::pasteCells(const PatternCell& position, Paste paste)
{
    if (!core_ || !songReady || !position.isOnCell()) return;
    pattern_clipboard_text::DecodedCells decoded =
        pattern_clipboard_text::decodeCells(ClipboardSeam::instance().text());
    // The width is taken from the first row, so there must be one.
    if (decoded.cells.empty()) return;
    const int width = static_cast<int>(decoded.cells.front().size());
    const PatternCell at = pastePosition(decoded.startColumn, position, width);
    // Mode 2 resizes the block to reach the selection's bottom-right corner. From column 3 of one
    // track to column 2 of the next, the fill is (11 + 2) - 3 + 1 = 11 cells wide.
    if (config->getPasteMode() == 2 && selection.exists()) {
        const PatternCell& bottomRight = selection.bottomRight();
        // Widths count track numbers, as a copy does: hidden tracks in between are filled.
        const int fillWidth = (trackNumber(bottomRight.track) * columnsPerTrack + bottomRight.column) -
                              (trackNumber(at.track) * columnsPerTrack + at.column) + 1;
        const int fillRows = stepDistance(at.order, at.step, bottomRight.order, bottomRight.step) + 1;
        decoded.cells = pattern_clipboard_text::fillCells(decoded.cells, at.column, fillWidth, fillRows);
    }
    const int track = trackNumber(at.track);
    // The raw pointer is needed because shared_ptr has no ->* operator.
    runEdit<Mirror>([&] { (core_.get()->*paste)(songNumber, track, at.column, at.order, at.step, decoded.cells); });
}

void PatternEditorPanel::pasteCopiedCells(const PatternCell& position)
{
    pasteCells<PasteCopiedDataToPatternQtCommand>(position, &HalvorQuintet::pasteCopiedDataToPattern);
}

void PatternEditorPanel::pasteMixCopiedCells(const PatternCell& position)
{
    pasteCells<PasteMixCopiedDataToPatternQtCommand>(position, &HalvorQuintet::pasteMixCopiedDataToPattern);
}

void PatternEditorPanel::pasteOverwriteCopiedCells(const PatternCell& position)
{
    pasteCells<PasteOverwriteCopiedDataToPatternQtCommand>(position, &HalvorQuintet::pasteOverwriteCopiedDataToPattern);
}

void PatternEditorPanel::pasteInsertCopiedCells(const PatternCell& position)
{
    pasteCells<PasteInsertCopiedDataToPatternQtCommand>(position, &HalvorQuintet::pasteInsertCopiedDataToPattern);
}

// The paste slots use the cursor cell and do nothing in jam mode; pasteCells does not test for
// that mode itself.
void PatternEditorPanel::onPastePressed()
{
    if (core_ && !core_->isJamMode()) pasteCopiedCells(cursorCell);
}

void PatternEditorPanel::onPasteMixPressed()
{
    if (core_ && !core_->isJamMode()) pasteMixCopiedCells(cursorCell);
}

void PatternEditorPanel::onPasteOverwritePressed()
{
    if (core_ && !core_->isJamMode()) pasteOverwriteCopiedCells(cursorCell);
}

void PatternEditorPanel::onPasteInsertPressed()
{
    if (core_ && !core_->isJamMode()) pasteInsertCopiedCells(cursorCell);
}
