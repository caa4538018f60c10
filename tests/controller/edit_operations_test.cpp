// The controller's edit operations: what each passes to its command (note entry,
// typed volumes, the cutting of pasted blocks), and that a refused edit leaves
// both the module and the history as they were.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controller/command_test_fixture.hpp"
#include "controller/controller_test_support.hpp"
#include "playback/note_pitch.hpp"

namespace
{
using namespace controller_test;
using Rows = HalvorQuintet::CellRows;

using command_test::fmTrack;
using command_test::ssgTrack;

NotePitch pitch(int octave, int note)
{
    NotePitch p;
    p.octave = octave;
    p.note = note;
    return p;
}

class EditOperationsTest : public ControllerTest
{
protected:
    std::size_t recorded() { return Access::history(*core).getUndoCount(); }
    std::string state() { return command_test::snapshot(song()); }

    // After this call FM volumes are stored as 127 minus the volume shown, so 100 is stored as 27;
    // SSG volumes are stored as shown.
    void reverseFMVolumes()
    {
        config->setReverseFMVolumeOrder(true);
        core->changeConfiguration(config);
    }
};

TEST_F(EditOperationsTest, ANoteTakesTheCurrentInstrumentOnlyWhereItCanSound)
{
    instruments().createInstrument(2, InstrumentType::FM, "fm");
    instruments().createInstrument(3, InstrumentType::SSG, "ssg");
    struct Case
    {
        const char* name;
        int track;
        int current;
        bool instrumentMask;
        int written;
    };
    // An instrument is written where it exists and its type matches the track's sound source;
    // otherwise the field is cleared to -1. With the mask set the field is left alone, which is
    // why the last case expects 7.
    const Case cases[] = {
        {"an FM instrument on an FM track", fmTrack, 2, false, 2},
        {"an SSG instrument on an FM track", fmTrack, 3, false, -1},
        {"an empty instrument number", fmTrack, 9, false, -1},
        {"no current instrument", ssgTrack, -1, false, -1},
        {"the SSG instrument on an SSG track", ssgTrack, 3, false, 3},
        {"a masked instrument", ssgTrack, 3, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker 7 is set afresh for each case, so a cleared field (-1) can be told from an
        // untouched one.
        step(c.track, 0, 1).setInstrumentNumber(7);
        core->setCurrentInstrument(c.current);
        core->setStepNote(0, c.track, 0, 1, pitch(3, 4), c.instrumentMask, true);
        EXPECT_EQ(step(c.track, 0, 1).getNoteNumber(), 40);
        EXPECT_EQ(step(c.track, 0, 1).getInstrumentNumber(), c.written);
    }
}

TEST_F(EditOperationsTest, NotesAreNormalisedIntoTheEightOctaves)
{
    // The key is octave * 12 + note, clamped to 0..95: octave -1, note 5 gives -7 and so 0; octave
    // 8, note 2 gives 98 and so 95. A note above 11 carries into the next octave: 4 * 12 + 14 =
    // 62.
    const struct
    {
        NotePitch note;
        int key;
    } cases[] = {{pitch(-1, 5), 0}, {pitch(8, 2), 95}, {pitch(7, 11), 95}, {pitch(0, 0), 0}, {pitch(4, 14), 62}};
    for (const auto& c : cases) {
        core->setStepNote(0, fmTrack, 0, 0, c.note, true, true);
        EXPECT_EQ(step(fmTrack, 0, 0).getNoteNumber(), c.key);
    }
    EXPECT_THROW(core->setStepNote(0, 16, 0, 0, pitch(4, 0), true, true), std::out_of_range);
    EXPECT_EQ(recorded(), 5u);
}

TEST_F(EditOperationsTest, ANotesVolumeIsTheCurrentOneReversedOnFMTracks)
{
    reverseFMVolumes();
    core->setCurrentVolume(100);
    core->setStepNote(0, fmTrack, 0, 0, pitch(4, 0), true, false);
    EXPECT_EQ(step(fmTrack, 0, 0).getVolume(), 27);
    core->setCurrentVolume(12);
    core->setStepNote(0, ssgTrack, 0, 0, pitch(4, 0), true, false);
    EXPECT_EQ(step(ssgTrack, 0, 0).getVolume(), 12);
}

TEST_F(EditOperationsTest, ATypedVolumeBecomesTheCurrentVolumeAsShown)
{
    reverseFMVolumes();
    EXPECT_EQ(core->setStepVolume(0, fmTrack, 0, 2, 7, false), 7);
    EXPECT_EQ(step(fmTrack, 0, 2).getVolume(), 120);
    // The second digit is folded into the volume as shown, not into the stored 120: 7 then 0xF
    // gives 0x7F, stored as 127 - 127 = 0. Both digits share one command, hence the count of 1.
    EXPECT_EQ(core->setStepVolume(0, fmTrack, 0, 2, 0xF, true), 0x7F);
    EXPECT_EQ(step(fmTrack, 0, 2).getVolume(), 0);
    EXPECT_EQ(core->getCurrentVolume(), 0x7F);
    EXPECT_EQ(recorded(), 1u);

    EXPECT_EQ(core->setStepVolume(0, ssgTrack, 0, 2, 0xC, false), 0xC);
    EXPECT_EQ(step(ssgTrack, 0, 2).getVolume(), 0xC);
    // The refused volume 1 must not become the current one, so the 0xC typed before remains.
    EXPECT_THROW(core->setStepVolume(0, 16, 0, 2, 1, false), std::out_of_range);
    EXPECT_EQ(core->getCurrentVolume(), 0xC);
}

TEST_F(EditOperationsTest, TwoTypedDigitsAreUndoneTogether)
{
    step(fmTrack, 0, 4).setInstrumentNumber(6);
    core->setInstrumentInStep(0, fmTrack, 0, 4, 1, false);
    core->setInstrumentInStep(0, fmTrack, 0, 4, 2, true);
    EXPECT_EQ(step(fmTrack, 0, 4).getInstrumentNumber(), 18);
    core->undo();
    EXPECT_EQ(step(fmTrack, 0, 4).getInstrumentNumber(), 6);

    // 1 then 0xA is 0x1A = 26. The used counts have to follow the order cell: pattern 0 falls to 0
    // and returns to 1 on undo, while pattern 26 is released again.
    core->setPatternToOrder(0, 3, 0, 1, false);
    core->setPatternToOrder(0, 3, 0, 0xA, true);
    EXPECT_EQ(song().getTrack(3).getOrderCell(0).patternNumber, 26);
    EXPECT_EQ(song().getTrack(3).getPattern(0).getUsedCount(), 0);
    core->undo();
    EXPECT_EQ(song().getTrack(3).getOrderCell(0).patternNumber, 0);
    EXPECT_EQ(song().getTrack(3).getPattern(0).getUsedCount(), 1);
    EXPECT_EQ(song().getTrack(3).getPattern(26).getUsedCount(), 0);
}

TEST_F(EditOperationsTest, PastedCellsAreCutToThePatternAndTheTracks)
{
    const Rows three = {{"1"}, {"2"}, {"3"}};
    // The pattern has 64 steps, so two of the three rows fit from step 62. From step 64 none do,
    // and the result is empty rather than an error.
    EXPECT_EQ(core->arrangePastedCells(0, 0, 0, 0, 62, three), (Rows{{"1"}, {"2"}}));
    EXPECT_TRUE(core->arrangePastedCells(0, 0, 0, 0, 64, three).empty());

    // The played length at the order is that of its shortest track.
    step(9, 0, 9).setEffectId(2, "0C");
    // 0C with value 0 ends the pattern at step 9, leaving steps 0 to 9 to play. A paste on track 0
    // from step 8 therefore keeps two rows, although that track's own pattern is longer.
    step(9, 0, 9).setEffectValue(2, 0);
    EXPECT_EQ(core->arrangePastedCells(0, 0, 0, 0, 8, three), (Rows{{"1"}, {"2"}}));

    // A track has 11 columns. From column 5 of the last track 11 - 5 = 6 cells remain; from column
    // 0 of track 14 two whole tracks give 22.
    const Rows wide = {std::vector<std::string>(30, "5")};
    const Rows cut = core->arrangePastedCells(0, 15, 5, 0, 0, wide);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut.front().size(), 6u);
    EXPECT_EQ(core->arrangePastedCells(0, 14, 0, 0, 0, wide).front().size(), 22u);

    // A try block is used because the message is compared too, which EXPECT_THROW cannot do. The
    // text is the one libstdc++'s vector::at gives for index 0 of an empty vector, and it must
    // match word for word.
    try {
        core->arrangePastedCells(0, 0, 0, 0, 0, Rows{});
        ADD_FAILURE() << "cells without rows were cut";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "vector::_M_range_check: __n (which is 0) >= this->size() (which is 0)");
    }

    // Cut to six cells, the row still puts "5" into effect id cells: no id, refused.
    EXPECT_THROW(core->pasteCopiedDataToPattern(0, 15, 5, 0, 0, wide), std::invalid_argument);
}

TEST_F(EditOperationsTest, EachPasteWritesTheCutBlock)
{
    using Paste = std::function<void(const Rows&)>;
    // Three rows from step 62 are cut to two by all four kinds of paste. The target steps are
    // empty, so mixing, overwriting and inserting give the same cells as a plain paste; the undo
    // in the loop empties them again for the next kind.
    const Paste pastes[] = {
        [&](const Rows& cells) { core->pasteCopiedDataToPattern(0, 1, 0, 0, 62, cells); },
        [&](const Rows& cells) { core->pasteMixCopiedDataToPattern(0, 1, 0, 0, 62, cells); },
        [&](const Rows& cells) { core->pasteOverwriteCopiedDataToPattern(0, 1, 0, 0, 62, cells); },
        [&](const Rows& cells) { core->pasteInsertCopiedDataToPattern(0, 1, 0, 0, 62, cells); },
    };
    for (const Paste& paste : pastes) {
        paste({{"10", "1"}, {"11", "2"}, {"12", "3"}});
        EXPECT_EQ(step(1, 0, 62).getNoteNumber(), 10);
        EXPECT_EQ(step(1, 0, 63).getNoteNumber(), 11);
        EXPECT_EQ(step(1, 0, 63).getInstrumentNumber(), 2);
        core->undo();
        EXPECT_FALSE(step(1, 0, 62).hasEvent());
    }
}

TEST_F(EditOperationsTest, PastedOrdersAreCutToTheSong)
{
    for (int order = 0; order < 3; ++order)
        song().insertOrderBelow(order);
    // The song has orders 0 to 3 and tracks 0 to 15, so from track 14, order 2 just a 2 by 2
    // corner of the block fits: 7, 8 and 10, 11. The row left over must not add an order.
    core->pasteCopiedDataToOrder(0, 14, 2, Rows{{"7", "8", "9"}, {"10", "11", "12"}, {"13", "14", "15"}});
    EXPECT_EQ(song().getTrack(14).getOrderCell(2).patternNumber, 7);
    EXPECT_EQ(song().getTrack(15).getOrderCell(3).patternNumber, 11);
    EXPECT_EQ(song().getOrderSize(), 4u);
    core->undo();
    EXPECT_EQ(song().getTrack(15).getOrderCell(3).patternNumber, 3);
}

TEST_F(EditOperationsTest, ARefusedEditLeavesTheModuleAndTheHistoryAlone)
{
    // One accepted edit comes first, so the history holds a command that a refused edit could
    // wrongly replace or drop; the undo at the end must still find it on top.
    core->setStepNote(0, fmTrack, 0, 0, pitch(4, 0), true, true);
    const std::string before = state();
    struct Case
    {
        const char* name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"a paste at the end of the pattern", [&] { core->pasteCopiedDataToPattern(0, 0, 0, 0, 64, Rows{{"1"}}); }},
        {"a paste of a bad cell",
         [&] {
             // The 1 is a valid note, but x is no instrument number. The note must not be left
             // behind, so one bad cell has to refuse the whole block.
             core->pasteMixCopiedDataToPattern(0, 0, 0, 0, 0, Rows{{"1", "x"}});
         }},
        {"a paste of orders past the song", [&] { core->pasteCopiedDataToOrder(0, 0, 1, Rows{{"1"}}); }},
        {"a paste of no orders", [&] { core->pasteCopiedDataToOrder(0, 0, 0, Rows{}); }},
        {"a step inserted at the end", [&] { core->insertStep(0, 0, 0, 64); }},
        {"the only order deleted", [&] { core->deleteOrder(0, 0); }},
        {"an echo buffer of 4", [&] { core->setEchoBufferAccess(0, 0, 0, 0, 4); }},
        {"an instrument at a used number",
         [&] {
             // The first add is undone, which brings the count back to 1. Number 1 is then taken
             // straight in the manager, past the history, so the last add must throw. The snapshot
             // holds no instruments, so "b" does not alter it.
             core->addInstrument(1, InstrumentType::FM, "a");
             core->undo();
             instruments().createInstrument(1, InstrumentType::FM, "b");
             core->addInstrument(1, InstrumentType::FM, "c");
         }},
        {"an order moved up from the top", [&] { core->moveOrder(0, 0, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_ANY_THROW(c.edit());
        EXPECT_EQ(state(), before);
        EXPECT_EQ(recorded(), 1u);
    }
    core->undo();
    EXPECT_FALSE(step(fmTrack, 0, 0).hasEvent());
}

TEST_F(EditOperationsTest, ValueChangesFollowTheReversedFMVolumes)
{
    reverseFMVolumes();
    step(fmTrack, 0, 0).setVolume(40);
    step(ssgTrack, 0, 0).setVolume(4);
    // Column 2 is the volume. Adding 1 raises the volume as shown: a stored 40 is shown as 87,
    // becomes 88 and is stored as 39, while the SSG volume simply goes from 4 to 5.
    core->changeValuesInPattern(0, fmTrack, 2, 0, 0, ssgTrack, 2, 0, 1);
    EXPECT_EQ(step(fmTrack, 0, 0).getVolume(), 39);
    EXPECT_EQ(step(ssgTrack, 0, 0).getVolume(), 5);
}

TEST_F(EditOperationsTest, SwappingInstrumentsReachesTheCurrentSongsSteps)
{
    instruments().createInstrument(1, InstrumentType::FM, "one");
    instruments().createInstrument(2, InstrumentType::FM, "two");
    // From here step() means the second song, since it follows the current song number. Song 0
    // holds the same instrument number in its step and must keep it, although the instruments
    // themselves are swapped.
    core->setCurrentSongNumber(module().addSong(SongType::STANDARD, "second"));
    step(fmTrack, 0, 0).setInstrumentNumber(1);
    song(0).getTrack(fmTrack).getPatternFromOrder(0).getStep(0).setInstrumentNumber(1);
    core->swapInstruments(1, 2, true);
    EXPECT_EQ(step(fmTrack, 0, 0).getInstrumentNumber(), 2);
    EXPECT_EQ(song(0).getTrack(fmTrack).getPatternFromOrder(0).getStep(0).getInstrumentNumber(), 1);
    EXPECT_EQ(instruments().getInstrumentName(2), "one");
}

TEST_F(EditOperationsTest, EveryOperationRecordsOneCommand)
{
    instruments().createInstrument(0, InstrumentType::FM, "zero");
    song().insertOrderBelow(0);
    // The order of the list matters, as later edits build on earlier ones: instruments 2 and 3 are
    // made before they are swapped and 3 is removed, and the order inserted at 1 makes the third
    // order that deleteOrder takes away.
    const std::function<void()> edits[] = {
        [&] { core->addInstrument(1, InstrumentType::SSG, "one"); },
        [&] { core->setInstrumentName(1, "renamed"); },
        [&] { core->cloneInstrument(2, 0); },
        [&] { core->deepCloneInstrument(3, 0); },
        [&] { core->swapInstruments(2, 3, false); },
        [&] { core->removeInstrument(3); },
        [&] { core->setStepNote(0, 0, 0, 0, pitch(4, 0), false, false); },
        [&] { core->setKeyOffToStep(0, 0, 0, 1); },
        [&] { core->eraseStep(0, 0, 0, 1); },
        [&] { core->setInstrumentInStep(0, 0, 0, 2, 3, false); },
        [&] { core->eraseInstrumentInStep(0, 0, 0, 2); },
        [&] { core->setStepVolume(0, 0, 0, 2, 3, false); },
        [&] { core->eraseVolumeInStep(0, 0, 0, 2); },
        [&] { core->setEffectIDInStep(0, 0, 0, 2, 1, "A", true, false); },
        [&] { core->eraseEffectInStep(0, 0, 0, 2, 1); },
        [&] { core->setEffectValueInStep(0, 0, 0, 2, 1, 4, 0, false); },
        [&] { core->eraseEffectValueInStep(0, 0, 0, 2, 1); },
        [&] { core->insertStep(0, 0, 0, 0); },
        [&] { core->deletePreviousStep(0, 0, 0, 1); },
        [&] { core->setEchoBufferAccess(0, 0, 0, 3, 1); },
        [&] { core->pasteCopiedDataToPattern(0, 0, 0, 0, 4, Rows{{"1"}}); },
        [&] { core->pasteMixCopiedDataToPattern(0, 0, 0, 0, 5, Rows{{"1"}}); },
        [&] { core->pasteOverwriteCopiedDataToPattern(0, 0, 0, 0, 6, Rows{{"1"}}); },
        [&] { core->pasteInsertCopiedDataToPattern(0, 0, 0, 0, 7, Rows{{"1"}}); },
        [&] { core->eraseSelectedCells(0, 0, 0, 0, 0, 1, 10, 3); },
        [&] { core->transposeNoteInPattern(0, 0, 0, 0, 1, 10, 1); },
        [&] { core->changeValuesInPattern(0, 0, 0, 0, 0, 1, 10, 10, 1); },
        [&] { core->replaceInstrumentInPattern(0, 0, 0, 0, 1, 10, 5); },
        [&] { core->expandPattern(0, 0, 0, 0, 0, 1, 10, 10); },
        [&] { core->shrinkPattern(0, 0, 0, 0, 0, 1, 10, 10); },
        [&] { core->interpolatePattern(0, 0, 0, 0, 0, 1, 10, 10); },
        [&] { core->reversePattern(0, 0, 0, 0, 0, 1, 10, 10); },
        [&] { core->setPatternToOrder(0, 0, 1, 5, false); },
        [&] { core->insertNewOrder(0, 1); },
        [&] { core->deleteOrder(0, 2); },
        [&] { core->pasteCopiedDataToOrder(0, 0, 0, Rows{{"4"}}); },
        [&] { core->duplicateOrder(0, 0); },
        [&] { core->moveOrder(0, 0, false); },
        [&] { core->clonePatterns(0, 0, 0, 1, 1); },
        [&] { core->cloneOrder(0, 0); },
    };
    std::size_t count = 0;
    for (const auto& edit : edits) {
        edit();
        EXPECT_EQ(recorded(), ++count);
    }
    for (std::size_t i = 0; i < count; ++i)
        core->undo();
    // A command that failed in undo would be dropped, so equal counts show that all of them
    // crossed over. Instrument 1 came from the first edit, so its absence shows the walk reached
    // the start. The second order was inserted outside the history and therefore stays.
    EXPECT_EQ(Access::history(*core).getRedoCount(), count);
    EXPECT_FALSE(instruments().getInstrumentSharedPtr(1));
    EXPECT_EQ(song().getOrderSize(), 2u);
}
}  // namespace
