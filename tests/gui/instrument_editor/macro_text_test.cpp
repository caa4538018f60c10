/*
 * Checks the text form of a macro in both directions: reading a line into values, loops and a
 * release, and writing a sequence back in its canonical form. Some tests call the reader and
 * writer directly with rules built here, others type into an editor and follow the signals and the
 * rewritten line. A line is taken whole or not at all: one bad token leaves the editor's sequence
 * as it was.
 */
#include <gtest/gtest.h>
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"
#include "gui/instrument_editor/macro_text.hpp"
#include "gui/instrument_editor/pan_macro_editor.hpp"
#include "gui/instrument_editor/tone_noise_macro_editor.hpp"
#include "instrument/sequence_type.hpp"
#include "macro_editor_test_support.hpp"

using macro_test::enterText;
using macro_test::fill;
using macro_test::SignalLog;

namespace
{
MacroTokenRules numberRules(int rowCount, int offset = 0, int releases = 1)
{
    MacroTokenRules rules;
    rules.write = [offset](const SequenceData& d) { return QString::number(d.row + offset); };
    rules.read = [rowCount, offset](QString& text, int& count, std::vector<SequenceData>& values) {
        return readMacroNumber(text, count, values, rowCount, offset);
    };
    // The offset is given twice, to the single-value reader above and here for ranges, and both
    // must agree for 0 and 0_10 to start on the same row.
    rules.rowCount = rowCount;
    rules.rangeOffset = offset;
    rules.permittedReleaseTypes = releases;
    return rules;
}

std::vector<int> rowsOf(const MacroTextReading& reading)
{
    std::vector<int> rows;
    for (const SequenceData& d : reading.values)
        rows.push_back(d.row);
    return rows;
}

/// A plain editor of 16 rows showing two columns.
struct PlainEditor
{
    VisualizedInstrumentMacroEditor editor;
    PlainEditor(int rows = 16)
    {
        editor.setMaximumDisplayedRowCount(rows);
        for (int i = 0; i < rows; ++i)
            editor.addRow(QString::number(i));
        fill(editor, {5, 6});
    }
};
}  // namespace

// The reference case: a nested loop read over two columns announces the whole
// replacement in order and writes itself back in the canonical form.
TEST(MacroTextTest, NestedLoopEntryAnnouncesEveryChangeInOrder)
{
    PlainEditor plain;
    SignalLog log(plain.editor);
    enterText(plain.editor, "[ 0 [ 1 2 ]2 3 ]");
    // The two old columns shrink to one, which is changed in place, and the rest are added after
    // it. Loops follow once their columns exist, the outer before the inner, and the release comes
    // last even when there is none.
    EXPECT_EQ(log.take(), QStringList({"removed", "changed 0 0", "added 1 1", "added 2 2", "added 3 3", "cleared",
                                       "loopAdded 0 3 1", "loopAdded 1 2 2", "release 0 -1"}));
    EXPECT_EQ(plain.editor.lineEdit()->text(), "[ 0 [ 1 2 ]2 3 ] ");
    EXPECT_EQ(plain.editor.getSequenceLength(), 4);
    emit plain.editor.lineEdit()->editingFinished();  // focus leaving an untouched line
    EXPECT_TRUE(log.take().isEmpty());
}

TEST(MacroTextTest, SideBySideLoopsAreAnnouncedRightToLeft)
{
    const auto reading = readMacroText("[ 0 ] [ 1 ]2", numberRules(16));
    ASSERT_TRUE(reading);
    // Loops are listed in the order their brackets close and announced from the back, which for
    // nested loops means the outer one first.
    ASSERT_EQ(reading->closedLoops.size(), 2u);
    EXPECT_EQ(reading->closedLoops[1], (MacroLoop{1, 1, 2}));  // announced first
    EXPECT_EQ(reading->closedLoops[0], (MacroLoop{0, 0, 1}));
}

TEST(MacroTextTest, InvalidTextsAreRefusedAndTheWrittenFormComesBack)
{
    // A written count must be 2 or more, a loop needs a column and both brackets, and a release
    // mark needs a column after it and may appear once. With 16 rows, 16 and -1 lie just outside
    // the range.
    for (const char* text : {"0 [ 1 ]1", "0 [ 1 ]0", "0 ]", "[ ]", "[ 0", "0 |", "| 0 | 1", "3_", "x", "16", "-1"}) {
        EXPECT_FALSE(readMacroText(text, numberRules(16))) << text;
    }
    PlainEditor plain;
    SignalLog log(plain.editor);
    enterText(plain.editor, "[ 0");
    enterText(plain.editor, "");
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(plain.editor.lineEdit()->text(), "5 6 ");
}

TEST(MacroTextTest, ReleaseMarksAreReadOnlyWhenTheirTypeIsPermitted)
{
    struct Case
    {
        const char* text;
        int permitted;
        int type;  // -1: refused
    };
    // The permitted types are bits: 1 allows |, 2 allows / and 4 allows :, so 7 takes all three
    // marks and 3 refuses the last.
    for (const Case& c : {Case{"| 0 1", 1, FIXED_RELEASE}, Case{"| 0 1", 2, -1}, Case{"/ 0 1", 1, -1},
                          Case{"0 / 1", 2, ABSOLUTE_RELEASE}, Case{"0 : 1", 7, RELATIVE_RELEASE}, Case{": 0", 3, -1}}) {
        const auto reading = readMacroText(c.text, numberRules(16, 0, c.permitted));
        if (c.type < 0) {
            EXPECT_FALSE(reading) << c.text;
        } else {
            ASSERT_TRUE(reading) << c.text;
            EXPECT_EQ(reading->release.getType(), c.type) << c.text;
        }
    }
    MacroSequence seq;
    seq.columns = {{0, -1, {}}, {1, -1, {}}, {2, -1, {}}, {3, -1, {}}};
    seq.loops = {{0, 1, 2}};
    seq.release = InstrumentSequenceRelease(FIXED_RELEASE, 2);
    // The mark stands before the release's first column, and a loop's count is written only when
    // it is above 1.
    EXPECT_EQ(writeMacroText(seq, numberRules(16)), "[ 0 1 ]2 | 2 3 ");
    seq.release = InstrumentSequenceRelease(RELATIVE_RELEASE, 3);
    EXPECT_EQ(writeMacroText(seq, numberRules(16)), "[ 0 1 ]2 2 : 3 ");
}

// A pitch editor writes row - 127; ranges take the offset off like single values.
TEST(MacroTextTest, ValueOffsetAppliesToValuesAndRanges)
{
    // Rows 0 to 254 are written as -127 to 127, so a number n is read as row n + 127; -128 and 128
    // would be rows -1 and 255.
    const MacroTokenRules pitch = numberRules(255, -127);
    auto reading = readMacroText("0 1 2", pitch);
    ASSERT_TRUE(reading);
    EXPECT_EQ(rowsOf(*reading), (std::vector<int>{127, 128, 129}));
    EXPECT_FALSE(readMacroText("-128", pitch));
    EXPECT_FALSE(readMacroText("128", pitch));
    reading = readMacroText("0_10_4 10 _ 0 _ -5", pitch);
    ASSERT_TRUE(reading);
    // 0_10_4 gives 0, 4, 8 and then its end 10, though the step would jump past it. The second
    // range falls from 10 over 5 to 0; spaces around the underscores don't matter.
    EXPECT_EQ(rowsOf(*reading), (std::vector<int>{127, 131, 135, 137, 137, 132, 127}));
    EXPECT_FALSE(readMacroText("0_128", pitch));
    EXPECT_FALSE(readMacroText("0_10_-1", pitch));
    EXPECT_FALSE(readMacroText("3_3", pitch));
}

TEST(MacroTextTest, PanLettersAndRangesCoverAllFourValues)
{
    PanMacroEditor pan;
    fill(pan, {3});
    enterText(pan, "nrlc");
    ASSERT_EQ(pan.getSequenceLength(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pan.getSequenceAt(i), i);
    EXPECT_EQ(pan.lineEdit()->text(), "n r l c ");
    enterText(pan, "c");
    EXPECT_EQ(pan.lineEdit()->text(), "c ");
    // Ranges take numbers even where single values are letters. The line was cut to one column
    // before, so the four letters can only come from this range.
    enterText(pan, "0_3");
    EXPECT_EQ(pan.lineEdit()->text(), "n r l c ");
    enterText(pan, "C");  // letters are case-sensitive
    EXPECT_EQ(pan.lineEdit()->text(), "n r l c ");
}

TEST(MacroTextTest, ToneNoiseTokens)
{
    ToneNoiseMacroEditor tn;
    fill(tn, {0});
    // Both orders of t and n are read, and a period before t alone is dropped. With tone and noise
    // the value is 33 plus the period, 33 + 12 = 45; noise alone is 1 plus the period, 31 + 1 =
    // 32.
    enterText(tn, "12nt 3t u 0n 31n 5tn");
    std::vector<int> values;
    for (int i = 0; i < tn.getSequenceLength(); ++i)
        values.push_back(tn.getSequenceAt(i));
    EXPECT_EQ(values, (std::vector<int>{45, 0, 65, 1, 32, 38}));
    EXPECT_EQ(tn.lineEdit()->text(), "12tn t u 0n 31n 5tn ");
    enterText(tn, "32n");
    EXPECT_EQ(tn.getSequenceLength(), 6);  // refused
    enterText(tn, "7");
    EXPECT_EQ(tn.getSequenceLength(), 6);  // a bare number is no token
}

TEST(MacroTextTest, ArpeggioWritesOffsetsOrFixedNotes)
{
    ArpeggioMacroEditor arp;
    fill(arp, {48, 0});
    EXPECT_EQ(arp.lineEdit()->text(), "0 -48 ");
    // Offsets are counted from row 48, so -48 and 47 are the outermost rows 0 and 95, and 48 would
    // be row 96.
    enterText(arp, "-48 47");
    EXPECT_EQ(arp.getSequenceAt(0), 0);
    EXPECT_EQ(arp.getSequenceAt(1), 95);
    enterText(arp, "48");
    EXPECT_EQ(arp.getSequenceLength(), 2);

    arp.setSequenceType(FIXED_SEQUENCE);
    fill(arp, {49});
    EXPECT_EQ(arp.lineEdit()->text(), "C#4 ");
    // A note is octave times 12 plus its step: B-7 is 7 * 12 + 11 = 95, and C-8 would be 96. The
    // two valid notes before it are refused along with it.
    enterText(arp, "C-0 B-7 C-8");  // octaves 0 to 7 only
    EXPECT_EQ(arp.getSequenceAt(0), 49);
    enterText(arp, "C-0 B-7 0_2");  // fixed ranges count notes from 0
    ASSERT_EQ(arp.getSequenceLength(), 5);
    EXPECT_EQ(arp.getSequenceAt(1), 95);
    EXPECT_EQ(arp.getSequenceAt(4), 2);
    EXPECT_EQ(arp.lineEdit()->text(), "C-0 B-7 C-0 C#0 D-0 ");
}

// Rewriting a line keeps what a column carried when its value stays: SSG sub-data
// would otherwise be lost at every Enter.
TEST(MacroTextTest, UnchangedColumnsKeepTheirTextAndSubdata)
{
    PlainEditor plain;
    plain.editor.setSubdataAt(0, 0x10203);
    plain.editor.setTextAt(0, "1/2");
    plain.editor.setSubdataAt(1, 77);
    // Column 0 keeps its 5 and so what it carried; column 1 changes from 6 to 7 and loses its 77;
    // column 2 is new. Both of these end with -1, no sub-data.
    enterText(plain.editor, "5 7 8");
    EXPECT_EQ(plain.editor.getSequenceSubdataAt(0), 0x10203);
    EXPECT_EQ(plain.editor.sequence().columns[0].text, "1/2");
    EXPECT_EQ(plain.editor.getSequenceSubdataAt(1), -1);
    EXPECT_EQ(plain.editor.getSequenceSubdataAt(2), -1);
}
