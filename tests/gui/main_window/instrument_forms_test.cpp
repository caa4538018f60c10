/*
 * Opens instrument editor windows from the main window and checks how long they live, what size
 * they take, where their jam keys play and how their edits mark the module. The setup loads four
 * files into the module, so that list rows and instrument numbers agree until a test removes one.
 * Tests request a window by double click or by the Edit action, and then look it up by class and
 * instrument number among the application's top-level widgets. The jam test reads the recorded
 * register writes, which it clears before each key press.
 */
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QSpinBox>
#include <QTabWidget>
#include <QUndoStack>
#include <gtest/gtest.h>
#include "audio/audio_stream.hpp"
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include "gui/main_window/instrument_file_window_fixture.hpp"
#include "instrument/instrument_ssg.hpp"

namespace
{
/// The open editor windows of one class, for one instrument number or for all (-1).
template <class Form>
std::vector<Form*> windowsOf(int number = -1)
{
    std::vector<Form*> found;
    // Hidden windows are top-level widgets too, so they are found as well. An empty result
    // therefore means that the window is gone and not merely hidden.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<Form*>(widget); form && (number == -1 || form->getInstrumentNumber() == number))
            found.push_back(form);
    return found;
}

// The values written to one address, in the order of writing and with repeats. An empty result
// means no write since the probe was last cleared.
std::vector<int> valuesWritten(const opna_test::ModelProbe& probe, std::uint32_t address)
{
    std::vector<int> values;
    for (const auto& write : probe.writes)
        if (write.address == address) values.push_back(write.value);
    return values;
}
}  // namespace

/// A module with instruments 0 FM, 1 SSG, 2 FM and 3 ADPCM, loaded from files.
class InstrumentFormsTest : public InstrumentFileWindowTest
{
protected:
    void SetUp() override
    {
        InstrumentFileWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        maker->addInstrument(0, InstrumentType::FM, "fm");
        maker->addInstrument(1, InstrumentType::SSG, "ssg");
        makeSampledInstrument(3, "adpcm", 0, 64, 0x33);
        const QString fm = instrumentFile(0, "fm.hqi");
        // The FM file is given twice, so it fills numbers 0 and 2. The ADPCM instrument is the
        // fourth file and gets 3.
        fileDialogs.answer({fm, instrumentFile(1, "ssg.hqi"), fm, instrumentFile(3, "adpcm.hqi")});
        openShown();
        ui().actionLoad_From_File->trigger();
        ASSERT_EQ(ui().instrumentList->count(), 4);
    }

    // Clicks the row's centre. The position is in the coordinates of the viewport, which is also
    // the widget that takes an item view's mouse events, so the row has to be in view.
    void doubleClickRow(int row)
    {
        QListWidget& list = *ui().instrumentList;
        const QPoint centre = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }
};

// An instrument's window is created at the first request and reused afterwards, even when it was
// hidden in between. It lasts until the instrument is removed.
TEST_F(InstrumentFormsTest, EachInstrumentHasOneWindowThatLaterRequestsOnlyShow)
{
    doubleClickRow(1);
    ASSERT_EQ(windowsOf<InstrumentEditorSSGForm>(1).size(), 1u);
    InstrumentEditorSSGForm* ssg = windowsOf<InstrumentEditorSSGForm>(1).front();
    // The grab below needs a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ssg));
    EXPECT_TRUE(ssg->isVisible());
    EXPECT_TRUE(ssg->parentWidget() == nullptr);
    EXPECT_EQ(ssg->size(), QSize(config->getInstrumentSSGWindowWidth(), config->getInstrumentSSGWindowHeight()));
    const QString png = gui_test::saveGrab(*ssg, "ssg_editor_window");
    const QImage grab(png);
    ASSERT_FALSE(grab.isNull());
    ASSERT_NE(ssg->findChild<QTabWidget*>(), nullptr);
    EXPECT_EQ(ssg->findChild<QTabWidget*>()->tabText(0), "Waveform");
    // The image is measured in device pixels: at a ratio of 2, a window 700 wide gives an image
    // 1400 wide.
    EXPECT_EQ(grab.size(), ssg->size() * grab.devicePixelRatio());

    ssg->hide();
    doubleClickRow(1);  // the same window comes back
    EXPECT_EQ(windowsOf<InstrumentEditorSSGForm>().size(), 1u);
    EXPECT_EQ(windowsOf<InstrumentEditorSSGForm>(1).front(), ssg);
    EXPECT_TRUE(ssg->isVisible());

    // The Edit action opens the current instrument's window.
    ui().instrumentList->setCurrentRow(0);
    ui().actionEdit->trigger();
    EXPECT_EQ(windowsOf<InstrumentEditorFMForm>(0).size(), 1u);
    ui().actionEdit->trigger();
    EXPECT_EQ(windowsOf<InstrumentEditorFMForm>().size(), 1u);

    // A window goes with its instrument.
    ui().instrumentList->setCurrentRow(1);
    ui().actionRemove_Instrument->trigger();
    EXPECT_TRUE(windowsOf<InstrumentEditorSSGForm>().empty());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// Resizing a window stores its size for its kind, and the next new window of that kind starts with
// it. FM and SSG sizes are kept apart.
TEST_F(InstrumentFormsTest, ANewWindowTakesTheLastSizeOfItsKind)
{
    config->setInstrumentSSGWindowWidth(733);
    config->setInstrumentSSGWindowHeight(544);
    ui().instrumentList->setCurrentRow(0);
    ui().actionEdit->trigger();
    InstrumentEditorFMForm* first = windowsOf<InstrumentEditorFMForm>(0).front();
    first->resize(520, 410);
    // Lets pending resize events arrive before the stored size is read.
    QApplication::processEvents();
    EXPECT_EQ(config->getInstrumentFMWindowWidth(), 520);
    EXPECT_EQ(config->getInstrumentFMWindowHeight(), 410);

    ui().instrumentList->setCurrentRow(2);
    ui().actionEdit->trigger();
    ASSERT_EQ(windowsOf<InstrumentEditorFMForm>(2).size(), 1u);
    EXPECT_EQ(windowsOf<InstrumentEditorFMForm>(2).front()->size(), QSize(520, 410));
    ui().instrumentList->setCurrentRow(1);
    ui().actionEdit->trigger();
    EXPECT_EQ(windowsOf<InstrumentEditorSSGForm>(1).front()->size(), QSize(733, 544));
    EXPECT_EQ(config->getInstrumentFMWindowWidth(), 520);  // another kind's size is its own
}

// A jam key in an editor window picks a track by the window's own sound source and not by the
// cursor, which stays where it is. The volume setting is read again at each key press, so a change
// works on a window that is already open.
TEST_F(InstrumentFormsTest, JamKeysOfAWindowPlayOnATrackOfItsSourceWithTheVolumeReadAtEachKey)
{
    MainWindow& w = *window;
    w.audioStream()->shutdown();
    // This value is looked for among the ADPCM volume writes below.
    w.volumeBox()->setValue(0x20);

    // The SSG window, driven by its own keys, plays on an SSG channel though the cursor
    // stands on an FM track.
    ui().instrumentList->setCurrentRow(1);
    ui().actionEdit->trigger();
    InstrumentEditorSSGForm* ssg = windowsOf<InstrumentEditorSSGForm>(1).front();
    probe->writes.clear();
    QTest::keyPress(ssg, Qt::Key_Z);
    // Fails only if neither address was written; a write to one of them is enough.
    EXPECT_FALSE(valuesWritten(*probe, 0x08).empty() && valuesWritten(*probe, 0x00).empty());
    EXPECT_TRUE(valuesWritten(*probe, 0x28).empty());  // no FM key-on
    QTest::keyRelease(ssg, Qt::Key_Z);

    // The ADPCM window plays on the ADPCM track; the jam volume stays off until the
    // setting is switched off, which counts from the next key.
    ui().instrumentList->setCurrentRow(3);
    ui().actionEdit->trigger();
    InstrumentEditorADPCMForm* adpcm = windowsOf<InstrumentEditorADPCMForm>(3).front();
    // Plays one key and returns the volumes written by the press. They are collected before the
    // release, so writes made by the release cannot mix in. Some write to 0x100 must have bit 0x80
    // set, which shows that playback started.
    auto adpcmKey = [&] {
        probe->writes.clear();
        QTest::keyPress(adpcm, Qt::Key_Z);  // C in the default layout
        const std::vector<int> starts = valuesWritten(*probe, 0x100);
        EXPECT_TRUE(std::any_of(starts.begin(), starts.end(), [](int v) { return v & 0x80; }));
        const std::vector<int> volumes = valuesWritten(*probe, 0x10B);
        QTest::keyRelease(adpcm, Qt::Key_Z);
        return volumes;
    };
    config->setFixJammingVolume(true);
    std::vector<int> volumes = adpcmKey();
    EXPECT_EQ(std::find(volumes.begin(), volumes.end(), 0x20), volumes.end());
    // The window stays open while the setting changes, so the second key gives 0x20 only if the
    // setting is read at the press.
    config->setFixJammingVolume(false);
    volumes = adpcmKey();
    EXPECT_NE(std::find(volumes.begin(), volumes.end(), 0x20), volumes.end());
    EXPECT_EQ(w.core()->getCurrentTrackDescriptor().source, SoundSource::FM);  // the cursor stayed
}

// An edit in an editor window changes the instrument at once and marks the module as modified, but
// adds nothing to the window's command stack or to the core's history.
TEST_F(InstrumentFormsTest, AWindowsModificationMarksTheModuleWithoutAnUndoStep)
{
    MainWindow& w = *window;
    saveAs("clean");
    ASSERT_FALSE(w.isWindowModified());
    // Loading the files in the setup has already added steps, so the counts are compared with
    // these values and not with zero.
    const int steps = w.commandStack().count();
    const std::size_t history = w.core()->getUndoCount();

    ui().instrumentList->setCurrentRow(1);
    ui().actionEdit->trigger();
    InstrumentEditorSSGForm* ssg = windowsOf<InstrumentEditorSSGForm>(1).front();
    auto* waveform = ssg->findChild<QGroupBox*>("waveEditGroupBox");
    ASSERT_NE(waveform, nullptr);
    ASSERT_FALSE(waveform->isChecked());
    QTest::mouseClick(waveform, Qt::LeftButton, {}, QPoint(10, 8));  // its title's check box
    ASSERT_TRUE(waveform->isChecked());
    // The cast to a reference throws if instrument 1 is not an SSG instrument, so a wrong type
    // cannot pass unnoticed.
    EXPECT_TRUE(dynamic_cast<const InstrumentSSG&>(*w.core()->getInstrument(1)).getWaveformEnabled());
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_EQ(w.commandStack().count(), steps);
    EXPECT_EQ(w.core()->getUndoCount(), history);
}
