/*
 * Checks the S98 export dialog through its getters: the defaults, the tag texts as UTF-8, and the
 * target flags with the panel that shows what the target supports. The dialog cases show the
 * window first, so that clicks and keys reach laid-out widgets. The last case tests ExportTarget
 * alone, over combinations of FM chip and SSG choice.
 */
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include "gui/dialogs/export_target.hpp"
#include "gui/dialogs/module_properties_dialog_fixture.hpp"
#include "gui/dialogs/s98_export_settings_dialog.hpp"
#include "gui/support/gui_test_support.hpp"

namespace
{
using namespace dialogs_test;

TEST(S98ExportSettingsDialogTest, AcceptingAtOnceGivesTheDefaults)
{
    S98ExportSettingsDialog dialog;
    showAndWait(dialog);
    EXPECT_EQ(dialog.windowTitle(), "S98 export settings");
    gui_test::saveGrab(dialog, "s98_export_settings_dialog");
    EXPECT_EQ(child<QLabel>(dialog, "supportFmChannelsLabel")->text(), "6");
    // Uses findChild directly because child() would report a missing widget as a failure, while
    // here the button has to be absent.
    EXPECT_FALSE(dialog.findChild<QRadioButton*>("ym2610bRadioButton"));
    pressButton(dialog, QDialogButtonBox::Ok);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_EQ(dialog.getResolution(), 1000);
    EXPECT_TRUE(dialog.isTagEnabled());
    // 1 is the YM2608 with the internal SSG, which adds no bits of its own.
    EXPECT_EQ(dialog.getTarget(), 1);
    const S98Tag tag = dialog.getS98Tag();
    for (const std::string* field :
         {&tag.title, &tag.artist, &tag.game, &tag.year, &tag.genre, &tag.comment, &tag.copyright, &tag.s98by})
        EXPECT_TRUE(field->empty());
    // The system name is the one tag field that is filled in from the start.
    EXPECT_EQ(tag.system, "NEC PC-9801");

    auto* resolution = child<QSpinBox>(dialog, "resSpinBox");
    // The spin box holds values to its range of 1 to 100000, so one step beyond either end comes
    // back as the end itself.
    resolution->setValue(0);
    EXPECT_EQ(dialog.getResolution(), 1);
    resolution->setValue(100001);
    EXPECT_EQ(dialog.getResolution(), 100000);
}

TEST(S98ExportSettingsDialogTest, TagTextsKeepTheirFullUtf8)
{
    S98ExportSettingsDialog dialog;
    showAndWait(dialog);
    child<QLineEdit>(dialog, "titleLineEdit")->insert(QString::fromUtf8("é"));  // as an input method would
    child<QLineEdit>(dialog, "artistLineEdit")->setText(QString::fromUtf8("テスト €"));
    QTest::keyClicks(child<QLineEdit>(dialog, "yearLineEdit"), "c. 1990");
    child<QGroupBox>(dialog, "tagGroupBox")->setChecked(false);
    EXPECT_FALSE(dialog.isTagEnabled());

    // The tag is read with its group unchecked: the texts must still be there, and isTagEnabled()
    // alone tells that they are not wanted.
    const S98Tag tag = dialog.getS98Tag();
    EXPECT_EQ(tag.title, "\xC3\xA9");
    // Each kana and the euro sign take three bytes in UTF-8, with a plain space between them.
    EXPECT_EQ(tag.artist, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 \xE2\x82\xAC");
    EXPECT_EQ(tag.year, "c. 1990");
}

TEST(S98ExportSettingsDialogTest, TargetFlagsAndSupportPanelFollowTheChoice)
{
    S98ExportSettingsDialog dialog;
    showAndWait(dialog);
    struct Case
    {
        const char* fm;
        const char* ssg;
        // The FM chip sits in the low four bits and the separate SSG in the high ones: 0x02 for
        // the YM2612 and 0x20 for the YM2149 give 0x22.
        int flags;
        const char* texts[4];
    };
    const Case cases[] = {
        {"noneFmRadioButton", "internalSsgRadioButton", 0x00, {"0", "No", "No", "No"}},
        {"ym2612RadioButton", "ym2149PsgRadioButton", 0x22, {"6", "Yes", "No", "No"}},
        {"ym2203RadioButton", "ay8910PsgRadioButton", 0x14, {"3", "Yes", "No", "No"}},
        {"ym2608RadioButton", "ay8910PsgRadioButton", 0x11, {"6", "Yes", "Yes", "Yes"}},
    };
    const char* labels[] = {"supportFmChannelsLabel", "supportSsgLabel", "supportRhythmLabel", "supportAdpcmLabel"};
    for (const Case& c : cases) {
        clickRadio(child<QRadioButton>(dialog, c.fm));
        clickRadio(child<QRadioButton>(dialog, c.ssg));
        EXPECT_EQ(dialog.getTarget(), c.flags) << c.fm;
        for (int i = 0; i < 4; ++i) {
            auto* label = child<QLabel>(dialog, labels[i]);
            EXPECT_EQ(label->text(), c.texts[i]) << c.fm << " " << labels[i];
            const bool red = label->palette().color(QPalette::WindowText) == QColor("#EF2929");
            // Red marks what is lacking: each "No", and an FM count below the full six. "3" and
            // "0" are therefore red and "6" is not.
            EXPECT_EQ(red, QString(c.texts[i]) == "No" || (i == 0 && QString(c.texts[i]) != "6")) << labels[i];
        }
    }
}

TEST(ExportTargetTest, SupportTableOfEveryFmChipWithAndWithoutASeparateSsg)
{
    struct Case
    {
        int fm;
        int channels;
        // True when the FM chip brings an SSG itself, so that it is supported even with the
        // internal choice.
        bool ownSsg;
        bool rhythmAndAdpcm;
    };
    // Includes the YM2610B, which the S98 dialog does not offer.
    for (const Case& c : {Case{ExportTarget::ym2608, 6, true, true}, Case{ExportTarget::ym2612, 6, false, false},
                          Case{ExportTarget::ym2203, 3, true, false}, Case{ExportTarget::ym2610b, 6, true, false},
                          Case{ExportTarget::noFm, 0, false, false}}) {
        for (int ssg : {ExportTarget::internalSsg, ExportTarget::ay8910Ssg, ExportTarget::ym2149Ssg}) {
            const ExportTarget target(c.fm | ssg);
            EXPECT_EQ(target.fmChannelCount(), c.channels) << c.fm;
            // The internal choice is 0, so a nonzero value means a separate SSG chip, which gives
            // support whatever the FM chip is.
            EXPECT_EQ(target.supportsSsg(), c.ownSsg || ssg != 0) << c.fm << " " << ssg;
            EXPECT_EQ(target.supportsRhythm(), c.rhythmAndAdpcm) << c.fm;
            EXPECT_EQ(target.supportsAdpcm(), c.rhythmAndAdpcm) << c.fm;
        }
    }
}
}  // namespace
