// Undo and redo of a new or cloned instrument through the window, after the musician
// built something in it: the redo brings the instrument back as it was, in its editor
// and in the chip's sample memory.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>
#include "audio/audio_stream.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/main_window/module_window_fixture.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "io/wav_file.hpp"
#include "settings/color_palette.hpp"

namespace
{
constexpr int adpcmTrack = 15;  // of the standard layout

/// Where the chip was told to play a sample from: its start and stop addresses.
struct PlayedRange
{
    int start = -1;
    int stop = -1;

    bool operator==(const PlayedRange& other) const { return start == other.start && stop == other.stop; }
};

std::ostream& operator<<(std::ostream& out, const PlayedRange& range)
{
    return out << "start " << range.start << ", stop " << range.stop;
}

class InstrumentCreationUndoTest : public ModuleWindowTest
{
protected:
    void SetUp() override
    {
        ModuleWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::vector<std::int16_t> sine(16000);  // a second at 16 kHz, at 500 Hz
        for (std::size_t i = 0; i < sine.size(); ++i)
            sine[i] = static_cast<std::int16_t>(12000 * std::sin(6.283185307 * 500.0 * static_cast<double>(i) / 16000));
        WavFile wav(16000, 1, 16);
        wav.storeSample(sine.data(), sine.size());
        wavPath = path("sine.wav");
        writeBytes(wavPath, QByteArray(reinterpret_cast<const char*>(wav.getImage().data()),
                                       static_cast<qsizetype>(wav.getImage().size())));
    }

    /// The window on the ADPCM track, its audio stream stopped so that only the test's
    /// keys reach the chip.
    MainWindow& openOnADPCMTrack()
    {
        MainWindow& w = openShown();
        w.audioStream()->shutdown();
        w.core()->changeConfiguration(config);
        w.core()->setCurrentTrack(adpcmTrack);
        w.onCurrentTrackChanged();
        return w;
    }

    /// Selects the instrument's row and opens its editor with Edit.
    InstrumentEditorADPCMForm* edit(int row)
    {
        ui().instrumentList->setCurrentRow(row);
        ui().actionEdit->trigger();
        InstrumentEditorADPCMForm* form = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<InstrumentEditorADPCMForm*>(widget); found && found->isVisible())
                form = found;
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }

    static ADPCMSampleEditor& sampleEditorOf(QWidget& form)
    {
        auto* editor = form.findChild<ADPCMSampleEditor*>("sampleEditor");
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    /// Import on the sample editor's tool bar, answering the file dialog with the WAV.
    void importWav(QWidget& form)
    {
        ADPCMSampleEditor& editor = sampleEditorOf(form);
        auto* action = editor.findChild<QAction*>("action_Import");
        ASSERT_NE(action, nullptr);
        QWidget* button = editor.findChild<QToolBar*>("toolBar")->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        fileDialogs.answer({wavPath});
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /// The number of samples the sample editor's status text counts.
    static int shownSampleCount(QWidget& form)
    {
        const QStringList parts = sampleEditorOf(form).findChild<QLabel*>("detailLabel")->text().split(", ");
        return parts.size() == 4 ? parts[2].toInt() : -1;
    }

    /// The bytes the chip's ADPCM data register took since the writes were last cleared.
    std::vector<std::uint8_t> memoryWritten() const
    {
        std::vector<std::uint8_t> data;
        for (const auto& write : probe->writes)
            if (write.address == 0x108) data.push_back(static_cast<std::uint8_t>(write.value));
        return data;
    }

    /// Plays Z in the editor (its root key C-5) and reads the range the chip starts.
    PlayedRange play(QWidget& form)
    {
        window->core()->setCurrentOctave(5);
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        probe->writes.clear();
        QTest::keyPress(&form, Qt::Key_Z);
        PlayedRange range;
        int startLow = 0, stopLow = 0;
        bool keyOn = false;
        for (const auto& write : probe->writes) {
            if (write.address == 0x102) startLow = write.value;
            if (write.address == 0x103) range.start = write.value << 8 | startLow;
            if (write.address == 0x104) stopLow = write.value;
            if (write.address == 0x105) range.stop = write.value << 8 | stopLow;
            if (write.address == 0x100 && (write.value & 0x80)) keyOn = true;
        }
        QTest::keyRelease(&form, Qt::Key_Z);
        EXPECT_TRUE(keyOn);
        return range;
    }

    /// Ctrl+Z or Ctrl+Y in the main window.
    void pressInWindow(Qt::Key key)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), key,
                        Qt::ControlModifier);
    }

    int sampleNumberOf(int instrument) const
    {
        const auto adpcm = window->core()->getInstrument(instrument);
        return adpcm ? dynamic_cast<const InstrumentADPCM&>(*adpcm).getSampleNumber() : -1;
    }
    std::vector<std::uint8_t> sampleOf(int instrument) const
    {
        return window->core()->getSampleADPCMRawSample(sampleNumberOf(instrument));
    }

    QString wavPath;
};
}  // namespace

// A new ADPCM instrument with a 16000-sample WAV imported in its editor, then Ctrl+Z
// and Ctrl+Y: the editor opened again shows the imported sample, the redo writes the
// same bytes into the sample memory as the import did, and the root key plays the same
// range of it.
TEST_F(InstrumentCreationUndoTest, ARedoneADPCMInstrumentKeepsItsImportedSample)
{
    for (const bool writeOnlyUsed : {false, true}) {
        SCOPED_TRACE(writeOnlyUsed ? "only used samples written" : "every edited sample written");
        config->setWriteOnlyUsedSamples(writeOnlyUsed);
        MainWindow& w = openOnADPCMTrack();
        ui().actionNew_Instrument->trigger();
        InstrumentEditorADPCMForm* form = edit(0);
        ASSERT_NE(form, nullptr);
        probe->writes.clear();
        importWav(*form);
        const std::vector<std::uint8_t> imported = sampleOf(0);
        ASSERT_EQ(imported.size(), 8000u);
        ASSERT_EQ(shownSampleCount(*form), 16000);
        const std::vector<std::uint8_t> importWrote = memoryWritten();
        ASSERT_GE(importWrote.size(), imported.size());
        const std::size_t storedAtImport = w.core()->getADPCMStoredSize();
        const PlayedRange importPlayed = play(*form);
        ASSERT_GT(importPlayed.stop, importPlayed.start);

        pressInWindow(Qt::Key_Z);
        EXPECT_EQ(ui().instrumentList->count(), 0);
        EXPECT_EQ(w.core()->getInstrument(0), nullptr);
        EXPECT_EQ(w.core()->getADPCMStoredSize(), writeOnlyUsed ? 0u : storedAtImport);

        probe->writes.clear();
        pressInWindow(Qt::Key_Y);
        ASSERT_EQ(ui().instrumentList->count(), 1);
        EXPECT_EQ(sampleOf(0), imported);
        EXPECT_EQ(memoryWritten(), importWrote) << "the redo writes the memory as the import did";

        form = edit(0);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(shownSampleCount(*form), 16000);
        EXPECT_EQ(play(*form), importPlayed);

        const QImage image(gui_test::saveGrab(*form, writeOnlyUsed ? "adpcm_redone_instrument_used_samples"
                                                                   : "adpcm_redone_instrument"));
        ASSERT_FALSE(image.isNull());
        QWidget* view = sampleEditorOf(*form).findChild<QWidget*>("sampleViewWidget");
        const QRect area(view->mapTo(form, QPoint(0, 0)), view->size());
        int top = area.bottom(), bottom = area.top();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) == ColorPalette().sampleViewWave) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GT(bottom - top, area.height() / 4) << "the sine is drawn, not a flat line";
    }
}

// A shared clone given a sample of its own, with only used samples written: its undo
// takes the sample out of the memory, and after the memory was rewritten without it,
// the redo puts it back where the clone plays it.
TEST_F(InstrumentCreationUndoTest, ARedoneSharedCloneFindsItsOwnSampleInTheMemory)
{
    config->setWriteOnlyUsedSamples(true);
    MainWindow& w = openOnADPCMTrack();
    ui().actionNew_Instrument->trigger();
    w.core()->storeSampleADPCMRawSample(0, std::vector<std::uint8_t>(64, 0x11));
    w.assignADPCMSamples();
    ui().instrumentList->setCurrentRow(0);
    ui().actionClone_Instrument->trigger();
    ASSERT_EQ(ui().instrumentList->count(), 2);
    EXPECT_EQ(w.core()->getADPCMStoredSize(), 64u) << "the clone plays its source's sample";

    InstrumentEditorADPCMForm* form = edit(1);
    ASSERT_NE(form, nullptr);
    auto* sampleNumber = sampleEditorOf(*form).findChild<QSpinBox*>("sampleNumSpinBox");
    ASSERT_NE(sampleNumber, nullptr);
    sampleNumber->setFocus();
    sampleNumber->selectAll();
    QTest::keyClicks(sampleNumber, "1");
    QTest::keyClick(sampleNumber, Qt::Key_Return);
    ASSERT_EQ(sampleNumberOf(1), 1) << "the clone has a sample of its own";
    importWav(*form);
    ASSERT_EQ(sampleOf(1).size(), 8000u);
    ASSERT_EQ(w.core()->getADPCMStoredSize(), 64u + 8000u);

    pressInWindow(Qt::Key_Z);
    EXPECT_EQ(ui().instrumentList->count(), 1);
    EXPECT_EQ(w.core()->getADPCMStoredSize(), 64u);
    w.assignADPCMSamples();  // as an edit of another instrument's sample does

    probe->writes.clear();
    pressInWindow(Qt::Key_Y);
    ASSERT_EQ(ui().instrumentList->count(), 2);
    EXPECT_EQ(sampleNumberOf(1), 1);
    EXPECT_EQ(w.core()->getADPCMStoredSize(), 64u + 8000u);
    const std::vector<std::uint8_t> own = sampleOf(1);
    const std::vector<std::uint8_t> data = memoryWritten();
    EXPECT_NE(std::search(data.begin(), data.end(), own.begin(), own.end()), data.end())
        << data.size() << " data bytes written";
    const std::size_t start = w.core()->getSampleADPCMStartAddress(1);
    form = edit(1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(play(*form).start, static_cast<int>(start));
}
