#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>
#include "audio/audio_stream.hpp"
#include "audio/midi_input_manager.hpp"
#include "chip/simple_real_chip_interface.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/wave_visual.hpp"
#include "gui/main_window/main_window_fixture.hpp"

TEST_F(MainWindowTest, TicksFromTheStreamSetTheTempoTextAndFeedTheOscilloscope)
{
    MainWindow& w = openShown();
    EXPECT_EQ(w.oscilloscopeTimer().interval(), 33);
    EXPECT_TRUE(w.oscilloscopeTimer().isActive());
    // The default song: tempo 150, speed 6; highlight 8 beats to the bar.
    QTRY_COMPARE_WITH_TIMEOUT(w.tempoLabel()->text(), QString("75.00 BPM"), 5000);
    w.highlight1Box()->setValue(4);
    QTRY_COMPARE_WITH_TIMEOUT(w.tempoLabel()->text(), QString("150.00 BPM"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ui().waveVisual->shownSamples().size(), size_t(1024), 5000);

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
    EXPECT_EQ(w.positionLabel()->text(), config->getShowRowNumberInHex() ? "00/00" : "000/000");
    EXPECT_EQ(w.tempoLabel()->text(), "150.00 BPM");  // tempo 150, speed 6, highlight 4
}

TEST_F(MainWindowTest, RealChipWithoutItsLibrarySaysSoAndTicksOnTheGuiThread)
{
    config->setRealChipInterface(SimpleRealChipInterface::TYPE_SCCI);
    answerOkAndGrab("real_chip_library_box");
    MainWindow& w = open();
    EXPECT_TRUE(dialogs.seen().empty());  // the box waits for the window to show
    w.show();
    QTRY_COMPARE(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Warning");
    EXPECT_TRUE(dialogs.seen()[0].text.startsWith("Could not load the library of the real chip."));
    EXPECT_EQ(w.core()->getRealChipInterface(), 0);
    EXPECT_TRUE(w.hasTickTimer());
    // Ticks come from the timer, through the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(w.tempoLabel()->text(), QString("75.00 BPM"), 5000);

    // C86CTL is missing too; then back to the emulator, which starts the stream.
    config->setRealChipInterface(SimpleRealChipInterface::TYPE_C86CTL);
    dialogs.answerWith(QMessageBox::Ok);
    w.changeConfiguration();
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_TRUE(w.hasTickTimer());
    config->setRealChipInterface(SimpleRealChipInterface::TYPE_NONE);
    w.changeConfiguration();
    EXPECT_FALSE(w.hasTickTimer());
    EXPECT_EQ(dialogs.unexpected(), 0);
    w.tempoLabel()->clear();
    QTRY_COMPARE_WITH_TIMEOUT(w.tempoLabel()->text(), QString("75.00 BPM"), 5000);
}

TEST_F(MainWindowTest, MidiSettingsOpenOrCloseInputOnJack)
{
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
    MainWindow& w = open();
    config->setFrameRate(40);
    w.changeConfiguration();
    EXPECT_EQ(w.oscilloscopeTimer().interval(), 25);
    EXPECT_TRUE(w.oscilloscopeTimer().isActive());
    EXPECT_EQ(w.audioStream()->getCurrentBackend(), "Jack");
    EXPECT_TRUE(dialogs.seen().empty());

    config->setSampleRate(48000);  // the server runs at 44100 and cannot resample
    answerOkAndGrab("stream_open_error_box");
    w.changeConfiguration();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen()[0].text.startsWith("Could not open the audio stream."));
}
