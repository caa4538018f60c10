#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include "audio/audio_stream_rtaudio.hpp"
#include "controller/halvor_quintet.hpp"
#include "controller/mixer_preset.hpp"
#include "gui/dialogs/gd3_tag_builder.hpp"
#include "gui/dialogs/s98_tag_builder.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "io/gd3_tag.hpp"
#include "io/s98_tag.hpp"
#include "io/wav_file.hpp"
#include "settings/configuration.hpp"
#include "settings/configuration_store.hpp"

// hq_render: a developer's command-line player and exporter of module files. It uses
// the same controller, engine and settings as the editor window, so a module can be
// heard or rendered to WAV, VGM or S98 without opening the window.

namespace
{
constexpr const char* usageText = "Usage:\n"
                                  "  hq_render MODULE.hqm [--song N]            play a song on the audio device\n"
                                  "  hq_render --wav OUT.wav MODULE.hqm [--song N] [--loops N] [--rate HZ]\n"
                                  "  hq_render --vgm OUT.vgm MODULE.hqm [--song N]\n"
                                  "  hq_render --s98 OUT.s98 MODULE.hqm [--song N]\n";

std::atomic<bool> interrupted{false};

void onInterrupt(int) { interrupted = true; }

// The sample rates the settings accept for the audio device, and so for a WAV file.
constexpr int minRate = 8000;
constexpr int maxRate = 384000;

struct Options
{
    QString modulePath;
    QString outputPath;
    QString exportKind;  // empty: play
    int song = 0;
    int loops = 1;
    int rate = 44100;
    bool loopsGiven = false;
    bool rateGiven = false;
};

bool readNumber(const QString& option, const QString& text, int& value, QString& error)
{
    bool ok = false;
    value = text.toInt(&ok);
    if (!ok) error = QString("%1 needs a whole number, not \"%2\".").arg(option, text);
    return ok;
}

/// Reads the arguments; on a mistake returns false with a message for the user in
/// `error` (empty when only the usage should be shown).
bool parseOptions(const QStringList& arguments, Options& options, QString& error)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if ((argument == "--wav" || argument == "--vgm" || argument == "--s98") && hasValue) {
            if (!options.exportKind.isEmpty()) {
                error = "Give only one of --wav, --vgm and --s98.";
                return false;
            }
            options.exportKind = argument.mid(2);
            options.outputPath = arguments[++i];
        } else if (argument == "--song" && hasValue) {
            if (!readNumber(argument, arguments[++i], options.song, error)) return false;
        } else if (argument == "--loops" && hasValue) {
            if (!readNumber(argument, arguments[++i], options.loops, error)) return false;
            options.loopsGiven = true;
        } else if (argument == "--rate" && hasValue) {
            if (!readNumber(argument, arguments[++i], options.rate, error)) return false;
            options.rateGiven = true;
        } else if (!argument.startsWith("--") && options.modulePath.isEmpty()) {
            options.modulePath = argument;
        } else {
            static const QStringList withValues = {"--wav", "--vgm", "--s98", "--song", "--loops", "--rate"};
            if (argument == "--help")
                error.clear();  // the usage alone
            else if (withValues.contains(argument))
                error = QString("%1 needs a value.").arg(argument);
            else if (argument.startsWith("--"))
                error = QString("Unknown option %1.").arg(argument);
            else
                error = QString("Give one module only, not also %1.").arg(argument);
            return false;
        }
    }
    if (options.modulePath.isEmpty()) return false;
    if (options.exportKind != "wav" && (options.loopsGiven || options.rateGiven)) {
        error = QString("%1 applies to WAV export only.").arg(options.loopsGiven ? "--loops" : "--rate");
        return false;
    }
    if (options.loops < 1) {
        error = "--loops must be 1 or more.";
        return false;
    }
    if (options.rate < minRate || options.rate > maxRate) {
        error = QString("--rate must be between %1 and %2 Hz.").arg(minRate).arg(maxRate);
        return false;
    }
    return true;
}

bool loadModule(HalvorQuintet& controller, const Configuration& configuration, const Options& options)
{
    std::string error;
    auto bytes = io::readWholeFile(options.modulePath.toStdString(), &error);
    if (!bytes) {
        std::fprintf(stderr, "Cannot read %s: %s\n", qPrintable(options.modulePath), error.c_str());
        return false;
    }
    controller.loadModule(*bytes);
    controller.setModulePath(options.modulePath.toStdString());
    if (options.song < 0 || static_cast<std::size_t>(options.song) >= controller.getSongCount()) {
        std::fprintf(stderr, "The module has no song %d.\n", options.song);
        return false;
    }
    controller.setCurrentSongNumber(options.song);
    // The levels of the machine the module was made for, as the window sets them.
    applyModuleMixerLevels(controller, configuration);
    // The samples go into the chip's memory once, as the window does after loading;
    // the WAV export and playback find them there (the VGM and S98 exports upload
    // their own).
    if (!controller.assignADPCMSamples()) std::fputs("Not every ADPCM sample fits the chip's memory.\n", stderr);
    return true;
}

bool exportSong(HalvorQuintet& controller, const Options& options)
{
    const auto cancel = [] { return interrupted.load(); };
    ByteBuffer image;
    bool finished = false;
    if (options.exportKind == "wav") {
        WavFile wav(static_cast<std::uint32_t>(options.rate), 2, 16);
        finished = controller.exportToWav(wav, options.loops, cancel);
        image = wav.getImage();
    } else {
        // The module's title and author tag the register logs; a module without either
        // gets no tag.
        const QString title = QString::fromStdString(controller.getModuleTitle());
        const QString author = QString::fromStdString(controller.getModuleAuthor());
        const bool tagged = !title.isEmpty() || !author.isEmpty();
        if (options.exportKind == "vgm") {
            GD3TagTexts texts;
            texts.trackNameEn = title;
            texts.authorEn = author;
            finished = controller.exportToVgm(image, 0x01, tagged, GD3TagBuilder::build(texts), cancel);
        } else {
            S98TagTexts texts;
            texts.title = title;
            texts.artist = author;
            finished = controller.exportToS98(image, 0x01, tagged, S98TagBuilder::build(texts), 1000, cancel);
        }
    }
    if (!finished) {
        std::fputs("Export cancelled.\n", stderr);
        return false;
    }
    std::string error;
    if (!io::writeFileAtomically(options.outputPath.toStdString(), image, &error)) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(options.outputPath), error.c_str());
        return false;
    }
    return true;
}

/// Opens the configured interface and device (the interface's default device when the
/// device is gone), else each interface's default device in turn, as the window does on a
/// fresh set-up; says which interface and rate play, or why no interface opened.
bool openStream(AudioStreamRtAudio& stream, const Configuration& configuration, std::uint32_t tickFrequency)
{
    const std::uint32_t rate = configuration.getSampleRate();
    const auto duration = static_cast<std::uint32_t>(configuration.getBufferLength());
    const QString backend = QString::fromStdString(configuration.getSoundAPI());
    bool opened = false;
    if (stream.getAvailableBackends().contains(backend)) {
        QString device = QString::fromStdString(configuration.getSoundDevice());
        if (!stream.getAvailableDevices(backend).contains(device)) device = stream.getDefaultOutputDevice(backend);
        opened = stream.initialize(rate, duration, tickFrequency, backend, device);
    }
    QString error;
    if (!opened && !stream.initializeOnFirstAvailable(rate, duration, tickFrequency, &error)) {
        std::fprintf(stderr, "Cannot open the audio device: %s\n", qPrintable(error));
        return false;
    }
    const std::uint32_t realRate = stream.getOutputRate();
    if (realRate == rate)
        std::fprintf(stderr, "Sound: %s at %u Hz.\n", qPrintable(stream.getCurrentBackend()), realRate);
    else
        std::fprintf(stderr, "Sound: %s at %u Hz (the device does not offer the configured %u Hz).\n",
                     qPrintable(stream.getCurrentBackend()), realRate, rate);
    return true;
}

int playSong(QCoreApplication& application, HalvorQuintet& controller, const Configuration& configuration)
{
    AudioStreamRtAudio stream;
    stream.setTickFunction([](void* payload) { return static_cast<HalvorQuintet*>(payload)->onStreamTick(); },
                           &controller);
    stream.setGenerateFunction(
        [](std::int16_t* output, std::size_t frames, void* payload) {
            static_cast<HalvorQuintet*>(payload)->renderStreamSamples(output, frames);
        },
        &controller);

    if (!openStream(stream, configuration, static_cast<std::uint32_t>(controller.getModuleTickFrequency()))) return 1;
    // The device may run at another rate than the one asked for: the chip follows it.
    controller.setStreamRate(static_cast<int>(stream.getOutputRate()));

    // The song player ticks on the audio thread; stop when it reports that it has
    // stopped (the song ended) or on Ctrl-C.
    QObject::connect(
        &stream, &AudioStream::streamInterrupted, &application,
        [&](int state) {
            if (state == -1 && !controller.isPlaySong()) application.quit();
        },
        Qt::QueuedConnection);
    QObject::connect(&stream, &AudioStream::deviceLost, &application, [&](const QString& reason) {
        std::fprintf(stderr, "The sound stopped: %s\n", qPrintable(reason));
        application.exit(1);
    });
    QTimer interruptPoll;
    QObject::connect(&interruptPoll, &QTimer::timeout, &application, [&] {
        if (interrupted) application.quit();
    });
    interruptPoll.start(100);

    controller.playFromStart();
    if (!stream.start()) {
        std::fputs("Cannot start the audio device.\n", stderr);
        return 1;
    }
    const std::string title = controller.getModuleTitle();
    if (title.empty()) {
        std::fprintf(stderr, "Playing song %d (Ctrl-C stops).\n", controller.getCurrentSongNumber());
    } else {
        std::fprintf(stderr, "Playing song %d of %s (Ctrl-C stops).\n", controller.getCurrentSongNumber(),
                     title.c_str());
    }
    const int code = application.exec();
    controller.stopPlayback();
    stream.stop();
    return code;
}
}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("HalvorQuintet");
    QCoreApplication::setApplicationName("HalvorQuintet");

    Options options;
    QString error;
    if (!parseOptions(application.arguments(), options, error)) {
        if (!error.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(error));
        std::fputs(usageText, stderr);
        return 2;
    }
    std::signal(SIGINT, onInterrupt);

    auto configuration = std::make_shared<Configuration>();
    ConfigurationStore::loadConfiguration(configuration);
    try {
        HalvorQuintet controller(configuration);
        if (!loadModule(controller, *configuration, options)) return 1;
        if (!options.exportKind.isEmpty()) return exportSong(controller, options) ? 0 : 1;
        return playSong(application, controller, *configuration);
    } catch (const io::FileIOError& failure) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(options.modulePath), failure.what());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "An unknown error occurred.\n%s\n", failure.what());
    }
    return 1;
}
