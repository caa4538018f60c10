#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include "audio/audio_stream.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/main_window/instrument_file_window_fixture.hpp"
#include "instrument/instrument_drumkit.hpp"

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
