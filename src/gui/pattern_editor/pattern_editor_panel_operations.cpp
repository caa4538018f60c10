// Block operations of the pattern editor panel on the selection, or on the cursor cell
// where no selection exists: transpose, change values, expand, shrink, interpolate,
// reverse and replace instrument.

#include "gui/pattern_editor/pattern_editor_panel_edit.hpp"

using namespace gui_command_impl;

void PatternEditorPanel::onNoteTransposePressed(int seminotes)
{
    // Without a selection the cursor cell serves as both corners, so the range checks further down
    // treat a single cell as a rectangle of one.
    if (!core_ || !songReady || core_->isJamMode()) return;
    if (selection.exists())
        transposeNote(selection.topLeft(), selection.bottomRight(), seminotes);
    else
        transposeNote(cursorCell, cursorCell, seminotes);
}

void PatternEditorPanel::transposeNote(const PatternCell& begin, const PatternCell& end, int seminotes)
{
    // Only tracks whose note column lies in the rectangle.
    const int first = begin.column == 0 ? begin.track : begin.track + 1;
    // Column 0 is the leftmost, so the last track qualifies whatever its end column is, while a
    // start further right skips the first track. From track 2, column 3 to track 4, first is 3;
    // from column 1 to column 4 of track 2 alone, first is 3 as well and nothing is edited.
    if (end.track < first) return;
    runEdit<TransposeNoteInPatternQtCommand>([&] {
        core_->transposeNoteInPattern(songNumber, trackNumber(first), begin.order, begin.step, trackNumber(end.track),
                                      end.step, seminotes);
    });
}

void PatternEditorPanel::onChangeValuesPressed(int value)
{
    if (!core_ || !songReady || core_->isJamMode()) return;
    if (selection.exists())
        changeValues(selection.topLeft(), selection.bottomRight(), value);
    else
        changeValues(cursorCell, cursorCell, value);
}

void PatternEditorPanel::changeValues(const PatternCell& begin, const PatternCell& end, int value)
{
    // The corners must run left to right, within one track too; an inverted range ends here before
    // runEdit is entered.
    if (begin.track > end.track || (begin.track == end.track && end.column < begin.column)) return;
    runEdit<ChangeValuesInPatternQtCommand>([&] {
        core_->changeValuesInPattern(songNumber, trackNumber(begin.track), begin.column, begin.order, begin.step,
                                     trackNumber(end.track), end.column, end.step, value);
    });
}

// Mirror is the command type handed to runEdit, and operation the controller method that does the
// edit. The two must belong together. There is no fallback to the cursor cell here.
template <class Mirror>
void PatternEditorPanel::runSelectionOperation(SelectionOperation operation)
{
    if (!core_ || !songReady || !selection.exists()) return;
    const PatternCell b = selection.topLeft();
    const PatternCell e = selection.bottomRight();
    runEdit<Mirror>([&] {
        (core_.get()->*operation)(songNumber, trackNumber(b.track), b.column, b.order, b.step, trackNumber(e.track),
                                  e.column, e.step);
    });
}

void PatternEditorPanel::onExpandPressed()
{
    runSelectionOperation<ExpandPatternQtCommand>(&HalvorQuintet::expandPattern);
}

void PatternEditorPanel::onShrinkPressed()
{
    runSelectionOperation<ShrinkPatternQtCommand>(&HalvorQuintet::shrinkPattern);
}

void PatternEditorPanel::onInterpolatePressed()
{
    runSelectionOperation<InterpolatePatternQtCommand>(&HalvorQuintet::interpolatePattern);
}

void PatternEditorPanel::onReversePressed()
{
    runSelectionOperation<ReversePatternQtCommand>(&HalvorQuintet::reversePattern);
}

void PatternEditorPanel::onReplaceInstrumentPressed()
{
    if (!core_ || !songReady || !selection.exists()) return;
    const int instrument = core_->getCurrentInstrumentNumber();
    if (instrument == -1) return;
    const PatternCell b = selection.topLeft();
    const PatternCell e = selection.bottomRight();
    // Only tracks whose instrument column lies in the rectangle.
    const int first = b.column > 1 ? b.track + 1 : b.track;
    // An end in column 0 stops short of the last track's instrument column, which is column 1.
    // From track 2, column 2 to track 4, column 0, both first and last become 3. A rectangle of
    // note cells in one track gives last below first, so nothing is replaced.
    const int last = e.column == 0 ? e.track - 1 : e.track;
    if (first > last) return;
    runEdit<ReplaceInstrumentInPatternQtCommand>([&] {
        core_->replaceInstrumentInPattern(songNumber, trackNumber(first), b.order, b.step, trackNumber(last), e.step,
                                          instrument);
    });
}
