// Every model command of songs, patterns and orders, on a song full of varied
// data: the first redo changes the song, undo gives back exactly the song before,
// and a second redo exactly the song of the first.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/change_values_in_pattern_command.hpp"
#include "controller/clone_order_command.hpp"
#include "controller/clone_patterns_command.hpp"
#include "controller/delete_order_command.hpp"
#include "controller/delete_previous_step_command.hpp"
#include "controller/duplicate_order_command.hpp"
#include "controller/erase_cells_in_pattern_command.hpp"
#include "controller/erase_effect_in_step_command.hpp"
#include "controller/erase_effect_value_in_step_command.hpp"
#include "controller/erase_instrument_in_step_command.hpp"
#include "controller/erase_step_command.hpp"
#include "controller/erase_volume_in_step_command.hpp"
#include "controller/expand_pattern_command.hpp"
#include "controller/insert_order_below_command.hpp"
#include "controller/insert_step_command.hpp"
#include "controller/interpolate_pattern_command.hpp"
#include "controller/move_order_command.hpp"
#include "controller/paste_copied_data_to_order_command.hpp"
#include "controller/paste_copied_data_to_pattern_command.hpp"
#include "controller/paste_insert_copied_data_to_pattern_command.hpp"
#include "controller/paste_mix_copied_data_to_pattern_command.hpp"
#include "controller/paste_overwrite_copied_data_to_pattern_command.hpp"
#include "controller/replace_instrument_in_pattern_command.hpp"
#include "controller/reverse_pattern_command.hpp"
#include "controller/set_echo_buffer_access_command.hpp"
#include "controller/set_effect_id_to_step_command.hpp"
#include "controller/set_effect_value_to_step_command.hpp"
#include "controller/set_instrument_to_step_command.hpp"
#include "controller/set_key_off_to_step_command.hpp"
#include "controller/set_key_on_to_step_command.hpp"
#include "controller/set_pattern_to_order_command.hpp"
#include "controller/set_volume_to_step_command.hpp"
#include "controller/shrink_pattern_command.hpp"
#include "controller/transpose_note_in_pattern_command.hpp"
#include "controller/command_test_fixture.hpp"

namespace
{
using Factory = std::function<std::unique_ptr<AbstractCommand>(const std::shared_ptr<Module>&)>;

// One entry of the table that drives the parameterised test. A command needs a module, which
// exists only once a test runs, so the entry holds a function that builds the command instead of
// the command itself. The test creates and fills a module, calls the function and then runs redo
// and undo directly, without a history, so no merging of commands takes part.
struct Case
{
    const char* name;
    Factory make;
};

// Binds everything but the module. The arguments are captured by copy because the returned
// function is called long after this one has ended; references would dangle by then.
template <class Command, class... Args>
Factory factory(Args... args)
{
    return [=](const std::shared_ptr<Module>& module) { return std::make_unique<Command>(module, args...); };
}

/// A block to paste: cells of the song itself, from elsewhere in the pattern, so
/// that every value fits its column.
template <class Command>
Factory pasteFactory(int track, int column, int step)
{
    // The cells are read when the function is called, so the test must have filled the song first.
    // Source and target share track and column and differ in the step, 50 against the one given,
    // so that the paste brings in other data than what is already there.
    return [=](const std::shared_ptr<Module>& module) {
        const CellBlock cells = readCellStrings(module->getSong(0), 14, 3, track, column, 0, 50);
        return std::make_unique<Command>(module, 0, track, column, 0, step, cells);
    };
}

// A new command needs an entry here to be covered. Its arguments must really change the filled
// song, since the test fails on a command without effect, and its name must be unique because the
// test name is derived from it.
std::vector<Case> everyCommand()
{
    using Rows = PasteCopiedDataToOrderCommand::Rows;
    return {
        {"key on", factory<SetKeyOnToStepCommand>(0, 0, 0, 5, 30, false, 3, false, 50, true)},
        {"key off", factory<SetKeyOffToStepCommand>(0, 6, 0, 7)},
        {"erase step", factory<EraseStepCommand>(0, 9, 0, 8)},
        {"instrument", factory<SetInstrumentToStepCommand>(0, 1, 0, 9, 7, false)},
        {"erase instrument", factory<EraseInstrumentInStepCommand>(0, 1, 0, 12)},
        {"volume", factory<SetVolumeToStepCommand>(0, 15, 0, 10, 9, true, false)},
        {"erase volume", factory<EraseVolumeInStepCommand>(0, 15, 0, 3)},
        {"effect id", factory<SetEffectIDToStepCommand>(0, 2, 0, 11, 1, std::string("C"), true, false)},
        {"erase effect", factory<EraseEffectInStepCommand>(0, 3, 0, 12, 2)},
        {"effect value", factory<SetEffectValueToStepCommand>(0, 4, 0, 13, 0, 5, 2, false)},
        {"erase effect value", factory<EraseEffectValueInStepCommand>(0, 4, 0, 14, 3)},
        {"insert step", factory<InsertStepCommand>(0, 5, 0, 3)},
        {"delete previous step", factory<DeletePreviousStepCommand>(0, 5, 0, 10)},
        {"echo buffer", factory<SetEchoBufferAccessCommand>(0, 7, 0, 14, 2)},
        {"paste", pasteFactory<PasteCopiedDataToPatternCommand>(2, 4, 20)},
        {"paste mix", pasteFactory<PasteMixCopiedDataToPatternCommand>(2, 4, 20)},
        {"paste overwrite", pasteFactory<PasteOverwriteCopiedDataToPatternCommand>(2, 4, 20)},
        {"paste insert", pasteFactory<PasteInsertCopiedDataToPatternCommand>(2, 4, 20)},
        {"erase cells", factory<EraseCellsInPatternCommand>(0, 1, 3, 0, 2, 4, 6, 30)},
        {"transpose", factory<TransposeNoteInPatternCommand>(0, 0, 0, 10, 15, 63, 5)},
        {"change values", factory<ChangeValuesInPatternCommand>(0, 0, 0, 0, 0, 15, 10, 63, -16, true)},
        {"replace instrument", factory<ReplaceInstrumentInPatternCommand>(0, 0, 0, 0, 15, 63, 77)},
        {"expand", factory<ExpandPatternCommand>(0, 0, 5, 0, 3, 3, 2, 40)},
        {"shrink", factory<ShrinkPatternCommand>(0, 0, 5, 0, 3, 3, 2, 40)},
        {"interpolate", factory<InterpolatePatternCommand>(0, 0, 0, 0, 3, 15, 10, 40)},
        {"reverse", factory<ReversePatternCommand>(0, 0, 5, 0, 3, 3, 2, 40)},
        {"pattern to order", factory<SetPatternToOrderCommand>(0, 3, 1, 9, false)},
        {"insert order", factory<InsertOrderBelowCommand>(0, 1)},
        {"delete order", factory<DeleteOrderCommand>(0, 0)},
        {"paste orders", factory<PasteCopiedDataToOrderCommand>(0, 2, 1, Rows{{"5", "6"}, {"7", "0"}})},
        {"duplicate order", factory<DuplicateOrderCommand>(0, 0)},
        {"move order", factory<MoveOrderCommand>(0, 1, true)},
        {"clone patterns", factory<ClonePatternsCommand>(0, 0, 0, 2, 15)},
        {"clone order", factory<CloneOrderCommand>(0, 0)},
    };
}

// Takes its data from the table and builds a module of its own for every case, so no case sees the
// changes of another.
class UndoRedoCommandTest : public ::testing::TestWithParam<Case>
{};

// Comparing whole snapshots lets one test body serve every command, whatever part of the song it
// touches.
TEST_P(UndoRedoCommandTest, UndoRestoresTheSongAndRedoRepeatsTheFirstRedo)
{
    const auto module = std::make_shared<Module>();
    Song& song = module->getSong(0);
    command_test::fillSong(song, 64);
    // Several entries work on orders after the first, so two more are added. This has to come
    // before the snapshot, or the comparison with it would fail.
    song.insertOrderBelow(0);
    song.insertOrderBelow(1);
    const std::string before = command_test::snapshot(song);

    const std::unique_ptr<AbstractCommand> command = GetParam().make(module);
    // Making a command may read the song, as the paste entries do, but changing it is reserved for
    // the redo.
    EXPECT_EQ(command_test::snapshot(song), before) << "the constructor changed the song";
    command->redo();
    const std::string done = command_test::snapshot(song);
    // Without this check a command that does nothing would pass everything below.
    EXPECT_NE(done, before) << "the command changed nothing";
    command->undo();
    EXPECT_EQ(command_test::snapshot(song), before);
    // The second redo starts from the restored song and must reach the same result, so a command
    // may not use up or alter its own data in the first round.
    command->redo();
    EXPECT_EQ(command_test::snapshot(song), done);
    // A second undo shows that what was saved for undoing is still right after the repeated redo.
    command->undo();
    EXPECT_EQ(command_test::snapshot(song), before);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, UndoRedoCommandTest, ::testing::ValuesIn(everyCommand()),
                         [](const ::testing::TestParamInfo<Case>& testInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "key on" becomes "key_on".
                             std::string name = testInfo.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// A command must not keep the module alive by itself, and it has to check that the module still
// exists each time it runs.
TEST(ExpiredCommandTest, ACommandWhoseModuleIsGoneRefusesToRun)
{
    auto module = std::make_shared<Module>();
    // The function that built the command is a temporary and is gone after this line, so the local
    // pointer is the module's only owner.
    const std::unique_ptr<AbstractCommand> command = factory<SetKeyOffToStepCommand>(0, 0, 0, 0)(module);
    // Dropping the last owner destroys the module while the command lives on. Both directions must
    // then throw instead of reaching into freed memory.
    module.reset();
    EXPECT_THROW(command->redo(), std::logic_error);
    EXPECT_THROW(command->undo(), std::logic_error);
}
}  // namespace
