// The sound set-up alone, over a plain widget that has the window's queued slots: what
// reaches the window from the MIDI and the precise-timer threads, the real-chip fall-back,
// and a stream that stops by itself, all without an audio server.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "audio/audio_stream.hpp"
#include "audio/midi_input_manager.hpp"
#include "audio/no_sound_interfaces.hpp"
#include "audio/scoped_environment.hpp"
#include "chip/simple_real_chip_interface.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/main_window/start_up_box_queue.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/configuration.hpp"

namespace
{
/// Stands in for the main window: the slots the set-up calls by name, recording what
/// came and on which thread.
class SlotWindow : public QWidget
{
    Q_OBJECT

public:
    std::vector<std::vector<int>> midiCalls;  // {status, key, velocity} or {status, program}
    int realChipTicks = 0;
    bool allOnGuiThread = true;

public slots:
    void midiKeyEvent(uchar status, uchar key, uchar velocity)
    {
        note();
        midiCalls.push_back({status, key, velocity});
    }
    void midiProgramEvent(uchar status, uchar program)
    {
        note();
        midiCalls.push_back({status, program});
    }
    void onNewTickSignaledRealChip()
    {
        note();
        ++realChipTicks;
    }

private:
    void note() { allOnGuiThread = allOnGuiThread && QThread::currentThread() == qApp->thread(); }
};

void sendMidi(std::vector<unsigned char> message)
{
    MidiInputManager::onInput(0.0, &message, &MidiInputManager::getInstance());
}
}  // namespace

class SoundSetupTest : public ::testing::Test
{
protected:
    SoundSetupTest()
    {
        controller->makeNewModule();
        hooks.saveAs = [this] { events.push_back("saveAs"); };
        hooks.sampleMemoryRewritten = [this] { events.push_back("samples"); };
        hooks.streamLost = [this] {
            events.push_back("lost");
            boxesBeforeLost = dialogs.seen().size();
        };
    }

    SoundSetup& makeSetup()
    {
        sound = std::make_unique<SoundSetup>(*controller, config, window, hooks);
        sound->setUpAudioStream();
        return *sound;
    }

    // No server is ever started or reached: JACK names one that does not exist.
    ScopedEnvironment noServerStart{"JACK_NO_START_SERVER", "1"};
    ScopedEnvironment noServer{"JACK_DEFAULT_SERVER", NoSoundInterfaces::absentJackServer()};
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> controller = std::make_shared<HalvorQuintet>(config);
    SlotWindow window;
    MainWindowHooks hooks;
    std::vector<std::string> events;
    std::size_t boxesBeforeLost = 0;
    gui_test::ScriptedDialogs dialogs;
    std::unique_ptr<SoundSetup> sound;
};

TEST_F(SoundSetupTest, MidiNotesAndProgramChangesReachTheWindowsSlotsQueuedAndNothingElseDoes)
{
    SoundSetup& setup = makeSetup();
    setup.installMidiInput();
    sendMidi({0x92, 60, 100});              // note on, channel 3
    sendMidi({0x8F, 61, 0});                // note off, channel 16
    sendMidi({0x90, 62, 0});                // note on with velocity 0
    sendMidi({0xB0, 7, 100});               // a control change
    sendMidi({0xF8});                       // a clock tick
    sendMidi({0xC5, 9});                    // program change, channel 6
    EXPECT_TRUE(window.midiCalls.empty());  // queued: nothing runs inside the handler
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.midiCalls.size() >= 4; }, 5000));
    const std::vector<std::vector<int>> expected = {{0x92, 60, 100}, {0x8F, 61, 0}, {0x90, 62, 0}, {0xC5, 9}};
    EXPECT_EQ(window.midiCalls, expected);
    EXPECT_TRUE(window.allOnGuiThread);

    setup.uninstallMidiInput();
    sendMidi({0x90, 60, 100});
    QApplication::processEvents();
    EXPECT_EQ(window.midiCalls.size(), 4u);
}

TEST_F(SoundSetupTest, ARealChipWithoutItsLibraryFallsBackToTheEmulatorAndTicksOnTheGuiThread)
{
    SoundSetup& setup = makeSetup();
    config->setRealChipInterface(SimpleRealChipInterface::typeScci);
    dialogs.answerWith(QMessageBox::Ok);
    EXPECT_FALSE(setup.applyTickSource());  // the stream is not opened for a real chip
    ASSERT_EQ(dialogs.seen().size(), 1u);   // no start-up queue on this window: at once
    EXPECT_EQ(dialogs.seen()[0].title, "Warning");
    EXPECT_TRUE(dialogs.seen()[0].text.startsWith("Could not load the library of the real chip."));
    EXPECT_EQ(controller->getRealChipInterface(), SimpleRealChipInterface::typeNone);
    EXPECT_EQ(events, std::vector<std::string>({"samples"}));
    EXPECT_TRUE(setup.hasTickTimer());
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.realChipTicks >= 3; }, 5000));
    EXPECT_TRUE(window.allOnGuiThread);

    // The other kind, with a modified module: the save question first; No goes on.
    window.setWindowModified(true);
    dialogs.answerWith(QMessageBox::No);
    dialogs.answerWith(QMessageBox::Ok);
    setup.setRealChipInterface(SimpleRealChipInterface::typeC86ctl);
    ASSERT_EQ(dialogs.seen().size(), 3u);
    EXPECT_EQ(dialogs.seen()[1].text, "The module has been changed. Do you want to save it?");
    EXPECT_TRUE(dialogs.seen()[2].text.startsWith("Could not load the library of the real chip."));
    EXPECT_EQ(events, std::vector<std::string>({"samples", "samples"}));
    // SCCI again: the controller went back to the emulator, so the switch runs once more,
    // and Yes runs Save As before it.
    dialogs.answerWith(QMessageBox::Yes);
    dialogs.answerWith(QMessageBox::Ok);
    setup.setRealChipInterface(SimpleRealChipInterface::typeScci);
    ASSERT_EQ(dialogs.seen().size(), 5u);
    EXPECT_EQ(dialogs.seen()[3].text, "The module has been changed. Do you want to save it?");
    EXPECT_EQ(events, std::vector<std::string>({"samples", "samples", "saveAs", "samples"}));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(SoundSetupTest, AStreamThatStopsByItselfSilencesTheTicksUntilItOpensAgain)
{
    SoundSetup& setup = makeSetup();
    config->setSoundAPI("Jack");
    EXPECT_FALSE(setup.hasLostStream());
    dialogs.answerWith(QMessageBox::Ok);
    emit setup.audioStream()->deviceLost("Jack: the server went away");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(events, std::vector<std::string>({"lost"}));
    EXPECT_EQ(boxesBeforeLost, 0u);  // the window hears of it before the box
    EXPECT_EQ(dialogs.seen()[0].title, "Warning");
    EXPECT_EQ(dialogs.seen()[0].text, "The audio stream has stopped. Play or Configuration > Apply opens it again "
                                      "once the audio interface answers.\n\nJack: the server went away");
    EXPECT_TRUE(setup.hasLostStream());

    // Play with no server answering: the box says why, and the stream stays lost.
    dialogs.answerWith(QMessageBox::Ok);
    setup.reopenLostStream();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].title, "Error");
    EXPECT_EQ(dialogs.seen()[1].text, "Could not open the audio stream. Please change the sound settings in "
                                      "Configuration.\n\nJack: no server running");
    EXPECT_TRUE(setup.hasLostStream());

    // With a real chip the stream is not in use: its loss is not news, and no ticks stop.
    config->setRealChipInterface(SimpleRealChipInterface::typeScci);
    dialogs.answerWith(QMessageBox::Ok);
    setup.applyTickSource();
    EXPECT_FALSE(setup.hasLostStream());
    emit setup.audioStream()->deviceLost("Jack: gone again");
    EXPECT_EQ(dialogs.seen().size(), 3u);  // only the library box of the switch
    EXPECT_EQ(events, std::vector<std::string>({"lost", "samples"}));
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(SoundSetupTest, MidiSettingsThatCannotOpenSayWhyOrSwitchMidiOff)
{
    SoundSetup& setup = makeSetup();
    struct Case
    {
        bool enabled;
        const char* api;
        const char* box;  // the box's detail, or empty for none
        bool stillEnabled;
    };
    const Case cases[] = {
        {true, "Nope", "Invalid API name.", true},
        {true, "", "", false},
        {false, "Nope", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        config->setMidiEnabled(c.enabled);
        config->setMidiAPI(c.api);
        config->setInputPort("");
        const std::size_t before = dialogs.seen().size();
        if (*c.box) dialogs.answerWith(QMessageBox::Ok);
        setup.setMidiConfiguration();
        if (*c.box) {
            ASSERT_EQ(dialogs.seen().size(), before + 1);
            EXPECT_EQ(dialogs.seen().back().title, "Error");
            EXPECT_EQ(dialogs.seen().back().text, QString("Could not initialize MIDI input.\n\n") + c.box);
        } else {
            EXPECT_EQ(dialogs.seen().size(), before);
        }
        EXPECT_EQ(config->getMidiEnabled(), c.stillEnabled);
        EXPECT_EQ(MidiInputManager::getInstance().currentApiName(), "Dummy");
    }
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(SoundSetupTest, SetUpBoxesWaitInTheWindowsStartUpQueue)
{
    auto* queue = new StartUpBoxQueue(window);  // a child: the window deletes it
    SoundSetup& setup = makeSetup();
    config->setMidiEnabled(true);
    config->setMidiAPI("Nope");
    setup.setMidiConfiguration();
    EXPECT_TRUE(dialogs.seen().empty());
    dialogs.answerWith(QMessageBox::Ok);
    queue->showHeld();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].text, "Could not initialize MIDI input.\n\nInvalid API name.");
    EXPECT_EQ(dialogs.unexpected(), 0);
}

#include "sound_setup_test.moc"
