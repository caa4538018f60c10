#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>
#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "helpers/image_search.hpp"
#include "settings/configuration_store.hpp"

TEST_F(MainWindowTest, FirstLaunchOpensTheWelcomeBoxOverTheShownWindowAndStoresTheInterfaceThatOpened)
{
    config->setSoundAPI("");
    config->setSoundDevice("");
    MainWindow& w = open(true);
    // Opened before the window stands on the screen, a window manager puts it behind.
    EXPECT_FALSE(w.welcomeBox().isVisible());
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.welcomeBox().isVisible(); }, 20000));
    EXPECT_EQ(QApplication::activeModalWidget(), &w.welcomeBox());
    EXPECT_EQ(w.welcomeBox().windowTitle(), "Welcome");
    EXPECT_TRUE(w.welcomeBox().text().contains("Welcome to HalvorQuintet!"));
    EXPECT_FALSE(w.welcomeBox().text().contains("http"));
    const QString png = gui_test::saveGrab(w.welcomeBox(), "welcome_box");
    // The program's icon, not the placeholder of an image that did not load.
    EXPECT_TRUE(showsImage(QImage(png), QImage(":/icon/app_icon"))) << png.toStdString();
    // Some interface opened, and the settings name it and its default device.
    EXPECT_EQ(dialogs.unexpected(), 0);
    EXPECT_EQ(QString::fromStdString(config->getSoundAPI()), w.audioStream()->getCurrentBackend());
    EXPECT_EQ(QString::fromStdString(config->getSoundDevice()),
              askJack([&] { return w.audioStream()->getDefaultOutputDevice(w.audioStream()->getCurrentBackend()); }));
    EXPECT_EQ(config->getNotationSystem(), 0);
}

TEST_F(MainWindowTest, StartUpBoxesWaitForTheWelcomeBoxAndTheWindowThenTakesKeys)
{
    // The MIDI box is this test's own; the audio stream's, on a busy machine, is not.
    dialogs.passOver([](const gui_test::SeenDialog& box) {
        return gui_test::isSoundSetUpBox(box) && !box.text.startsWith("Could not initialize MIDI input.");
    });
    config->setMidiEnabled(true);
    config->setMidiAPI("Nope");
    answerOkAndGrab("start_up_midi_error_box");
    MainWindow& w = open(true);
    EXPECT_TRUE(dialogs.seen().empty());  // not in front of a window that is not there yet
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.welcomeBox().isVisible(); }, 20000));
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.seen().empty());  // nor on top of the Welcome box

    QTest::mouseClick(w.welcomeBox().button(QMessageBox::Ok), Qt::LeftButton);
    ASSERT_FALSE(dialogs.seen().empty());
    EXPECT_EQ(dialogs.seen()[0].text, "Could not initialize MIDI input.\n\nInvalid API name.");
    EXPECT_FALSE(w.welcomeBox().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The window is free: a note typed in edit mode lands in the pattern.
    w.activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 20000);
    ASSERT_EQ(QApplication::activeWindow(), &w);
    QWidget* panel = (ui().patternEditor->setFocus(), QApplication::processEvents(), QApplication::focusWidget());
    QTest::keyClick(panel, Qt::Key_Space);
    ASSERT_FALSE(w.core()->isJamMode());
    QTest::keyClick(panel, Qt::Key_Z);
    EXPECT_EQ(w.core()->getUndoCount(), 1u);
    EXPECT_TRUE(w.isWindowModified());

    // Later boxes are shown at once, and Help > Welcome brings the box back without them.
    const size_t shown = dialogs.seen().size();
    dialogs.answerWith(QMessageBox::Ok);
    w.showMidiInitErrorBox(&w, "later");
    EXPECT_EQ(dialogs.seen().size(), shown + 1);
    ui().action_Welcome->trigger();
    EXPECT_TRUE(w.welcomeBox().isVisible());
    w.welcomeBox().done(QMessageBox::Ok);
    EXPECT_EQ(dialogs.seen().size(), shown + 1);
}

TEST_F(MainWindowTest, AModuleNamedAtStartThatCannotBeReadIsReportedOnceTheWindowShows)
{
    const QString missing = folder.filePath("missing.hqm");
    window = std::make_unique<MainWindow>(config, missing, false, nullptr, gui_test::recordingControllerFactory(probe));
    EXPECT_TRUE(dialogs.seen().empty());
    answerOkAndGrab("start_up_module_error_box");
    window->show();
    (void)QTest::qWaitFor([&] { return dialogs.seen().size() == 1u; }, 20000);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].text, QString("Failed to load %1.\nCould not open the file.").arg(missing));
    EXPECT_EQ(QString(window->windowTitle()).remove("[*]"), "Untitled [#0 Untitled] - HalvorQuintet");
}

TEST_F(MainWindowTest, LaterLaunchKeepsTheStoredInterfaceAndRepairsAMissingDevice)
{
    config->setSoundDevice("no such device");
    MainWindow& w = open(false);
    EXPECT_FALSE(w.welcomeBox().isVisible());
    EXPECT_EQ(config->getSoundAPI(), "Jack");
    EXPECT_EQ(QString::fromStdString(config->getSoundDevice()),
              askJack([&] { return w.audioStream()->getDefaultOutputDevice("Jack"); }));
    EXPECT_EQ(w.audioStream()->getCurrentBackend(), "Jack");
    EXPECT_TRUE(dialogs.seen().empty());

    config->setSoundAPI("No such interface");
    open(false);
    EXPECT_EQ(QString::fromStdString(config->getSoundAPI()), window->audioStream()->getAvailableBackends().front());
}

TEST_F(MainWindowTest, StartsCentredOnceThenWhereItWasClosed)
{
    MainWindow& w = open();
    const QPoint centre = QGuiApplication::screens().front()->geometry().center();
    EXPECT_EQ(config->getMainWindowX(), centre.x() - (900 - 1) / 2);
    EXPECT_EQ(config->getMainWindowX(), w.x());
    EXPECT_EQ(w.size(), QSize(930, 780));

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.move(40, 50);
    w.resize(800, 600);
    QTest::qWait(20);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(config->getMainWindowWidth(), 800);
    EXPECT_EQ(config->getMainWindowHeight(), 600);
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(config));

    auto restored = std::make_shared<Configuration>();
    ASSERT_TRUE(ConfigurationStore::loadConfiguration(restored));
    config = restored;
    useJack(*config);
    MainWindow& again = open();
    EXPECT_EQ(again.size(), QSize(800, 600));
    EXPECT_EQ(again.pos(), QPoint(config->getMainWindowX(), config->getMainWindowY()));
}

TEST_F(MainWindowTest, ToolBarLayoutsSurviveARestart)
{
    struct Layout
    {
        int mainPosition, mainNumber;
        bool mainBreak;
        int subPosition, subNumber;
        bool subBreak;
    };
    // After a restart the window stores what it was started with.
    const Layout layouts[] = {
        {0, 0, false, 0, 1, false},  // one row at the top, main first
        {0, 0, false, 0, 1, true},   // two rows at the top, main above
        {0, 1, false, 0, 0, false},  // one row, secondary first
        {0, 1, true, 0, 0, false},   // two rows, secondary above
        {0, 0, false, 1, 0, false},  // main at the top, secondary at the bottom
        {1, 0, false, 1, 1, true},   // two rows at the bottom, main lower
        {2, 0, false, 2, 1, false},  // one column on the left
        {3, 0, false, 3, 1, true},   // two columns on the right, main outermost
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message() << l.mainPosition << l.mainNumber << l.mainBreak << " / " << l.subPosition
                                        << l.subNumber << l.subBreak);
        config->setMainToolbarPosition(l.mainPosition);
        config->setMainToolbarNumber(l.mainNumber);
        config->setHasBreakBeforeMainToolbar(l.mainBreak);
        config->setSubToolbarPosition(l.subPosition);
        config->setSubToolbarNumber(l.subNumber);
        config->setHasBreakBeforeSubToolbar(l.subBreak);
        MainWindow& w = openShown();
        QTest::qWait(10);
        ASSERT_TRUE(w.close());
        EXPECT_EQ(config->getMainToolbarPosition(), l.mainPosition);
        EXPECT_EQ(config->getMainToolbarNumber(), l.mainNumber);
        EXPECT_EQ(config->getHasBreakBeforeMainToolbar(), l.mainBreak);
        EXPECT_EQ(config->getSubToolbarPosition(), l.subPosition);
        EXPECT_EQ(config->getSubToolbarNumber(), l.subNumber);
        EXPECT_EQ(config->getHasBreakBeforeSubToolbar(), l.subBreak);
    }
}

TEST_F(MainWindowTest, HiddenBarsSplitterAndFollowModeAreKept)
{
    MainWindow& w = openShown();
    const int split = config->getMainWindowVerticalSplit();
    EXPECT_GT(split, 0);  // the first show records the form's own split
    ui().action_Toolbar->trigger();
    ui().mainToolBar->hide();
    ui().subToolBar->hide();
    ui().statusBar->hide();
    const int total = ui().splitter->sizes()[0] + ui().splitter->sizes()[1];
    ui().splitter->setSizes({split + 40, total - split - 40});
    w.core()->setFollowPlay(false);
    ASSERT_TRUE(w.close());
    EXPECT_FALSE(config->getVisibleToolbar());
    EXPECT_FALSE(config->getVisibleStatusBar());
    EXPECT_FALSE(config->getFollowMode());
    EXPECT_EQ(config->getMainWindowVerticalSplit(), split + 40);

    MainWindow& again = openShown();
    EXPECT_FALSE(ui().mainToolBar->isVisible());
    EXPECT_FALSE(ui().subToolBar->isVisible());
    EXPECT_FALSE(ui().statusBar->isVisible());
    EXPECT_FALSE(ui().action_Toolbar->isChecked());
    EXPECT_FALSE(ui().actionFollow_Mode->isChecked());
    EXPECT_FALSE(again.core()->isFollowPlay());
    EXPECT_EQ(ui().splitter->sizes().front(), split + 40);
}

TEST_F(MainWindowTest, ClosingAModifiedModuleAsksFirst)
{
    MainWindow& w = openShown();
    EXPECT_TRUE(w.close());  // unmodified: no question
    EXPECT_TRUE(dialogs.seen().empty());

    MainWindow& modified = openShown();
    modified.markModifiedWithoutCommand();
    config->setMainWindowMaximized(true);
    dialogs.answerWith(QMessageBox::Cancel);
    EXPECT_FALSE(modified.close());
    EXPECT_TRUE(modified.isVisible());
    EXPECT_TRUE(config->getMainWindowMaximized());  // nothing was stored
    dialogs.answerWith(QMessageBox::Yes);           // Save As, whose dialog is cancelled: the window stays
    EXPECT_FALSE(modified.close());
    dialogs.answerWith(QMessageBox::No);
    EXPECT_TRUE(modified.close());
    EXPECT_FALSE(config->getMainWindowMaximized());
    ASSERT_EQ(dialogs.seen().size(), 3u);
    EXPECT_EQ(dialogs.seen()[0].title, "HalvorQuintet");
    EXPECT_EQ(dialogs.seen()[0].text, "Save changes to Untitled?");
}
