/*
 * Checks the VGM export dialog from its widgets down to the exported bytes. The target choice is
 * compared with its flags and with a support panel read as texts and colours, and a saved picture
 * shows that the red is really drawn. The GD3 strings are checked first as encoded by
 * GD3TagBuilder, then by typing a tag, exporting a new module and parsing the block at the end of
 * the file.
 */
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include "gui/dialogs/gd3_tag_builder.hpp"
#include "gui/dialogs/module_properties_dialog_fixture.hpp"
#include "gui/dialogs/vgm_export_settings_dialog.hpp"
#include "gui/support/gui_test_support.hpp"
#include "io/byte_buffer.hpp"

namespace
{
using namespace dialogs_test;

// The colour that marks a missing or reduced feature in the support panel.
const QColor red("#EF2929");

// Builds the string value by value because the expected data holds zero bytes, at which a string
// made from a plain literal would end.
std::string bytes(std::initializer_list<int> values)
{
    std::string result;
    for (int v : values)
        result += static_cast<char>(v);
    return result;
}

/// The support panel of either export dialog as a row of the table below.
struct Panel
{
    QString fm, ssg, rhythm, adpcm;
    bool fmRed, ssgRed, rhythmRed, adpcmRed;
};

// Reads the texts and colours of the four support labels into one Panel, so that a table row can
// state the whole expected panel.
Panel panelOf(QWidget& dialog)
{
    const auto label = [&](const char* name) { return child<QLabel>(dialog, name); };
    const auto isRed = [&](const char* name) {
        return label(name)->palette().color(QPalette::Active, QPalette::WindowText) == red;
    };
    return {label("supportFmChannelsLabel")->text(),
            label("supportSsgLabel")->text(),
            label("supportRhythmLabel")->text(),
            label("supportAdpcmLabel")->text(),
            isRed("supportFmChannelsLabel"),
            isRed("supportSsgLabel"),
            isRed("supportRhythmLabel"),
            isRed("supportAdpcmLabel")};
}

// Compares field by field, so that a failure names the differing value; the last argument tells
// which case it came from.
void expectPanel(QWidget& dialog, const Panel& expected, const char* what)
{
    const Panel shown = panelOf(dialog);
    EXPECT_EQ(shown.fm, expected.fm) << what;
    EXPECT_EQ(shown.ssg, expected.ssg) << what;
    EXPECT_EQ(shown.rhythm, expected.rhythm) << what;
    EXPECT_EQ(shown.adpcm, expected.adpcm) << what;
    EXPECT_EQ(shown.fmRed, expected.fmRed) << what;
    EXPECT_EQ(shown.ssgRed, expected.ssgRed) << what;
    EXPECT_EQ(shown.rhythmRed, expected.rhythmRed) << what;
    EXPECT_EQ(shown.adpcmRed, expected.adpcmRed) << what;
}

TEST(VgmExportSettingsDialogTest, TargetFlagsAndSupportPanelFollowTheChoice)
{
    VgmExportSettingsDialog dialog;
    showAndWait(dialog);
    EXPECT_EQ(dialog.getTarget(), 1);
    expectPanel(dialog, {"6", "Yes", "Yes", "Yes", false, false, false, false}, "at start");

    struct Case
    {
        const char* fm;
        const char* ssg;
        // The FM chip in the low four bits joined with the SSG choice in the high ones: 0x08 for
        // the YM2610B and 0x20 for the YM2149 give 0x28.
        int flags;
        Panel panel;
    };
    const Case cases[] = {
        {"noneFmRadioButton", "internalSsgRadioButton", 0x00, {"0", "No", "No", "No", true, true, true, true}},
        {"noneFmRadioButton", "ym2149PsgRadioButton", 0x20, {"0", "Yes", "No", "No", true, false, true, true}},
        {"ym2612RadioButton", "ay8910PsgRadioButton", 0x12, {"6", "Yes", "No", "No", false, false, true, true}},
        {"ym2612RadioButton", "internalSsgRadioButton", 0x02, {"6", "No", "No", "No", false, true, true, true}},
        {"ym2610bRadioButton", "ym2149PsgRadioButton", 0x28, {"6", "Yes", "No", "No", false, false, true, true}},
        {"ym2203RadioButton", "internalSsgRadioButton", 0x04, {"3", "Yes", "No", "No", true, false, true, true}},
        {"ym2203RadioButton", "ay8910PsgRadioButton", 0x14, {"3", "Yes", "No", "No", true, false, true, true}},
        {"ym2608RadioButton", "ym2149PsgRadioButton", 0x21, {"6", "Yes", "Yes", "Yes", false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Both buttons are clicked in each case, so no case depends on the choice left by the one
        // before.
        clickRadio(child<QRadioButton>(dialog, c.fm));
        clickRadio(child<QRadioButton>(dialog, c.ssg));
        EXPECT_EQ(dialog.getTarget(), c.flags) << c.fm << " " << c.ssg;
        expectPanel(dialog, c.panel, c.fm);
    }

    clickRadio(child<QRadioButton>(dialog, "ym2203RadioButton"));
    EXPECT_EQ(dialog.windowTitle(), "VGM export settings");
    const QString path = gui_test::saveGrab(dialog, "vgm_export_settings_dialog");
    // The FM count of a YM2203 is drawn in red: some pixel of its label is reddish.
    auto* count = child<QLabel>(dialog, "supportFmChannelsLabel");
    const QImage image(path);
    // The label's place is given in logical pixels and the image in device pixels, so both
    // position and size are scaled by the ratio.
    const QRect area(count->mapTo(&dialog, QPoint(0, 0)) * image.devicePixelRatio(),
                     count->size() * image.devicePixelRatio());
    bool reddish = false;
    for (int y = area.top(); y <= area.bottom() && !reddish; ++y)
        for (int x = area.left(); x <= area.right() && !reddish; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // #EF2929 is 239, 41, 41 and passes clearly. The loose limits also let in the paler
            // pixels at the smoothed edges of the digit; one hit ends both loops.
            reddish = pixel.red() > 150 && pixel.green() < 120 && pixel.blue() < 120;
        }
    EXPECT_TRUE(reddish);
    EXPECT_EQ(count->text(), "3");
}

TEST(VgmExportSettingsDialogTest, GD3StringsAreUtf16WithOneTerminator)
{
    struct Case
    {
        QString text;
        std::string encoded;
    };
    // Units are stored low byte first: the euro sign U+20AC becomes AC 20. An empty text still
    // gives its two-byte terminator, and a line break is the single unit 0A 00.
    const Case cases[] = {
        {"", bytes({0, 0})},
        {"abc", bytes({0x61, 0, 0x62, 0, 0x63, 0, 0, 0})},
        {QString::fromUtf8("€"), bytes({0xAC, 0x20, 0, 0})},
        {QString::fromUtf8("テスト"), bytes({0xC6, 0x30, 0xB9, 0x30, 0xC8, 0x30, 0, 0})},
        {QString::fromUtf8("𝄞"), bytes({0x34, 0xD8, 0x1E, 0xDD, 0, 0})},  // a surrogate pair
        {"l1\nl2", bytes({'l', 0, '1', 0, 0x0A, 0, 'l', 0, '2', 0, 0, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GD3TagBuilder::encode(c.text), c.encoded) << c.text.toStdString();
}

TEST(VgmExportSettingsDialogTest, TheTagTypedInTheDialogReachesTheExportedFile)
{
    VgmExportSettingsDialog dialog;
    showAndWait(dialog);
    EXPECT_TRUE(dialog.isGD3Enabled());
    EXPECT_EQ(dialog.getSystemNameEn(), "NEC PC-9801");
    QTest::keyClicks(child<QLineEdit>(dialog, "titleEnLineEdit"), "abc");
    child<QLineEdit>(dialog, "titleJpLineEdit")->setText(QString::fromUtf8("テスト"));
    QTest::keyClicks(child<QLineEdit>(dialog, "authorEnLineEdit"), "me");
    auto* notes = child<QPlainTextEdit>(dialog, "notesPlainTextEdit");
    QTest::keyClicks(notes, "one");
    // Return in the notes field starts a new line, which the tag must hold as "\n".
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "two");
    pressButton(dialog, QDialogButtonBox::Ok);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const GD3Tag tag = dialog.getGD3Tag();
    EXPECT_EQ(tag.trackNameEn, bytes({0x61, 0, 0x62, 0, 0x63, 0, 0, 0}));
    EXPECT_EQ(tag.trackNameJp, bytes({0xC6, 0x30, 0xB9, 0x30, 0xC8, 0x30, 0, 0}));
    EXPECT_EQ(tag.notes, GD3TagBuilder::encode("one\ntwo"));
    // A field left empty is encoded too, as a terminator alone.
    EXPECT_EQ(tag.gameNameJp, bytes({0, 0}));

    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    ::testing::internal::CaptureStderr();
    HalvorQuintet core(config);
    ::testing::internal::GetCapturedStderr();
    core.makeNewModule();
    ByteBuffer out;
    ASSERT_TRUE(core.exportToVgm(out, dialog.getTarget(), dialog.isGD3Enabled(), tag, [] { return false; }));

    // The GD3 block, read as a player reads it: eleven UTF-16 strings.
    const std::size_t gd3 = 0x14 + out.readUint32(0x14);
    ASSERT_EQ(out.readString(gd3, 4), "Gd3 ");
    // The block's header takes 12 bytes: the four-letter mark, a version and, at offset 8, the
    // length of the strings that follow.
    const std::size_t end = gd3 + 12 + out.readUint32(gd3 + 8);
    // The strings must reach exactly to the end of the file, with nothing after them.
    ASSERT_EQ(end, out.size());
    // Begins with one empty string to collect into. Each zero unit opens the next, so eleven
    // terminators leave twelve entries, and the last, empty one is removed after the loop.
    QStringList strings{""};
    // Moves by one 16-bit unit; the bound on pos + 1 keeps both of its bytes inside the block.
    for (std::size_t pos = gd3 + 12; pos + 1 < end; pos += 2) {
        const char16_t unit = out.readUint16(pos);
        if (unit == 0) {
            strings << "";
        } else {
            strings.last() += QChar(unit);
        }
    }
    strings.removeLast();
    // The order is fixed by the format, so fields left empty must keep their places: the system
    // name comes fifth, the author seventh and the notes last.
    EXPECT_EQ(strings, (QStringList{"abc", QString::fromUtf8("テスト"), "", "", "NEC PC-9801", "", "me", "", "", "",
                                    "one\ntwo"}));

    // Unchecking the tag leaves the record as typed but the group off.
    child<QGroupBox>(dialog, "gd3GroupBox")->setChecked(false);
    EXPECT_FALSE(dialog.isGD3Enabled());
    // The unchecked group disables its fields, yet the tag can still be read from them unchanged.
    EXPECT_FALSE(child<QLineEdit>(dialog, "titleEnLineEdit")->isEnabled());
    EXPECT_EQ(dialog.getGD3Tag().trackNameEn, tag.trackNameEn);
}
}  // namespace
