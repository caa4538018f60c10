/*
 * Builds WAV images by hand in three layouts and imports each into sample 3. All three carry the
 * same 300 samples, so the stored bytes must be the same whatever surrounds the data chunk.
 * Success also means that no dialog appeared.
 */
#include <QFile>
#include <QTemporaryDir>
#include <vector>
#include "gui/support/gui_test_support.hpp"
#include "io/adpcm_codec.hpp"
#include "io/byte_buffer.hpp"
#include "sample_editor_fixture.hpp"

using namespace sample_editor_test;

namespace
{
enum class Writer
{
    WITH_PAD_BYTE,                ///< an INFO list of odd length with its pad byte before the samples
    TO_A_PIPE,                    ///< the sizes a program streaming to a pipe leaves unset
    WITHOUT_PAD_BYTE_AND_TAGGED,  ///< an INFO list of odd length without its pad byte, an ID3v1 trailer
};

/// WAV files as other programs write them.
ByteBuffer otherProgramsWav(const std::vector<int16_t>& samples, Writer writer)
{
    const bool streamed = writer == Writer::TO_A_PIPE;
    ByteBuffer file;
    file.appendString("RIFF");
    // A placeholder: the size is not known yet and is written at offset 4 once the samples are in.
    file.appendUint32(0);
    file.appendString("WAVE");
    file.appendString("fmt ");
    file.appendUint32(16);
    // Format 1 is plain PCM, followed by one channel. At 16 bits a frame has 2 bytes, so 16000
    // frames make 32000 bytes per second.
    file.appendUint16(1);
    file.appendUint16(1);
    file.appendUint32(16000);
    file.appendUint32(32000);
    file.appendUint16(2);
    file.appendUint16(16);
    file.appendString("LIST");
    if (writer == Writer::WITHOUT_PAD_BYTE_AND_TAGGED) {
        // Four letters and one byte make 5, so the data chunk begins at an odd offset.
        file.appendUint32(5);
        file.appendString("INFO");
        file.appendUint8(0);
    } else {
        // 4 + 4 + 4 + 1 = 13: INFO, ISFT, the length field and the text. The pad byte is not
        // counted.
        file.appendUint32(13);
        file.appendString("INFOISFT");
        file.appendUint32(1);
        file.appendString("x");
        file.appendUint8(0);  // the pad byte
    }
    file.appendString("data");
    file.appendUint32(streamed ? 0xFFFFFFFFu : static_cast<uint32_t>(2 * samples.size()));
    for (int16_t s : samples)
        file.appendUint16(static_cast<uint16_t>(s));
    // The size is taken before the trailer is added, so the trailer lies outside the RIFF chunk.
    file.writeUint32(4, streamed ? 0xFFFFFFFFu : static_cast<uint32_t>(file.size() - 8));
    if (writer == Writer::WITHOUT_PAD_BYTE_AND_TAGGED) {
        // Three letters and 125 further bytes give the 128 bytes of an ID3v1 tag.
        file.appendString("TAG");
        for (int i = 3; i < 128; ++i)
            file.appendUint8(i < 10 ? 'y' : 0);
    }
    return file;
}
}  // namespace

TEST_F(SampleEditorTest, WavFilesOfOtherProgramsAreImported)
{
    gui_test::ScriptedDialogs dialogs;
    QTemporaryDir folder;
    std::vector<int16_t> samples(300);
    // A ramp from -15000 to 14900 in steps of 100, so a shift by a single byte would change the
    // encoded result.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<int>(i) * 100 - 15000);
    const struct
    {
        Writer writer;
        const char* name;
    } cases[] = {{Writer::WITH_PAD_BYTE, "tagged.wav"},
                 {Writer::TO_A_PIPE, "piped.wav"},
                 {Writer::WITHOUT_PAD_BYTE_AND_TAGGED, "unpadded.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showSample(3, {0x12});
        const ByteBuffer wav = otherProgramsWav(samples, c.writer);
        const QString path = folder.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<qint64>(wav.size()));
        file.close();
        editor->importSampleFrom(path);
        EXPECT_EQ(core->getSampleADPCMRawSample(3), io::encodeADPCMB(samples));
    }
    EXPECT_TRUE(dialogs.seen().empty());
}
