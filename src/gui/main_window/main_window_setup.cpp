// Sound, MIDI and real-chip set-up of the main window, and the boxes of this area.
#include <QAction>
#include <QMetaMethod>
#include <QTimer>
#include <QMessageBox>
#include <QLabel>
#include <cmath>
#include <stdexcept>
#include "audio/audio_stream_rtaudio.hpp"
#include "audio/midi_input_manager.hpp"
#include "audio/midi_message.hpp"
#include "audio/precise_timer.hpp"
#include "chip/real_chip_library.hpp"
#include "chip/simple_real_chip_interface.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/bookmark_manager_form.hpp"
#include "gui/dialogs/key_signature_manager_form.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "settings/configuration.hpp"

namespace
{
int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // Details come from devices, libraries and settings: never read as markup.
    box.setTextFormat(Qt::PlainText);
    return DialogSeam::exec(box);
}

int oscilloscopePeriod(int frameRate) { return static_cast<int>(std::round(1000.0 / frameRate)); }
}  // namespace

int MainWindow::streamTickCallback(void* core) { return static_cast<HalvorQuintet*>(core)->onStreamTick(); }

void MainWindow::streamSamplesCallback(int16_t* buffer, size_t frames, void* core)
{
    static_cast<HalvorQuintet*>(core)->renderStreamSamples(buffer, frames);
}

void MainWindow::midiInputHandler(double, const uint8_t* message, size_t length, void* window)
{
    // MIDI thread: only post the call; the slots exist once note entry and the instrument
    // list take MIDI (an index of -1 means not yet).
    auto* self = static_cast<MainWindow*>(window);
    const MidiMessage midi(message, length);
    if (midi.isNote() && self->midiKeyEventSlot >= 0) {
        self->metaObject()
            ->method(self->midiKeyEventSlot)
            .invoke(self, Qt::QueuedConnection, Q_ARG(uchar, midi.at(0)), Q_ARG(uchar, midi.at(1)),
                    Q_ARG(uchar, midi.at(2)));
    } else if (midi.isProgramChange() && self->midiProgramEventSlot >= 0) {
        self->metaObject()
            ->method(self->midiProgramEventSlot)
            .invoke(self, Qt::QueuedConnection, Q_ARG(uchar, midi.at(0)), Q_ARG(uchar, midi.at(1)));
    }
}

void MainWindow::realChipTickFunction(MainWindow* window)
{
    window->metaObject()->method(window->realChipTickSlot).invoke(window, Qt::QueuedConnection);
}

void MainWindow::setUpAudioStream()
{
    stream = std::make_shared<AudioStreamRtAudio>();
    stream->setTickFunction(&MainWindow::streamTickCallback, controller.get());
    stream->setGenerateFunction(&MainWindow::streamSamplesCallback, controller.get());
    connect(stream.get(), &AudioStream::streamInterrupted, this, &MainWindow::onNewTickSignaled);
    connect(stream.get(), &AudioStream::deviceLost, this, &MainWindow::onStreamLost);
}

void MainWindow::openStreamAtStartUp(bool isFirstLaunch)
{
    const auto configuration = lockedConfig();
    const auto rate = static_cast<uint32_t>(controller->getOutputRate());
    const auto duration = static_cast<uint32_t>(controller->getOutputBufferDuration());
    const auto tickFrequency = static_cast<uint32_t>(controller->getModuleTickFrequency());
    const QStringList backends = stream->getAvailableBackends();
    QString error = tr("No audio interface is available.");
    bool opened = false;
    if (isFirstLaunch) {
        // Each interface's default device in turn; the first that opens is kept, and when
        // none does, the settings name the last one tried.
        opened = stream->initializeOnFirstAvailable(rate, duration, tickFrequency, &error);
        if (!backends.isEmpty()) {
            const QString backend = stream->getCurrentBackend();
            configuration->setSoundAPI(backend.toStdString());
            configuration->setSoundDevice(stream->getDefaultOutputDevice(backend).toStdString());
        }
    } else if (!backends.isEmpty()) {
        QString backend = QString::fromStdString(configuration->getSoundAPI());
        if (!backends.contains(backend)) {
            backend = backends.front();
            configuration->setSoundAPI(backend.toStdString());
        }
        if (!stream->getAvailableDevices(backend).contains(QString::fromStdString(configuration->getSoundDevice())))
            configuration->setSoundDevice(stream->getDefaultOutputDevice(backend).toStdString());
        opened = stream->initialize(rate, duration, tickFrequency, backend,
                                    QString::fromStdString(configuration->getSoundDevice()), &error);
    }
    if (!opened) {
        showStreamOpenErrorBox(this, error);
        return;
    }
    followStreamRate();
}

bool MainWindow::reopenStream()
{
    const auto configuration = lockedConfig();
    QString error;
    const bool opened =
        stream->initialize(configuration->getSampleRate(), static_cast<uint32_t>(configuration->getBufferLength()),
                           static_cast<uint32_t>(controller->getModuleTickFrequency()),
                           QString::fromStdString(configuration->getSoundAPI()),
                           QString::fromStdString(configuration->getSoundDevice()), &error);
    if (!opened) showStreamOpenErrorBox(this, error);
    stream->start();
    if (opened) isStreamLost = false;
    return opened;
}

void MainWindow::followStreamRate()
{
    const auto configuration = lockedConfig();
    if (stream->getOutputRate() == configuration->getSampleRate()) return;
    showSampleRateFallbackBox(this, configuration->getSampleRate(), stream->getOutputRate());
    controller->setStreamRate(static_cast<int>(stream->getOutputRate()));
}

void MainWindow::onStreamLost(const QString& reason)
{
    if (tickTimer) return;  // a real chip plays; the stream is not in use
    isStreamLost = true;
    tempoStatusLabel->setText(tr("No sound"));
    showStreamLostBox(this, reason);
}

void MainWindow::reopenLostStream()
{
    if (isStreamLost && !tickTimer && reopenStream()) followStreamRate();
}

void MainWindow::makeTickTimer()
{
    tickTimer = std::make_unique<PreciseTimer>();
    tickTimer->setInterval(1000000 / controller->getModuleTickFrequency());
    realChipTickSlot = metaObject()->indexOfSlot("onNewTickSignaledRealChip()");
    tickTimer->setFunction([this] { realChipTickFunction(this); });
}

void MainWindow::startVisualTimer() { visualTimer->start(oscilloscopePeriod(lockedConfig()->getFrameRate())); }

void MainWindow::changeConfiguration()
{
    const auto configuration = lockedConfig();
    const int kind = configuration->getRealChipInterface();
    bool streamOpened = false;
    if (kind != SimpleRealChipInterface::TYPE_NONE) {
        stream->stop();
        if (tickTimer)
            tickTimer->stop();
        else
            makeTickTimer();
        setRealChipInterface(kind);
        tickTimer->start();
    } else {
        tickTimer.reset();
        controller->connectToRealChip(SimpleRealChipInterface::TYPE_NONE, nullptr);
        streamOpened = reopenStream();
    }
    setMidiConfiguration();
    NoteNameTables::getManager().setNotationSystem(static_cast<NotationSystem>(configuration->getNotationSystem()));
    updateEditorFonts();
    ui->orderList->setHorizontalScrollMode(configuration->getMoveCursorByHScroll(), true);
    ui->patternEditor->setHorizontalScrollMode(configuration->getMoveCursorByHScroll(), true);
    instrumentForms->updateByConfiguration();
    controller->changeConfiguration(configuration);
    if (streamOpened) followStreamRate();
    setShortcuts();
    updateInstrumentListColors();
    bookmarkManager->onConfigurationChanged(configuration->getShowRowNumberInHex());
    keySignatureManager->onConfigurationChanged(configuration->getShowRowNumberInHex());
    visualTimer->stop();
    startVisualTimer();
    update();
}

void MainWindow::setRealChipInterface(int kind)
{
    if (kind == controller->getRealChipInterface()) return;
    if (isWindowModified()) {
        const int answer = showBox(this, QMessageBox::Warning, tr("Warning"),
                                   tr("The module has been changed. Do you want to save it?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) on_actionSave_As_triggered();
    }
    RealChipLibrary* library = nullptr;
    if (kind == SimpleRealChipInterface::TYPE_SCCI)
        library = scciLibrary.get();
    else if (kind == SimpleRealChipInterface::TYPE_C86CTL)
        library = c86ctlLibrary.get();
    else
        throw std::out_of_range("Unknown real chip interface");

    if (library->load()) {
        controller->connectToRealChip(kind, library->makeEntry());
    } else {
        // The user chose a real chip: say why it is not used, then go on with the emulator.
        showRealChipLibraryErrorBox(this, library->errorString());
        controller->connectToRealChip(SimpleRealChipInterface::TYPE_NONE, nullptr);
    }
    controller->assignADPCMSamples();
    instrumentForms->onInstrumentADPCMSampleMemoryUpdated();
}

void MainWindow::setMidiConfiguration()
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
        showMidiInitErrorBox(this, "Invalid API name.");
        close();
        return;
    }
    std::string error;
    if (!midi.switchApi(api, &error)) {
        showMidiInitErrorBox(this, QString::fromStdString(error));
        close();
        return;
    }
    bool opened;
    if (!port.empty()) {
        opened = midi.openInputPortByName(port, &error);
    } else if (!midi.supportsVirtualPort()) {
        configuration->setMidiEnabled(false);
        return;
    } else {
        opened = midi.openInputPort(MidiInputManager::kVirtualPort, &error);
    }
    if (!opened) {
        showMidiInitErrorBox(this, QString::fromStdString(error));
        close();
    }
}

void MainWindow::showSetUpBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    auto show = [parent, icon, title, text] { showBox(parent, icon, title, text, QMessageBox::Ok, QMessageBox::Ok); };
    auto* window = qobject_cast<MainWindow*>(parent);
    if (!window || !window->holdStartUpBox(show)) show();
}

bool MainWindow::holdStartUpBox(const std::function<void()>& show)
{
    // A window that was never shown (built for a check) shows its later boxes at once.
    if (startUpBoxesShown || !(constructing || isVisible())) return false;
    heldStartUpBoxes.push_back(show);
    return true;
}

void MainWindow::finishStartUp()
{
    if (!welcomeOnFirstShow) {
        showHeldStartUpBoxes();
        return;
    }
    welcomeOnFirstShow = false;
    // Opened once the window stands on the screen, so the window manager puts the box,
    // a child of the window, on top of it.
    connect(welcomeDialog.get(), &QDialog::finished, this, &MainWindow::showHeldStartUpBoxes, Qt::SingleShotConnection);
    welcomeDialog->open();
    welcomeDialog->raise();
    welcomeDialog->activateWindow();
}

void MainWindow::showHeldStartUpBoxes()
{
    startUpBoxesShown = true;
    const std::vector<std::function<void()>> boxes = std::move(heldStartUpBoxes);
    heldStartUpBoxes.clear();
    for (const auto& show : boxes)
        show();
}

void MainWindow::showMidiInitErrorBox(QWidget* parent, const QString& detail)
{
    showSetUpBox(parent, QMessageBox::Critical, tr("Error"), tr("Could not initialize MIDI input.") + "\n\n" + detail);
}

void MainWindow::showStreamOpenErrorBox(QWidget* parent, const QString& detail)
{
    showSetUpBox(parent, QMessageBox::Critical, tr("Error"),
                 tr("Could not open the audio stream. Please change the sound settings in Configuration.") + "\n\n" +
                     detail);
}

void MainWindow::showStreamLostBox(QWidget* parent, const QString& reason)
{
    showBox(parent, QMessageBox::Warning, tr("Warning"),
            tr("The audio stream has stopped. Play or Configuration > Apply opens it again once the audio "
               "interface answers.") +
                "\n\n" + reason,
            QMessageBox::Ok, QMessageBox::Ok);
}

bool MainWindow::confirmHistoryReset(QWidget* parent, const QString& sentence)
{
    return showBox(parent, QMessageBox::Warning, tr("Warning"),
                   tr("%1 If you execute this command, the command history is reset.").arg(sentence),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void MainWindow::showSampleRateFallbackBox(QWidget* parent, uint32_t requested, uint32_t real)
{
    showSetUpBox(parent, QMessageBox::Warning, tr("Warning"),
                 tr("Could not set the sample rate of the audio stream to %1Hz. Currently the stream runs on %2Hz "
                    "instead.")
                     .arg(requested)
                     .arg(real));
}

void MainWindow::showRealChipLibraryErrorBox(QWidget* parent, const QString& detail)
{
    showSetUpBox(parent, QMessageBox::Warning, tr("Warning"),
                 tr("Could not load the library of the real chip. The emulator is used instead.") + "\n\n" + detail);
}
