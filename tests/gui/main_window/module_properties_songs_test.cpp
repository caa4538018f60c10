#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"

// Module Properties removes a song while another one (or that one) is current: afterwards
// the window shows a song the module has, and editing, its tool windows and playback go on.
class ModulePropertiesSongsTest : public MainWindowTest
{
protected:
    static inline const QStringList songTitles = {"Intro", "Verse", "Coda"};

    /// Songs 0 to 2 with their own titles, tempos, bookmarks and 1, 2 and 3 key signatures;
    /// song 2 is chosen in the song selector.
    void openWithThreeSongs()
    {
        openShown();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        HalvorQuintet& core = *window->core();
        core.addSong(SongType::STANDARD, "");
        core.addSong(SongType::STANDARD, "");
        for (int song = 0; song < 3; ++song) {
            core.setSongTitle(song, songTitles[song].toStdString());
            core.setSongTempo(song, 100 + 10 * song);
            core.addBookmark(song, songTitles[song].toStdString(), 0, 4);
            for (int n = 0; n <= song; ++n)
                core.addKeySignature(song, n, 0, n);
        }
        window->loadModule();
        ui().action_Bookmark_Manager->trigger();
        ui().action_Key_Signature_Manager->trigger();
        ui().songComboBox->setCurrentIndex(2);
        ASSERT_EQ(core.getCurrentSongNumber(), 2);
        ASSERT_EQ(managerRows("BookmarkManagerForm"), QStringList{"Coda (00,04)"});
        QSignalSpy ticks(window->audioStream().get(), &AudioStream::streamInterrupted);
        ASSERT_TRUE(ticks.wait(10000)) << "the audio stream runs before the dialog";
    }

    /// The rows of the list in the manager window of that object name.
    static QStringList managerRows(const char* form)
    {
        QStringList rows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == form)
                if (auto* list = widget->findChild<QListWidget*>("listWidget"))
                    for (int row = 0; row < list->count(); ++row)
                        rows << list->item(row)->text();
        return rows;
    }

    /// Answers Module Properties: removes the row as a user does, grabs, presses OK.
    void answerRemovingRow(int row, const QString& grabName)
    {
        dialogs.answer([row, grabName](QDialog& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            auto* tree = dialog.findChild<QTreeWidget*>("songTreeWidget");
            QTreeWidgetItem* item = tree->topLevelItem(row);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            QTest::mouseClick(dialog.findChild<QPushButton*>("removePushButton"), Qt::LeftButton);
            EXPECT_EQ(tree->topLevelItemCount(), 2);
            const QImage grab(gui_test::saveGrab(dialog, grabName));
            QSet<QRgb> colours;
            for (int y = 0; y < grab.height(); y += 3)
                for (int x = 0; x < grab.width(); x += 3)
                    colours.insert(grab.pixel(x, y));
            EXPECT_GE(colours.size(), 8) << "the dialog is drawn";
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            dialog.hide();
            return dialog.result();
        });
        dialogs.answerWith(QMessageBox::Yes);  // the history question
    }
};

TEST_F(ModulePropertiesSongsTest, RemovingASongLeavesAValidCurrentSongWithWorkingViewsAndSound)
{
    struct Case
    {
        int removedRow;
        int shownSong;  ///< its number after the removal
        int oldSong;    ///< the same song's number before
    };
    // Song 2 itself goes: the first song is shown. Song 0 goes: song 2 stays, as number 1.
    for (const Case& c : {Case{2, 0, 0}, Case{0, 1, 2}}) {
        SCOPED_TRACE(c.removedRow);
        openWithThreeSongs();
        HalvorQuintet& core = *window->core();
        answerRemovingRow(c.removedRow, QString("module_properties_song_%1_removed").arg(c.removedRow));
        ui().actionModule_Properties->trigger();
        ASSERT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(dialogs.unexpected(), 0);

        ASSERT_EQ(core.getSongCount(), 2u);
        ASSERT_EQ(core.getCurrentSongNumber(), c.shownSong);
        const QString title = songTitles[c.oldSong];
        EXPECT_EQ(QString::fromStdString(core.getSongTitle(c.shownSong)), title);
        EXPECT_EQ(ui().songComboBox->count(), 2);
        EXPECT_EQ(ui().songComboBox->currentIndex(), c.shownSong);
        EXPECT_EQ(ui().songComboBox->currentText(), QString("#%1 %2").arg(c.shownSong).arg(title));
        EXPECT_TRUE(window->windowTitle().contains(QString("[#%1 %2]").arg(c.shownSong).arg(title)));
        EXPECT_EQ(ui().tempoSpinBox->value(), 100 + 10 * c.oldSong);
        EXPECT_EQ(managerRows("BookmarkManagerForm"), QStringList{QString("%1 (00,04)").arg(title)});
        EXPECT_EQ(managerRows("KeySignatureManagerForm").size(), c.oldSong + 1);

        // The pattern editor takes keys again.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ui().patternEditor->setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(core.getCurrentStepNumber(), 1);
        // The stream runs again, and Play goes on its ticks.
        QSignalSpy ticks(window->audioStream().get(), &AudioStream::streamInterrupted);
        EXPECT_TRUE(ticks.wait(10000));
        ui().actionPlay->trigger();
        EXPECT_TRUE(core.isPlaySong());
        ASSERT_TRUE(QTest::qWaitFor([&] { return core.getPlayingStepNumber() > 0; }, 20000));
        ui().actionStop->trigger();
    }
}
