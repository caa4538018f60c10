// The command-line player and exporter, run as a user runs it: its argument checks,
// a WAV export of a module whose only sound is an ADPCM sample, and the tags of its
// register logs.

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/jack_turn.hpp"
#include "audio/no_sound_interfaces.hpp"
#include "audio/private_pulse_server.hpp"
#include "audio/scoped_environment.hpp"
#include "controller/controller_test_support.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_storage.hpp"
#include "io/wav_file.hpp"

namespace
{
using controller_test::Access;

struct Outcome
{
    int exitCode = -1;
    std::string errors;
};

class HqRenderTest : public ::testing::Test
{
protected:
    std::filesystem::path folder;

    void SetUp() override
    {
        // Its own folder per process and test: ctest runs tests at the same time, and other
        // test runs may share the temporary folder.
        folder = std::filesystem::path(::testing::TempDir()) /
                 (std::string("hq_render_") + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "home");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string path(const char* name) const { return (folder / name).string(); }

    /// Runs the program with its settings in the test's own folder.
    Outcome run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = QString::fromStdString((folder / "home").string());
        environment.insert("HOME", home);
        environment.insert("XDG_CONFIG_HOME", home + "/.config");
        process.setProcessEnvironment(environment);
        process.start(HQ_RENDER_PATH, arguments);
        Outcome result;
        if (!process.waitForFinished(120000)) return result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = process.readAllStandardError().toStdString();
        return result;
    }

    /// A module of one 8-step order whose only note is an ADPCM one, on a sample of
    /// noise-like ADPCM-B data.
    std::string writeAdpcmModule(const std::string& title = "", const std::string& author = "")
    {
        auto config = std::make_shared<Configuration>();
        const auto controller = controller_test::makeQuietController(config);
        HalvorQuintet& core = *controller;
        Module& module = Access::module(core);
        InstrumentsManager& instruments = Access::instruments(core);
        module.setTitle(title);
        module.setAuthor(author);
        Song& song = module.getSong(0);
        song.setDefaultPatternSize(8);
        instruments.createInstrument(0, InstrumentType::ADPCM, "adpcm");
        std::vector<std::uint8_t> bytes(4096);
        std::uint32_t seed = 2024;
        for (std::uint8_t& byte : bytes) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(seed >> 16);
        }
        instruments.storeSampleADPCMRawSample(instruments.getInstrumentADPCMSample(0), bytes);
        Step& step = song.getTrack(15).getPatternFromOrder(0).getStep(0);
        step.setNoteNumber(60);
        step.setInstrumentNumber(0);

        ByteBuffer image;
        core.saveModule(image);
        const std::string file = path("adpcm.hqm");
        EXPECT_TRUE(io::writeFileAtomically(file, image));
        return file;
    }
};

TEST_F(HqRenderTest, RefusesArgumentsItCannotHonourWithAMessage)
{
    const std::string module = writeAdpcmModule();
    const QString m = QString::fromStdString(module);
    const QString wav = QString::fromStdString(path("out.wav"));
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{}, "Usage:"},
        {{"--wav", wav, m, "--loops", "0"}, "--loops must be 1 or more."},
        {{"--wav", wav, m, "--loops", "-1"}, "--loops must be 1 or more."},
        {{"--wav", wav, m, "--rate", "10000000"}, "--rate must be between 8000 and 384000 Hz."},
        {{"--wav", wav, m, "--rate", "1"}, "--rate must be between 8000 and 384000 Hz."},
        {{"--wav", wav, m, "--rate", "fast"}, "--rate needs a whole number"},
        {{"--vgm", wav, m, "--loops", "2"}, "--loops applies to WAV export only."},
        {{"--s98", wav, m, "--rate", "48000"}, "--rate applies to WAV export only."},
        {{m, "--rate", "48000"}, "--rate applies to WAV export only."},
        {{"--wav", wav, "--vgm", wav, m}, "Give only one of --wav, --vgm and --s98."},
        {{m, "--loud"}, "Unknown option --loud."},
        {{m, "--song"}, "--song needs a value."},
        {{m, m}, "Give one module only"},
    };
    for (const auto& c : cases) {
        const Outcome result = run(c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, 2) << shown;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << shown << ": " << result.errors;
        EXPECT_FALSE(std::filesystem::exists(path("out.wav"))) << shown;
    }
}

// The samples must be in the chip's memory before the export plays the song.
TEST_F(HqRenderTest, ExportsTheADPCMPartOfAModuleAudibly)
{
    const std::string module = writeAdpcmModule();
    const std::string out = path("out.wav");
    const Outcome result =
        run({"--wav", QString::fromStdString(out), QString::fromStdString(module), "--rate", "22050", "--loops", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;

    const auto bytes = io::readWholeFile(out);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GT(bytes->size(), WavFile::headerSize);
    EXPECT_EQ(bytes->readUint32(24), 22050u);
    int peak = 0;
    for (std::size_t at = WavFile::headerSize; at + 1 < bytes->size(); at += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(bytes->readUint16(at)))));
    EXPECT_GT(peak, 1000);
}

// The module's mixer sets the levels of FM against SSG in the file as in the window's export.
TEST_F(HqRenderTest, WavExportsTakeTheModulesMixerLevels)
{
    // An FM and an SSG note at once.
    auto writeModule = [&](int mixerType, double customFM, double customSSG) {
        auto config = std::make_shared<Configuration>();
        const auto controller = controller_test::makeQuietController(config);
        HalvorQuintet& core = *controller;
        Module& module = Access::module(core);
        module.setMixerType(mixerType);
        module.setCustomMixerFMLevel(customFM);
        module.setCustomMixerSSGLevel(customSSG);
        InstrumentsManager& instruments = Access::instruments(core);
        instruments.createInstrument(0, InstrumentType::FM, "fm");
        instruments.createInstrument(1, InstrumentType::SSG, "ssg");
        Song& song = module.getSong(0);
        song.setDefaultPatternSize(8);
        for (const auto& [track, instrument] : {std::pair{0, 0}, std::pair{6, 1}}) {
            Step& step = song.getTrack(track).getPatternFromOrder(0).getStep(0);
            step.setNoteNumber(60);
            step.setInstrumentNumber(instrument);
        }
        ByteBuffer image;
        core.saveModule(image);
        const std::string file = path("mixed.hqm");
        EXPECT_TRUE(io::writeFileAtomically(file, image));
        return file;
    };
    // The controller's own export of the module at the given levels.
    auto exportAt = [](const std::string& module, double fm, double ssg) {
        auto config = std::make_shared<Configuration>();
        const auto controller = controller_test::makeQuietController(config);
        HalvorQuintet& core = *controller;
        core.loadModule(*io::readWholeFile(module));
        core.assignADPCMSamples();
        core.setFMVolume(fm);
        core.setSSGVolume(ssg);
        WavFile wav(22050, 2, 16);
        EXPECT_TRUE(core.exportToWav(wav, 1, [] { return false; }));
        return wav.getImage().toVector();
    };
    const struct
    {
        const char* what;
        int mixerType;
        double fm, ssg;
    } cases[] = {{"PC-9821 with PC-9801-86", 2, 0.0, -5.5}, {"the module's own levels", 1, -3.0, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string module = writeModule(c.mixerType, c.fm, c.ssg);
        const std::string out = path("mixed.wav");
        const Outcome result =
            run({"--wav", QString::fromStdString(out), QString::fromStdString(module), "--rate", "22050"});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        const auto bytes = io::readWholeFile(out);
        ASSERT_TRUE(bytes.has_value());
        const std::vector<char> expected = exportAt(module, c.fm, c.ssg);
        EXPECT_EQ(bytes->size(), expected.size());
        EXPECT_TRUE(bytes->toVector() == expected) << "the file differs from the controller's export";
        // The levels are heard: at the configured ones (0 dB each) the file differs.
        EXPECT_FALSE(exportAt(module, 0.0, 0.0) == expected);
    }
}

TEST_F(HqRenderTest, RegisterLogsAreTaggedWithTheModulesTitleAndAuthor)
{
    const QString tagged = QString::fromStdString(writeAdpcmModule("Tune \xC3\xA9t\xC3\xA9", "Me"));
    const QString vgm = QString::fromStdString(path("out.vgm"));
    const QString s98 = QString::fromStdString(path("out.s98"));
    ASSERT_EQ(run({"--vgm", vgm, tagged}).exitCode, 0);
    ASSERT_EQ(run({"--s98", s98, tagged}).exitCode, 0);

    // GD3: the English track name first, the English author seventh, each UTF-16LE
    // with a zero unit after it.
    const auto vgmBytes = io::readWholeFile(vgm.toStdString());
    ASSERT_TRUE(vgmBytes.has_value());
    const std::size_t gd3 = 0x14 + vgmBytes->readUint32(0x14);
    ASSERT_GT(gd3, 0x14u);
    ASSERT_EQ(vgmBytes->readString(gd3, 4), "Gd3 ");
    std::vector<std::u16string> strings;
    std::u16string text;
    for (std::size_t at = gd3 + 12; at + 1 < vgmBytes->size(); at += 2) {
        const char16_t unit = vgmBytes->readUint16(at);
        if (unit == 0) {
            strings.push_back(text);
            text.clear();
        } else {
            text.push_back(unit);
        }
    }
    ASSERT_EQ(strings.size(), 11u);
    EXPECT_EQ(strings[0], u"Tune \u00e9t\u00e9");
    EXPECT_EQ(strings[6], u"Me");
    EXPECT_EQ(strings[1], u"");

    const auto s98Bytes = io::readWholeFile(s98.toStdString());
    ASSERT_TRUE(s98Bytes.has_value());
    const std::size_t tag = s98Bytes->readUint32(0x10);
    ASSERT_GT(tag, 0u);
    const std::string block = s98Bytes->readString(tag, s98Bytes->size() - tag);
    EXPECT_EQ(block.rfind("[S98]\xEF\xBB\xBFtitle=Tune \xC3\xA9t\xC3\xA9\nartist=Me\ngame=\n", 0), 0u) << block;

    // Without a title or an author there is nothing to tag.
    const QString plain = QString::fromStdString(writeAdpcmModule());
    ASSERT_EQ(run({"--vgm", vgm, plain}).exitCode, 0);
    ASSERT_EQ(run({"--s98", s98, plain}).exitCode, 0);
    EXPECT_EQ(io::readWholeFile(vgm.toStdString())->readUint32(0x14), 0u);
    EXPECT_EQ(io::readWholeFile(s98.toStdString())->readUint32(0x10), 0u);
}

/// A song that ends after its first step ("0C", song end, in step 0), for playing on a
/// device; or, when it is not to end, the new module's song, which goes round for ever.
std::string writeShortModule(const std::string& file, bool ends = true)
{
    auto config = std::make_shared<Configuration>();
    const auto controller = controller_test::makeQuietController(config);
    HalvorQuintet& core = *controller;
    if (ends) {
        Step& step = Access::module(core).getSong(0).getTrack(0).getPatternFromOrder(0).getStep(0);
        step.setEffectId(0, "0C");
        step.setEffectValue(0, 0);
    }
    ByteBuffer image;
    core.saveModule(image);
    EXPECT_TRUE(io::writeFileAtomically(file, image));
    return file;
}

// A fresh set-up asks for 44100 Hz; a JACK server at 48000 Hz cannot resample, so the
// player opens it at the server's rate and says so.
TEST_F(HqRenderTest, PlaysOnAJackServerAtAnotherRateAndSaysWhichRate)
{
    const char* server = std::getenv("HQ_JACK_48K_SERVER");
    if (server == nullptr || *server == '\0')
        GTEST_SKIP() << "HQ_JACK_48K_SERVER is not set: the test command starts a JACK server at 48000 Hz";
    const JackTurn turn;
    ASSERT_TRUE(turn.isTaken());
    const ScopedEnvironment useServer("JACK_DEFAULT_SERVER", server);
    const std::string module = writeShortModule(path("short.hqm"));

    const Outcome result = run({QString::fromStdString(module)});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.errors.find("Sound: Jack at 48000 Hz (the device does not offer the configured 44100 Hz)."),
              std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("Playing song 0"), std::string::npos) << result.errors;
}

TEST_F(HqRenderTest, WithNoInterfaceAtAllSaysWhichWereTriedAndWhyWithoutLibraryNoise)
{
    const NoSoundInterfaces noInterface(folder.string());
    if (!noInterface.interfaceWithADevice().isEmpty())
        GTEST_SKIP() << "this machine has a sound device on " << noInterface.interfaceWithADevice().toStdString();
    const std::string module = writeShortModule(path("short.hqm"));

    const Outcome result = run({QString::fromStdString(module)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(
        result.errors.find("\nCannot open the audio device: " + noInterface.expectedReasons().toStdString() + "\n"),
        std::string::npos)
        << result.errors;
    // Neither ALSA's configuration nor libjack nor RtAudio's probing of the interfaces
    // writes its own complaints to the terminal.
    for (const char* noise : {"ALSA lib", "jack server", "Cannot connect", "RtApi", "RtAudio"})
        EXPECT_EQ(result.errors.find(noise), std::string::npos) << noise << " in:\n" << result.errors;
}
// RtAudio tells of a PulseAudio server that went away only by a warning at each write; the
// player must not go on in silence on a busy core, but say so and end.
TEST_F(HqRenderTest, SaysTheSoundStoppedAndEndsWhenThePulseServerGoesAway)
{
    if (!PrivatePulseServer::isAvailable()) GTEST_SKIP() << "pulseaudio is not installed";
    PrivatePulseServer server;
    HQ_START_PRIVATE_PULSE_SERVER(server);
    const std::string module = writeShortModule(path("endless.hqm"), false);
    {
        QSettings settings(QString::fromStdString((folder / "home/.config/HalvorQuintet/HalvorQuintet.ini").string()),
                           QSettings::IniFormat);
        settings.setValue("Sound/soundAPI", "Pulse");
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = QString::fromStdString((folder / "home").string());
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("PULSE_SERVER", QString::fromStdString(server.address()));
    environment.insert("JACK_DEFAULT_SERVER", QString::fromStdString(NoSoundInterfaces::absentJackServer()));
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);  // what it tells the user
    process.start(HQ_RENDER_PATH, {QString::fromStdString(module)});
    QByteArray errors;
    for (int wait = 0; wait < 120 && !errors.contains("Playing song"); ++wait) {
        if (process.waitForReadyRead(500)) errors += process.readAllStandardError();
        if (process.state() == QProcess::NotRunning) break;
    }
    ASSERT_TRUE(errors.contains("Sound: Pulse at ")) << errors.toStdString();
    ASSERT_TRUE(errors.contains("Playing song 0")) << errors.toStdString();

    server.stop();
    const bool ended = process.waitForFinished(60000);
    if (!ended) {
        process.kill();
        process.waitForFinished(10000);
    }
    errors += process.readAllStandardError();
    ASSERT_TRUE(ended) << "still playing after the server went away:\n" << errors.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(errors.contains("\nThe sound stopped: Pulse: audio write error")) << errors.toStdString();
}
}  // namespace
