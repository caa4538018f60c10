/*
 * Drives the module file commands straight on the form, without the full main window, and checks
 * what they leave in the fields, on disk and in the log of hook calls. The fixture builds the
 * instrument list's commands, hands them to the module commands and stores each status signal in a
 * string. The hooks and the songLoaded signal write into one shared log, so a test can compare
 * their order as well as their number. Message boxes and file dialogs are answered from queues, so
 * an answer has to be queued before the command that asks.
 */
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/module_file_commands.hpp"
#include "gui/main_window/form_widgets.hpp"
#include "gui/main_window/topic_class_fixture.hpp"
#include "settings/file_history.hpp"

namespace
{
using Calls = std::vector<std::string>;

/// The module file commands on the form, with the instrument list's commands beneath
/// them and every status text they send caught.
class ModuleFileCommandsTest : public TopicClassTest
{
protected:
    // The list commands must exist first, because the module commands are constructed with them.
    // The signals are connected before any test body runs, so the texts sent by the first
    // newModule() are already caught.
    void SetUp() override
    {
        TopicClassTest::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this check the
        // lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(files.isValid());
        list = std::make_unique<InstrumentListCommands>(form_widgets::instrumentListWidgets(form), *controller, config,
                                                        *undoStack, forms, *menuRules, window, recordingHooks());
        commands = std::make_unique<ModuleFileCommands>(form_widgets::moduleFileWidgets(form), *controller, config,
                                                        *undoStack, *list, *menuRules, window, recordingHooks());
        commands->connectModuleFields();
        commands->connectSongFields();
        ModuleFileCommands* sender = commands.get();
        QObject::connect(sender, &ModuleFileCommands::tickFrequencyTextChanged,
                         [this](const QString& text) { tickText = text; });
        QObject::connect(sender, &ModuleFileCommands::mixerTextChanged,
                         [this](const QString& text) { mixerText = text; });
        QObject::connect(sender, &ModuleFileCommands::songTypeTextChanged,
                         [this](const QString& text) { songTypeText = text; });
        QObject::connect(sender, &ModuleFileCommands::positionTextChanged,
                         [this](const QString& text) { positionText = text; });
        // Logged among the hook calls instead of in a flag, so that a second load would show up as
        // a count of 2.
        QObject::connect(sender, &ModuleFileCommands::songLoaded, [this] { calls.emplace_back("songLoaded"); });
    }

    // Takes things down in the reverse order of SetUp: the module commands were given the list, so
    // they go first. Doing it here also ends the connections while the text members are still
    // alive; those are declared after the commands and would otherwise be destroyed before them,
    // with the lambdas still pointing at them.
    void TearDown() override
    {
        commands.reset();
        list.reset();
    }

    QString path(const QString& name) const { return files.filePath(name); }
    // Qt keeps the "[*]" placeholder of the modified mark in windowTitle(), whether or not the
    // mark is shown. It is cut out of a copy so that titles compare the same in both states.
    QString shownTitle() const { return QString(window.windowTitle()).remove("[*]"); }

    std::unique_ptr<InstrumentListCommands> list;
    std::unique_ptr<ModuleFileCommands> commands;
    QTemporaryDir files;
    QString tickText, mixerText, songTypeText, positionText;
};
}  // namespace

TEST_F(ModuleFileCommandsTest, NewModuleRefreshesTheFieldsAndPausesOnlyTheStream)
{
    commands->newModule();  // not modified: no question
    // What the window is left with: playback stopped, the views drawing again, the stream
    // and the tick source running at the new module's rate, the song loaded once.
    const auto count = [this](const std::string& name) { return std::count(calls.begin(), calls.end(), name); };
    // Lower bounds are used where repeating a call does no harm, and equal counts where a call
    // must be undone by its partner: one freeze too many would leave the views dead.
    EXPECT_GE(count("stopPlayback"), 1);
    EXPECT_GE(count("freezeViews"), 1);
    EXPECT_EQ(count("unfreezeViews"), count("freezeViews"));
    EXPECT_EQ(count("resumeStream"), count("pauseStream"));
    EXPECT_EQ(count("startTicks"), count("stopTicks"));
    EXPECT_EQ(count("songLoaded"), 1);
    EXPECT_GE(count("fitOrderListWidth"), 1);
    // While the module is replaced under the frozen views only the stream is held.
    const auto frozen = std::find(calls.begin(), calls.end(), "freezeViews");
    // The search starts at the freeze, so the range is the first frozen stretch. If no freeze was
    // logged, both iterators are the end and the pauseStream check below fails instead of passing
    // on an empty range.
    const auto drawing = std::find(frozen, calls.end(), "unfreezeViews");
    EXPECT_NE(std::find(frozen, drawing, "pauseStream"), drawing);
    EXPECT_EQ(std::find(frozen, drawing, "stopTicks"), drawing);
    // Searches from the back for the last rate set, as earlier ones may belong to steps on the
    // way. rfind with position 0 tests whether the entry starts with the word, since the rate
    // follows it in the same string.
    const auto lastRate = std::find_if(calls.rbegin(), calls.rend(),
                                       [](const std::string& call) { return call.rfind("setTickFrequency", 0) == 0; });
    ASSERT_NE(lastRate, calls.rend());
    EXPECT_EQ(*lastRate, "setTickFrequency 60");
    EXPECT_EQ(shownTitle(), "Untitled [#0 Untitled] - HalvorQuintet");
    EXPECT_EQ(form.songComboBox->count(), 1);
    EXPECT_EQ(form.songComboBox->itemText(0), "#0 Untitled");
    EXPECT_EQ(tickText, "60Hz");
    EXPECT_EQ(mixerText, "PC-9821 with PC-9801-86");  // a new module's mixer
    EXPECT_EQ(songTypeText, "Standard");
    EXPECT_EQ(positionText, "00/00");
    // The same position is shown with two digits in hex and three in decimal. The setting is read
    // when the song is loaded, hence the loadSong() before the text is compared.
    config->setShowRowNumberInHex(false);
    commands->loadSong();
    EXPECT_EQ(positionText, "000/000");
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ModuleFileCommandsTest, SaveCheckAsksOnlyWhenModifiedAndCancelKeepsEverything)
{
    commands->newModule();
    QTest::keyClicks(form.modTitleLineEdit, "Tune");
    EXPECT_EQ(controller->getModuleTitle(), "Tune");
    EXPECT_TRUE(commands->isModified());
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(undoStack->count(), 0);  // no undoable command

    // Emptied here so that the empty log below proves that Cancel returns before a single hook is
    // called, not even the one that stops playback.
    calls.clear();
    dialogs.answerWith(QMessageBox::Cancel);
    commands->newModule();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen().back().text, "Save changes to Tune?");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(controller->getModuleTitle(), "Tune");

    dialogs.answerWith(QMessageBox::No);
    commands->newModule();
    EXPECT_EQ(controller->getModuleTitle(), "");
    EXPECT_FALSE(commands->isModified());
    EXPECT_FALSE(window.isWindowModified());

    // Away from the last save's point of the stack counts as modified.
    undoStack->push(new QUndoCommand());
    // The pushed command does nothing, but it moves the stack from index 0 to 1 while the clean
    // point stays at 0. That difference alone marks the module, and setClean() moves the clean
    // point to 1.
    EXPECT_TRUE(commands->isModified());
    undoStack->setClean();
    EXPECT_FALSE(commands->isModified());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ModuleFileCommandsTest, SaveAsAppendsTheExtensionAndOnlyTheFirstSaveAfterOpeningBacksUp)
{
    commands->newModule();
    // The name is typed without an extension, so the file checks below also show that ".hqm" was
    // added before writing.
    fileDialogs.answer({path("song")});
    ASSERT_TRUE(commands->saveAs());
    ASSERT_TRUE(QFileInfo::exists(path("song.hqm")));
    EXPECT_FALSE(QFileInfo::exists(path("song.hqm.bak")));  // nothing was there to back up
    EXPECT_EQ(shownTitle(), "song.hqm [#0 Untitled] - HalvorQuintet");
    EXPECT_EQ(commands->getModuleBaseName(), "song");
    ASSERT_EQ(commands->recentFiles()->size(), 1u);
    // canonicalFilePath() resolves links and gives an empty string for a file that does not exist,
    // so it can be asked for only after the save.
    EXPECT_EQ(commands->recentFiles()->at(0), QFileInfo(path("song.hqm")).canonicalFilePath());
    EXPECT_EQ(form.menu_Recent_Files->actions().size(), 3);

    commands->openModule(path("song.hqm"));
    ASSERT_TRUE(commands->save());
    EXPECT_TRUE(QFileInfo::exists(path("song.hqm.bak")));
    // Removing the backup makes a second one visible: if the next save backed up again, the file
    // would be back.
    ASSERT_TRUE(QFile::remove(path("song.hqm.bak")));
    ASSERT_TRUE(commands->save());
    EXPECT_FALSE(QFileInfo::exists(path("song.hqm.bak")));  // once per opening

    commands->clearRecentFiles();
    EXPECT_EQ(commands->recentFiles()->size(), 0u);
    EXPECT_EQ(form.menu_Recent_Files->actions().size(), 2);  // Clear and its separator
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ModuleFileCommandsTest, FailedOpenShowsWhyAndGoesOnWithANewModule)
{
    commands->newModule();
    // Set past the commands, so an empty title afterwards shows that the failed open did replace
    // the old module.
    controller->setModuleTitle("Before");
    calls.clear();
    dialogs.answerWith(QMessageBox::Ok);
    commands->openModule(path("missing.hqm"));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen().back().text,
              QString("Failed to load %1.\nCould not open the file.").arg(path("missing.hqm")));
    EXPECT_EQ(controller->getModuleTitle(), "");
    EXPECT_EQ(shownTitle(), "Untitled [#0 Untitled] - HalvorQuintet");
    EXPECT_EQ(commands->recentFiles()->size(), 0u);
    // The ticks stop around the whole replacement, then the samples are uploaded.
    ASSERT_GE(calls.size(), 5u);
    // The size check above keeps both slices inside the log. Only the two ends are compared, so
    // steps may be added in the middle without breaking the test.
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 2), (Calls{"freezeViews", "stopTicks"}));
    EXPECT_EQ(Calls(calls.end() - 4, calls.end()), (Calls{"startTicks", "stopPlayback", "stopTicks", "startTicks"}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "freezeViews"), 2);  // again for the new module
}

TEST_F(ModuleFileCommandsTest, MixerTypeGivesTheStatusText)
{
    struct Case
    {
        int type;
        const char* text;
    };
    const Case cases[] = {{0, "-"},
                          {1, "Custom"},
                          {2, "PC-9821 with PC-9801-86"},
                          {3, "PC-9821 with Speak Board"},
                          {4, "PC-88VA2"},
                          {5, "NEC PC-8801mkIISR"},
                          {6, ""}};
    for (const Case& c : cases) {
        controller->setModuleMixerType(c.type);
        // The marker tells an empty text that was sent from no text sent at all. Type 6 expects
        // "", which would pass by accident if the string simply started out empty.
        mixerText = "unchanged";
        commands->loadModule();
        EXPECT_EQ(mixerText, c.text) << c.type;
    }
}
