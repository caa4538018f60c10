#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "audio/audio_stream.hpp"
#include "gui/dialogs/song_dialog_fixture.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor/instrument_window_opening.hpp"
#include "gui/instrument_editor_drumkit/drumkit_window_clicks.hpp"
#include "gui/main_window/instrument_file_window_fixture.hpp"

namespace
{
/// What the sample editor shows, as text.
QStringList shownTexts(ADPCMSampleEditor& editor)
{
    return {editor.findChild<QSpinBox*>("sampleNumSpinBox")->text(),
            editor.findChild<QLineEdit*>("usersLineEdit")->text(),
            editor.findChild<QComboBox*>("rootKeyComboBox")->currentText(),
            editor.findChild<QSpinBox*>("rootKeySpinBox")->text(),
            editor.findChild<QSpinBox*>("rootRateSpinBox")->text(),
            editor.findChild<QCheckBox*>("repeatCheckBox")->isChecked() ? "repeat" : "once",
            editor.findChild<QLabel*>("detailLabel")->text()};
}
}  // namespace

/// A module of a plain ADPCM instrument (0, on sample 0 as a new one is) and a drum kit
/// (1) whose key D-4 plays a long sample and whose other keys have none, loaded from
/// files and opened from the instrument list.
class DrumkitWindowLayoutTest : public InstrumentFileWindowTest
{
protected:
    void SetUp() override
    {
        InstrumentFileWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        maker->addInstrument(0, InstrumentType::ADPCM, "plain");
        maker->addInstrument(1, InstrumentType::DRUMKIT, "kit");
        maker->setInstrumentDrumkitSampleEnabled(1, 50, true);
        maker->setInstrumentDrumkitSample(1, 50, 1);
        maker->storeSampleADPCMRawSample(1, std::vector<std::uint8_t>(20000, 0x71));
        maker->setSampleADPCMRootDeltaN(1, 0x2000);
        fileDialogs.answer({instrumentFile(0, "plain.hqi"), instrumentFile(1, "kit.hqi")});
        openShown();
        ASSERT_DOUBLE_EQ(window->devicePixelRatioF(), gui_test::expectedRatio());
        window->audioStream()->shutdown();
        ui().actionLoad_From_File->trigger();
        ASSERT_EQ(ui().instrumentList->count(), 2);
    }

    template <class Form>
    Form& openWindow(int row)
    {
        return openInstrumentWindow<Form>(ui(), row);
    }

    /// Every column of the key list is on view, wide enough for its title and for the
    /// texts of the rows on view.
    static void expectEveryColumnOnView(QTreeWidget& keys)
    {
        QApplication::processEvents();
        const QHeaderView& header = *keys.header();
        const int viewWidth = keys.viewport()->width();
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(keys.headerItem()->text(column).toStdString());
            const int left = header.sectionViewportPosition(column);
            const int shown = std::min(left + header.sectionSize(column), viewWidth) - left;
            EXPECT_GE(shown, header.sectionSizeHint(column)) << "the title is cut";
            EXPECT_GE(shown, static_cast<QAbstractItemView&>(keys).sizeHintForColumn(column)) << "a text is cut";
        }
    }

    /// Drags the splitter's handle by dx, as a person does.
    static void dragSplitter(QSplitter& splitter, int dx)
    {
        QSplitterHandle* handle = splitter.handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(dx, 0));
        QApplication::processEvents();
    }
};

// The key list keeps room for its four columns: when the window opens, when "Sample" is
// ticked and a sample comes in, and however far the splitter is dragged. The splitter
// moves only when the user drags it.
TEST_F(DrumkitWindowLayoutTest, TheKeyListKeepsItsColumnsAndTheSplitterStaysWhereTheUserPutIt)
{
    auto& kit = openWindow<InstrumentEditorDrumkitForm>(1);
    auto& keys = childOf<QTreeWidget>(kit, "keyTreeWidget");
    auto& splitter = childOf<QSplitter>(kit, "splitter");
    expectEveryColumnOnView(keys);

    drumkit_clicks::clickSampleSwitch(kit);  // key C-4 gets sample 0
    ASSERT_TRUE(childOf<QGroupBox>(kit, "sampleGroupBox").isChecked());
    expectEveryColumnOnView(keys);
    dialog_test::grabAndCheck(kit, gui_test::ratioGrabName("drumkit_window_columns_sample_ticked"), keys,
                              keys.header()->geometry());

    dragSplitter(splitter, -400);  // the user cannot squeeze the list past its columns
    expectEveryColumnOnView(keys);
    const int narrowest = splitter.sizes().at(0);
    EXPECT_GT(narrowest, 0);

    kit.resize(kit.width() + 200, kit.height());
    QApplication::processEvents();
    EXPECT_EQ(splitter.sizes().at(0), narrowest) << "a wider window widens the sample side";
    dragSplitter(splitter, 60);
    const QList<int> placed = splitter.sizes();
    EXPECT_EQ(placed.at(0), narrowest + 60);
    EXPECT_EQ(config->getInstrumentDrumkitWindowHorizontalSplit(), placed.at(0));
    drumkit_clicks::selectKey(kit, 50);  // a long sample comes in
    auto* view = kit.findChild<QWidget*>("sampleViewWidget");
    for (const QPoint point : {QPoint(3, 3), QPoint(view->width() - 3, view->height() / 2)})
        QTest::mouseMove(view, point);  // the status text changes with the pointer
    drumkit_clicks::clickSampleSwitch(kit);
    drumkit_clicks::clickSampleSwitch(kit);
    drumkit_clicks::selectKey(kit, 52);
    QApplication::processEvents();
    EXPECT_EQ(splitter.sizes(), placed);
    expectEveryColumnOnView(keys);
    const QImage image(gui_test::saveGrab(kit, gui_test::ratioGrabName("drumkit_window_columns_after_edits")));
    ASSERT_FALSE(image.isNull());
    // The title "Pan" is drawn whole: its last pixel column holds header background only
    // right of the text, well inside the list.
    const QHeaderView& header = *keys.header();
    const QRect pan(header.mapTo(&kit, QPoint(header.sectionViewportPosition(3), 0)),
                    QSize(header.sectionSizeHint(3), header.height()));
    EXPECT_LT(pan.right(), keys.mapTo(&kit, QPoint(keys.viewport()->geometry().right(), 0)).x());
    dialog_test::grabAndCheck(kit, gui_test::ratioGrabName("drumkit_window_pan_title"), kit, pan);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// A key without a sample shows, disabled, what a new ADPCM instrument shows: sample 0
// with its rate and root key, not the bare widgets and not the last key's sample.
TEST_F(DrumkitWindowLayoutTest, AKeyWithoutASampleShowsWhatAnADPCMInstrumentWithoutOneShows)
{
    auto& adpcm = openWindow<InstrumentEditorADPCMForm>(0);
    const QStringList plain = shownTexts(childOf<ADPCMSampleEditor>(adpcm, "sampleEditor"));
    ASSERT_EQ(plain.at(0), "#0");
    ASSERT_EQ(plain.at(4), "18893 (0x49CD | 15999.779Hz)");
    adpcm.hide();

    auto& kit = openWindow<InstrumentEditorDrumkitForm>(1);
    auto& editor = childOf<ADPCMSampleEditor>(kit, "sampleEditor");
    ASSERT_FALSE(editor.isEnabled()) << "the first show selects C-4, which has no sample";
    EXPECT_EQ(shownTexts(editor), plain);
    auto& rate = childOf<QSpinBox>(editor, "rootRateSpinBox");
    dialog_test::grabAndCheck(kit, gui_test::ratioGrabName("drumkit_window_key_without_sample"), rate, rate.rect());

    drumkit_clicks::selectKey(kit, 50);
    ASSERT_TRUE(editor.isEnabled());
    EXPECT_EQ(rate.value(), 0x2000);
    drumkit_clicks::selectKey(kit, 52);
    EXPECT_FALSE(editor.isEnabled());
    EXPECT_EQ(shownTexts(editor), plain);
}

/// The same at device-pixel ratio 2.
TEST(DrumkitWindowLayoutAtRatio2, RunsTheLayoutTestsAtScale2)
{
    gui_test::runAtRatio("2", "DrumkitWindowLayoutTest.*", 2);
}
