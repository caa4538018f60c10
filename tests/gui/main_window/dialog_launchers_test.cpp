/*
 * Checks the object that opens the main window's tool windows and the dialogs that change the
 * whole song. The fixture builds the list commands, the module files and then the launchers, each
 * resting on the ones before, and begins each test with a new module and an empty `calls`. Tool
 * windows are looked up as children of the window, while modal dialogs get answers queued
 * beforehand. The outcome is read from the controller, the form and the recorded hooks.
 */
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/bookmark_manager_form.hpp"
#include "gui/dialogs/comment_edit_dialog.hpp"
#include "gui/dialogs/effect_list_dialog.hpp"
#include "gui/dialogs/groove_settings_dialog.hpp"
#include "gui/dialogs/key_signature_manager_form.hpp"
#include "gui/main_window/dialog_launchers.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/module_file_commands.hpp"
#include "gui/main_window/form_widgets.hpp"
#include "gui/main_window/topic_class_fixture.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"

namespace
{
using Calls = std::vector<std::string>;

/// The dialog launchers on the form, over the module files and the instrument list, with
/// the window's hooks recorded; the history question is answered by `cleanUpAnswer`.
class DialogLaunchersTest : public TopicClassTest
{
protected:
    void SetUp() override
    {
        TopicClassTest::SetUp();
        // The objects below need what the base SetUp made, and a fatal failure there does not stop
        // this function by itself.
        if (HasFatalFailure()) return;
        list = std::make_unique<InstrumentListCommands>(form_widgets::instrumentListWidgets(form), *controller, config,
                                                        *undoStack, forms, *menuRules, window, recordingHooks());
        files = std::make_unique<ModuleFileCommands>(form_widgets::moduleFileWidgets(form), *controller, config,
                                                     *undoStack, *list, *menuRules, window, recordingHooks());
        files->newModule();
        MainWindowHooks hooks = recordingHooks();
        // The returned value decides whether the song-wide change goes on: false stands for a user
        // who declines.
        hooks.startCleanUp = [this](const QString& question) {
            calls.push_back("startCleanUp " + question.toStdString());
            return cleanUpAnswer;
        };
        hooks.finishCleanUp = [this] { calls.emplace_back("finishCleanUp"); };
        launchers = std::make_unique<DialogLaunchers>(form_widgets::dialogLauncherWidgets(form), controller, config,
                                                      palette, *files, *list, window, std::move(hooks));
        // The setup may have run hooks itself; the tests should see only the calls they cause.
        calls.clear();
    }

    void TearDown() override
    {
        // Taken down in reverse order of building, so nothing outlives an object it refers to.
        launchers.reset();
        files.reset();
        list.reset();
    }

    // Read when the hook runs and not when it is set, so a test can change the answer after SetUp.
    bool cleanUpAnswer = true;
    std::unique_ptr<InstrumentListCommands> list;
    std::unique_ptr<ModuleFileCommands> files;
    std::unique_ptr<DialogLaunchers> launchers;
};
}  // namespace

TEST_F(DialogLaunchersTest, ManagersAndTheWelcomeBoxExistFromTheStartAndOtherToolWindowsOnDemand)
{
    EXPECT_NE(window.findChild<QMessageBox*>(), nullptr);
    // The box is a child of the window, and the launchers hand out that same object.
    EXPECT_EQ(&launchers->welcomeBox(), window.findChild<QMessageBox*>());
    EXPECT_EQ(launchers->welcomeBox().windowTitle(), "Welcome");
    EXPECT_EQ(launchers->welcomeBox().textFormat(), Qt::RichText);
    EXPECT_FALSE(launchers->bookmarks().isVisible());
    EXPECT_EQ(window.findChild<EffectListDialog*>(), nullptr);
    EXPECT_EQ(window.findChild<CommentEditDialog*>(), nullptr);

    launchers->showEffectList();
    // The second call must bring back the window that is there instead of making another.
    launchers->showEffectList();
    EXPECT_EQ(window.findChildren<EffectListDialog*>().size(), 1);
    launchers->showComments();
    auto* comments = window.findChild<CommentEditDialog*>();
    ASSERT_NE(comments, nullptr);
    // A comment window that is already open takes over the new text.
    launchers->followModuleComment("loaded");
    EXPECT_EQ(comments->findChild<QPlainTextEdit*>()->toPlainText(), "loaded");
    launchers->showBookmarkManager();
    EXPECT_TRUE(launchers->bookmarks().isVisible());
    launchers->closeToolWindows();
    EXPECT_FALSE(launchers->bookmarks().isVisible());
    // None of these windows may touch playback or the histories.
    EXPECT_TRUE(calls.empty());
}

TEST_F(DialogLaunchersTest, AManagersJumpMovesTheCursorOnlyWithinTheSongAndWhileStopped)
{
    // Steps run from 0 to this size minus one, so the size itself is the first step out of range.
    const int steps = static_cast<int>(controller->getPatternSizeFromOrderNumber(0, 0));
    struct Case
    {
        const char* name;
        int order, step;
        bool playing;
        bool moves;
    };
    const Case cases[] = {
        {"inside the song", 0, 5, false, true},
        {"an order after the last", 1, 0, false, false},
        {"a step after the pattern's last", 0, steps, false, false},
        {"a negative step", 0, -1, false, false},
        {"while a song plays", 0, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.playing) controller->playSong();
        // Read after playback has started, so a move made by the start itself is not blamed on the
        // jump. The first case leaves the cursor at step 5, and the later ones compare with the
        // position they find.
        const int orderBefore = controller->getCurrentOrderNumber();
        const int stepBefore = controller->getCurrentStepNumber();
        // Emitting the manager's signal asks for the jump without needing a bookmark in its list.
        emit launchers->bookmarks().positionJumpRequested(c.order, c.step);
        EXPECT_EQ(controller->getCurrentOrderNumber(), c.moves ? c.order : orderBefore);
        EXPECT_EQ(controller->getCurrentStepNumber(), c.moves ? c.step : stepBefore);
        // Keeps a playing case from leaking into the next one.
        controller->stopPlayback();
    }
}

TEST_F(DialogLaunchersTest, ADeclinedHistoryQuestionKeepsTheSongAndAnAcceptedOneEmptiesTheHistories)
{
    cleanUpAnswer = false;
    // The dialog is accepted in both halves, so only the answer to the history question differs.
    dialogs.answerWith(QDialog::Accepted);  // the transpose dialog, at its defaults
    launchers->transposeSong();
    // No "finishCleanUp" follows: a declined question ends the transposition there.
    EXPECT_EQ(calls, (Calls{"startCleanUp Do you want to transpose a song?"}));

    cleanUpAnswer = true;
    calls.clear();
    dialogs.answerWith(QDialog::Accepted);
    launchers->transposeSong();
    EXPECT_EQ(calls, (Calls{"startCleanUp Do you want to transpose a song?", "finishCleanUp"}));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(DialogLaunchersTest, NewGroovesStopPlaybackAndSetTheGrooveBoxsRange)
{
    dialogs.answer([](QDialog& dialog) {
        // A cast to a reference throws if another kind of dialog opens, so a wrong one cannot pass
        // unnoticed.
        auto& grooves = dynamic_cast<GrooveSettingsDialog&>(dialog);
        grooves.setGrooves({{6, 6}, {4, 8}, {3, 3}});
        return int(QDialog::Accepted);
    });
    launchers->editGrooves();
    EXPECT_EQ(controller->getGrooveCount(), 3u);
    // The box counts from 0: three grooves give 0 to 2.
    EXPECT_EQ(form.grooveSpinBox->maximum(), 2);
    // Playback is stopped, but there is no "startCleanUp": new grooves ask no history question.
    EXPECT_EQ(calls, (Calls{"stopPlayback"}));
    EXPECT_TRUE(files->isModified());
    EXPECT_EQ(dialogs.unexpected(), 0);
}
