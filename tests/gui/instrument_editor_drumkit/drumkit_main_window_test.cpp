#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <numeric>
#include "audio/audio_stream.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor_drumkit/drumkit_window_clicks.hpp"
#include "gui/main_window/instrument_file_window_fixture.hpp"
#include "gui/support/gui_test_support.hpp"
#include "instrument/instrument_drumkit.hpp"
#include "io/adpcm_codec.hpp"
#include "settings/color_palette.hpp"

// A drum kit loaded from a file and opened from the instrument list, over a chip that
// records its writes.
class DrumkitMainWindowTest : public InstrumentFileWindowTest
{
protected:
    const std::vector<std::uint8_t> kick = std::vector<std::uint8_t>(64, 0x17);
    std::vector<std::uint8_t> snare;

    void SetUp() override
    {
        InstrumentFileWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (int i = 0; i < 96; ++i)
            snare.push_back(static_cast<std::uint8_t>(0x80 + i));
        maker->addInstrument(0, InstrumentType::DRUMKIT, "kit");
        maker->setInstrumentDrumkitSampleEnabled(0, 48, true);
        maker->setInstrumentDrumkitSampleEnabled(0, 50, true);
        maker->setInstrumentDrumkitSample(0, 50, 1);
        maker->storeSampleADPCMRawSample(0, kick);
        maker->storeSampleADPCMRawSample(1, snare);
        fileDialogs.answer({instrumentFile(0, "kit.hqi")});
        openShown();
        window->audioStream()->shutdown();
        ui().actionLoad_From_File->trigger();
        ASSERT_EQ(ui().instrumentList->count(), 1);
        ui().instrumentList->setCurrentRow(0);
        ui().actionEdit->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<InstrumentEditorDrumkitForm*>(widget)) form = found;
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->isVisible());
        form->activateWindow();  // as a click into it does: its keys go to it
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    int sampleOfKey(int key)
    {
        auto instrument = window->core()->getInstrument(0);
        return dynamic_cast<InstrumentDrumkit&>(*instrument).getSampleNumber(key);
    }

    std::vector<std::uint8_t> dataWritten() const
    {
        std::vector<std::uint8_t> data;
        for (const auto& write : probe->writes)
            if (write.address == 0x108) data.push_back(static_cast<std::uint8_t>(write.value));
        return data;
    }

    InstrumentEditorDrumkitForm* form = nullptr;
};

// Choosing the snare's sample for key 48, with only used samples written, makes the main
// window rewrite the memory: the sample's bytes go through the ADPCM data register.
TEST_F(DrumkitMainWindowTest, ChoosingASampleRewritesTheMemoryWithItsBytes)
{
    config->setWriteOnlyUsedSamples(true);
    auto* editor = form->findChild<ADPCMSampleEditor*>("sampleEditor");
    ASSERT_EQ(editor->getSampleNumber(), sampleOfKey(48)) << "the first show selects key 48";
    const int snareNumber = sampleOfKey(50);
    ASSERT_EQ(window->core()->getSampleADPCMRawSample(snareNumber), snare);
    probe->writes.clear();
    auto* box = editor->findChild<QSpinBox*>("sampleNumSpinBox");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(snareNumber));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(sampleOfKey(48), snareNumber);
    const std::vector<std::uint8_t> data = dataWritten();
    EXPECT_NE(std::search(data.begin(), data.end(), snare.begin(), snare.end()), data.end())
        << data.size() << " data bytes written";
    EXPECT_TRUE(window->isWindowModified());
}

// Z in the kit window (C-4 in octave 4) starts the ADPCM channel at key 48's sample.
TEST_F(DrumkitMainWindowTest, AKitKeyStartsItsSample)
{
    window->core()->setCurrentOctave(4);
    const std::size_t start = window->core()->getSampleADPCMStartAddress(sampleOfKey(48));
    probe->writes.clear();
    QTest::keyPress(form, Qt::Key_Z);
    int startLow = -1, startHigh = -1;
    bool keyOn = false;
    for (const auto& write : probe->writes) {
        if (write.address == 0x102) startLow = static_cast<int>(write.value);
        if (write.address == 0x103) startHigh = static_cast<int>(write.value);
        if (write.address == 0x100 && (write.value & 0x80)) keyOn = true;
    }
    QTest::keyRelease(form, Qt::Key_Z);
    EXPECT_TRUE(keyOn);
    EXPECT_EQ(startHigh << 8 | startLow, static_cast<int>(start));
}

// Closing the program while a sample number is still being typed in a kit window: the
// number is committed as the window goes, and the window announces nothing to the main
// window and the form manager, which are going away too.
TEST_F(DrumkitMainWindowTest, ClosingWhileANumberIsBeingTypedIsSafe)
{
    config->setWriteOnlyUsedSamples(true);
    auto* box = form->findChild<ADPCMSampleEditor*>("sampleEditor")->findChild<QSpinBox*>("sampleNumSpinBox");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "1");
    window.reset();
    SUCCEED();
}

// Draw Sample on one key's sample, then another sample comes into the kit window: by a
// click on a key with another sample, or by switching the key's sample off (sample 0 comes
// in). The drawing is stored once, into the sample it was drawn on; the sample that came
// in is shown with its own data, and no other sample changes.
TEST_F(DrumkitMainWindowTest, ADrawingIsStoredIntoItsSampleWhenAnotherSampleComesIn)
{
    const int kickNumber = sampleOfKey(48);
    const int snareNumber = sampleOfKey(50);
    ASSERT_NE(kickNumber, snareNumber);
    struct Case
    {
        const char* name;
        int drawnKey;
        bool switchOff;  ///< else key 48 and key 50 trade places
    };
    auto mean = [](const std::vector<int16_t>& values) {
        return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    };
    for (const Case& c : {Case{"other key", 48, false}, Case{"sample off", 50, true}}) {
        SCOPED_TRACE(c.name);
        auto* editor = form->findChild<ADPCMSampleEditor*>("sampleEditor");
        drumkit_clicks::selectKey(*form, c.drawnKey);
        const int drawnNumber = sampleOfKey(c.drawnKey);
        const int incomingNumber = c.switchOff ? 0 : snareNumber;
        const std::vector<std::uint8_t> drawnBefore = window->core()->getSampleADPCMRawSample(drawnNumber);
        const std::vector<std::uint8_t> incoming = window->core()->getSampleADPCMRawSample(incomingNumber);
        const std::vector<std::uint8_t> untouched =
            window->core()->getSampleADPCMRawSample(c.switchOff ? kickNumber : snareNumber);
        ASSERT_EQ(editor->getSampleNumber(), drawnNumber);

        auto* drawButton = editor->findChild<QToolButton*>("drawToolButton");
        QTest::mouseClick(drawButton, Qt::LeftButton, {}, QPoint(4, drawButton->height() / 2));
        auto* view = editor->findChild<QWidget*>("sampleViewWidget");
        // A stroke along the edge away from the sample's mean level.
        const int edge = mean(io::decodeADPCMB(drawnBefore)) > 0 ? view->height() - 2 : 1;
        const QPoint from(2, edge), to(view->width() - 3, edge);
        QTest::mouseMove(view, from);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        ASSERT_EQ(window->core()->getSampleADPCMRawSample(drawnNumber), drawnBefore) << "Draw Sample keeps strokes";

        QSignalSpy stores(form, &InstrumentEditorDrumkitForm::sampleParameterChanged);
        if (c.switchOff)
            drumkit_clicks::clickSampleSwitch(*form);
        else
            drumkit_clicks::selectKey(*form, 50);

        ASSERT_EQ(stores.count(), 1);
        EXPECT_EQ(stores.at(0).at(0).toInt(), drawnNumber);
        const std::vector<std::uint8_t> drawn = window->core()->getSampleADPCMRawSample(drawnNumber);
        EXPECT_EQ(drawn.size(), drawnBefore.size());
        const std::vector<int16_t> before = io::decodeADPCMB(drawnBefore), after = io::decodeADPCMB(drawn);
        EXPECT_GT(std::abs(mean(after) - mean(before)), 8000.0) << "the stroke is in the stored sample";
        EXPECT_EQ(window->core()->getSampleADPCMRawSample(incomingNumber), incoming);
        EXPECT_EQ(window->core()->getSampleADPCMRawSample(c.switchOff ? kickNumber : snareNumber), untouched);
        EXPECT_EQ(editor->getSampleNumber(), incomingNumber);
        EXPECT_TRUE(editor->findChild<QLabel*>("detailLabel")
                        ->text()
                        .endsWith(QString(", %1, x1").arg(io::decodeADPCMB(incoming).size())))
            << "the sample that came in is on view";

        // The window stays in Draw Sample mode, now on the sample that came in.
        const QImage image(
            gui_test::saveGrab(*form, c.switchOff ? "drumkit_drawing_sample_off" : "drumkit_drawing_other_key"));
        ASSERT_FALSE(image.isNull());
        const QRect area(view->mapTo(form, QPoint(0, 0)), view->size());
        int drawColoured = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                drawColoured += image.pixelColor(x, y).rgb() == ColorPalette().sampleViewDrawWave.rgb();
        EXPECT_GT(drawColoured, view->width() / 2);
        if (c.switchOff) continue;  // the switched-off key's editor no longer takes clicks
        QTest::mouseClick(drawButton, Qt::LeftButton, {}, QPoint(4, drawButton->height() / 2));
        EXPECT_EQ(window->core()->getSampleADPCMRawSample(incomingNumber), io::encodeADPCMB(io::decodeADPCMB(incoming)))
            << "leaving Draw Sample stores the sample on view, not the drawing";
    }
}
