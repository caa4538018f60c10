/*
 * Drives the Sound and Mixer pages of the configuration dialog through their widgets and checks
 * what ends up in the configuration. A test sets the stored values or the faked interfaces first
 * and then opens the dialog, because the widgets are filled from them at that point. It then reads
 * or changes the widgets, presses Apply or OK and reads the configuration back. The JACK tests use
 * the real audio stream and MIDI input, while the others work on a fake stream and on MIDI lists
 * they set themselves.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QMessageBox>
#include <QSlider>
#include <cmath>
#include <RtMidi.h>
#include <unistd.h>
#include "audio/audio_stream_rtaudio.hpp"
#include "audio/jack_server_test.hpp"
#include "gui/configuration/configuration_dialog_fixture.hpp"

namespace
{
using namespace configuration_test;

QStringList itemTexts(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

/// The Sound page over the real RtAudio stream and MIDI input on the test command's
/// JACK server.
class SoundOnJackTest : public JackServerTest
{
protected:
    DialogWorld world;

    void SetUp() override
    {
        // A skip or fatal failure inside the base SetUp would return only from that function, so
        // the server is asked about again before the real stream is made. The stream has to be in
        // place before a test opens the dialog.
        JackServerTest::SetUp();
        if (!hasServer()) return;
        world.stream = std::make_shared<AudioStreamRtAudio>();
    }
};

TEST_F(SoundOnJackTest, ListsTheStreamsInterfacesWithJackAndItsDefaultDeviceCurrent)
{
    // The expected lists are taken from the stream itself, since they depend on the machine. Only
    // the "system" device and the "Jack" interface are expected by name.
    const QStringList backends = world.stream->getAvailableBackends();
    const QStringList jackDevices = askJack([&] { return world.stream->getAvailableDevices("Jack"); });
    ASSERT_TRUE(jackDevices.contains("system")) << jackDevices.join(",").toStdString();
    world.open();
    world.showPage("soundTab");
    auto* apis = world.child<QComboBox>("audioApiComboBox");
    auto* devices = world.child<QComboBox>("audioDeviceComboBox");
    EXPECT_EQ(itemTexts(*apis), backends);
    EXPECT_EQ(apis->currentText(), "Jack");
    EXPECT_EQ(itemTexts(*devices), jackDevices);
    EXPECT_EQ(devices->currentText(), "system");
    EXPECT_TRUE(devices->isEnabled());
    gui_test::saveGrab(*world.dialog, "configuration_sound_page");
    EXPECT_TRUE(devices->isVisible());
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getSoundAPI(), "Jack");
    EXPECT_EQ(world.config->getSoundDevice(), "system");
}

TEST_F(SoundOnJackTest, AJackMidiSendersPortIsListedAfterTheVirtualPortAndStored)
{
    // JACK client names are unique on a server, and the process id keeps two test runs from asking
    // for the same one.
    const std::string client = "hq-config-sender-" + std::to_string(getpid());
    // The sender has to live until the end of the test, because its port disappears from the list
    // when it is destroyed.
    RtMidiOut sender(RtMidi::UNIX_JACK, client);
    sender.openVirtualPort("out");
    const std::string port = client + ":out";
    world.config->setMidiAPI("Jack");
    world.config->setInputPort(port);
    world.open();

    auto* apis = world.child<QComboBox>("midiApiComboBox");
    auto* ports = world.child<QComboBox>("midiInputDeviceComboBox");
    EXPECT_EQ(apis->currentText(), "Jack");
    // The virtual port and the sender make two. Other clients on the server may add more, so the
    // sender's place is only required to be after the virtual port, not at an exact index.
    ASSERT_GE(ports->count(), 2);
    EXPECT_EQ(ports->itemText(0), "Virtual port");
    EXPECT_EQ(ports->currentText(), QString::fromStdString(port));
    EXPECT_GE(ports->currentIndex(), 1);
    EXPECT_FALSE(ports->isEnabled()) << "inside the unchecked group";

    // Qt disables the children of an unchecked group box, so checking the title enables the port
    // list. The same check must reach the configuration as the MIDI switch when OK is pressed.
    auto* group = world.child<QGroupBox>("midiInputGroupBox");
    world.showPage("soundTab");
    QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(10, 8));  // the title's check box
    EXPECT_TRUE(ports->isEnabled());
    world.press(QDialogButtonBox::Ok);
    EXPECT_TRUE(world.config->getMidiEnabled());
    EXPECT_EQ(world.config->getMidiAPI(), "Jack");
    EXPECT_EQ(world.config->getInputPort(), port);
}

TEST_F(ConfigurationDialogTest, TheConfiguredInterfaceAndDeviceWinOverTheOnesInUse)
{
    // Beta is not the first interface and "shared" is neither its first nor its last device, so a
    // page that fell back to either end of a list would fail here.
    world.fakeStream().interfaces = {{"Alpha", {"a1", "a2"}}, {"Beta", {"b1", "shared", "b3"}}, {"Gamma", {"g1"}}};
    world.config->setSoundAPI("Beta");
    world.config->setSoundDevice("shared");
    world.open();
    auto* apis = world.child<QComboBox>("audioApiComboBox");
    auto* devices = world.child<QComboBox>("audioDeviceComboBox");
    EXPECT_EQ(apis->currentText(), "Beta");
    EXPECT_EQ(devices->currentText(), "shared");

    // Another interface: its default device when it has none of the configured name.
    apis->setFocus();
    // Down moves the choice from Beta to Gamma, and the device list is refilled at once. Gamma has
    // no "shared", so "g1" becomes current and is what OK stores.
    QTest::keyClick(apis, Qt::Key_Down);
    EXPECT_EQ(apis->currentText(), "Gamma");
    EXPECT_EQ(itemTexts(*devices), QStringList{"g1"});
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getSoundAPI(), "Gamma");
    EXPECT_EQ(world.config->getSoundDevice(), "g1");
}

TEST_F(ConfigurationDialogTest, AnInterfaceWithoutDevicesDisablesTheListAndStoresNoDevice)
{
    // The fixture's own interfaces are used here: Beta, at index 1, has no devices, while the
    // interface at index 0 has one called "alpha two".
    world.config->setSoundAPI("Beta");
    world.config->setSoundDevice("alpha two");
    world.open();
    auto* devices = world.child<QComboBox>("audioDeviceComboBox");
    EXPECT_EQ(devices->count(), 0);
    EXPECT_FALSE(devices->isEnabled());
    world.child<QComboBox>("audioApiComboBox")->setCurrentIndex(0);
    EXPECT_TRUE(devices->isEnabled());
    EXPECT_EQ(devices->currentText(), "alpha two") << "each refill starts from the configured device";
    // Going back to Beta empties the list again. OK must then store an empty device name and not
    // leave "alpha two" beside an interface that lacks it.
    world.child<QComboBox>("audioApiComboBox")->setCurrentIndex(1);
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getSoundAPI(), "Beta");
    EXPECT_EQ(world.config->getSoundDevice(), "");
}

TEST_F(ConfigurationDialogTest, WithoutAnyInterfaceNothingIsAskedAndBothNamesAreStoredEmpty)
{
    world.fakeStream().interfaces.clear();
    world.config->setSoundAPI("Gone");
    world.config->setSoundDevice("gone too");
    world.open();
    EXPECT_EQ(world.child<QComboBox>("audioApiComboBox")->count(), 0);
    EXPECT_FALSE(world.child<QComboBox>("audioDeviceComboBox")->isEnabled());
    // With no interface there is no name to ask devices for, so the fake's record of requests has
    // to stay empty.
    EXPECT_TRUE(world.fakeStream().askedFor.isEmpty()) << world.fakeStream().askedFor.join(",").toStdString();
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getSoundAPI(), "");
    EXPECT_EQ(world.config->getSoundDevice(), "");
}

TEST_F(ConfigurationDialogTest, MidiPortListsFollowTheInterfacesAbilities)
{
    // Each entry holds a name, the ports it lists and whether it can offer a virtual port. The
    // three cover a virtual port alone, neither kind, and real ports without the "Virtual port"
    // item on top. They are set before the dialog opens, so that its lists are built from them.
    midi.apiList = {{"Virtual only", {{}, true}},
                    {"Nothing", {{}, false}},
                    {"Cut short", {{"first", "second"}, false}}};  // a listing that stopped part-way
    world.config->setMidiAPI("Cut short");
    world.config->setInputPort("second");
    world.config->setMidiEnabled(true);
    world.open();
    auto* apis = world.child<QComboBox>("midiApiComboBox");
    auto* ports = world.child<QComboBox>("midiInputDeviceComboBox");
    EXPECT_EQ(itemTexts(*ports), (QStringList{"first", "second"}));
    EXPECT_EQ(ports->currentText(), "second");

    apis->setCurrentIndex(1);
    EXPECT_EQ(ports->count(), 0);
    EXPECT_FALSE(ports->isEnabled());
    // Apply stores the choice and leaves the dialog usable for the next interface. With no port to
    // choose, the stored "second" has to be replaced by an empty name.
    world.press(QDialogButtonBox::Apply);
    EXPECT_EQ(world.config->getMidiAPI(), "Nothing");
    EXPECT_EQ(world.config->getInputPort(), "");

    apis->setCurrentIndex(0);
    EXPECT_EQ(itemTexts(*ports), QStringList{"Virtual port"});
    EXPECT_EQ(ports->currentIndex(), 0);
    EXPECT_TRUE(ports->isEnabled());
    // Apply has already stored an empty port, so the last check would pass even if OK wrote
    // nothing. Putting "stale" there first proves that choosing the virtual port writes the empty
    // name.
    world.config->setInputPort("stale");
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getMidiAPI(), "Virtual only");
    EXPECT_EQ(world.config->getInputPort(), "");
}

TEST_F(ConfigurationDialogTest, UnknownStoredChoicesFallBackToTheFirstItems)
{
    // The three values are treated differently on opening. Emulator 5 leaves the box without a
    // current item and becomes 0 only on OK, chip interface 7 shows "None" at once, and a buffer
    // of 0 is raised to the slider's lowest value, 1.
    world.config->setEmulator(5);
    world.config->setRealChipInterface(7);
    world.config->setBufferLength(0);
    world.open();
    EXPECT_EQ(world.child<QComboBox>("emulatorComboBox")->currentIndex(), -1);
    EXPECT_EQ(world.child<QComboBox>("realChipComboBox")->currentText(), "None");
    EXPECT_EQ(world.child<QSlider>("bufferLengthHorizontalSlider")->value(), 1);
    EXPECT_EQ(world.child<QLabel>("bufferLengthLabel")->text(), "1ms");

    world.child<QComboBox>("realChipComboBox")->setCurrentIndex(2);
    world.child<QSlider>("bufferLengthHorizontalSlider")->setValue(40);
    EXPECT_EQ(world.child<QLabel>("bufferLengthLabel")->text(), "40ms");
    // The answer has to be ready before OK is pressed, because storing emulator 0 over 5 counts as
    // a change and brings up a message box.
    world.dialogs.answerWith(QMessageBox::Ok);
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getEmulator(), 0);
    EXPECT_EQ(world.dialogs.seen().size(), 1u) << "0 differs from the stored 5";
    EXPECT_EQ(world.config->getRealChipInterface(), 2);
    EXPECT_EQ(world.config->getBufferLength(), 40u);

    // The limit has to be applied before the value is narrowed to the slider's int. The low 32
    // bits of 2^40 are all zero, so cutting it down first would end at 1ms instead of 500ms.
    world.config->setBufferLength(size_t(1) << 40);
    world.open();
    EXPECT_EQ(world.child<QSlider>("bufferLengthHorizontalSlider")->value(), 500);
}

// The stream stores the rate a device runs at when it refuses the one asked for (a JACK
// server at 96000 Hz): the page offers it beside its three, and OK keeps it.
TEST_F(ConfigurationDialogTest, AStoredRateOutsideTheThreeIsAFourthChoiceThatOkKeeps)
{
    // 48000 is already one of the three fixed rates and adds nothing, while 96000 is not among
    // them and is appended as the last item.
    const struct
    {
        uint32_t stored;
        QStringList items;
    } cases[] = {
        {48000, {"44100Hz", "48000Hz", "55466Hz"}},
        {96000, {"44100Hz", "48000Hz", "55466Hz", "96000Hz"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        world.config->setSampleRate(c.stored);
        world.open();
        auto* rates = world.child<QComboBox>("sampleRateComboBox");
        EXPECT_EQ(itemTexts(*rates), c.items);
        EXPECT_EQ(rates->currentText(), QString("%1Hz").arg(c.stored));
        if (c.stored == 96000) {
            world.showPage("soundTab");
            const QString png = gui_test::saveGrab(*world.dialog, "configuration_sound_page_device_rate");
            EXPECT_FALSE(QImage(png).isNull());
            EXPECT_TRUE(rates->isVisible());
        }
        world.press(QDialogButtonBox::Ok);
        EXPECT_EQ(world.config->getSampleRate(), c.stored);
    }

    // Choosing one of the three drops the fourth the next time.
    world.config->setSampleRate(96000);
    world.open();
    world.child<QComboBox>("sampleRateComboBox")->setCurrentIndex(1);
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getSampleRate(), 48000u);
    world.open();
    EXPECT_EQ(world.child<QComboBox>("sampleRateComboBox")->count(), 3);
}

TEST_F(ConfigurationDialogTest, MixerShowsLevelsInTenthsOfADecibelAndResetsTheParts)
{
    // The master level of 250 is held at 200%. The other sliders count tenths of a decibel: -3.5
    // becomes step -35, and 0.35, which lies between steps 3 and 4, becomes 3.
    world.config->setMixerVolumeMaster(250);
    world.config->setMixerVolumeFM(-3.5);
    world.config->setMixerVolumeSSG(0.35);
    world.open();
    world.showPage("mixerTab");
    auto* master = world.child<QWidget>("masterMixerSlider");
    auto* fm = world.child<QWidget>("fmMixerSlider");
    auto* ssg = world.child<QWidget>("ssgMixerSlider");
    EXPECT_EQ(valueText(master), "200%");
    EXPECT_EQ(fm->findChild<QSlider*>()->value(), -35);
    EXPECT_EQ(valueText(fm), "-3.5dB");
    EXPECT_EQ(ssg->findChild<QSlider*>()->value(), 3);
    EXPECT_EQ(valueText(ssg), "+0.3dB");
    gui_test::saveGrab(*world.dialog, "configuration_mixer_page");
    EXPECT_TRUE(fm->isVisible());

    // Apply writes the slider positions back even though none was moved, so the master changes
    // from 250 to 200 and the SSG level from 0.35 to 3 * 0.1.
    world.press(QDialogButtonBox::Apply);
    EXPECT_EQ(world.config->getMixerVolumeMaster(), 200);
    EXPECT_DOUBLE_EQ(world.config->getMixerVolumeFM(), -35 * 0.1);
    EXPECT_DOUBLE_EQ(world.config->getMixerVolumeSSG(), 3 * 0.1);

    // The reset sets the FM and SSG levels to zero and leaves the master at 200%. The
    // configuration follows only when OK is pressed.
    world.click("mixerResetPushButton");
    EXPECT_EQ(valueText(fm), "+0.0dB");
    EXPECT_EQ(valueText(ssg), "+0.0dB");
    EXPECT_EQ(valueText(master), "200%");
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getMixerVolumeFM(), 0.0);
    EXPECT_EQ(world.config->getMixerVolumeSSG(), 0.0);

    // Values no slider can show: held at the ends, or at 0 when not a number.
    world.config->setMixerVolumeFM(1e300);
    // Converting 1e300 or a NaN to int is undefined in C++, so both have to be dealt with as
    // doubles before a slider step is made from them.
    world.config->setMixerVolumeSSG(std::nan(""));
    world.open();
    EXPECT_EQ(valueText(world.child<QWidget>("fmMixerSlider")), "+12.0dB");
    EXPECT_EQ(valueText(world.child<QWidget>("ssgMixerSlider")), "+0.0dB");
}
}  // namespace
