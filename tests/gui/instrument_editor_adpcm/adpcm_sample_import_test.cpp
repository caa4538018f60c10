/*
 * Imports WAV files into the ADPCM sample editor by direct call, by the file action and by drag
 * and drop, and checks the bytes, root rate and root key the controller then holds. The fixture
 * writes the files into a temporary folder and catches the dialogs. A refused file must leave the
 * sample and its key as they were and show one error box. A last test goes the whole way from the
 * imported file to rendered sound and measures its pitch.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include "gui/support/gui_test_support.hpp"
#include "io/adpcm_codec.hpp"
#include "io/wav_file.hpp"
#include "sample_editor_fixture.hpp"

using namespace sample_editor_test;

namespace
{
class SampleImportTest : public SampleEditorTest
{
protected:
    QTemporaryDir folder;
    gui_test::ScriptedDialogs dialogs;

    /// Writes a WAV file of the given format and samples and returns its path.
    QString writeWav(const QString& name, uint32_t rate, uint16_t channels, uint16_t bits,
                     const std::vector<int16_t>& samples = {1000, -2000, 3000, -4000})
    {
        WavFile wav(rate, channels, bits);
        // Just 16-bit files get samples; the other widths stay a bare header, which is enough for
        // a test of refusal by format. The count is in frames, so the four default values make two
        // frames in stereo.
        if (bits == 16) wav.storeSample(samples.data(), samples.size() / channels);
        return writeBytes(name, wav.getImage().data(), wav.getImage().size());
    }
    QString writeBytes(const QString& name, const uint8_t* data, size_t size)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when the function returns, so its contents are complete before an
        // import opens the path.
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        return path;
    }

    /// Imports the file while the controller holds two bytes in sample 3; returns the
    /// error text shown, or an empty text when no box came up.
    QString importRefused(const QString& path)
    {
        showSample(3, {0x12, 0x34});
        // The key is set to 30 because a successful import sets 60: a refused one that had got
        // halfway would show.
        core->setSampleADPCMRootKeyNumber(3, 30);
        host->load(3);
        const size_t seenBefore = dialogs.seen().size();
        int announced = 0;
        // The lambda refers to a local counter, so the connection has to be cut before the
        // function returns; the editor lives on and would call into a dead variable.
        auto counter = QObject::connect(editor, &ADPCMSampleEditor::modified, [&] { ++announced; });
        editor->importSampleFrom(path);
        QObject::disconnect(counter);
        EXPECT_EQ(announced, 0);
        EXPECT_EQ(core->getSampleADPCMRawSample(3), (std::vector<uint8_t>{0x12, 0x34}));
        EXPECT_EQ(core->getSampleADPCMRootKeyNumber(3), 30);
        // More than one new box also gives the empty text, so a reason reported twice fails the
        // comparison in the caller.
        if (dialogs.seen().size() != seenBefore + 1) return {};
        EXPECT_EQ(dialogs.seen().back().title, "Error");
        return dialogs.seen().back().text;
    }

    // The event keeps a pointer to the mime data and doesn't own it. The caller passes the object
    // in and must keep it alive as long as the event.
    static QDragEnterEvent dragOf(const QList<QUrl>& urls, QMimeData& mime)
    {
        mime.setUrls(urls);
        return QDragEnterEvent(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    }
};
}  // namespace

TEST_F(SampleImportTest, RatesBecomeTheRootRateAndTheRootKeyBecomes60)
{
    struct Case
    {
        uint32_t rate;
        int deltaN;
    };
    // The expected values are rate * 65536 / 55500, rounded to the nearest: 16000 gives 18893.3
    // and so 18893, 44100 gives 52074.5 and so 52075. 2000 and 55466 are the two ends of the
    // accepted range.
    for (const Case& c : {Case{16000, 18893}, Case{44100, 52075}, Case{2000, 2362}, Case{55466, 65496}}) {
        showSample(3, {0});
        // Key and rate start at values the import has to change, so the results can't be left over
        // from before.
        core->setSampleADPCMRootKeyNumber(3, 30);
        core->setSampleADPCMRootDeltaN(3, 100);
        host->load(3);
        QStringList log;
        auto a = QObject::connect(editor, &ADPCMSampleEditor::modified, [&] { log << "modified"; });
        auto b = QObject::connect(editor, &ADPCMSampleEditor::sampleAssignRequested, [&] { log << "assign"; });
        auto d = QObject::connect(editor, &ADPCMSampleEditor::sampleParameterChanged,
                                  [&](int n) { log << QString("parameter %1").arg(n); });
        // The samples include both ends of the 16-bit range.
        const std::vector<int16_t> samples{100, 2000, -3000, 12000, -32768, 32767};
        editor->importSampleFrom(writeWav(QString("rate%1.wav").arg(c.rate), c.rate, 1, 16, samples));
        // The log belongs to one round of the loop, so the connections that write to it end with
        // the round.
        QObject::disconnect(a);
        QObject::disconnect(b);
        QObject::disconnect(d);
        EXPECT_EQ(core->getSampleADPCMRawSample(3), io::encodeADPCMB(samples)) << c.rate;
        EXPECT_EQ(core->getSampleADPCMRootDeltaN(3), c.deltaN) << c.rate;
        EXPECT_EQ(core->getSampleADPCMRootKeyNumber(3), 60);
        EXPECT_EQ(child<QSpinBox>("rootKeySpinBox")->value(), 5);
        EXPECT_EQ(child<QComboBox>("rootKeyComboBox")->currentIndex(), 0);
        ASSERT_GE(log.size(), 3);
        // Changing the root key can bring signals of its own first, so just the last three are
        // compared.
        EXPECT_EQ(log.mid(log.size() - 3), (QStringList{"modified", "assign", "parameter 3"})) << c.rate;
        // The reload that followed shows the imported sample.
        EXPECT_TRUE(status().endsWith(", 6, x1")) << status().toStdString();
    }
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(SampleImportTest, ARootKeyOf60StaysAndTheThreeSignalsStillCome)
{
    showSample(3, {0});
    // With the key at 60 already, setting it changes nothing. The signals of the import must not
    // depend on such a change, and here the log has to hold these three and nothing more.
    core->setSampleADPCMRootKeyNumber(3, 60);
    host->load(3);
    QStringList log;
    QObject::connect(editor, &ADPCMSampleEditor::modified, [&] { log << "modified"; });
    QObject::connect(editor, &ADPCMSampleEditor::sampleAssignRequested, [&] { log << "assign"; });
    QObject::connect(editor, &ADPCMSampleEditor::sampleParameterChanged,
                     [&](int n) { log << QString("parameter %1").arg(n); });
    editor->importSampleFrom(writeWav("a.wav", 16000, 1, 16));
    EXPECT_EQ(log, (QStringList{"modified", "assign", "parameter 3"}));
}

TEST_F(SampleImportTest, OddSampleCountsFillTheLastHighNibble)
{
    showSample(3, {0});
    const std::vector<int16_t> three{5000, -5000, 9000};
    editor->importSampleFrom(writeWav("three.wav", 16000, 1, 16, three));
    const auto bytes = core->getSampleADPCMRawSample(3);
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(bytes, io::encodeADPCMB(three));
    // The first sample of a byte sits in the high nibble. Three samples fill one byte and the
    // upper half of the next, whose low nibble stays 0.
    EXPECT_EQ(bytes[1] & 0x0F, 0);
    // The third sample must not disturb the first two, so the first byte equals that of the pair
    // encoded alone.
    EXPECT_EQ(bytes[0], io::encodeADPCMB({5000, -5000})[0]);

    editor->importSampleFrom(writeWav("four.wav", 16000, 1, 16, {1, 2, 3, 4}));
    EXPECT_EQ(core->getSampleADPCMRawSample(3).size(), 2u);
}

TEST_F(SampleImportTest, RefusedFilesNameTheirReason)
{
    struct Case
    {
        QString name;
        uint32_t rate;
        uint16_t channels, bits;
        QString detail;
    };
    const QString rate = "Supported sample rate is 2kHz-55.5kHz, but the rate of selected sample is %1.";
    // 1999 and 55467 lie just outside the limits. The stereo file at 96000 breaks two rules and is
    // refused for its rate, which fixes the order of the checks: rate before channels. The empty
    // file has a valid header of 44 bytes and no samples after it, hence the position 44.
    for (const Case& c :
         {Case{"slow.wav", 1999, 1, 16, rate.arg(1999)}, Case{"fast.wav", 55467, 1, 16, rate.arg(55467)},
          Case{"stereo.wav", 44100, 2, 16, "The selected sample is not mono channel."},
          Case{"stereo96.wav", 96000, 2, 16, rate.arg(96000)},
          Case{"eight.wav", 44100, 1, 8, "Unsupported file format."},
          Case{"twenty-four.wav", 44100, 1, 24, "Unsupported file format."},
          Case{"empty.wav", 16000, 1, 16, "Could not load the wav. It may be corrupted. Stopped at 44."}}) {
        const QString path = c.name == "empty.wav" ? writeWav(c.name, c.rate, c.channels, c.bits, {})
                                                   : writeWav(c.name, c.rate, c.channels, c.bits);
        // Passing both texts to one arg call fills the places together, so a percent sign in the
        // path can't be taken for a place to fill.
        EXPECT_EQ(importRefused(path), QString("Failed to load %1.\n%2").arg(path, c.detail)) << c.name.toStdString();
    }
    const QString missing = folder.filePath("missing.wav");
    EXPECT_EQ(importRefused(missing), QString("Failed to load %1.\nCould not open the file.").arg(missing));
    const char text[] = "not a wave file at all";
    const QString bogus = writeBytes("bogus.wav", reinterpret_cast<const uint8_t*>(text), sizeof text);
    // The text doesn't begin with a RIFF header, so reading stops at the very first position.
    EXPECT_TRUE(importRefused(bogus).contains("It may be corrupted. Stopped at 0."));
}

TEST_F(SampleImportTest, AnExtensibleFormatChunkOf16BitPcmImportsLikeAPlainOne)
{
    // The plain file with its format chunk in the extensible form: the code 0xFFFE, then
    // the extension (22 bytes: valid bits, speaker mask, the PCM sub-format).
    const std::vector<int16_t> samples{100, -2000, 3000, 12000, -32768};
    WavFile plain(44100, 1, 16);
    plain.storeSample(samples.data(), samples.size());
    const ByteBuffer& image = plain.getImage();
    ByteBuffer file;
    // The first 36 bytes are the 12-byte RIFF header, the 8-byte head of the format chunk and its
    // 16-byte body. The data chunk follows at 36 and is copied after the extension.
    for (size_t i = 0; i < 36; ++i)
        file.appendUint8(image.readUint8(i));
    // The format chunk grows from 16 to 40 bytes: 16 + 2 for the length of the extension + 22 for
    // the extension.
    file.writeUint32(16, 40);
    file.writeUint16(20, 0xFFFE);
    file.appendUint16(22);
    file.appendUint16(16);
    file.appendUint32(0x4);
    for (uint8_t b : {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        file.appendUint8(b);
    for (size_t i = 36; i < image.size(); ++i)
        file.appendUint8(image.readUint8(i));
    // The extension makes the file 24 bytes longer, so the size in the RIFF header is written
    // again.
    file.writeUint32(4, static_cast<uint32_t>(file.size() - 8));

    showSample(3, {0});
    editor->importSampleFrom(writeBytes("extensible.wav", file.data(), file.size()));
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_EQ(core->getSampleADPCMRawSample(3), io::encodeADPCMB(samples));
    EXPECT_EQ(core->getSampleADPCMRootDeltaN(3), 52075);
}

TEST_F(SampleImportTest, ImportActionAsksForAFileInTheWorkingFolder)
{
    gui_test::ScriptedFileDialogs files;
    showSample(3, {0});
    auto* importAction = editor->findChild<QAction*>("action_Import");
    // An empty answer stands for a cancelled dialog: the sample must stay as it is.
    files.answer({});
    importAction->trigger();
    EXPECT_EQ(core->getSampleADPCMRawSample(3), std::vector<uint8_t>{0});
    ASSERT_EQ(files.calls().size(), 1u);
    EXPECT_EQ(files.calls()[0].caption, "Import sample");
    // As long as no working directory is set, the dialog starts in the current one.
    EXPECT_EQ(files.calls()[0].dir, "./");
    EXPECT_EQ(files.calls()[0].filter, "WAV signed 16-bit PCM (*.wav);;All files (*)");

    config->setWorkingDirectory(folder.path().toStdString());
    files.answer({writeWav("a.wav", 44100, 1, 16)});
    importAction->trigger();
    EXPECT_EQ(files.calls()[1].dir, folder.path());
    EXPECT_EQ(core->getSampleADPCMRawSample(3), io::encodeADPCMB({1000, -2000, 3000, -4000}));
    EXPECT_EQ(core->getSampleADPCMRootDeltaN(3), 52075);
    // After the import the working directory is the folder of the file, here the same one that was
    // set before.
    EXPECT_EQ(config->getWorkingDirectory(), folder.path().toStdString());
}

TEST_F(SampleImportTest, DropsTakeOneWavFileInAnyLetterCase)
{
    const QString wav = writeWav("upper.WAV", 16000, 1, 16);
    struct Case
    {
        QList<QUrl> urls;
        bool accepted;
    };
    const QUrl one = QUrl::fromLocalFile(wav);
    // Of these names just upper.WAV exists on disk, so entering is decided by the name and the
    // number of files. A file called wav has no extension and is refused, as are two files at once
    // and an empty list.
    for (const Case& c : {Case{{one}, true}, Case{{QUrl::fromLocalFile(folder.filePath("b.Wav"))}, true},
                          Case{{one, QUrl::fromLocalFile(folder.filePath("c.wav"))}, false},
                          Case{{QUrl::fromLocalFile(folder.filePath("d.mp3"))}, false},
                          Case{{QUrl::fromLocalFile(folder.filePath("wav"))}, false}, Case{{}, false}}) {
        QMimeData mime;
        QDragEnterEvent enter = dragOf(c.urls, mime);
        // The event starts out refused, so an acceptance can come only from the editor.
        enter.setAccepted(false);
        QApplication::sendEvent(editor, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.urls.size();
    }
    QMimeData text;
    // A file name sent as plain text is not a URL and doesn't count as a file.
    text.setText("upper.wav");
    QDragEnterEvent plain(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    plain.setAccepted(false);
    QApplication::sendEvent(editor, &plain);
    EXPECT_FALSE(plain.isAccepted());

    showSample(3, {0});
    QMimeData mime;
    mime.setUrls({one});
    // The drop carries the same single URL that was accepted above and has to lead to a real
    // import.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &drop);
    EXPECT_EQ(core->getSampleADPCMRawSample(3), io::encodeADPCMB({1000, -2000, 3000, -4000}));
}

TEST_F(SampleImportTest, ImportWhileDrawingKeepsTheDrawnCopyOnView)
{
    // Ten bytes show as 20 samples, while the imported file has 4, so the status tells the drawn
    // copy from the import.
    showSample(3, std::vector<uint8_t>(10, 0x08));
    editor->findChild<QAction*>("action_Draw_Sample")->trigger();
    editor->importSampleFrom(writeWav("a.wav", 16000, 1, 16));
    EXPECT_EQ(core->getSampleADPCMRawSample(3), io::encodeADPCMB({1000, -2000, 3000, -4000}));
    EXPECT_TRUE(status().endsWith(", 20, x1"));
    editor->findChild<QAction*>("action_Draw_Sample")->trigger();
    EXPECT_EQ(core->getSampleADPCMRawSample(3).size(), 10u) << "the drawn copy is stored over the import";
}

// A 1 kHz sine imported at 16 kHz, written into the chip's memory as the main window
// does on the editor's request, sounds near 1 kHz from its root key on our core.
TEST_F(SampleImportTest, AnImportedSinePlaysAtItsPitchFromTheRootKey)
{
    core->setCurrentInstrument(0);
    // The instrument must use sample 0 before the import, so that a key played on it sounds this
    // sample.
    core->setInstrumentADPCMSample(0, 0);
    host->load(0);
    // 16000 samples at 16 kHz last one second, longer than the stretch rendered below. A period of
    // 1 kHz takes 16 of them.
    std::vector<int16_t> sine(16000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int16_t>(16000 * std::sin(6.283185307 * 1000.0 * static_cast<double>(i) / 16000.0));
    int assigned = 0;
    QObject::connect(editor, &ADPCMSampleEditor::sampleAssignRequested, [&] { ++assigned; });
    editor->importSampleFrom(writeWav("sine.wav", 16000, 1, 16, sine));
    ASSERT_EQ(assigned, 1);
    // The window has answered the request by writing the sample into the chip's memory; without
    // that the key below would have nothing to play.
    ASSERT_GT(core->getADPCMStoredSize(), 0u);
    EXPECT_EQ(core->getSampleADPCMRootKeyNumber(0), 60);

    constexpr int outputRate = 44100;
    core->setStreamRate(outputRate);
    core->jamKeyOnByMidiWithInstrument(60, SoundSource::ADPCM, false, nullptr);
    std::vector<int16_t> frames;
    // 735 frames are 44100 / 60, one tick at 60 Hz. A frame has two values, so the buffer holds
    // 1470.
    std::vector<int16_t> buffer(2 * 735);
    for (int tick = 0; tick < 18; ++tick) {  // about 0.3 s
        core->onStreamTick();
        core->renderStreamSamples(buffer.data(), buffer.size() / 2);
        // The step of 2 takes one channel of the interleaved frames.
        for (size_t i = 0; i < buffer.size(); i += 2)
            frames.push_back(buffer[i]);
    }
    // Past the first tick's start: rising zero crossings give the frequency.
    int peak = 0;
    int crossings = 0;
    size_t first = 0, last = 0;
    // Starting at 1470 skips two ticks of 735 frames and keeps the index i - 1 inside the vector.
    for (size_t i = 1470; i < frames.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(frames[i])));
        if (frames[i - 1] < 0 && frames[i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    EXPECT_GT(peak, 500) << "silent";
    // At 1 kHz a period is 44.1 frames, so the 11760 frames looked at hold about 266 crossings.
    // Having more than 10 also ensures that last lies after first and the division below is not by
    // zero.
    ASSERT_GT(crossings, 10);
    // N crossings enclose N - 1 whole periods. Measuring from the first to the last one averages
    // out the error of locating a crossing to a whole frame.
    const double frequency = (crossings - 1) * static_cast<double>(outputRate) / static_cast<double>(last - first);
    EXPECT_NEAR(frequency, 1000.0, 30.0);
}
