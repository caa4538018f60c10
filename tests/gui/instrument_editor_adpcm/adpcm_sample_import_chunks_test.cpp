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
/// WAV files as other programs write them: an INFO list of odd length (with its pad byte)
/// before the samples, or the sizes a program streaming to a pipe leaves unset.
ByteBuffer otherProgramsWav(const std::vector<int16_t>& samples, bool streamed)
{
    ByteBuffer file;
    file.appendString("RIFF");
    file.appendUint32(0);
    file.appendString("WAVE");
    file.appendString("fmt ");
    file.appendUint32(16);
    file.appendUint16(1);
    file.appendUint16(1);
    file.appendUint32(16000);
    file.appendUint32(32000);
    file.appendUint16(2);
    file.appendUint16(16);
    file.appendString("LIST");
    file.appendUint32(13);
    file.appendString("INFOISFT");
    file.appendUint32(1);
    file.appendString("x");
    file.appendUint8(0);  // the pad byte
    file.appendString("data");
    file.appendUint32(streamed ? 0xFFFFFFFFu : static_cast<uint32_t>(2 * samples.size()));
    for (int16_t s : samples)
        file.appendUint16(static_cast<uint16_t>(s));
    file.writeUint32(4, streamed ? 0xFFFFFFFFu : static_cast<uint32_t>(file.size() - 8));
    return file;
}
}  // namespace

TEST_F(SampleEditorTest, WavFilesOfOtherProgramsAreImported)
{
    gui_test::ScriptedDialogs dialogs;
    QTemporaryDir folder;
    std::vector<int16_t> samples(300);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<int>(i) * 100 - 15000);
    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "with an odd chunk");
        showSample(3, {0x12});
        const ByteBuffer wav = otherProgramsWav(samples, streamed);
        const QString path = folder.filePath(streamed ? "piped.wav" : "tagged.wav");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<qint64>(wav.size()));
        file.close();
        editor->importSampleFrom(path);
        EXPECT_EQ(core->getSampleADPCMRawSample(3), io::encodeADPCMB(samples));
    }
    EXPECT_TRUE(dialogs.seen().empty());
}
