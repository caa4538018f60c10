#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <unistd.h>
#include <optional>
#include <string>
#include "audio/audio_stream.hpp"
#include "audio/audio_stream_rtaudio.hpp"
#include "audio/no_sound_interfaces.hpp"
#include "audio/private_jack_server.hpp"
#include "audio/private_pulse_server.hpp"
#include "audio/process_cpu_ticks.hpp"
#include "audio/scoped_environment.hpp"
#include "audio/midi_input_manager.hpp"
#include "chip/simple_real_chip_interface.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/wave_visual.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "settings/configuration_store.hpp"

namespace
{
/// The output ports of the program's JACK client on the server JACK_DEFAULT_SERVER names.
QStringList programPorts()
{
    jack_client_t* client = jack_client_open("hq-port-check", JackNoStartServer, nullptr);
    if (!client) return {};
    QStringList names;
    if (const char** ports = jack_get_ports(client, "^HalvorQuintet", nullptr, JackPortIsOutput)) {
        for (const char** port = ports; *port; ++port)
            names.append(QString::fromUtf8(*port));
        jack_free(ports);
    }
    jack_client_close(client);
    return names;
}

/// Ticks reach the window: it shows the tempo ("150.00 BPM").
bool showsTempo(MainWindow& w) { return w.tempoStatusLabel()->text().endsWith(" BPM"); }

/// Closes the Welcome box the way its OK button does, when it is open.
void closeWelcomeBox(MainWindow& w)
{
    if (w.welcomeBox().isVisible()) w.welcomeBox().done(QMessageBox::Ok);
}

/// Gives the window the focus back after a box, as a click into it does, and returns the
/// widget that takes its keys (the pattern editor's panel).
QWidget* focusPatternEditor(MainWindow& w)
{
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) return nullptr;
    w.form().patternEditor->setFocus();
    QApplication::processEvents();
    return QApplication::focusWidget();
}

/// The settings as the next start reads them: saved to the settings file and read back
/// into a fresh configuration.
void restartSettings(std::shared_ptr<Configuration>& config)
{
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(config));
    auto restored = std::make_shared<Configuration>();
    ASSERT_TRUE(ConfigurationStore::loadConfiguration(restored));
    *config = *restored;
}

/// Closes the window before a server that a test started itself goes away under it.
struct WindowClosedFirst
{
    std::unique_ptr<MainWindow>& window;
    ~WindowClosedFirst() { window.reset(); }
};
}  // namespace

TEST_F(MainWindowTest, TicksFromTheStreamSetTheTempoTextAndFeedTheOscilloscope)
{
    MainWindow& w = openShown();
    EXPECT_EQ(w.oscilloscopeTimer().interval(), 33);
    EXPECT_TRUE(w.oscilloscopeTimer().isActive());
    // The default song: tempo 150, speed 6; the first highlight every 4 steps.
    (void)QTest::qWaitFor([&] { return w.tempoStatusLabel()->text() == QString("150.00 BPM"); }, 20000);
    ASSERT_EQ(w.tempoStatusLabel()->text(), QString("150.00 BPM"));
    w.highlight1Box()->setValue(8);
    (void)QTest::qWaitFor([&] { return w.tempoStatusLabel()->text() == QString("75.00 BPM"); }, 20000);
    ASSERT_EQ(w.tempoStatusLabel()->text(), QString("75.00 BPM"));
    (void)QTest::qWaitFor([&] { return ui().waveVisual->shownSamples().size() == size_t(1024); }, 20000);
    ASSERT_EQ(ui().waveVisual->shownSamples().size(), size_t(1024));

    ui().action_Wave_View->trigger();
    EXPECT_FALSE(config->getVisibleWaveView());
    EXPECT_FALSE(w.oscilloscopeTimer().isActive());
    EXPECT_FALSE(ui().waveVisual->isVisible());
    config->setFrameRate(60);
    ui().action_Wave_View->trigger();
    EXPECT_EQ(w.oscilloscopeTimer().interval(), 17);
}

TEST_F(MainWindowTest, StoppedTicksReenableTheSongSelectorOnlyAfterPlayback)
{
    MainWindow& w = open();
    ui().songComboBox->setEnabled(false);
    w.onNewTickSignaled(-1);  // not playing from the window: the selector stays as it is
    EXPECT_FALSE(ui().songComboBox->isEnabled());
    w.onNewTickSignaled(0);  // a step tick while nothing plays leaves the position alone
    EXPECT_EQ(w.positionStatusLabel()->text(), config->getShowRowNumberInHex() ? "00/00" : "000/000");
    EXPECT_EQ(w.tempoStatusLabel()->text(), "150.00 BPM");  // tempo 150, speed 6, highlight 4
}

TEST_F(MainWindowTest, RealChipWithoutItsLibrarySaysSoAndTicksOnTheGuiThread)
{
    countSoundSetUpBoxes();
    config->setRealChipInterface(SimpleRealChipInterface::typeScci);
    answerOkAndGrab("real_chip_library_box");
    MainWindow& w = open();
    EXPECT_TRUE(dialogs.seen().empty());  // the box waits for the window to show
    w.show();
    (void)QTest::qWaitFor([&] { return dialogs.seen().size() == 1u; }, 20000);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Warning");
    EXPECT_TRUE(dialogs.seen()[0].text.startsWith("Could not load the library of the real chip."));
    EXPECT_EQ(w.core()->getRealChipInterface(), 0);
    EXPECT_TRUE(w.hasTickTimer());
    // Ticks come from the timer, through the event loop.
    (void)QTest::qWaitFor([&] { return w.tempoStatusLabel()->text() == QString("150.00 BPM"); }, 20000);
    ASSERT_EQ(w.tempoStatusLabel()->text(), QString("150.00 BPM"));

    // C86CTL is missing too; then back to the emulator, which starts the stream.
    config->setRealChipInterface(SimpleRealChipInterface::typeC86ctl);
    dialogs.answerWith(QMessageBox::Ok);
    w.changeConfiguration();
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_TRUE(w.hasTickTimer());
    config->setRealChipInterface(SimpleRealChipInterface::typeNone);
    w.changeConfiguration();
    EXPECT_FALSE(w.hasTickTimer());
    EXPECT_EQ(dialogs.unexpected(), 0);
    w.tempoStatusLabel()->clear();
    (void)QTest::qWaitFor([&] { return w.tempoStatusLabel()->text() == QString("150.00 BPM"); }, 20000);
    ASSERT_EQ(w.tempoStatusLabel()->text(), QString("150.00 BPM"));
}

TEST_F(MainWindowTest, MidiSettingsOpenOrCloseInputOnJack)
{
    countSoundSetUpBoxes();
    MainWindow& w = open();
    MidiInputManager& midi = MidiInputManager::getInstance();
    struct Case
    {
        bool enabled;
        const char* api;
        const char* port;
        const char* box;  // the box's detail, or empty for none
        const char* openApi;
        bool stillEnabled;
    };
    const Case cases[] = {
        {true, "Jack", "", "", "Jack", true},  // a virtual port
        {true, "Jack", "nobody:out", "There is no port such the name.", "Dummy", true},
        {true, "Nope", "", "Invalid API name.", "Dummy", true},
        {true, "", "", "", "Dummy", false},
        {false, "Jack", "", "", "Dummy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.api << " / " << c.port);
        config->setMidiEnabled(c.enabled);
        config->setMidiAPI(c.api);
        config->setInputPort(c.port);
        const size_t before = dialogs.seen().size();
        if (*c.box) answerOkAndGrab("midi_error_box");
        w.setMidiConfiguration();
        if (*c.box) {
            ASSERT_EQ(dialogs.seen().size(), before + 1);
            EXPECT_EQ(dialogs.seen().back().title, "Error");
            EXPECT_EQ(dialogs.seen().back().text, QString("Could not initialize MIDI input.\n\n") + c.box);
        } else {
            EXPECT_EQ(dialogs.seen().size(), before);
        }
        EXPECT_EQ(midi.currentApiName(), c.openApi);
        EXPECT_EQ(config->getMidiEnabled(), c.stillEnabled);
    }
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(MainWindowTest, ConfigurationChangeReappliesTimerAndStream)
{
    countSoundSetUpBoxes();
    MainWindow& w = open();
    config->setFrameRate(40);
    w.changeConfiguration();
    EXPECT_EQ(w.oscilloscopeTimer().interval(), 25);
    EXPECT_TRUE(w.oscilloscopeTimer().isActive());
    EXPECT_EQ(w.audioStream()->getCurrentBackend(), "Jack");
    EXPECT_TRUE(dialogs.seen().empty());

    // The server runs at 44100 Hz and cannot resample: the stream runs at the server's
    // rate, the box says so, and the chip and the settings follow, so it is said once.
    config->setSampleRate(48000);
    answerOkAndGrab("sample_rate_fallback_box");
    w.changeConfiguration();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Warning");
    EXPECT_EQ(dialogs.seen()[0].text, "Could not set the sample rate of the audio stream to 48000Hz. Currently the "
                                      "stream runs on 44100Hz instead.");
    EXPECT_EQ(w.audioStream()->getOutputRate(), 44100u);
    EXPECT_EQ(w.core()->getOutputRate(), 44100);
    EXPECT_EQ(config->getSampleRate(), 44100u);
    w.changeConfiguration();
    EXPECT_EQ(dialogs.seen().size(), 1u);

    {
        const ScopedEnvironment noServer("JACK_DEFAULT_SERVER", NoSoundInterfaces::absentJackServer());
        answerOkAndGrab("stream_open_error_box");
        w.changeConfiguration();
    }
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].title, "Error");
    EXPECT_EQ(dialogs.seen()[1].text, "Could not open the audio stream. Please change the sound settings in "
                                      "Configuration.\n\nJack: no server running");
    EXPECT_EQ(dialogs.unexpected(), 0);
}

/// The test command's second server, at 48000 Hz: the rate most JACK set-ups run at.
class MainWindowOn48kServerTest : public MainWindowTest
{
protected:
    MainWindowOn48kServerTest() : MainWindowTest("HQ_JACK_48K_SERVER") { countSoundSetUpBoxes(); }
};

TEST_F(MainWindowOn48kServerTest, FreshSettingsOpenJackAtTheServersRateAndSayItOnceForAllStarts)
{
    *config = Configuration();  // a first launch: nothing chosen yet, 44100 Hz asked for
    answerOkAndGrab("sample_rate_fallback_box_first_launch");
    MainWindow& w = openShown(true);
    closeWelcomeBox(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen().empty(); }, 20000));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Warning");
    EXPECT_EQ(dialogs.seen()[0].text, "Could not set the sample rate of the audio stream to 44100Hz. Currently the "
                                      "stream runs on 48000Hz instead.");
    EXPECT_EQ(config->getSoundAPI(), "Jack");
    EXPECT_EQ(config->getSampleRate(), 48000u);  // the server's rate, asked for from now on
    EXPECT_EQ(w.audioStream()->getOutputRate(), 48000u);
    EXPECT_EQ(w.core()->getOutputRate(), 48000);
    EXPECT_EQ(programPorts().size(), 2) << programPorts().join(", ").toStdString();
    // Ticks come: the default song at tempo 150, speed 6, highlight 8.
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsTempo(w); }, 20000)) << w.tempoStatusLabel()->text().toStdString();
    // Configuration > Apply opens the stream again at the stored rate: no box.
    w.changeConfiguration();
    EXPECT_EQ(dialogs.seen().size(), 1u);

    // The next start, on the settings the first one left.
    window.reset();
    restartSettings(config);
    EXPECT_EQ(config->getSampleRate(), 48000u);
    MainWindow& again = openShown();
    QTest::qWait(200);  // a held start-up box would show by now
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(again.audioStream()->getOutputRate(), 48000u);
    EXPECT_EQ(again.core()->getOutputRate(), 48000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsTempo(again); }, 20000))
        << again.tempoStatusLabel()->text().toStdString();
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// A server at a rate that is none of the Sound page's three: the page offers the stored
// rate as a fourth choice, so OK in the Configuration dialog brings no box back.
TEST_F(MainWindowTest, AServerAt96kHzIsSaidOnceAndTheSoundPageKeepsItsRate)
{
    countSoundSetUpBoxes();
    if (!PrivateJackServer::isAvailable()) GTEST_SKIP() << "jackd and jack_wait are not installed";
    PrivateJackServer server(96000);
    HQ_START_PRIVATE_JACK_SERVER(server);
    const ScopedEnvironment usePrivateServer("JACK_DEFAULT_SERVER", server.serverName());
    const WindowClosedFirst closedFirst{window};

    *config = Configuration();
    answerOkAndGrab("sample_rate_fallback_box_96k");
    MainWindow& w = openShown(true);
    closeWelcomeBox(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen().empty(); }, 20000));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].text, "Could not set the sample rate of the audio stream to 44100Hz. Currently the "
                                      "stream runs on 96000Hz instead.");
    EXPECT_EQ(config->getSoundAPI(), "Jack");
    EXPECT_EQ(config->getSampleRate(), 96000u);
    EXPECT_EQ(w.core()->getOutputRate(), 96000);

    QString shownRate;
    int rateItems = 0;
    dialogs.answer([&](QDialog& dialog) {
        dialog.show();
        auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
        if (tabs) tabs->setCurrentWidget(dialog.findChild<QWidget*>("soundTab"));
        const QString png = gui_test::saveGrab(dialog, "configuration_sound_page_96k");
        EXPECT_FALSE(QImage(png).isNull());
        if (auto* rates = dialog.findChild<QComboBox*>("sampleRateComboBox")) {
            shownRate = rates->currentText();
            rateItems = rates->count();
        }
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        dialog.hide();
        return dialog.result();
    });
    ui().actionConfiguration->trigger();
    EXPECT_EQ(shownRate, "96000Hz");
    EXPECT_EQ(rateItems, 4);
    EXPECT_EQ(config->getSampleRate(), 96000u);
    EXPECT_EQ(dialogs.seen().size(), 2u);  // the dialog, and no second rate box
    EXPECT_EQ(w.audioStream()->getOutputRate(), 96000u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsTempo(w); }, 20000)) << w.tempoStatusLabel()->text().toStdString();
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(MainWindowTest, WithNoInterfaceAtAllNoneIsStoredAndPlayOpensTheFirstThatAnswersLater)
{
    countSoundSetUpBoxes();
    std::optional<NoSoundInterfaces> noInterface(folder.path().toStdString());
    if (!noInterface->interfaceWithADevice().isEmpty())
        GTEST_SKIP() << "this machine has a sound device on " << noInterface->interfaceWithADevice().toStdString();

    *config = Configuration();
    answerOkAndGrab("stream_open_error_box_no_interface");
    MainWindow& w = openShown(true);
    closeWelcomeBox(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen().empty(); }, 20000));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Error");
    EXPECT_EQ(dialogs.seen()[0].text, "Could not open the audio stream. Please change the sound settings in "
                                      "Configuration.\n\n" +
                                          noInterface->expectedReasons());
    // The window works on without sound, and no interface is stored: the next try
    // searches them all again, as a first start does.
    EXPECT_EQ(config->getSoundAPI(), "");
    EXPECT_EQ(config->getSoundDevice(), "");
    EXPECT_EQ(dialogs.unexpected(), 0);

    // The JACK server answers now: Play opens it, and the settings name it.
    noInterface.reset();
    QWidget* panel = focusPatternEditor(w);
    ASSERT_NE(panel, nullptr);
    QTest::keyClick(panel, Qt::Key_F5);  // "playFromStart"
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(w.core()->isPlaySong());
    EXPECT_EQ(w.audioStream()->getCurrentBackend(), "Jack");
    EXPECT_EQ(config->getSoundAPI(), "Jack");
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsTempo(w); }, 20000)) << w.tempoStatusLabel()->text().toStdString();
    EXPECT_EQ(programPorts().size(), 2);
    ui().actionStop->trigger();
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(MainWindowTest, AServerThatGoesAwayStopsTheTempoAndPlayOpensTheStreamAgain)
{
    countSoundSetUpBoxes();
    if (!PrivateJackServer::isAvailable()) GTEST_SKIP() << "jackd and jack_wait are not installed";
    PrivateJackServer server(44100);
    HQ_START_PRIVATE_JACK_SERVER(server);
    const ScopedEnvironment usePrivateServer("JACK_DEFAULT_SERVER", server.serverName());
    const WindowClosedFirst closedFirst{window};

    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsTempo(w); }, 20000)) << w.tempoStatusLabel()->text().toStdString();

    answerOkAndGrab("stream_lost_box");
    server.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen().empty(); }, 30000));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Warning");
    EXPECT_TRUE(dialogs.seen()[0].text.startsWith("The audio stream has stopped. Play or Configuration > Apply "
                                                  "opens it again once the audio interface answers.\n\nJack: "))
        << dialogs.seen()[0].text.toStdString();
    EXPECT_EQ(w.tempoStatusLabel()->text(), "No sound");
    // Ticks that were still queued do not bring the tempo back.
    QTest::qWait(100);
    EXPECT_EQ(w.tempoStatusLabel()->text(), "No sound");

    // The box had the focus: the window gets it back as when the user clicks into it.
    QWidget* panel = focusPatternEditor(w);
    ASSERT_NE(panel, nullptr);

    // Play with no server answering: the box says why, and the window still has no sound.
    answerOkAndGrab("stream_open_error_box_server_gone");
    QTest::keyClick(panel, Qt::Key_F5);  // "playFromStart"
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].title, "Error");
    EXPECT_TRUE(dialogs.seen()[1].text.endsWith("\n\nJack: no server running")) << dialogs.seen()[1].text.toStdString();
    EXPECT_EQ(w.tempoStatusLabel()->text(), "No sound");
    ui().actionStop->trigger();

    // Once the server answers again, Play opens the stream and the ticks come back.
    HQ_START_PRIVATE_JACK_SERVER(server);
    QTest::keyClick(panel, Qt::Key_F5);
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_TRUE(core.isPlaySong());
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsTempo(w); }, 20000)) << w.tempoStatusLabel()->text().toStdString();
    EXPECT_EQ(programPorts().size(), 2);
    ui().actionStop->trigger();
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// A desktop with PulseAudio and no JACK (JACK names a server that does not run).
class MainWindowOnPulseTest : public MainWindowTest
{
protected:
    MainWindowOnPulseTest() { countSoundSetUpBoxes(); }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        noJack = std::make_unique<ScopedEnvironment>("JACK_DEFAULT_SERVER", NoSoundInterfaces::absentJackServer());
    }

    std::unique_ptr<ScopedEnvironment> noJack;
};

TEST_F(MainWindowOnPulseTest, FreshSettingsWithoutJackOpenPulseAndStoreIt)
{
    const char* pulse = std::getenv("HQ_PULSE_SERVER");
    if (pulse == nullptr || *pulse == '\0')
        GTEST_SKIP() << "HQ_PULSE_SERVER is not set: the test command starts a PulseAudio server";
    const ScopedEnvironment usePulse("PULSE_SERVER", pulse);
    AudioStreamRtAudio lister;
    const QStringList backends = lister.getAvailableBackends();
    ASSERT_TRUE(backends.contains("Pulse"));
    for (const QString& before : backends.mid(0, backends.indexOf("Pulse")))
        if (!lister.getAvailableDevices(before).isEmpty())
            GTEST_SKIP() << before.toStdString() << " has a device on this machine, and comes before Pulse";

    *config = Configuration();
    MainWindow& w = openShown(true);
    closeWelcomeBox(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsTempo(w); }, 20000)) << w.tempoStatusLabel()->text().toStdString();
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_EQ(config->getSoundAPI(), "Pulse");
    EXPECT_EQ(QString::fromStdString(config->getSoundDevice()), lister.getDefaultOutputDevice("Pulse"));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(MainWindowOnPulseTest, APulseServerThatGoesAwayStopsTheTempoIdlesAndPlayOpensTheStreamAgain)
{
    if (!PrivatePulseServer::isAvailable()) GTEST_SKIP() << "pulseaudio is not installed";
    PrivatePulseServer server;
    HQ_START_PRIVATE_PULSE_SERVER(server);
    const ScopedEnvironment usePulse("PULSE_SERVER", server.address());
    const WindowClosedFirst closedFirst{window};
    config->setSoundAPI("Pulse");

    MainWindow& w = openShown();
    ASSERT_EQ(w.audioStream()->getCurrentBackend(), "Pulse");
    HalvorQuintet& core = *w.core();
    QWidget* panel = focusPatternEditor(w);
    ASSERT_NE(panel, nullptr);
    QTest::keyClick(panel, Qt::Key_F5);
    ASSERT_TRUE(core.isPlaySong());
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsTempo(w); }, 20000)) << w.tempoStatusLabel()->text().toStdString();

    answerOkAndGrab("stream_lost_box_pulse");
    server.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen().empty(); }, 30000));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Warning");
    EXPECT_TRUE(dialogs.seen()[0].text.startsWith("The audio stream has stopped. Play or Configuration > Apply "
                                                  "opens it again once the audio interface answers.\n\nPulse: "))
        << dialogs.seen()[0].text.toStdString();
    EXPECT_EQ(w.tempoStatusLabel()->text(), "No sound");

    // The song no longer moves, and the window idles (a busy loop would take a core).
    const int order = core.getPlayingOrderNumber(), step = core.getPlayingStepNumber();
    const CpuUse cpu = cpuUseDuring([] { QTest::qWait(2000); });
    ASSERT_GE(cpu.ticks, 0);
    std::printf("window's CPU after the loss: %ld ticks in %.2f s (%.1f %% of one core)\n", cpu.ticks, cpu.seconds,
                100.0 * cpu.coreShare);
    EXPECT_LT(cpu.coreShare, 0.10) << cpu.ticks << " ticks in " << cpu.seconds << " s";
    EXPECT_EQ(core.getPlayingOrderNumber(), order);
    EXPECT_EQ(core.getPlayingStepNumber(), step);
    EXPECT_EQ(w.tempoStatusLabel()->text(), "No sound");
    ui().actionStop->trigger();

    // Play with no server answering: the box says why, and the window still has no sound.
    panel = focusPatternEditor(w);
    ASSERT_NE(panel, nullptr);
    answerOkAndGrab("stream_open_error_box_pulse_gone");
    QTest::keyClick(panel, Qt::Key_F5);
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].title, "Error");
    EXPECT_TRUE(dialogs.seen()[1].text.contains("\n\nPulse: ")) << dialogs.seen()[1].text.toStdString();
    EXPECT_EQ(w.tempoStatusLabel()->text(), "No sound");
    ui().actionStop->trigger();

    // Once a server answers again, Play opens the stream and the ticks come back.
    HQ_START_PRIVATE_PULSE_SERVER(server);
    QTest::keyClick(panel, Qt::Key_F5);
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_TRUE(core.isPlaySong());
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsTempo(w); }, 20000)) << w.tempoStatusLabel()->text().toStdString();
    ui().actionStop->trigger();
    EXPECT_EQ(dialogs.unexpected(), 0);
}
