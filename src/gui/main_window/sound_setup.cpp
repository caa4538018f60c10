/*
 * Drives the controller's ticks from one of two sources, an audio stream or a timer for a real
 * chip, and posts MIDI messages to the window. The existence of tickTimer is the switch: while it
 * is set, pausing and resuming act on the timer and a lost stream is ignored. Settings come from
 * the configuration, and fallbacks found while opening the stream are written back to it.
 * setUpAudioStream must run before anything that uses the stream, and installMidiInput looks up
 * the slots that the MIDI handler posts to.
 */
#include "gui/main_window/sound_setup.hpp"
#include "gui/widgets/plain_text_box.hpp"

#include <QMetaMethod>
#include <QWidget>
#include <stdexcept>
#include <utility>
#include "audio/audio_stream_rtaudio.hpp"
#include "audio/midi_input_manager.hpp"
#include "audio/midi_message.hpp"
#include "audio/precise_timer.hpp"
#include "chip/real_chip_library.hpp"
#include "chip/simple_real_chip_interface.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/start_up_box_queue.hpp"
#include "settings/configuration.hpp"

// Makes the two library objects without loading them; setRealChipInterface loads the one it needs.
// No stream is made here either, so of the stream's users only shutdown may run before
// setUpAudioStream.
SoundSetup::SoundSetup(HalvorQuintet& newCore, std::weak_ptr<Configuration> newConfig, QWidget& newWindow,
                       MainWindowHooks newHooks)
    : controller(&newCore), config(std::move(newConfig)), window(newWindow), hooks(std::move(newHooks)),
      scciLibrary(std::make_shared<RealChipLibrary>(SimpleRealChipInterface::typeScci)),
      c86ctlLibrary(std::make_shared<RealChipLibrary>(SimpleRealChipInterface::typeC86ctl))
{}

SoundSetup::~SoundSetup() = default;

// The returned pointer is never null and keeps the configuration alive while the caller holds it;
// a configuration already destroyed ends in logic_error.
std::shared_ptr<Configuration> SoundSetup::lockedConfig() const
{
    auto locked = config.lock();
    if (!locked) throw std::logic_error("The configuration is gone");
    return locked;
}

// The untyped pointer must be the HalvorQuintet that setUpAudioStream registers with the callback,
// since the cast checks nothing.
int SoundSetup::streamTickCallback(void* core) { return static_cast<HalvorQuintet*>(core)->onStreamTick(); }

void SoundSetup::streamSamplesCallback(int16_t* buffer, size_t frames, void* core)
{
    static_cast<HalvorQuintet*>(core)->renderStreamSamples(buffer, frames);
}

void SoundSetup::midiInputHandler(double, const uint8_t* message, size_t length, void* setup)
{
    // MIDI thread: only post the call; the slots exist once note entry and the instrument
    // list take MIDI (an index of -1 means not yet).
    auto* self = static_cast<SoundSetup*>(setup);
    QWidget* window = &self->window;
    const MidiMessage midi(message, length);
    if (midi.isNote() && self->midiKeyEventSlot >= 0) {
        // A queued invoke copies the three bytes into an event, so the slot runs later in the
        // window's thread and does not depend on the message buffer.
        window->metaObject()
            ->method(self->midiKeyEventSlot)
            .invoke(window, Qt::QueuedConnection, Q_ARG(uchar, midi.at(0)), Q_ARG(uchar, midi.at(1)),
                    Q_ARG(uchar, midi.at(2)));
    } else if (midi.isProgramChange() && self->midiProgramEventSlot >= 0) {
        window->metaObject()
            ->method(self->midiProgramEventSlot)
            .invoke(window, Qt::QueuedConnection, Q_ARG(uchar, midi.at(0)), Q_ARG(uchar, midi.at(1)));
    }
}

// Queued as well, so the tick's work runs in the window's thread and not inside the timer's
// callback. realChipTickSlot must be looked up first, which makeTickTimer does.
void SoundSetup::realChipTickFunction(SoundSetup* setup)
{
    setup->window.metaObject()->method(setup->realChipTickSlot).invoke(&setup->window, Qt::QueuedConnection);
}

void SoundSetup::installMidiInput()
{
    // Both lookups come before the handler is installed, because messages may arrive from then on.
    // The strings must match the slots' signatures exactly: otherwise indexOfSlot gives -1 and the
    // handler drops that kind of message.
    midiKeyEventSlot = window.metaObject()->indexOfSlot("midiKeyEvent(uchar,uchar,uchar)");
    midiProgramEventSlot = window.metaObject()->indexOfSlot("midiProgramEvent(uchar,uchar)");
    MidiInputManager::getInstance().installInputHandler(&midiInputHandler, this);
}

void SoundSetup::uninstallMidiInput()
{
    // Names the same function and object pair that installMidiInput registered.
    MidiInputManager::getInstance().uninstallInputHandler(&midiInputHandler, this);
}

void SoundSetup::setUpAudioStream()
{
    stream = std::make_shared<AudioStreamRtAudio>();
    stream->setTickFunction(&SoundSetup::streamTickCallback, controller);
    stream->setGenerateFunction(&SoundSetup::streamSamplesCallback, controller);
    // With the window as context object the lambda runs in the window's thread, even when the
    // signal comes from another one, so it may open boxes.
    QObject::connect(stream.get(), &AudioStream::deviceLost, &window,
                     [this](const QString& reason) { onStreamLost(reason); });
}

// Uses the stored interface and device if they still exist, and otherwise settles on replacements.
// A failure is reported and remembered in isStreamLost, which lets reopenLostStream try again
// later.
void SoundSetup::openAtStartUp(bool isFirstLaunch)
{
    const auto configuration = lockedConfig();
    const auto rate = static_cast<uint32_t>(controller->getOutputRate());
    const auto duration = static_cast<uint32_t>(controller->getOutputBufferDuration());
    const QStringList backends = stream->getAvailableBackends();
    // Stays the reported reason when an interface is stored but none is available, as neither
    // branch below runs then.
    QString error = tr("No audio interface is available.");
    bool opened = false;
    if (isFirstLaunch || configuration->getSoundAPI().empty()) {
        opened = initializeOnFirstAvailable(rate, duration, error);
    } else if (!backends.isEmpty()) {
        QString backend = QString::fromStdString(configuration->getSoundAPI());
        // The interface is settled before the device, because the device is checked against the
        // list of the interface finally used. A stored device missing from that list gives way to
        // the interface's default.
        if (!backends.contains(backend)) {
            backend = backends.front();
            configuration->setSoundAPI(backend.toStdString());
        }
        if (!stream->getAvailableDevices(backend).contains(QString::fromStdString(configuration->getSoundDevice())))
            configuration->setSoundDevice(stream->getDefaultOutputDevice(backend).toStdString());
        opened = stream->initialize(rate, duration, static_cast<uint32_t>(controller->getModuleTickFrequency()),
                                    backend, QString::fromStdString(configuration->getSoundDevice()), &error);
    }
    isStreamLost = !opened;
    if (!opened)
        showStreamOpenErrorBox(&window, error);
    else
        followStreamRate();

    if (configuration->getRealChipInterface() != SimpleRealChipInterface::typeNone) {
        // The timer starts last, so that the first tick finds the chip, or the emulator in its
        // place, already connected.
        makeTickTimer();
        setRealChipInterface(configuration->getRealChipInterface());
        tickTimer->start();
    }
}

bool SoundSetup::initializeOnFirstAvailable(uint32_t rate, uint32_t duration, QString& error)
{
    // Each interface's default device in turn; the first that opens is stored. When none
    // does, none is stored, so that the next try (Play, or the next start) searches again.
    const auto configuration = lockedConfig();
    if (!stream->initializeOnFirstAvailable(rate, duration, static_cast<uint32_t>(controller->getModuleTickFrequency()),
                                            &error)) {
        configuration->setSoundAPI("");
        configuration->setSoundDevice("");
        return false;
    }
    const QString backend = stream->getCurrentBackend();
    configuration->setSoundAPI(backend.toStdString());
    configuration->setSoundDevice(stream->getDefaultOutputDevice(backend).toStdString());
    return true;
}

// Takes rate and buffer length from the configuration, where openAtStartUp asks the controller.
// isStreamLost follows the result, so a failed attempt can be repeated through reopenLostStream.
bool SoundSetup::reopenStream()
{
    const auto configuration = lockedConfig();
    const uint32_t rate = configuration->getSampleRate();
    const auto duration = static_cast<uint32_t>(configuration->getBufferLength());
    QString error;
    const bool opened =
        configuration->getSoundAPI().empty()
            ? initializeOnFirstAvailable(rate, duration, error)
            : stream->initialize(rate, duration, static_cast<uint32_t>(controller->getModuleTickFrequency()),
                                 QString::fromStdString(configuration->getSoundAPI()),
                                 QString::fromStdString(configuration->getSoundDevice()), &error);
    if (!opened) showStreamOpenErrorBox(&window, error);
    stream->start();
    isStreamLost = !opened;
    return opened;
}

void SoundSetup::followStreamRate()
{
    // The device runs at a rate of its own (a JACK server's): said once, and kept as the
    // rate asked for from now on, so that the next start or reopening asks for it.
    const auto configuration = lockedConfig();
    const uint32_t real = stream->getOutputRate();
    // Asked for 44100 and running at 48000, the box names both, then 48000 is stored and passed to
    // the controller; the next call finds equal rates and returns here. The box must come before
    // the store, which overwrites the requested rate.
    if (real == configuration->getSampleRate()) return;
    showSampleRateFallbackBox(&window, configuration->getSampleRate(), real);
    configuration->setSampleRate(real);
    controller->setStreamRate(static_cast<int>(real));
}

void SoundSetup::onStreamLost(const QString& reason)
{
    if (tickTimer) return;  // a real chip plays; the stream is not in use
    isStreamLost = true;
    // The flag and the hook come before the box, because showBox waits for an answer.
    if (hooks.streamLost) hooks.streamLost();
    showStreamLostBox(&window, reason);
}

void SoundSetup::reopenLostStream()
{
    // The order of the tests matters: the stream is reopened only when it is lost and no timer
    // runs, and its rate is followed only after it opened.
    if (isStreamLost && !tickTimer && reopenStream()) followStreamRate();
}

// Leaves the timer stopped, so that callers can connect the chip before starting it.
void SoundSetup::makeTickTimer()
{
    tickTimer = std::make_unique<PreciseTimer>();
    // Integer division drops the fraction: a frequency of 60 gives 1000000 / 60 = 16666. The
    // frequency must not be zero.
    tickTimer->setInterval(1000000 / controller->getModuleTickFrequency());
    realChipTickSlot = window.metaObject()->indexOfSlot("onNewTickSignaledRealChip()");
    tickTimer->setFunction([this] { realChipTickFunction(this); });
}

// True means that the stream was reopened and now drives the ticks; false means either that a real
// chip was chosen or that opening failed.
bool SoundSetup::applyTickSource()
{
    const int kind = lockedConfig()->getRealChipInterface();
    if (kind != SimpleRealChipInterface::typeNone) {
        // The stream stops before the timer starts, so that the two do not drive the controller
        // together. A timer already running is stopped while the chip is exchanged.
        stream->stop();
        if (tickTimer)
            tickTimer->stop();
        else
            makeTickTimer();
        setRealChipInterface(kind);
        tickTimer->start();
        return false;
    }
    // The timer goes before the chip is disconnected, so it posts no further ticks. Its absence
    // also makes the pause, resume and loss handling apply to the stream again.
    tickTimer.reset();
    controller->connectToRealChip(SimpleRealChipInterface::typeNone, nullptr);
    return reopenStream();
}

// Does nothing when the controller already uses this kind. The offer to save does not decide
// whether the switch happens: it goes on after either answer.
void SoundSetup::setRealChipInterface(int kind)
{
    if (kind == controller->getRealChipInterface()) return;
    if (window.isWindowModified()) {
        const int answer = showBox(&window, QMessageBox::Warning, tr("Warning"),
                                   tr("The module has been changed. Do you want to save it?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes && hooks.saveAs) hooks.saveAs();
    }
    // Only the two library kinds are accepted here. Switching to typeNone is done through
    // connectToRealChip, as in applyTickSource; passed here while a chip is connected, it would
    // throw before the connection changes.
    RealChipLibrary* library = nullptr;
    if (kind == SimpleRealChipInterface::typeScci)
        library = scciLibrary.get();
    else if (kind == SimpleRealChipInterface::typeC86ctl)
        library = c86ctlLibrary.get();
    else
        throw std::out_of_range("Unknown real chip interface");

    if (library->load()) {
        controller->connectToRealChip(kind, library->makeEntry());
    } else {
        // The user chose a real chip: say why it is not used, then go on with the emulator.
        showRealChipLibraryErrorBox(&window, library->errorString());
        controller->connectToRealChip(SimpleRealChipInterface::typeNone, nullptr);
    }
    // Needed after success and fallback alike, since the controller was just connected anew. The
    // hook follows, once the samples are assigned.
    controller->assignADPCMSamples();
    if (hooks.sampleMemoryRewritten) hooks.sampleMemoryRewritten();
}

// Applies the stored MIDI settings step by step: enabled, interface named, interface available,
// interface switched, port opened. An unknown interface or a failed opening shows a box but leaves
// MIDI enabled in the settings, so the next call tries again.
void SoundSetup::setMidiConfiguration()
{
    const auto configuration = lockedConfig();
    MidiInputManager& midi = MidiInputManager::getInstance();
    auto close = [&midi] { midi.switchApi(""); };
    const std::string api = configuration->getMidiAPI();
    const std::string port = configuration->getInputPort();
    if (!configuration->getMidiEnabled()) {
        close();
        return;
    }
    if (api.empty()) {
        configuration->setMidiEnabled(false);
        close();
        return;
    }
    if (!midi.isAvailableApi(api)) {
        showMidiInitErrorBox(&window, "Invalid API name.");
        close();
        return;
    }
    std::string error;
    if (!midi.switchApi(api, &error)) {
        showMidiInitErrorBox(&window, QString::fromStdString(error));
        close();
        return;
    }
    bool opened;
    // A named port has priority. Without a name a virtual port is opened where the interface
    // supports one; elsewhere MIDI is turned off in the settings without a box.
    if (!port.empty()) {
        opened = midi.openInputPortByName(port, &error);
    } else if (!midi.supportsVirtualPort()) {
        configuration->setMidiEnabled(false);
        return;
    } else {
        opened = midi.openInputPort(MidiInputManager::virtualPort, &error);
    }
    if (!opened) {
        showMidiInitErrorBox(&window, QString::fromStdString(error));
        close();
    }
}

void SoundSetup::shutdown()
{
    if (stream) stream->shutdown();
}

// Pairs with resumeTickSource. Both pick the source by tickTimer, so the source must not be
// changed between the two calls.
void SoundSetup::pauseTickSource()
{
    if (tickTimer)
        tickTimer->stop();
    else
        stream->stop();
}

void SoundSetup::resumeTickSource()
{
    if (tickTimer)
        tickTimer->start();
    else
        stream->start();
}

// Unlike pauseTickSource, this leaves a real chip's timer running.
void SoundSetup::pauseStream()
{
    if (!tickTimer) stream->stop();
}

void SoundSetup::resumeStream()
{
    if (!tickTimer) stream->start();
}

void SoundSetup::setTickFrequency(int frequency)
{
    // The stream is told even while the timer drives the ticks. The frequency must be positive, as
    // it divides below: 50 gives an interval of 20000.
    stream->setTickFrequency(static_cast<uint32_t>(frequency));
    if (tickTimer) tickTimer->setInterval(static_cast<int>(1000000u / static_cast<unsigned>(frequency)));
}

int SoundSetup::showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // Details come from devices, libraries and settings.
    return execPlainTextBox(parent, icon, title, text, buttons, defaultButton);
}

void SoundSetup::showSetUpBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    // Title and text are captured by value because a held box is shown after this function has
    // returned. The parent is captured as a pointer and must still exist then.
    auto show = [parent, icon, title, text] { showBox(parent, icon, title, text, QMessageBox::Ok, QMessageBox::Ok); };
    auto* queue = StartUpBoxQueue::of(parent);
    // When hold returns true the queue has taken the box over; with no queue, or one that
    // declines, it is shown at once.
    if (!queue || !queue->hold(show)) show();
}

void SoundSetup::showMidiInitErrorBox(QWidget* parent, const QString& detail)
{
    showSetUpBox(parent, QMessageBox::Critical, tr("Error"), tr("Could not initialize MIDI input.") + "\n\n" + detail);
}

void SoundSetup::showStreamOpenErrorBox(QWidget* parent, const QString& detail)
{
    showSetUpBox(parent, QMessageBox::Critical, tr("Error"),
                 tr("Could not open the audio stream. Please change the sound settings in Configuration.") + "\n\n" +
                     detail);
}

void SoundSetup::showStreamLostBox(QWidget* parent, const QString& reason)
{
    // Calls showBox directly, so this message is not held back by the start-up queue.
    showBox(parent, QMessageBox::Warning, tr("Warning"),
            tr("The audio stream has stopped. Play or Configuration > Apply opens it again once the audio "
               "interface answers.") +
                "\n\n" + reason,
            QMessageBox::Ok, QMessageBox::Ok);
}

void SoundSetup::showSampleRateFallbackBox(QWidget* parent, uint32_t requested, uint32_t real)
{
    showSetUpBox(parent, QMessageBox::Warning, tr("Warning"),
                 tr("Could not set the sample rate of the audio stream to %1Hz. Currently the stream runs on %2Hz "
                    "instead.")
                     .arg(requested)
                     .arg(real));
}

void SoundSetup::showRealChipLibraryErrorBox(QWidget* parent, const QString& detail)
{
    showSetUpBox(parent, QMessageBox::Warning, tr("Warning"),
                 tr("Could not load the library of the real chip. The emulator is used instead.") + "\n\n" + detail);
}
