/*
 * Fills the sound and mixer pages from the stored configuration and writes the widgets' values
 * back to it. Choosing an audio or MIDI interface refills the list of devices or ports that
 * depends on it. While the sound page is filled, each interface is selected with signals blocked,
 * then its dependent list is filled by a direct call, and only then is the change signal
 * connected. The stream and the configuration are held by weak references and locked at each use,
 * so the code has to cope with either being gone.
 */
#include "gui/dialogs/configuration/configuration_dialog.hpp"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include "audio/audio_stream.hpp"
#include "chip/block_core_adaptor.hpp"
#include "chip/sample_step_core_adaptor.hpp"
#include "chip/simple_real_chip_interface.hpp"
#include "gui/dialogs/configuration/configured_values.hpp"
#include "gui/dialogs/configuration/midi_port_source.hpp"
#include "gui/dialogs/configuration/preferred_index.hpp"
#include "gui/widgets/labeled_vertical_slider.hpp"
#include "gui/widgets/slider_style.hpp"
#include "settings/configuration.hpp"

namespace
{
/// Makes current the item whose user-role data is `value`, or `fallback` when none has it.
void selectByData(QComboBox& box, int value, int fallback)
{
    // findData returns -1 for a value that is not listed. The fallback is a row index, not a data
    // value.
    const int index = box.findData(value);
    box.setCurrentIndex(index >= 0 ? index : fallback);
}

void setUpPartSlider(LabeledVerticalSlider& slider, const QString& title, double level)
{
    slider.setText(title);
    slider.setSuffix("dB");
    // The slider counts tenths of a dB, so 120 stands for +12.0 dB; applyMixerPage multiplies by
    // 0.1 to get back to dB.
    slider.setMaximum(120);
    slider.setMinimum(-120);
    slider.setValueRate(0.1, 1);
    slider.setSign(true);
    slider.setTickPosition(QSlider::TicksBothSides);
    slider.setTickInterval(20);
    slider.setValue(shownMixerLevel(level));
}
}  // namespace

void ConfigurationDialog::fillSoundPage(const Configuration& config)
{
    emulatorComboBox->addItem(chip::BlockCoreAdaptor::displayName, 0);
    emulatorComboBox->addItem(chip::SampleStepCoreAdaptor::displayName, 1);
    // A stored number other than 0 or 1 gives index -1 and leaves no emulator selected, which
    // applySoundPage then reads as 0.
    emulatorComboBox->setCurrentIndex(emulatorComboBox->findData(config.getEmulator()));

    {
        // Adding items to an empty box makes the first one current and would announce it before
        // the configured interface has been picked.
        const QSignalBlocker blocker(audioApiComboBox);
        const auto stream = streamRef.lock();
        const QStringList apis = stream ? stream->getAvailableBackends() : QStringList();
        const QString inUse = stream ? stream->getCurrentBackend() : QString();
        audioApiComboBox->addItems(apis);
        if (!apis.isEmpty())
            audioApiComboBox->setCurrentIndex(
                preferredIndex(apis, QString::fromStdString(config.getSoundAPI()), inUse));
    }
    // The selection above was made silently, so the device list is filled by hand once. Without a
    // stream the interface text is empty and the device box ends up disabled.
    on_audioApiComboBox_currentIndexChanged(audioApiComboBox->currentText());
    // The signal carries an index while the slot wants the name, so the lambda reads the current
    // text.
    connect(audioApiComboBox, &QComboBox::currentIndexChanged, this,
            [this] { on_audioApiComboBox_currentIndexChanged(audioApiComboBox->currentText()); });

    realChipComboBox->addItem(tr("None"), SimpleRealChipInterface::typeNone);
    realChipComboBox->addItem("SCCI", SimpleRealChipInterface::typeScci);
    realChipComboBox->addItem("C86CTL", SimpleRealChipInterface::typeC86ctl);
    selectByData(*realChipComboBox, config.getRealChipInterface(), 0);

    {
        const QSignalBlocker portBlocker(midiInputDeviceComboBox);
        const QSignalBlocker apiBlocker(midiApiComboBox);
        const MidiPortSource& midi = MidiPortSource::instance();
        const std::vector<std::string> apis = midi.apis();
        for (const std::string& api : apis)
            midiApiComboBox->addItem(QString::fromStdString(api));
        if (!apis.empty())
            midiApiComboBox->setCurrentIndex(preferredIndex(apis, config.getMidiAPI(), midi.currentApi()));
    }
    // False marks this as the first fill, which may disable the port box but does not enable it.
    onMidiApiChanged(midiApiComboBox->currentText(), false);
    connect(midiApiComboBox, &QComboBox::currentIndexChanged, this,
            [this] { on_midiApiComboBox_currentIndexChanged(midiApiComboBox->currentText()); });
    midiInputGroupBox->setChecked(config.getMidiEnabled());

    for (int rate : {44100, 48000, 55466})
        sampleRateComboBox->addItem(QString("%1Hz").arg(rate), rate);
    // A rate of the device's own (a JACK server at 96000 Hz), stored when the stream fell
    // back to it, stays a choice: OK must not put back a rate the device refuses.
    const auto storedRate = static_cast<int>(config.getSampleRate());
    if (sampleRateComboBox->findData(storedRate) < 0)
        sampleRateComboBox->addItem(QString("%1Hz").arg(storedRate), storedRate);
    // The stored rate is in the list by now in either case: 48000 was there from the start, 96000
    // was added as a fourth entry.
    selectByData(*sampleRateComboBox, storedRate, 0);

    auto* clickToJump = new SliderStyle;  // a widget does not own its style: the slider keeps it as a child
    clickToJump->setParent(bufferLengthHorizontalSlider);
    bufferLengthHorizontalSlider->setStyle(clickToJump);
    // Connected before the value is set, so that the label follows the change to the stored
    // length.
    connect(bufferLengthHorizontalSlider, &QSlider::valueChanged, this,
            [this](int value) { bufferLengthLabel->setText(QString("%1ms").arg(value)); });
    // A stored length of 2000 arrives here as 500, and applySoundPage then saves the clamped
    // value.
    bufferLengthHorizontalSlider->setValue(shownBufferLength(config.getBufferLength()));
}

// Writes the page into the configuration and returns whether the emulator differs from the stored
// one. That comparison has to come before setEmulator, which would make the two equal.
bool ConfigurationDialog::applySoundPage(Configuration& config) const
{
    const int emulator = emulatorComboBox->currentIndex() < 0 ? 0 : emulatorComboBox->currentData().toInt();
    const bool emulatorChanged = emulator != config.getEmulator();
    if (emulatorChanged) config.setEmulator(emulator);
    config.setSoundDevice(audioDeviceComboBox->currentText().toStdString());
    config.setSoundAPI(audioApiComboBox->currentText().toStdString());
    config.setRealChipInterface(realChipComboBox->currentData().toInt());
    config.setMidiEnabled(midiInputGroupBox->isChecked());
    config.setMidiAPI(midiApiComboBox->currentText().toStdString());
    config.setInputPort(midiInputDeviceComboBox->currentData().toString().toStdString());
    // The rate comes from the item's data; the visible text, such as 48000Hz, is not parsed.
    config.setSampleRate(sampleRateComboBox->currentData().toUInt());
    config.setBufferLength(static_cast<size_t>(bufferLengthHorizontalSlider->value()));
    return emulatorChanged;
}

void ConfigurationDialog::on_audioApiComboBox_currentIndexChanged(const QString& api)
{
    // Cleared before the checks, so each early return leaves an empty, disabled box and no devices
    // of the previous interface.
    audioDeviceComboBox->clear();
    const auto stream = streamRef.lock();
    const auto configuration = configRef.lock();
    // Only listed interfaces are asked: the stream answers an unknown name (the empty
    // one of an empty list too) with the devices of the library's own choice.
    if (!stream || !configuration || audioApiComboBox->findText(api) < 0) {
        audioDeviceComboBox->setEnabled(false);
        return;
    }
    const QStringList devices = stream->getAvailableDevices(api);
    if (devices.isEmpty()) {
        audioDeviceComboBox->setEnabled(false);
        return;
    }
    audioDeviceComboBox->setEnabled(true);
    audioDeviceComboBox->addItems(devices);
    audioDeviceComboBox->setCurrentIndex(preferredIndex(
        devices, QString::fromStdString(configuration->getSoundDevice()), stream->getDefaultOutputDevice(api)));
}

void ConfigurationDialog::on_midiApiComboBox_currentIndexChanged(const QString& api) { onMidiApiChanged(api, true); }

// Lists the input ports of an interface and selects the configured one. hasInitialized is true for
// a change made after the first fill; only then is the box enabled again, since an earlier
// interface without ports may have disabled it.
void ConfigurationDialog::onMidiApiChanged(const QString& api, bool hasInitialized)
{
    midiInputDeviceComboBox->clear();
    const std::string name = api.toStdString();
    const MidiPortSource& midi = MidiPortSource::instance();
    const bool isCurrent = name == midi.currentApi();
    const std::vector<std::string> ports = isCurrent ? midi.currentPorts() : midi.portsOn(name);
    const bool hasVirtualPort = isCurrent ? midi.currentSupportsVirtualPort() : midi.supportsVirtualPortOn(name);

    if (hasVirtualPort) {
        // The virtual port carries an empty string as data where real ports carry their name, so
        // applySoundPage stores an empty port name for it.
        midiInputDeviceComboBox->addItem(tr("Virtual port"), QString());
        if (hasInitialized) midiInputDeviceComboBox->setEnabled(true);
        if (ports.empty()) {
            midiInputDeviceComboBox->setCurrentIndex(0);
            return;
        }
    } else {
        if (ports.empty()) {
            midiInputDeviceComboBox->setEnabled(false);
            return;
        }
        if (hasInitialized) midiInputDeviceComboBox->setEnabled(true);
    }
    for (const std::string& port : ports) {
        const QString text = QString::fromStdString(port);
        midiInputDeviceComboBox->addItem(text, text);
    }
    const auto configuration = configRef.lock();
    const std::string configured = configuration ? configuration->getInputPort() : std::string();
    // Ports are matched byte for byte; the virtual port, when listed, stands first.
    const int firstPort = hasVirtualPort ? 1 : 0;
    // Row 0 is kept when nothing matches: the virtual port if listed, otherwise the first real
    // port. With a virtual port and ports A and B, a configured B is found at i = 1 and becomes
    // row 2. The loop runs to the end, so the last of several equal names wins.
    int current = 0;
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i] == configured) current = firstPort + static_cast<int>(i);
    midiInputDeviceComboBox->setCurrentIndex(current);
}

void ConfigurationDialog::fillMixerPage(const Configuration& config)
{
    masterMixerSlider->setText(tr("Master"));
    masterMixerSlider->setSuffix("%");
    masterMixerSlider->setMaximum(200);
    masterMixerSlider->setMinimum(0);
    masterMixerSlider->setTickPosition(QSlider::TicksBothSides);
    masterMixerSlider->setTickInterval(20);
    // The master level is stored in the slider's own percent units and needs no conversion, unlike
    // the part levels below.
    masterMixerSlider->setValue(config.getMixerVolumeMaster());
    setUpPartSlider(*fmMixerSlider, "FM", config.getMixerVolumeFM());
    setUpPartSlider(*ssgMixerSlider, "SSG", config.getMixerVolumeSSG());
}

void ConfigurationDialog::applyMixerPage(Configuration& config) const
{
    config.setMixerVolumeMaster(masterMixerSlider->value());
    // A slider at -35 is stored as -3.5 dB.
    config.setMixerVolumeFM(fmMixerSlider->value() * 0.1);
    config.setMixerVolumeSSG(ssgMixerSlider->value() * 0.1);
}

// Puts both part levels back to 0 dB and leaves the master level alone. The configuration changes
// only once applyMixerPage runs.
void ConfigurationDialog::on_mixerResetPushButton_clicked()
{
    fmMixerSlider->setValue(0);
    ssgMixerSlider->setValue(0);
}
