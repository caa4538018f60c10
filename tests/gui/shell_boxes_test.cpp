#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>
#include <vector>
#include "gui/widgets/file_io_error_message_box.hpp"
#include "gui/widgets/start_up_box_holder.hpp"
#include "gui/dialogs/module_save_check_dialog.hpp"
#include "gui/q_application_wrapper.hpp"
#include "gui/support/gui_test_support.hpp"
#include "io/file_io_error.hpp"

// The bool selects loading or saving. The second form of the constructor takes a file type and a
// detail text in place of an error object, and there the type also decides the wording: WAV and
// S98 are exported, while INSTRUMENT is saved.
TEST(FileIOErrorMessageBoxTest, TextsFollowTheOperationAndTheKindOfError)
{
    const QString path = "/tmp/songs/a.hqm";
    struct Case
    {
        FileIOErrorMessageBox box;
        QString text;
    };
    const io::FileCorruptionError corrupt(FileType::BANK, 1234);
    const io::FileVersionError newer(FileType::MODULE);
    const io::FileNotExistError missing(FileType::INSTRUMENT);
    const io::FileUnsupportedError unsupported(FileType::BANK);
    const io::FileIOError plain("plain", FileType::MODULE);
    // The first line names the operation and the path, the second the reason. A plain FileIOError
    // has no reason of its own, so the text ends after the line break and its message "plain" does
    // not appear.
    const Case cases[] = {
        {{path, true, corrupt, nullptr},
         "Failed to load /tmp/songs/a.hqm.\nCould not load the bank. It may be "
         "corrupted. Stopped at 1234."},
        {{path, true, newer, nullptr},
         "Failed to load /tmp/songs/a.hqm.\nCould not load the /tmp/songs/a.hqm "
         "properly. Please make sure that you have the latest version of "
         "HalvorQuintet."},
        {{path, true, missing, nullptr}, "Failed to load /tmp/songs/a.hqm.\nPath does not exist."},
        {{path, false, unsupported, nullptr}, "Failed to save the /tmp/songs/a.hqm.\nUnsupported file format."},
        {{path, true, plain, nullptr}, "Failed to load /tmp/songs/a.hqm.\n"},
        {{path, false, FileType::WAV, "disk full", nullptr}, "Failed to export to /tmp/songs/a.hqm.\ndisk full"},
        {{path, false, FileType::S98, "", nullptr}, "Failed to export to /tmp/songs/a.hqm.\n"},
        {{path, false, FileType::INSTRUMENT, "x", nullptr}, "Failed to save the /tmp/songs/a.hqm.\nx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.box.text(), c.text);
}

TEST(FileIOErrorMessageBoxTest, ShowsOneCriticalPlainTextBox)
{
    gui_test::ScriptedDialogs dialogs;
    QMessageBox::Icon icon{};
    Qt::TextFormat format{};
    // SeenDialog keeps only the class name and texts, so the icon and format are copied out here,
    // while the box is still running. The cast relies on the raised dialog being a QMessageBox.
    dialogs.answer([&](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        icon = box.icon();
        format = box.textFormat();
        gui_test::saveGrab(box, "file_io_error_box");
        return int(QMessageBox::Ok);
    });
    FileIOErrorMessageBox::showOpenFailure("<b>x</b>.hqm", true, FileType::MODULE, nullptr);
    // Fatal on failure, because the lines below index the first entry.
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Error");
    EXPECT_EQ(dialogs.seen()[0].text, "Failed to load <b>x</b>.hqm.\nCould not open the file.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    // Plain text keeps the tags in the file name visible; under Qt's automatic format they could
    // be taken for markup.
    EXPECT_EQ(format, Qt::PlainText);
}

namespace
{
/// A window that holds the boxes raised while it is starting, as the main window does.
class StartingWindow : public QWidget, public StartUpBoxHolder
{
public:
    // True means the window has taken the box over and the caller must not show it; false leaves
    // the caller to show it at once.
    bool holdStartUpBox(const std::function<void()>& show) override
    {
        if (!starting) return false;
        held.push_back(show);
        return true;
    }

    bool starting = true;
    std::vector<std::function<void()>> held;
};
}  // namespace

TEST(FileIOErrorMessageBoxTest, AStartingParentHoldsTheBoxUntilItIsOnTheScreen)
{
    gui_test::ScriptedDialogs dialogs;
    // One answer is for the held box, the other for the box shown directly after the start.
    dialogs.answerWith(QMessageBox::Ok);
    dialogs.answerWith(QMessageBox::Ok);
    StartingWindow window;
    FileIOErrorMessageBox::showOpenFailure("a.hqm", true, FileType::MODULE, &window);
    EXPECT_TRUE(dialogs.seen().empty());
    ASSERT_EQ(window.held.size(), 1u);

    window.starting = false;
    // The stored function is what shows the box, so the queued answer is used here and not at the
    // first showOpenFailure call.
    window.held.front()();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].text, "Failed to load a.hqm.\nCould not open the file.");
    FileIOErrorMessageBox::showOpenFailure("b.hqm", false, FileType::MODULE, &window);
    EXPECT_EQ(dialogs.seen().size(), 2u);  // shown at once
    // Still the first entry, as calling it did not remove it: the second box was never held.
    EXPECT_EQ(window.held.size(), 1u);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST(ModuleSaveCheckDialogTest, AsksWithTheTitleOrUntitled)
{
    ModuleSaveCheckDialog untitled("", nullptr);
    EXPECT_EQ(untitled.text(), "Save changes to Untitled?");
    EXPECT_EQ(untitled.windowTitle(), "HalvorQuintet");
    EXPECT_EQ(untitled.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The two escaped bytes are UTF-8 for U+00E9, so the test also covers decoding of a title
    // outside ASCII.
    ModuleSaveCheckDialog named("My <i>Song</i> \xc3\xa9", nullptr);
    EXPECT_EQ(named.text(), QString("Save changes to My <i>Song</i> ") + QChar(0xe9) + "?");
    EXPECT_EQ(named.textFormat(), Qt::PlainText);
    named.show();
    const QString png = gui_test::saveGrab(named, "module_save_check_dialog");
    EXPECT_FALSE(png.isEmpty());
}

namespace
{
// Emits `fired` for each user event it receives, as a widget emits a signal from its
// event handler.
class Trigger : public QObject
{
    Q_OBJECT

public:
    bool event(QEvent* event) override
    {
        // Other event types go to the base class, so timers, deferred deletion and the like keep
        // working.
        if (event->type() != QEvent::User) return QObject::event(event);
        emit fired();
        return true;
    }

signals:
    // Since the class is declared in a .cpp file, the moc output included at the end of the file
    // supplies this signal's body.
    void fired();
};
}  // namespace

TEST(QApplicationWrapperTest, AThrowingSlotGivesTheBoxAndTheProgramGoesOn)
{
    gui_test::ScriptedDialogs dialogs;
    dialogs.answerWith(QMessageBox::Ok);
    Trigger trigger;
    int calls = 0;
    // Without a receiver object the lambda runs directly inside the emit, so its exception travels
    // through event() back to notifyShowingErrors.
    QObject::connect(&trigger, &Trigger::fired, [&calls] {
        // The count rises before the throw, so only the first delivery fails and the second runs
        // through.
        if (++calls == 1) throw std::runtime_error("Invalid track number");
    });
    auto deliver = [&trigger] {
        QEvent event(QEvent::User);
        return QApplicationWrapper::notifyShowingErrors(*qApp, &trigger, &event);
    };
    // The exception cut event() short, so the delivery counts as not handled; the second one
    // returns the true from Trigger::event().
    EXPECT_FALSE(deliver());
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Error");
    EXPECT_EQ(dialogs.seen()[0].text, "An unknown error occurred.\nInvalid track number");
    EXPECT_TRUE(deliver());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dialogs.seen().size(), 1u);
}

#include "shell_boxes_test.moc"
