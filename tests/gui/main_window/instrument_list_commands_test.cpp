/*
 * Tests the instrument list's commands by calling them directly on a form, a controller and an
 * undo stack. An edit lands in two histories, the controller's and the Qt stack's, so the
 * fixture's undo and redo step both. Selection changes in the list are fed back to the commands,
 * which report the status text that tests read from `status`. What the commands ask of the window
 * is recorded by name in `calls`, and tests compare that with an expected sequence or clear it
 * between steps.
 */
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/form_widgets.hpp"
#include "gui/main_window/topic_class_fixture.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "instrument/instrument_adpcm.hpp"

namespace
{
using Calls = std::vector<std::string>;
// Calls are compared element by element, so the order counts: playback stops first, then the
// ticks, and the ticks start again last.
const Calls uploadCalls = {"stopPlayback", "stopTicks", "startTicks"};

/// The instrument list's commands on the form, with the list's selection wired to them
/// as the window wires it and the status text caught.
class InstrumentListCommandsTest : public TopicClassTest
{
protected:
    void SetUp() override
    {
        TopicClassTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so this check
        // keeps the code below from using a form or controller that was not made.
        if (HasFatalFailure()) return;
        commands =
            std::make_unique<InstrumentListCommands>(form_widgets::instrumentListWidgets(form), *controller, config,
                                                     *undoStack, forms, *menuRules, window, recordingHooks());
        // The commands are the context object, so the connection ends when they are destroyed. It
        // must exist before any test selects a row, or the status text would not follow.
        QObject::connect(form.instrumentList, &QListWidget::itemSelectionChanged, commands.get(),
                         [this] { commands->onSelectionChanged(); });
        QObject::connect(commands.get(), &InstrumentListCommands::statusTextChanged,
                         [this](const QString& text) { status = text; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Resetting the commands also ends their connection to the list, so later selection changes
    // while the form is taken down cannot reach them.
    void TearDown() override { commands.reset(); }

    /// Instruments of a module just loaded: made by the controller, listed without history.
    void makeModuleInstruments(const std::vector<int>& numbers, InstrumentType type = InstrumentType::FM)
    {
        for (const int number : numbers)
            controller->addInstrument(number, type, "Instrument " + std::to_string(number));
        // The controller already holds the instruments here, but the list does not show them.
        // Emptying the list first keeps rows of an earlier module from mixing with the new ones.
        commands->clearForNewModule();
        commands->addModuleInstruments();
        // Adding through the controller leaves entries in its history. Clearing both histories
        // makes later counts start at 0 and keeps the two level.
        undoStack->clear();
        controller->clearCommandHistory();
        commands->selectFirstInstrument();
    }

    std::vector<int> numbers() const
    {
        // The number comes from the item's data, because it differs from the row once there is a
        // gap: instruments 0, 1 and 5 sit on rows 0, 1 and 2.
        std::vector<int> result;
        for (int row = 0; row < form.instrumentList->count(); ++row)
            result.push_back(form.instrumentList->item(row)->data(Qt::UserRole).toInt());
        return result;
    }

    QStringList texts() const
    {
        QStringList result;
        for (int row = 0; row < form.instrumentList->count(); ++row)
            result << form.instrumentList->item(row)->text();
        return result;
    }

    // Takes one step back in both histories. Moving only one would leave the controller's
    // instruments and the list's rows describing different states.
    void undo()
    {
        controller->undo();
        undoStack->undo();
    }

    void redo()
    {
        controller->redo();
        undoStack->redo();
    }

    // The editor is the current item's widget, so this gives null when no rename is open on the
    // current row. Tests ask again after each step because a commit removes the editor.
    QLineEdit* renameEditor() const
    {
        return qobject_cast<QLineEdit*>(form.instrumentList->itemWidget(form.instrumentList->currentItem()));
    }

    std::unique_ptr<InstrumentListCommands> commands;
    QString status;
};
}  // namespace

TEST_F(InstrumentListCommandsTest, NewInstrumentTakesTheLowestFreeNumberAndItsRowWithoutTheWindow)
{
    // With an empty list there is no row to select, yet the status text must still be sent.
    commands->selectFirstInstrument();
    EXPECT_EQ(status, "No instrument");
    makeModuleInstruments({0, 1, 5});
    EXPECT_EQ(status, "Instrument: 00");
    EXPECT_EQ(undoStack->count(), 0);
    EXPECT_TRUE(calls.empty());  // the module's items come without an upload

    // The current track decides the instrument's type. With 0, 1 and 5 taken the lowest free
    // number is 2, and its row goes between 1 and 5 instead of at the end.
    controller->setCurrentTrack(firstTrackOf(SoundSource::FM));
    commands->addInstrumentForCurrentTrack();
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2, 5}));
    EXPECT_EQ(form.instrumentList->currentRow(), 2);
    EXPECT_EQ(form.instrumentList->item(2)->text(), "02: Instrument 2");
    EXPECT_EQ(status, "Instrument: 02");
    EXPECT_EQ(controller->getCurrentInstrumentNumber(), 2);
    EXPECT_EQ(undoStack->count(), 1);
    EXPECT_TRUE(form.actionRemove_Instrument->isEnabled());
    EXPECT_EQ(commands->findRowOfInstrument(5), 3);
    EXPECT_EQ(commands->findRowOfInstrument(7), 4);  // none: the item count

    controller->setCurrentTrack(firstTrackOf(SoundSource::RHYTHM));
    // No instrument can be made for a rhythm track, so the command must leave the list as it was.
    commands->addInstrumentForCurrentTrack();
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2, 5}));

    // No row carries number 7, so the list ends up with no current row and removal is disabled.
    commands->selectInstrument(7);
    EXPECT_EQ(form.instrumentList->currentRow(), -1);
    EXPECT_EQ(status, "No instrument");
    EXPECT_FALSE(form.actionRemove_Instrument->isEnabled());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(InstrumentListCommandsTest, SampleInstrumentsRewriteTheMemoryThroughTheWindowsHooks)
{
    struct Case
    {
        bool writeOnlyUsed;
        // What undoing the addition must record. Adding and redoing upload under both settings,
        // but undoing rewrites the memory only when it holds just the used samples.
        Calls onUndo;
    };
    for (const Case& c : {Case{true, uploadCalls}, Case{false, {}}}) {
        SCOPED_TRACE(c.writeOnlyUsed);
        config->setWriteOnlyUsedSamples(c.writeOnlyUsed);
        controller->makeNewModule();
        // No numbers are passed: the call only empties the list and both histories, so each round
        // starts at instrument 0.
        makeModuleInstruments({});
        calls.clear();

        // An FM instrument never touches the sample memory.
        controller->setCurrentTrack(firstTrackOf(SoundSource::FM));
        commands->addInstrumentForCurrentTrack();
        undo();
        redo();
        EXPECT_TRUE(calls.empty());

        controller->setCurrentTrack(firstTrackOf(SoundSource::ADPCM));
        commands->addInstrumentForCurrentTrack();
        EXPECT_EQ(calls, uploadCalls);  // at the push
        calls.clear();
        undo();
        EXPECT_EQ(calls, c.onUndo);
        calls.clear();
        redo();
        EXPECT_EQ(calls, uploadCalls);

        // A deep clone owns new samples; a shared clone does not.
        calls.clear();
        // Row 1 holds the ADPCM instrument, since the FM one took number 0. The shared clone then
        // becomes 2 and the deep clone 3.
        form.instrumentList->setCurrentRow(1);
        commands->cloneCurrentInstrument(false);
        EXPECT_TRUE(calls.empty());
        commands->cloneCurrentInstrument(true);
        EXPECT_EQ(calls, uploadCalls);
        EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(form.instrumentList->currentRow(), 1);  // clones leave the selection alone
        EXPECT_EQ(dialogs.unexpected(), 0);
    }
}

TEST_F(InstrumentListCommandsTest, RenameInPlaceCommitsChangesOnlyAndDropsWithItsItem)
{
    makeModuleInstruments({0, 1});
    commands->renameCurrentInstrument();
    ASSERT_NE(renameEditor(), nullptr);
    EXPECT_EQ(renameEditor()->text(), "Instrument 0");
    renameEditor()->setText("Lead");
    commands->renameCurrentInstrument();  // a second request commits
    EXPECT_EQ(texts(), (QStringList{"00: Lead", "01: Instrument 1"}));
    EXPECT_EQ(controller->getInstrument(0)->getName(), "Lead");
    EXPECT_EQ(renameEditor(), nullptr);
    ASSERT_EQ(undoStack->count(), 1);

    // Opening the editor and finishing without typing must not leave an undo step.
    commands->renameCurrentInstrument();
    commands->finishRenamingInstrument();
    EXPECT_EQ(undoStack->count(), 1);  // the same name pushes nothing

    form.instrumentList->setCurrentRow(1);
    commands->renameCurrentInstrument();
    renameEditor()->setText("Gone");
    // The open editor goes with its item, so "Gone" must neither be committed now nor reappear
    // when the removal is undone.
    commands->removeInstrument(1);
    EXPECT_EQ(numbers(), (std::vector<int>{0}));
    undo();
    EXPECT_EQ(texts(), (QStringList{"00: Lead", "01: Instrument 1"}));
    EXPECT_EQ(form.instrumentList->itemWidget(form.instrumentList->item(1)), nullptr);
    commands->finishRenamingInstrument();  // nothing left to finish
    EXPECT_EQ(controller->getInstrument(1)->getName(), "Instrument 1");
}

TEST_F(InstrumentListCommandsTest, SwapKeepsTheRowsNumbersAndUndoesThroughBothStacks)
{
    makeModuleInstruments({0, 1, 2, 3});
    // A drop of a row on itself is no edit, so nothing may reach the undo stack.
    commands->swapDroppedInstruments(2, 2);
    EXPECT_EQ(undoStack->count(), 0);
    // The instruments change places but the numbers stay with the rows: number 1 now names
    // "Instrument 3" and number 3 names "Instrument 1".
    commands->swapDroppedInstruments(3, 1);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(texts(), (QStringList{"00: Instrument 0", "01: Instrument 3", "02: Instrument 2", "03: Instrument 1"}));
    EXPECT_EQ(controller->getInstrument(1)->getName(), "Instrument 3");
    undo();
    EXPECT_EQ(texts(), (QStringList{"00: Instrument 0", "01: Instrument 1", "02: Instrument 2", "03: Instrument 3"}));
}

TEST_F(InstrumentListCommandsTest, CleanUpsRemoveWhatNoSongUses)
{
    makeModuleInstruments({0, 1, 2});
    controller->setInstrumentInStep(0, 0, 0, 0, 1, false);  // only instrument 1 is used
    commands->removeUnusedInstruments();
    EXPECT_EQ(numbers(), (std::vector<int>{1}));
    EXPECT_EQ(undoStack->count(), 2);  // one removal each; the caller resets the histories

    // Object names identify the actions independently of their visible labels, and "-" stands for
    // a separator, so the grouping is checked along with the order.
    const auto menu = commands->makeContextMenu();
    QStringList names;
    for (QAction* action : menu->actions())
        names << (action->isSeparator() ? QString("-") : action->objectName());
    EXPECT_EQ(names, (QStringList{"actionNew_Instrument", "actionNew_Drumki_t", "actionRemove_Instrument", "-",
                                  "actionRename_Instrument", "-", "actionClone_Instrument",
                                  "actionDeep_Clone_Instrument", "-", "actionLoad_From_File", "actionSave_To_File", "-",
                                  "actionImport_From_Bank_File", "actionExport_To_Bank_File", "-", "actionEdit"}));
}
