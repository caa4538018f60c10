#pragma once

#include <QImage>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include "audio/jack_server_test.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/support/gui_test_support.hpp"
#include "gui/support/recording_controller.hpp"
#include "settings/configuration.hpp"

/// A main window over a recording chip, with its settings in a temporary folder, the
/// audio stream on the test command's JACK server, and every box answered by script.
class MainWindowTest : public JackServerTest
{
protected:
    /// The window's boxes about the sound set-up are passed over: a test counts only the
    /// boxes of what it does. A test of those boxes counts them (countSoundSetUpBoxes).
    explicit MainWindowTest(const char* newServerVariable = "JACK_DEFAULT_SERVER") : JackServerTest(newServerVariable)
    {
        dialogs.passOver(gui_test::isSoundSetUpBox);
    }

    void SetUp() override
    {
        JackServerTest::SetUp();
        if (!hasServer()) return;
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        useJack(*config);
    }

    void TearDown() override { window.reset(); }

    static void useJack(Configuration& configuration)
    {
        configuration.setSoundAPI("Jack");
        configuration.setSoundDevice("");
        configuration.setSampleRate(44100);
    }

    /// The window as the program opens it, with the module `filePath` or a new one. A JACK
    /// server that answered the fixture can still turn the window's own client away for a
    /// moment (a loaded machine, another test run's server): when the stream fails to open
    /// on it and nothing scripted was used up by the error box, the window is opened again,
    /// for up to ten seconds.
    MainWindow& open(bool isFirstLaunch = false, const QString& filePath = QString())
    {
        const std::string api = config->getSoundAPI(), device = config->getSoundDevice();
        for (int attempt = 0;; ++attempt) {
            const gui_test::ScriptedDialogs::Mark before = dialogs.mark();
            window.reset();
            window = std::make_unique<MainWindow>(config, filePath, isFirstLaunch, nullptr,
                                                  gui_test::recordingControllerFactory(probe));
            // Counted, the error box took no scripted answer; passed over, it took none either.
            const bool refused =
                (dialogs.unexpected() != before.unexpected && streamErrorIn(dialogs.seen(), before.seen)) ||
                streamErrorIn(dialogs.passedOver(), before.passedOver);
            if (attempt == 40 || api != "Jack" || !refused) return *window;
            dialogs.rewind(before);
            config->setSoundAPI(api);
            config->setSoundDevice(device);
            QTest::qWait(250);
        }
    }

    MainWindow& openShown(bool isFirstLaunch = false)
    {
        open(isFirstLaunch).show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    MainWindowForm& ui() { return window->form(); }

    /// Answers the next box with OK after grabbing it; the grab must show its text.
    void answerOkAndGrab(const QString& name)
    {
        dialogs.answer([name](QDialog& dialog) {
            dialog.show();
            const QString png = gui_test::saveGrab(dialog, name);
            EXPECT_FALSE(QImage(png).isNull());
            const auto& box = static_cast<QMessageBox&>(dialog);
            EXPECT_FALSE(box.text().isEmpty());
            dialog.hide();
            return int(QMessageBox::Ok);
        });
    }
    /// Whether a box from `from` on says that the audio stream could not open.
    static bool streamErrorIn(const std::vector<gui_test::SeenDialog>& boxes, std::size_t from)
    {
        for (std::size_t i = from; i < boxes.size(); ++i)
            if (boxes[i].text.startsWith("Could not open the audio stream.")) return true;
        return false;
    }
    /// For a test of the sound set-up's boxes: they are its own, and counted.
    void countSoundSetUpBoxes() { dialogs.passOver(nullptr); }
    QString configurationFile() const { return folder.filePath("HalvorQuintet/HalvorQuintet.ini"); }

    QTemporaryDir folder;
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<opna_test::ModelProbe> probe = std::make_shared<opna_test::ModelProbe>();
    gui_test::ScriptedDialogs dialogs;
    gui_test::ScriptedFileDialogs fileDialogs;  // no test meets a real file dialog
    gui_test::FakeClipboard clipboard;
    std::unique_ptr<MainWindow> window;
};
