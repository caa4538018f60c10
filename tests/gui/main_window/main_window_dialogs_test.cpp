// The Module, Song, Edit, File and Help menu entries that open tool windows and modal
// dialogs, answered through the dialog seam as a user would answer them.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QUndoStack>
#include <gtest/gtest.h>
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/comment_edit_dialog.hpp"
#include "gui/dialogs/effect_list_dialog.hpp"
#include "gui/dialogs/keyboard_shortcut_list_dialog.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/main_window/song_length_text.hpp"
#include "playback/note_pitch.hpp"

namespace
{
/// Drawn, not blank: text, frames and buttons put more than a few colours in a grab.
bool isDrawn(const QImage& grab)
{
    // Looks at every second pixel in both directions and stops after the row in which the eighth
    // colour turns up. A null image has no rows and so counts as not drawn.
    QSet<QRgb> colours;
    for (int y = 0; y < grab.height() && colours.size() < 8; y += 2)
        for (int x = 0; x < grab.width(); x += 2)
            colours.insert(grab.pixel(x, y));
    return colours.size() >= 8;
}

/// Shows the dialog, grabs it, runs `edit` on it and presses the button of its button
/// box with the role, as a user does; returns the dialog's result.
int pressInDialog(QDialog& dialog, const QString& grabName, const std::function<void(QDialog&)>& edit,
                  QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok)
{
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    if (!grabName.isEmpty()) {
        EXPECT_TRUE(isDrawn(QImage(gui_test::saveGrab(dialog, grabName)))) << grabName.toStdString();
    }
    // An empty function means the dialog is confirmed with the values it opened with.
    if (edit) edit(dialog);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    // The next line therefore checks the pointer itself.
    EXPECT_NE(buttons, nullptr);
    // A click on the real button runs the dialog's own handling of it, which setting a result
    // directly would pass by.
    if (buttons && buttons->button(button)) QTest::mouseClick(buttons->button(button), Qt::LeftButton);
    dialog.hide();
    return dialog.result();
}

// Looks the widget up by type and object name at any depth below the dialog, so renaming a widget
// in its form breaks the tests that use it.
template <class Widget>
Widget& child(QDialog& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
}
}  // namespace

// Works with two undo histories, the window's command stack and the controller's own count. A
// command that resets the history has to empty both, and one that was declined has to leave both
// alone.
class DialogLauncherTest : public MainWindowTest
{
protected:
    /// Two instruments added with the window's action: both histories hold entries.
    MainWindow& openWithHistory()
    {
        MainWindow& w = openShown();
        ui().actionNew_Instrument->trigger();
        ui().actionNew_Instrument->trigger();
        // One window action adds an entry to each history, so both stand at 2.
        EXPECT_EQ(w.commandStack().count(), 2);
        EXPECT_EQ(w.core()->getUndoCount(), 2u);
        return w;
    }

    // Goes straight to the controller, so it adds an entry to the controller's history but none to
    // the window's command stack.
    void placeNote(int track, int step, int noteNumber)
    {
        const NotePitch pitch = noteNumberToNote(noteNumber);
        window->core()->setStepNote(0, track, 0, step, pitch, true, true);
    }

    // Queues an answer and returns at once; the dialog is handled when the menu action opens it.
    // An empty `grabName` skips the screenshot and a null `edit` changes nothing before the button
    // is pressed.
    void answerDialog(const QString& grabName, std::function<void(QDialog&)> edit,
                      QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok)
    {
        // Everything is captured by value because the lambda runs after this function has
        // returned.
        dialogs.answer([grabName, edit = std::move(edit), button](QDialog& dialog) {
            return pressInDialog(dialog, grabName, edit, button);
        });
    }

    bool historiesEmpty() const { return window->commandStack().count() == 0 && window->core()->getUndoCount() == 0; }
};

TEST_F(DialogLauncherTest, ModulePropertiesAppliesOnlyAfterTheHistoryQuestionIsAnsweredYes)
{
    MainWindow& w = openWithHistory();
    HalvorQuintet& core = *w.core();
    // Row 1 instead of the first, so that a selection reset to row 0 would show after the change.
    ui().instrumentList->setCurrentRow(1);
    // A song is playing so that both outcomes can be told apart: No leaves it playing and Yes
    // stops it.
    core.playSong();
    const int frequency = core.getModuleTickFrequency();
    const auto choosePal = [](QDialog& dialog) { child<QRadioButton>(dialog, "palRadioButton").click(); };

    // Answers are used in the order they are queued: first the properties dialog, then the
    // question that its Ok raises.
    answerDialog("module_properties_dialog", choosePal);
    dialogs.answerWith(QMessageBox::No);
    ui().actionModule_Properties->trigger();
    EXPECT_EQ(dialogs.seen().back().text,
              "Do you want to change song properties? If you execute this command, the command history is reset.");
    EXPECT_EQ(core.getModuleTickFrequency(), frequency);
    EXPECT_EQ(w.commandStack().count(), 2);
    EXPECT_EQ(core.getUndoCount(), 2u);
    EXPECT_TRUE(core.isPlaySong());

    answerDialog("", choosePal);
    dialogs.answerWith(QMessageBox::Yes);
    ui().actionModule_Properties->trigger();
    // PAL stands for 50 ticks a second. The value now differs from `frequency`, which the declined
    // attempt left in place.
    EXPECT_EQ(core.getModuleTickFrequency(), 50);
    EXPECT_TRUE(historiesEmpty());
    EXPECT_FALSE(core.isPlaySong());
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_EQ(ui().instrumentList->count(), 2);
    EXPECT_EQ(ui().instrumentList->currentRow(), 1);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(DialogLauncherTest, TransposeAndSwapEmptyBothHistories)
{
    MainWindow& w = openWithHistory();
    HalvorQuintet& core = *w.core();
    placeNote(0, 0, 48);

    // Twelve semitones up: note 48 becomes 60.
    answerDialog("transpose_song_dialog", [](QDialog& dialog) { child<QSpinBox>(dialog, "spinBox").setValue(12); });
    dialogs.answerWith(QMessageBox::Yes);
    ui().action_Transpose_Song->trigger();
    EXPECT_EQ(core.getStepNoteNumber(0, 0, 0, 0), 60);
    EXPECT_TRUE(historiesEmpty());
    EXPECT_TRUE(w.isWindowModified());

    // The transposition has just emptied both histories, so a new entry is needed for the check
    // after the swap to mean anything.
    ui().actionNew_Instrument->trigger();
    answerDialog("swap_tracks_dialog",
                 [](QDialog& dialog) { child<QComboBox>(dialog, "track2ComboBox").setCurrentIndex(1); });
    dialogs.answerWith(QMessageBox::Yes);
    ui().action_Swap_Tracks->trigger();
    EXPECT_EQ(dialogs.seen().back().text,
              "Do you want to swap tracks? If you execute this command, the command history is reset.");
    // -1 means the step holds no note. The note has moved to track 1, and the empty step there has
    // come back to track 0.
    EXPECT_EQ(core.getStepNoteNumber(0, 0, 0, 0), -1);
    EXPECT_EQ(core.getStepNoteNumber(0, 1, 0, 0), 60);
    EXPECT_TRUE(historiesEmpty());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(DialogLauncherTest, DeclinedOrSelfSwapsChangeNothing)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    placeNote(0, 0, 48);  // one entry in the controller's history, none on the window's stack

    // The same track twice: not even the question comes.
    answerDialog("", nullptr);
    ui().action_Swap_Tracks->trigger();
    // Only the swap dialog was seen. A question would have made it two.
    EXPECT_EQ(dialogs.seen().size(), 1u);
    // Declined questions.
    answerDialog("", [](QDialog& dialog) { child<QComboBox>(dialog, "track2ComboBox").setCurrentIndex(3); });
    dialogs.answerWith(QMessageBox::No);
    ui().action_Swap_Tracks->trigger();
    answerDialog("", [](QDialog& dialog) { child<QSpinBox>(dialog, "spinBox").setValue(-5); });
    dialogs.answerWith(QMessageBox::No);
    ui().action_Transpose_Song->trigger();

    EXPECT_EQ(core.getStepNoteNumber(0, 0, 0, 0), 48);
    // The single entry is the one from placeNote; declining must neither clear it nor add to it.
    EXPECT_EQ(core.getUndoCount(), 1u);
    EXPECT_FALSE(w.isWindowModified());
    // One dialog for the swap with itself, then a dialog and a question for each of the two
    // declined commands: 1 + 2 + 2 = 5.
    EXPECT_EQ(dialogs.seen().size(), 5u);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(DialogLauncherTest, HiddenTracksAreMutedOnlyWithTheSettingAndStayMutedWhenShown)
{
    // Both settings run the same steps, and the setting itself serves as the expected mute state
    // of the hidden tracks.
    for (const bool muteHidden : {false, true}) {
        SCOPED_TRACE(muteHidden);
        config->setMuteHiddenTracks(muteHidden);
        MainWindow& w = openShown();
        HalvorQuintet& core = *w.core();
        // Track 3 is muted by hand and never hidden, so it shows that hiding other tracks leaves
        // an existing mute alone.
        core.setTrackMuteState(3, true);

        answerDialog(muteHidden ? "hide_tracks_dialog" : "", [](QDialog& dialog) {
            auto& list = child<QListWidget>(dialog, "listWidget");
            list.item(1)->setCheckState(Qt::Unchecked);
            list.item(2)->setCheckState(Qt::Unchecked);
        });
        ui().action_Hide_Tracks->trigger();
        const std::vector<int> visible = ui().patternEditor->getVisibleTracks();
        EXPECT_EQ(std::count(visible.begin(), visible.end(), 1), 0);
        EXPECT_EQ(std::count(visible.begin(), visible.end(), 2), 0);
        // 16 tracks less the two that were unchecked.
        EXPECT_EQ(visible.size(), 14u);
        EXPECT_FALSE(core.isVisibleTrack(0, 1));
        EXPECT_TRUE(core.isVisibleTrack(0, 3));
        EXPECT_EQ(core.isMute(1), muteHidden);
        EXPECT_EQ(core.isMute(2), muteHidden);
        EXPECT_FALSE(core.isMute(0));
        EXPECT_TRUE(core.isMute(3));
        EXPECT_TRUE(w.isWindowModified());

        answerDialog("", [](QDialog& dialog) {
            QTest::mouseClick(&child<QPushButton>(dialog, "checkAllPushButton"), Qt::LeftButton);
        });
        ui().action_Hide_Tracks->trigger();
        EXPECT_EQ(ui().patternEditor->getVisibleTracks().size(), 16u);
        EXPECT_TRUE(core.isVisibleTrack(0, 1));
        // Showing the tracks again does not unmute them; with the setting on, track 1 is still
        // muted here.
        EXPECT_EQ(core.isMute(1), muteHidden);
        EXPECT_EQ(dialogs.unexpected(), 0);
    }
}

TEST_F(DialogLauncherTest, GoToMovesTheCursorUnlessTheSongPlaysInFollowMode)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    const auto chooseStep5Track3 = [](QDialog& dialog) {
        child<QSpinBox>(dialog, "stepSpinBox").setValue(5);
        child<QComboBox>(dialog, "trackComboBox").setCurrentIndex(3);
    };

    // Set before playback starts, so that the dialog is used while the cursor belongs to the
    // playing song.
    core.setFollowPlay(true);
    ui().actionPlay->trigger();
    answerDialog("go_to_dialog", chooseStep5Track3);
    ui().action_Go_To->trigger();
    EXPECT_TRUE(core.isPlaySong());
    // Still the first track, although the dialog asked for track 3.
    EXPECT_EQ(core.getCurrentTrackDescriptor().number, 0);
    ui().actionStop->trigger();

    answerDialog("", chooseStep5Track3);
    ui().action_Go_To->trigger();
    EXPECT_EQ(core.getCurrentStepNumber(), 5);
    EXPECT_EQ(core.getCurrentOrderNumber(), 0);
    EXPECT_EQ(core.getCurrentTrackDescriptor().number, 3);
    // Moving the cursor is not an edit, so the window must not be marked as modified.
    EXPECT_FALSE(w.isWindowModified());
}

TEST_F(DialogLauncherTest, ToolWindowsAreMadeOnceAndShownAgain)
{
    MainWindow& w = openShown();
    struct Case
    {
        QAction* action;
        // A function instead of a pointer, because the window does not exist until its action has
        // been triggered once.
        std::function<QWidget*()> find;
        const char* grab;
    };
    const Case cases[] = {
        {ui().action_Effect_List, [&w] { return w.findChild<EffectListDialog*>(); }, "effect_list_from_menu"},
        {ui().actionShortcuts, [&w] { return w.findChild<KeyboardShortcutListDialog*>(); }, "shortcut_list_from_menu"},
        {ui().actionComments, [&w] { return w.findChild<CommentEditDialog*>(); }, "comments_from_menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grab);
        c.action->trigger();
        QWidget* first = c.find();
        // Asserted because the pointer is used from here on to the end of the loop.
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(first));
        EXPECT_TRUE(isDrawn(QImage(gui_test::saveGrab(*first, c.grab))));
        c.action->trigger();  // visible: only brought to the front
        first->close();
        EXPECT_FALSE(first->isVisible());
        c.action->trigger();
        EXPECT_TRUE(first->isVisible());
        // The same object after closing and reopening, so closing hides the window and does not
        // delete it.
        EXPECT_EQ(c.find(), first);
    }
    // findChild returns just one match and could miss a duplicate, so the number of matches is
    // checked too.
    EXPECT_EQ(w.findChildren<EffectListDialog*>().size(), 1);
}

TEST_F(DialogLauncherTest, CommentEditsReachTheModuleAtOnce)
{
    MainWindow& w = openShown();
    // Set before the comment window is first opened, so its editor has to fill itself from the
    // module.
    w.core()->setModuleComment("first line");
    ui().actionComments->trigger();
    auto* editor = w.findChild<CommentEditDialog*>()->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), "first line");
    // The text cursor may stand at the start, where "!" would end up before the text.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "!");
    EXPECT_EQ(w.core()->getModuleComment(), "first line!");
    EXPECT_TRUE(w.isWindowModified());
}

TEST_F(DialogLauncherTest, GrooveSettingsReplaceTheGroovesAndTheirRange)
{
    MainWindow& w = openShown();
    // Playing so that the check below shows that accepting new grooves stops the song.
    w.core()->playSong();
    answerDialog("groove_settings_dialog",
                 [](QDialog& dialog) { QTest::mouseClick(&child<QPushButton>(dialog, "addButton"), Qt::LeftButton); });
    ui().actionGroove_Settings->trigger();
    EXPECT_EQ(w.core()->getGrooveCount(), 2u);
    // Grooves are numbered from 0, so two of them give a highest number of 1.
    EXPECT_EQ(ui().grooveSpinBox->maximum(), 1);
    EXPECT_FALSE(w.core()->isPlaySong());
    EXPECT_TRUE(w.isWindowModified());

    // A groove is added in the dialog and then cancelled: the dialog's own copy must be dropped
    // and the count must stay at 2.
    answerDialog(
        "", [](QDialog& dialog) { QTest::mouseClick(&child<QPushButton>(dialog, "addButton"), Qt::LeftButton); },
        QDialogButtonBox::Cancel);
    ui().actionGroove_Settings->trigger();
    EXPECT_EQ(w.core()->getGrooveCount(), 2u);
}

TEST_F(DialogLauncherTest, AcceptedConfigurationIsWrittenToTheSettingsFile)
{
    MainWindow& w = openShown();
    // There must be no file beforehand, or its existence after Cancel and after Ok would prove
    // nothing.
    ASSERT_FALSE(QFileInfo::exists(configurationFile()));
    answerDialog("configuration_from_menu", nullptr, QDialogButtonBox::Cancel);
    ui().actionConfiguration->trigger();
    EXPECT_FALSE(QFileInfo::exists(configurationFile()));

    config->setEditableStep(3);  // as if typed on the General page, written back by OK
    answerDialog("", nullptr);
    ui().actionConfiguration->trigger();
    ASSERT_TRUE(QFileInfo::exists(configurationFile()));
    // Reads the file through a separate QSettings object, so the value checked is the one that was
    // saved and not the one held by `config`.
    QSettings settings(configurationFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Editing/editableStep").toInt(), 3);
    EXPECT_TRUE(settings.contains("PatternEditor/defaultStepText"));  // the palette too
    EXPECT_EQ(dialogs.unexpected(), 0);
    (void)w;
}

TEST(SongLengthText, MinutesAndTwoDigitSeconds)
{
    // The seconds are rounded to a whole number before they are split into minutes: 59.5 becomes
    // 60 and gives "1m00s", where rounding after the split would give "0m60s". There is no hour
    // part, so 3600 is "60m00s".
    const std::pair<double, const char*> cases[] = {
        {0.0, "0m00s"},  {0.5, "0m01s"},   {59.4, "0m59s"},    {59.5, "1m00s"},
        {60.0, "1m00s"}, {125.4, "2m05s"}, {3600.0, "60m00s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(songLengthText(seconds), text) << seconds;
}

TEST_F(DialogLauncherTest, SongLengthAndAboutBoxes)
{
    MainWindow& w = openShown();
    dialogs.answerWith(QMessageBox::Ok);
    ui().action_Estimate_Song_Length->trigger();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen()[0].title.isEmpty());
    // The expected text is built with the same functions, so this checks that the box shows the
    // current song's length; the format has its own test above.
    EXPECT_EQ(dialogs.seen()[0].text, "Approximate song length: " + songLengthText(w.core()->getApproximateSongLength(
                                                                        w.core()->getCurrentSongNumber())));

    dialogs.answer([](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        EXPECT_EQ(box.windowTitle(), "About");
        EXPECT_EQ(box.buttons().size(), 1);
        EXPECT_FALSE(box.iconPixmap().isNull());
        for (const char* name : {"Qt", "RtAudio", "RtMidi"})
            EXPECT_TRUE(box.text().contains(name)) << name;
        EXPECT_FALSE(box.text().contains("http"));
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The heading is drawn: the label that carries it has dark text pixels in its top rows.
        QLabel* label = nullptr;
        // A message box holds several labels, so the one with the heading is found by its text.
        for (QLabel* candidate : dialog.findChildren<QLabel*>())
            if (candidate->text().contains("<h2>HalvorQuintet v0.5.0</h2>")) label = candidate;
        EXPECT_NE(label, nullptr);
        const QImage grab(gui_test::saveGrab(dialog, "about_box"));
        EXPECT_FALSE(grab.isNull());
        // The function must return an int, so the checks above cannot end it and the pixels are
        // read only if both are usable.
        if (label && !grab.isNull()) {
            const qreal ratio = grab.devicePixelRatio();
            // The top 30 logical pixels of the label, scaled to the grab's device pixels. With a
            // ratio of 2 that is 60 rows of the image.
            const QRect heading(label->mapTo(&dialog, QPoint(0, 0)) * ratio, QSize(label->width(), 30) * ratio);
            int dark = 0;
            for (int y = heading.top(); y < heading.bottom() && y < grab.height(); ++y)
                for (int x = heading.left(); x < heading.right() && x < grab.width(); ++x)
                    if (qGray(grab.pixel(x, y)) < 100) ++dark;
            // Grey values run from 0 to 255 and those below 100 count as dark. More than 50 such
            // pixels takes drawn letters, not a stray dot.
            EXPECT_GT(dark, 50);
        }
        dialog.hide();
        // Stands for a press of the box's only button; nothing is clicked here.
        return int(QMessageBox::Ok);
    });
    ui().actionAbout->trigger();
    EXPECT_EQ(dialogs.unexpected(), 0);
}
