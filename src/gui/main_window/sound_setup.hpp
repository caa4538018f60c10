#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include "gui/main_window/main_window_hooks.hpp"

class AudioStream;
class Configuration;
class HalvorQuintet;
class PreciseTimer;
class QWidget;
class RealChipLibrary;

/// The sound and input machinery of the window: the audio stream that drives the
/// emulated chip, the precise timer and vendor libraries of a real chip, MIDI input, and
/// the boxes of this area. A tick source runs at any time: the stream (emulation), or
/// the timer with the stream stopped (real chip).
///
/// Calls from the MIDI and the timer threads reach the window only as queued calls of
/// its slots, looked up by name: "midiKeyEvent(uchar,uchar,uchar)",
/// "midiProgramEvent(uchar,uchar)" and "onNewTickSignaledRealChip()".
class SoundSetup
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    /// `newWindow` is the parent of the boxes and the receiver of the queued slot calls;
    /// the set-up calls the hooks saveAs, sampleMemoryRewritten and streamLost when set.
    SoundSetup(HalvorQuintet& newCore, std::weak_ptr<Configuration> newConfig, QWidget& newWindow,
               MainWindowHooks newHooks);
    /// Releases the libraries, then the timer, then the stream.
    ~SoundSetup();
    SoundSetup(const SoundSetup&) = delete;
    SoundSetup& operator=(const SoundSetup&) = delete;

    /// Makes the stream with the controller's tick and sample callbacks; not yet open.
    void setUpAudioStream();
    /// At start-up: opens the stream (on a first launch, or when no interface is stored,
    /// on the first interface that opens), then, when a real chip is configured, connects
    /// it and starts its timer.
    void openAtStartUp(bool isFirstLaunch);
    /// The tick source of the configured real-chip kind: the timer for a real chip, or
    /// the stream opened again for the emulator. True when the stream was opened.
    bool applyTickSource();
    /// Connects the chip to the real chip of `kind` (1 SCCI, 2 C86CTL), or to none when
    /// its library does not load.
    void setRealChipInterface(int kind);
    /// Opens or closes MIDI input according to the settings.
    void setMidiConfiguration();
    /// When the stream runs at another rate than the configured one: the sample-rate box,
    /// and the controller and the configured `sampleRate` follow the stream's rate.
    void followStreamRate();
    /// Before a play starts: a stream that stopped by itself or never opened is opened again.
    void reopenLostStream();

    /// Looks up the window's MIDI slots and installs the MIDI input handler.
    void installMidiInput();
    void uninstallMidiInput();
    /// Closes the device stream; afterwards no stream callback runs.
    void shutdown();

    /// Holds the tick source still: the real chip's timer, or else the stream.
    void pauseTickSource();
    void resumeTickSource();
    /// Holds the stream still, unless the real chip's timer drives the ticks.
    void pauseStream();
    void resumeStream();
    /// The module's tick frequency, for the stream and the real chip's timer.
    void setTickFrequency(int frequency);

    std::shared_ptr<AudioStream> audioStream() const { return stream; }
    bool hasTickTimer() const { return tickTimer != nullptr; }
    /// No device stream plays (it stopped by itself or never opened) and no real chip
    /// does: no ticks come.
    bool hasLostStream() const { return isStreamLost && !tickTimer; }

    /// The boxes of this area through the dialog seam, as plain text. Those of the
    /// set-up wait while the window `parent` starts up (StartUpBoxQueue).
    static void showMidiInitErrorBox(QWidget* parent, const QString& detail);
    static void showStreamOpenErrorBox(QWidget* parent, const QString& detail);
    static void showStreamLostBox(QWidget* parent, const QString& reason);
    static void showSampleRateFallbackBox(QWidget* parent, uint32_t requested, uint32_t real);
    static void showRealChipLibraryErrorBox(QWidget* parent, const QString& detail);
    /// A box of any kind with the given buttons; the button pressed.
    static int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                       QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);

private:
    HalvorQuintet* const controller;  ///< never null
    std::weak_ptr<Configuration> config;
    QWidget& window;
    MainWindowHooks hooks;
    std::shared_ptr<AudioStream> stream;
    std::unique_ptr<PreciseTimer> tickTimer;
    std::shared_ptr<RealChipLibrary> scciLibrary;
    std::shared_ptr<RealChipLibrary> c86ctlLibrary;
    bool isStreamLost = false;  // no device stream plays for the emulator; Play opens one again
    int realChipTickSlot = -1;
    int midiKeyEventSlot = -1;
    int midiProgramEventSlot = -1;

    // Run on the audio, MIDI and precise-timer threads.
    static int streamTickCallback(void* core);
    static void streamSamplesCallback(int16_t* buffer, size_t frames, void* core);
    static void midiInputHandler(double timeStamp, const uint8_t* message, size_t length, void* setup);
    static void realChipTickFunction(SoundSetup* setup);

    std::shared_ptr<Configuration> lockedConfig() const;
    /// Opens the stream on the configured interface, device and rate (on the first
    /// interface that opens when none is stored) and starts it; shows the stream-open box
    /// when it does not open.
    bool reopenStream();
    /// Opens each interface's default device in turn and stores the first that opens in
    /// `soundAPI` and `soundDevice`; stores none when none opens. The reasons in `error`.
    bool initializeOnFirstAvailable(uint32_t rate, uint32_t duration, QString& error);
    void onStreamLost(const QString& reason);
    void makeTickTimer();
    /// A box of the set-up: shown now, or held while the window `parent` starts up.
    static void showSetUpBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);
};
