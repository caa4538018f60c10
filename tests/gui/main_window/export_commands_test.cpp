// The exports alone, over a plain widget and our own chip emulation: the order of the
// window's calls around an export, the MIDI calls dropped meanwhile, and that the tick
// source resumes however the export ends.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/export_commands.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/configuration.hpp"

namespace
{
// Clicking the button, rather than calling accept(), runs the dialog's own OK handling, which sets
// the result its caller reads afterwards. The dialog must hold a button box with an OK button.
void pressOk(QDialog& dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}
}  // namespace

class ExportCommandsTest : public ::testing::Test
{
protected:
    // The hooks record what the exports ask of the window into calls, so each test can compare the
    // whole order at once. The member initializers have already run here, so config and controller
    // exist when exports is built from them.
    ExportCommandsTest()
    {
        controller->makeNewModule();
        MainWindowHooks hooks;
        hooks.stopPlayback = [] {};
        hooks.stopTicks = [this] {
            calls.push_back("pause");
            // A MIDI note queued now arrives while the export runs; a timer of the window
            // fires then too.
            QMetaObject::invokeMethod(
                &midiReceiver, [this] { calls.push_back("midi during export"); }, Qt::QueuedConnection);
            // The timer can only fire if the export processes events while it works. runningSeen
            // therefore proves two things at once: events were handled during the export, and
            // isRunning() was true then.
            QTimer::singleShot(0, &window, [this] { runningSeen = exports->isRunning(); });
        };
        hooks.startTicks = [this] {
            // The two labels make the order visible: the tests expect plain "resume", so the
            // running state must be cleared before this hook is called.
            calls.push_back(exports->isRunning() ? "resume while running" : "resume");
            QMetaObject::invokeMethod(
                &midiReceiver, [this] { calls.push_back("midi after export"); }, Qt::QueuedConnection);
        };
        hooks.moduleBaseName = [] { return QString("tune"); };
        exports = std::make_unique<ExportCommands>(*controller, config, window, midiReceiver, std::move(hooks));
    }

    void answerSettingsWithOk()
    {
        dialogs.answer([](QDialog& dialog) {
            dialog.show();
            pressOk(dialog);
            dialog.hide();
            return dialog.result();
        });
    }

    // Order matters: controller is initialized from config, and exports comes last so that it is
    // destroyed first, while the window, the MIDI receiver and the call log its hooks use still
    // exist.
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> controller = std::make_shared<HalvorQuintet>(config);
    QWidget window;
    QObject midiReceiver;
    gui_test::ScriptedDialogs dialogs;
    gui_test::ScriptedFileDialogs fileDialogs;
    QTemporaryDir folder;
    std::vector<std::string> calls;
    bool runningSeen = false;
    std::unique_ptr<ExportCommands> exports;
};

TEST_F(ExportCommandsTest, AnExportPausesTheTickSourceAndDropsMidiCallsUntilItResumes)
{
    ASSERT_TRUE(folder.isValid());
    config->setWorkingDirectory(folder.path().toStdString());
    struct Case
    {
        const char* name;
        void (ExportCommands::*run)();
        const char* file;
        const char* magic;
    };
    const Case cases[] = {
        {"VGM", &ExportCommands::exportToVgm, "tune.vgm", "Vgm "},
        {"S98", &ExportCommands::exportToS98, "tune.s98", "S98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        runningSeen = false;
        // The record of file dialogs grows over both cases, so the check below counts from here
        // instead of from zero.
        const std::size_t asked = fileDialogs.calls().size();
        answerSettingsWithOk();
        fileDialogs.answer({folder.filePath(c.file)});
        (exports.get()->*c.run)();
        EXPECT_FALSE(exports->isRunning());
        EXPECT_TRUE(runningSeen);
        // The call queued by the resume hook is still waiting when the export returns; this
        // delivers it. The MIDI call queued at the pause must not turn up here either, as it was
        // to be dropped, not delayed.
        QApplication::processEvents();
        EXPECT_EQ(calls, std::vector<std::string>({"pause", "resume", "midi after export"}));
        ASSERT_EQ(fileDialogs.calls().size(), asked + 1);
        EXPECT_EQ(fileDialogs.calls().back().dir, folder.filePath(c.file));
        QFile written(folder.filePath(c.file));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(c.magic));
    }
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ExportCommandsTest, TheTickSourceResumesAfterAFailedWriteAndNothingPausesWithoutAFile)
{
    ASSERT_TRUE(folder.isValid());
    // No file chosen: the tick source is never paused.
    answerSettingsWithOk();
    // An empty list stands for a file dialog closed without a choice.
    fileDialogs.answer({});
    exports->exportToVgm();
    EXPECT_TRUE(calls.empty());

    // A folder that does not exist: the error box, and the tick source runs again.
    const QString file = folder.filePath("missing/folder/tune.vgm");
    answerSettingsWithOk();
    fileDialogs.answer({file});
    dialogs.answerWith(QMessageBox::Ok);
    exports->exportToVgm();
    QApplication::processEvents();
    EXPECT_EQ(calls, std::vector<std::string>({"pause", "resume", "midi after export"}));
    // The count covers both exports: the settings of the first, the settings of the second, then
    // the error box at index 2. File dialogs are recorded separately.
    ASSERT_EQ(dialogs.seen().size(), 3u);
    EXPECT_TRUE(dialogs.seen()[2].text.startsWith(QString("Failed to export to %1.\n").arg(file)));
    // The working directory was never set in this test, and a failed write must not record its
    // folder.
    EXPECT_EQ(config->getWorkingDirectory(), "");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(dialogs.unexpected(), 0);
}
