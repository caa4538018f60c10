#include "gui/pattern_editor/entry_fixture.hpp"
#include "gui/pattern_editor/pattern_clipboard_text.hpp"

namespace
{
using namespace pattern_editor_test;
namespace text = pattern_clipboard_text;

TEST(PatternClipboardText, DecodesOnlyWholeBlocks)
{
    struct Case
    {
        const char* text;
        int startColumn;
        text::CellTable cells;
    };
    const Case cases[] = {
        {"PATTERN_COPY:1,2,1,1,127", 1, {{"1", "127"}}},
        {"PATTERN_CUT:3,2,2,0A,3,--,-1", 3, {{"0A", "3"}, {"--", "-1"}}},
        {"PATTERN_COPY:0,2,1,48,5,", 0, {{"48", "5"}}},  // the groove dialog's final ","
        {"PATTERN_COPY:0,2,1,48", 0, {}},                // a cell missing
        {"PATTERN_COPY:0,2,1,48,5,6", 0, {}},            // one too many
        {"PATTERN_COPY:11,1,1,5", 0, {}},
        {"PATTERN_COPY:-1,1,1,5", 0, {}},
        {"PATTERN_COPY:0,0,1,", 0, {}},
        {"PATTERN_COPY:0,1,x,5", 0, {}},
        {"PATTERN_COPY:0,65536,65536,", 0, {}},  // width × rows wraps to 0 in 32 bits
        {"PATTERN_COPY:0,1", 0, {}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        const text::DecodedCells decoded = text::decodeCells(c.text);
        EXPECT_EQ(decoded.cells, c.cells) << c.text;
        if (!c.cells.empty()) {
            EXPECT_EQ(decoded.startColumn, c.startColumn) << c.text;
        }
    }
}

TEST(PatternClipboardText, FillRepeatsTheBlockOverWholeTracks)
{
    // Instrument and volume over two tracks from the instrument column: 21 columns.
    const text::CellTable filled = text::fillCells({{"5", "20"}}, 1, 21, 3);
    ASSERT_EQ(filled.size(), 3u);
    std::vector<std::string> expected{"5", "20"};
    for (const char* cell : {"--", "-1", "--", "-1", "--", "-1", "--", "-1", "-1"})
        expected.push_back(cell);  // the first track's effects, then the second's note
    expected.insert(expected.end(), {"5", "20", "--", "-1", "--", "-1", "--", "-1", "--", "-1"});
    for (const auto& row : filled)
        EXPECT_EQ(row, expected);
    // Rows repeat the block's rows; no width gives empty rows.
    const text::CellTable rows = text::fillCells({{"1"}, {"2"}}, 0, 1, 3);
    EXPECT_EQ(rows, (text::CellTable{{"1"}, {"2"}, {"1"}}));
    EXPECT_EQ(text::fillCells({{"1"}}, 0, 0, 2), (text::CellTable{{}, {}}));
}

TEST(PatternClipboardText, EffectBlocksMoveOnlyToAColumnOfTheirKind)
{
    EXPECT_EQ(text::pasteColumn(4, 8, 1), 8);  // value onto value
    EXPECT_EQ(text::pasteColumn(4, 7, 1), 4);  // value onto id
    EXPECT_EQ(text::pasteColumn(3, 9, 2), 9);  // id and value, fits
    EXPECT_EQ(text::pasteColumn(3, 9, 3), 3);  // would leave the track
    EXPECT_EQ(text::pasteColumn(4, 1, 1), 4);  // onto the instrument column
    EXPECT_EQ(text::pasteColumn(1, 3, 1), 1);  // not an effect block
}

class PatternClipboardTest : public PatternEntryFixture
{
protected:
    gui_test::FakeClipboard clipboard;

    int lastMirrorId() const
    {
        const QUndoCommand* last = undoStack->command(undoStack->index() - 1);
        return last ? last->id() : -1;
    }
    void selectCells(PatternCell from, PatternCell to) { panel->setSelectionArea(from, to); }
};

TEST_F(PatternClipboardTest, CopyWritesTheBlockWithItsColumnsAndRows)
{
    show();
    step(0, 0, 0).setNoteNumber(48);
    step(0, 0, 1).setEffectId(0, "0A");
    step(0, 0, 1).setEffectValue(0, 3);
    step(1, 0, 2).setInstrumentNumber(7);
    selectCells({0, 0, 0, 0}, {0, 0, 0, 0});
    panel->copySelectedCells();
    EXPECT_EQ(clipboard.text(), "PATTERN_COPY:0,1,1,48");
    selectCells({0, 0, 0, 3}, {0, 0, 0, 3});
    panel->copySelectedCells();
    EXPECT_EQ(clipboard.text(), "PATTERN_COPY:0,1,1,-1");
    selectCells({0, 3, 0, 1}, {0, 4, 0, 1});
    panel->copySelectedCells();
    EXPECT_EQ(clipboard.text(), "PATTERN_COPY:3,2,1,0A,3");

    // Track 1 hidden: a block from track 0 to track 2 still carries its 11 columns.
    editor->setVisibleTracks({0, 2, 3});
    selectCells({0, 0, 0, 2}, {1, 0, 0, 2});
    panel->copySelectedCells();
    const QStringList parts = clipboard.text().split(',');
    EXPECT_TRUE(clipboard.text().startsWith("PATTERN_COPY:0,23,1,"));
    ASSERT_EQ(parts.size(), 3 + 23);
    EXPECT_EQ(parts[3 + 11 + 1], "7");  // track 1's instrument
    EXPECT_EQ(depths(), std::make_pair(0, 0));

    // Without a selection nothing is copied.
    panel->onSelectPressed(0);
    clipboard.setText("other");
    panel->copySelectedCells();
    panel->cutSelectedCells();
    EXPECT_EQ(clipboard.text(), "other");
}

TEST_F(PatternClipboardTest, CutEmptiesTheBlockAndOneUndoRestoresIt)
{
    show();
    step(0, 0, 4).setInstrumentNumber(1);
    step(0, 0, 4).setVolume(0x7F);
    step(0, 0, 5).setVolume(9);
    selectCells({0, 1, 0, 4}, {0, 2, 0, 5});
    panel->cutSelectedCells();
    EXPECT_EQ(clipboard.text(), "PATTERN_CUT:1,2,2,1,127,-1,9");
    EXPECT_EQ(step(0, 0, 4).getInstrumentNumber(), -1);
    EXPECT_EQ(step(0, 0, 5).getVolume(), -1);
    EXPECT_EQ(depths(), std::make_pair(1, 1));
    EXPECT_EQ(lastMirrorId(), 46);
    undo();
    EXPECT_EQ(step(0, 0, 4).getInstrumentNumber(), 1);
    EXPECT_EQ(step(0, 0, 5).getVolume(), 9);
    EXPECT_EQ(depths(), std::make_pair(0, 0));

    // The cut text pastes like a copied one.
    goTo(1, 0, 0, 0);
    panel->onPastePressed();
    EXPECT_EQ(step(1, 0, 0).getInstrumentNumber(), 1);
    EXPECT_EQ(step(1, 0, 1).getVolume(), 9);
}

TEST_F(PatternClipboardTest, TheFourPastesWriteWhatTheirKindSays)
{
    struct Case
    {
        const char* name;
        void (*slot)(PatternEditorPanel&);
        int mirrorId;
        std::vector<int> instruments;  // steps 0 to 5 afterwards
    };
    const Case cases[] = {
        {"paste", [](PatternEditorPanel& p) { p.onPastePressed(); }, 45, {9, 8, -1, -1, 4, -1}},
        {"mix", [](PatternEditorPanel& p) { p.onPasteMixPressed(); }, 47, {3, 8, 4, -1, 4, -1}},
        {"overwrite", [](PatternEditorPanel& p) { p.onPasteOverwritePressed(); }, 58, {9, 8, 4, -1, 4, -1}},
        {"insert", [](PatternEditorPanel& p) { p.onPasteInsertPressed(); }, 59, {9, 8, -1, 3, -1, 4}},
    };
    show();
    for (const Case& c : cases) {
        for (int s = 0; s < 6; ++s)
            step(0, 0, s).setInstrumentNumber(-1);
        step(0, 0, 0).setInstrumentNumber(3);
        step(0, 0, 2).setInstrumentNumber(4);
        step(0, 0, 4).setInstrumentNumber(4);
        clipboard.setText("PATTERN_COPY:1,1,3,9,8,-1");
        goTo(0, 1, 0, 0);
        const int before = depths().first;
        c.slot(*panel);
        std::vector<int> instruments;
        for (int s = 0; s < 6; ++s)
            instruments.push_back(step(0, 0, s).getInstrumentNumber());
        EXPECT_EQ(instruments, c.instruments) << c.name;
        EXPECT_EQ(depths(), std::make_pair(before + 1, before + 1)) << c.name;
        EXPECT_EQ(lastMirrorId(), c.mirrorId) << c.name;
        EXPECT_EQ(cursor(), (PatternCell{0, 1, 0, 0})) << c.name;
    }
}

TEST_F(PatternClipboardTest, PasteModesChooseWhereTheBlockGoes)
{
    show();
    panel->onExpandEffectColumnPressed(0);
    panel->onExpandEffectColumnPressed(0);
    panel->onExpandEffectColumnPressed(0);

    // Cursor mode: an effect value block moves to the effect value column under the
    // cursor; on the instrument column it keeps the column it came from.
    config->setPasteMode(0);
    clipboard.setText("PATTERN_COPY:4,1,1,33");
    goTo(0, 8, 0, 0);
    panel->onPastePressed();
    EXPECT_EQ(step(0, 0, 0).getEffectValue(2), 33);
    goTo(0, 1, 0, 1);
    panel->onPastePressed();
    EXPECT_EQ(step(0, 0, 1).getEffectValue(0), 33);
    EXPECT_EQ(step(0, 0, 1).getInstrumentNumber(), -1);

    // Selection mode: at the selection's top-left corner, wherever the cursor is.
    config->setPasteMode(1);
    goTo(2, 0, 0, 20);
    selectCells({1, 0, 0, 10}, {1, 4, 0, 12});
    clipboard.setText("PATTERN_COPY:1,1,1,6");
    panel->onPastePressed();
    EXPECT_EQ(step(1, 0, 10).getInstrumentNumber(), 6);
    EXPECT_EQ(step(2, 0, 20).getInstrumentNumber(), -1);

    // Near the pattern's end only the rows that fit, past the last track only the
    // columns that fit.
    config->setPasteMode(0);
    panel->onSelectPressed(0);
    clipboard.setText("PATTERN_COPY:0,1,3,1,2,3");
    goTo(0, 0, 0, 62);
    panel->onPastePressed();
    EXPECT_EQ(step(0, 0, 62).getNoteNumber(), 1);
    EXPECT_EQ(step(0, 0, 63).getNoteNumber(), 2);
    clipboard.setText("PATTERN_COPY:0,12,1,10,-1,-1,--,-1,--,-1,--,-1,--,-1,11");
    goTo(15, 0, 0, 0);
    panel->onPastePressed();
    EXPECT_EQ(step(15, 0, 0).getNoteNumber(), 10);
}

TEST_F(PatternClipboardTest, FillRepeatsTheBlockOverTheSelection)
{
    show();
    config->setPasteMode(2);
    for (int s = 0; s < 4; ++s) {
        step(0, 0, s).setNoteNumber(40);
        step(0, 0, s).setEffectId(0, "0A");
        step(1, 0, s).setNoteNumber(41);
    }
    step(0, 0, 4).setInstrumentNumber(2);
    selectCells({0, 0, 0, 0}, {1, 10, 0, 3});
    clipboard.setText("PATTERN_COPY:1,2,1,5,20");
    panel->onPastePressed();
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(step(0, 0, s).getNoteNumber(), 40) << s;  // left of the paste column
        EXPECT_EQ(step(0, 0, s).getInstrumentNumber(), 5) << s;
        EXPECT_EQ(step(0, 0, s).getVolume(), 20) << s;
        EXPECT_EQ(step(0, 0, s).getEffectId(0), "--") << s;
        EXPECT_EQ(step(1, 0, s).getNoteNumber(), -1) << s;
        EXPECT_EQ(step(1, 0, s).getInstrumentNumber(), 5) << s;
        EXPECT_EQ(step(1, 0, s).getVolume(), 20) << s;
    }
    EXPECT_EQ(step(0, 0, 4).getInstrumentNumber(), 2);  // below the selection
    EXPECT_EQ(depths(), std::make_pair(1, 1));

    // Over a hidden track the fill reaches the selection's right edge by number.
    editor->setVisibleTracks({0, 2, 3});
    selectCells({0, 0, 0, 8}, {1, 0, 0, 8});
    clipboard.setText("PATTERN_COPY:0,1,1,30");
    panel->onPastePressed();
    EXPECT_EQ(step(0, 0, 8).getNoteNumber(), 30);
    EXPECT_EQ(step(1, 0, 8).getNoteNumber(), 30);
    EXPECT_EQ(step(2, 0, 8).getNoteNumber(), 30);
    EXPECT_EQ(step(3, 0, 8).getNoteNumber(), -1);
}

TEST_F(PatternClipboardTest, TextsThatDoNotFitPasteNothing)
{
    const char* texts[] = {
        "PATTERN_COPY:0,2,1,48",        // a cell missing
        "PATTERN_COPY:11,1,1,5",        // no such start column
        "PATTERN_COPY:0,65536,65536,",  // no cells at all
        "PATTERN_COPY:2,1,1,100",       // an FM volume onto an SSG track
        "PATTERN_COPY:3,1,1,ABC",       // an id of three characters
        "PATTERN_COPY:1,1,1,x",         // no number
        "PATTERN_COPY:0,1,1,96",        // beyond the highest note
        "some text",
    };
    show();
    for (int mode : {0, 2}) {
        config->setPasteMode(mode);
        for (const char* text : texts) {
            clipboard.setText(text);
            goTo(6, 0, 0, 5);
            selectCells({6, 0, 0, 5}, {6, 3, 0, 6});
            panel->onPastePressed();
            panel->onPasteMixPressed();
            panel->onPasteOverwritePressed();
            panel->onPasteInsertPressed();
            EXPECT_EQ(depths(), std::make_pair(0, 0)) << text << " mode " << mode;
            EXPECT_EQ(step(6, 0, 5).getVolume(), -1) << text;
            EXPECT_EQ(step(6, 0, 5).getNoteNumber(), -1) << text;
        }
    }
    // Jam mode pastes nothing either.
    clipboard.setText("PATTERN_COPY:0,1,1,5");
    core->toggleJamMode();
    panel->onPastePressed();
    core->toggleJamMode();
    EXPECT_EQ(depths(), std::make_pair(0, 0));
}
}  // namespace
