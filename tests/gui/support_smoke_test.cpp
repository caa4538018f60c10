#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QMessageBox>
#include <gtest/gtest.h>
#include <functional>
#include "gui/main_window/sound_setup.hpp"
#include "gui/support/gui_test_support.hpp"

// The seams answer without a person, and grabs land in the build folder or the one chosen.
TEST(GuiSupportTest, ScriptedDialogsAnswerAndRecordMessageBoxes)
{
    gui_test::ScriptedDialogs dialogs;
    dialogs.answerWith(QMessageBox::Yes);
    QMessageBox box(QMessageBox::Warning, "Warning", "Really?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(DialogSeam::exec(box), QMessageBox::Yes);
    QMessageBox second(QMessageBox::Warning, "Warning", "Again?", QMessageBox::Yes | QMessageBox::No);
    second.setEscapeButton(QMessageBox::No);
    EXPECT_EQ(DialogSeam::exec(second), QMessageBox::No);
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].text, "Really?");
    EXPECT_EQ(dialogs.unexpected(), 1);
}

// A box of the sound set-up that comes in the middle of a test's own boxes (as a loaded
// sound server's may) takes none of their answers and is not counted with them; every
// such box of the program is one.
TEST(GuiSupportTest, SoundSetUpBoxesArePassedOverWithoutAnAnswer)
{
    const std::function<void()> soundBoxes[] = {
        [] { SoundSetup::showStreamOpenErrorBox(nullptr, "Jack: no server running"); },
        [] { SoundSetup::showStreamLostBox(nullptr, "Jack: the server closed the stream"); },
        [] { SoundSetup::showSampleRateFallbackBox(nullptr, 44100, 48000); },
        [] { SoundSetup::showMidiInitErrorBox(nullptr, "Invalid API name."); },
        [] { SoundSetup::showRealChipLibraryErrorBox(nullptr, "not found"); },
    };
    gui_test::ScriptedDialogs dialogs;
    dialogs.passOver(gui_test::isSoundSetUpBox);
    dialogs.answerWith(QMessageBox::Yes);
    for (const auto& show : soundBoxes)
        show();
    QMessageBox own(QMessageBox::Warning, "Warning", "Really?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(DialogSeam::exec(own), QMessageBox::Yes);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].text, "Really?");
    EXPECT_EQ(dialogs.unexpected(), 0);
    EXPECT_EQ(dialogs.passedOver().size(), std::size(soundBoxes));

    // Without the filter they are counted as any other box.
    dialogs.passOver(nullptr);
    soundBoxes[0]();
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.unexpected(), 1);
}

TEST(GuiSupportTest, FakeClipboardAndFileDialogsStandInForTheSystem)
{
    gui_test::FakeClipboard clipboard;
    ClipboardSeam::instance().setText("PATTERN_COPY:");
    EXPECT_EQ(clipboard.text(), "PATTERN_COPY:");
    gui_test::ScriptedFileDialogs files;
    files.answer({"/tmp/a.hqm"}, "Module (*.hqm)");
    QString filter;
    EXPECT_EQ(FileDialogSeam::instance().getOpenFileName(nullptr, "Open", "/tmp", "Module (*.hqm)", &filter),
              "/tmp/a.hqm");
    EXPECT_EQ(filter, "Module (*.hqm)");
    EXPECT_TRUE(FileDialogSeam::instance().getSaveFileName(nullptr, "Save", "/tmp", "").isEmpty());
    EXPECT_EQ(files.calls().size(), 2u);
}

TEST(GuiSupportTest, GrabsAreSavedAsPngInTheFolderChosenAtRunTime)
{
    QLabel label("grab");
    label.resize(80, 20);
    const QString path = gui_test::saveGrab(label, "support_smoke_label");
    EXPECT_FALSE(QImage(path).isNull());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(gui_test::grabFolder()).absoluteFilePath());

    // HQ_GRAB_DIR, when set, takes the grabs elsewhere; a folder not there yet is made.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QByteArray before = qgetenv("HQ_GRAB_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("HQ_GRAB_DIR");
    qputenv("HQ_GRAB_DIR", scratch.filePath("mine").toLocal8Bit());
    const QString chosen = gui_test::saveGrab(label, "support_smoke_label");
    if (wasSet)
        qputenv("HQ_GRAB_DIR", before);
    else
        qunsetenv("HQ_GRAB_DIR");
    EXPECT_EQ(chosen, scratch.filePath("mine/support_smoke_label.png"));
    EXPECT_FALSE(QImage(chosen).isNull());
    EXPECT_NE(gui_test::grabFolder(), scratch.filePath("mine"));
}
