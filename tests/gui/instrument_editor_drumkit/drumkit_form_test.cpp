/*
 * Drives the drumkit window through its real widgets and compares three things after each step:
 * what the controls and the key list show, what the controller holds for instrument 0, and which
 * signals the form sent. The usual path is to assign keys in the controller, open() the form,
 * select a key, attach signal spies and then edit. Settings and assignments are made before
 * open(), because the form takes its size, split and rows from them. The last test goes further
 * and renders sound, with the form's key signals wired to the controller.
 */
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <cmath>
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/support/gui_test_support.hpp"
#include "gui/instrument_editor_drumkit/drumkit_window_clicks.hpp"
#include "instrument/instrument_drumkit.hpp"
#include "io/adpcm_codec.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
using drumkit_clicks::clickSampleSwitch;
using drumkit_clicks::selectKey;

// Each test gets its own configuration and a controller whose instrument 0 is a drumkit with no
// key assigned. The controller and the opened forms share one configuration object, so a setting
// changed here reaches both.
class DrumkitFormTest : public ::testing::Test
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;
    std::shared_ptr<ColorPalette> palette = std::make_shared<ColorPalette>();

    void SetUp() override
    {
        core = controller_test::makeQuietController(config);
        core->addInstrument(0, InstrumentType::DRUMKIT, "Drums");
    }

    /// Assigns a key as a kit file would leave it.
    void assign(int key, int sample, int pitch, int pan)
    {
        core->setInstrumentDrumkitSampleEnabled(0, key, true);
        core->setInstrumentDrumkitSample(0, key, sample);
        core->setInstrumentDrumkitPitch(0, key, pitch);
        // Pan is the stored code, not the slider position: code 2 is Left (slider 0), 3 is Center
        // (slider 1) and 1 is Right (slider 2).
        core->setInstrumentDrumkitPan(0, key, pan);
    }

    /// Opens the window as the main window does.
    std::shared_ptr<InstrumentEditorDrumkitForm> open(int number = 0)
    {
        auto form = std::make_shared<InstrumentEditorDrumkitForm>(number);
        form->setContext({core, config, palette});
        // The size comes from the configuration at this moment, so a test that needs a wider
        // window must set the width before it calls open().
        form->resize(config->getInstrumentDrumkitWindowWidth(), config->getInstrumentDrumkitWindowHeight());
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        return form;
    }

    // Fetches the instrument from the controller and passes its ownership to the caller under the
    // drumkit type. Tests call this again after each edit, because an object fetched earlier is
    // not the place where the controller stores later changes.
    std::unique_ptr<InstrumentDrumkit> kit(int number = 0)
    {
        auto instrument = core->getInstrument(number);
        return std::unique_ptr<InstrumentDrumkit>(dynamic_cast<InstrumentDrumkit*>(instrument.release()));
    }

    template <typename T>
    static T* child(QWidget& form, const char* name)
    {
        T* widget = form.findChild<T*>(name);
        // An ASSERT would not compile here, since it returns without a value; a wrong name is
        // therefore reported, but the null pointer still goes back to the caller.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static QTreeWidget* keys(QWidget& form) { return child<QTreeWidget>(form, "keyTreeWidget"); }

    // The four columns are key name, sample number, pitch and pan. The row index is the key
    // number, so key 36 is row 36.
    static QStringList row(QWidget& form, int key)
    {
        const QTreeWidgetItem* item = keys(form)->topLevelItem(key);
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }

    static void wheel(QWidget& widget, int delta)
    {
        // The event goes straight to the widget and is handled before sendEvent() returns, so the
        // caller can check the result on the next line. A delta of 120 is one notch of a common
        // wheel.
        const QPointF pos = QRectF(widget.rect()).center();
        QWheelEvent event(pos, widget.mapToGlobal(pos), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&widget, &event);
    }

    static void commitSampleNumber(QWidget& form, int number)
    {
        auto* box = child<ADPCMSampleEditor>(form, "sampleEditor")->findChild<QSpinBox*>("sampleNumSpinBox");
        box->setFocus();
        // Selecting the old text first lets the typed digits replace it; otherwise 7 would be
        // added to the digits already there. Return then commits the number as a user would.
        box->selectAll();
        QTest::keyClicks(box, QString::number(number));
        QTest::keyClick(box, Qt::Key_Return);
    }
};
}  // namespace

TEST_F(DrumkitFormTest, RowsShowTheAssignedKeysAndTheFirstShowSelectsKey48)
{
    // This form never gets a context, so it shows the bare list: 96 rows for 8 octaves of 12 keys,
    // with dashes for sample and pitch and an empty pan.
    InstrumentEditorDrumkitForm fresh(0);
    for (int key : {0, 48, 95})
        EXPECT_EQ(row(fresh, key).mid(1), QStringList({"-", "-", ""})) << key;
    EXPECT_EQ(keys(fresh)->topLevelItemCount(), 96);
    EXPECT_EQ(keys(fresh)->headerItem()->text(3), "Pan");

    assign(36, 2, 5, 2);
    assign(40, 3, -4, 1);
    assign(42, 1, 0, 7);  // a pan code no position stands for
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "00: Drums");
    // Key names follow from the number: 36 = 3 * 12 + 0 is C-3, 40 is four semitones higher at
    // E-3, and 42 is F#3.
    EXPECT_EQ(row(*form, 36), QStringList({"C-3", "2", "5", "Left"}));
    EXPECT_EQ(row(*form, 40), QStringList({"E-3", "3", "-4", "Right"}));
    EXPECT_EQ(row(*form, 42), QStringList({"F#3", "1", "0", "Center"}));
    EXPECT_EQ(row(*form, 37).mid(1), QStringList({"-", "-", ""}));

    QTreeWidget* tree = keys(*form);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(48));
    // The point is a few pixels inside the top left corner of the list, so the item found there is
    // the first visible row. It shows that key 48 was scrolled to the top and not merely selected.
    EXPECT_EQ(tree->itemAt(QPoint(5, 2)), tree->topLevelItem(48)) << "row 48 at the top";
    EXPECT_FALSE(child<QGroupBox>(*form, "sampleGroupBox")->isChecked());
    EXPECT_EQ(child<QLabel>(*form, "panPosLabel")->text(), "Center");
}

TEST_F(DrumkitFormTest, SelectingKeysShowsTheirValuesAndWritesNothing)
{
    assign(36, 2, 5, 2);
    assign(38, 4, -3, 1);
    assign(42, 1, 9, 7);
    auto form = open();
    // The spies are attached after open(), so they count only what selecting keys sends. Loading a
    // key's values into the controls must not look like an edit, or browsing the list would mark
    // the module as modified.
    QSignalSpy modified(form.get(), &InstrumentEditorDrumkitForm::modified);
    QSignalSpy numbers(form.get(), &InstrumentEditorDrumkitForm::sampleNumberChanged);
    auto* pitch = child<QSpinBox>(*form, "pitchSpinBox");
    auto* pan = child<QSlider>(*form, "panHorizontalSlider");
    auto* panText = child<QLabel>(*form, "panPosLabel");
    auto* editor = child<ADPCMSampleEditor>(*form, "sampleEditor");
    auto* group = child<QGroupBox>(*form, "sampleGroupBox");

    selectKey(*form, 36);
    EXPECT_TRUE(group->isChecked());
    EXPECT_EQ(pitch->value(), 5);
    EXPECT_EQ(pan->value(), 0);
    EXPECT_EQ(panText->text(), "Left");
    EXPECT_EQ(editor->getSampleNumber(), 2);
    selectKey(*form, 38);
    EXPECT_EQ(pitch->value(), -3);
    EXPECT_EQ(panText->text(), "Right");
    EXPECT_EQ(editor->getSampleNumber(), 4);
    selectKey(*form, 42);  // pan code 7 shows as Center
    EXPECT_EQ(pan->value(), 1);
    EXPECT_EQ(panText->text(), "Center");
    selectKey(*form, 50);  // unassigned: the controls keep their values, the editor shows sample 0
    EXPECT_FALSE(group->isChecked());
    EXPECT_FALSE(editor->isEnabled());
    // The 9 is left over from key 42, the last assigned key that was selected.
    EXPECT_EQ(pitch->value(), 9);
    EXPECT_EQ(editor->getSampleNumber(), 0);

    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(numbers.count(), 0);
    // One fetch is enough here, since nothing is edited after it.
    const auto k = kit();
    EXPECT_EQ(k->getAssignedKeys(), std::vector<int>({36, 38, 42}));
    EXPECT_EQ(k->getPitch(36), 5);
    EXPECT_EQ(k->getPan(38), 1);
    EXPECT_EQ(k->getPan(42), 7) << "showing Center stores nothing";
}

TEST_F(DrumkitFormTest, SwitchingAKeyOnShowsZeroZeroCenterAndOffShowsDashes)
{
    auto form = open();
    selectKey(*form, 50);
    auto* pitch = child<QSpinBox>(*form, "pitchSpinBox");
    auto* pan = child<QSlider>(*form, "panHorizontalSlider");
    pitch->setFocus();
    // The pitch and pan are moved away from 0 and Center first, so that the checks after switching
    // the key on can tell a real reset from controls that never changed.
    QTest::keyClick(pitch, Qt::Key_Up);  // an unassigned key: shown, not stored
    pan->setValue(2);
    EXPECT_EQ(pitch->value(), 1);
    EXPECT_FALSE(kit()->isAssignedKey(50));

    QSignalSpy numbers(form.get(), &InstrumentEditorDrumkitForm::sampleNumberChanged);
    QSignalSpy modified(form.get(), &InstrumentEditorDrumkitForm::modified);
    QSignalSpy assignRequests(form.get(), &InstrumentEditorDrumkitForm::sampleAssignRequested);
    clickSampleSwitch(*form);
    ASSERT_TRUE(kit()->isAssignedKey(50));
    EXPECT_EQ(kit()->getSampleNumber(50), 0);
    EXPECT_EQ(kit()->getPitch(50), 0);
    // Code 3 is the stored form of Center, the same code the slider writes at its middle position.
    EXPECT_EQ(kit()->getPan(50), 3);
    EXPECT_EQ(pitch->value(), 0);
    EXPECT_EQ(child<QLabel>(*form, "panPosLabel")->text(), "Center");
    EXPECT_EQ(row(*form, 50).mid(1), QStringList({"0", "0", "Center"}));
    EXPECT_EQ(numbers.count(), 1);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(assignRequests.count(), 0);
    EXPECT_TRUE(child<ADPCMSampleEditor>(*form, "sampleEditor")->isEnabled());
    // The set holds instrument numbers, not keys: key 50 of instrument 0 makes sample 0 used by
    // {0}.
    EXPECT_EQ(core->getSampleADPCMUsers(0), std::set<int>({0}));

    clickSampleSwitch(*form);
    EXPECT_FALSE(kit()->isAssignedKey(50));
    // A key that was switched off shows a dash for pan as well, whereas a row that was never
    // assigned leaves that column empty.
    EXPECT_EQ(row(*form, 50).mid(1), QStringList({"-", "-", "-"}));
    EXPECT_FALSE(child<ADPCMSampleEditor>(*form, "sampleEditor")->isEnabled());
    EXPECT_EQ(child<ADPCMSampleEditor>(*form, "sampleEditor")->getSampleNumber(), 0);
    // Switching on and switching off each send both signals once, so the counts go from 1 to 2.
    EXPECT_EQ(numbers.count(), 2);
    EXPECT_EQ(modified.count(), 2);
    EXPECT_TRUE(core->getSampleADPCMUsers(0).empty());
}

TEST_F(DrumkitFormTest, ChoosingSample7ForKey36RebindsTheKey)
{
    // Only the setting that limits writing to used samples makes a rebind ask for a new sample
    // assignment, so both values are run. Signal counts and stored data are otherwise the same.
    for (const bool writeOnlyUsed : {false, true}) {
        SCOPED_TRACE(writeOnlyUsed);
        config->setWriteOnlyUsedSamples(writeOnlyUsed);
        // Starts each pass from an empty module, so that the binding to sample 7 from the first
        // pass cannot satisfy the checks of the second. The drumkit has to be added again
        // afterwards.
        core->makeNewModule();
        core->addInstrument(0, InstrumentType::DRUMKIT, "Drums");
        assign(36, 0, 0, 3);
        auto form = open();
        selectKey(*form, 36);
        QSignalSpy numbers(form.get(), &InstrumentEditorDrumkitForm::sampleNumberChanged);
        QSignalSpy modified(form.get(), &InstrumentEditorDrumkitForm::modified);
        QSignalSpy assignRequests(form.get(), &InstrumentEditorDrumkitForm::sampleAssignRequested);
        commitSampleNumber(*form, 7);
        EXPECT_EQ(kit()->getSampleNumber(36), 7);
        EXPECT_EQ(row(*form, 36)[1], "7");
        EXPECT_EQ(numbers.count(), 1);
        EXPECT_EQ(modified.count(), 1);
        EXPECT_EQ(assignRequests.count(), writeOnlyUsed ? 1 : 0);
        // The use moves with the key: sample 7 gains instrument 0, and sample 0 loses its only
        // user.
        EXPECT_EQ(core->getSampleADPCMUsers(7), std::set<int>({0}));
        EXPECT_TRUE(core->getSampleADPCMUsers(0).empty());
    }
}

// The sample editor of an unassigned key is disabled, but a number that reaches it all
// the same has no key to go to: nothing is written and sample 0 is shown again.
TEST_F(DrumkitFormTest, ASampleNumberForAnUnassignedKeyWritesNothing)
{
    auto form = open();
    selectKey(*form, 60);
    QSignalSpy modified(form.get(), &InstrumentEditorDrumkitForm::modified);
    auto* editor = child<ADPCMSampleEditor>(*form, "sampleEditor");
    // setValue() works on a disabled box, whereas typed keys would be ignored, so this is how a
    // number gets past the disabled editor.
    editor->findChild<QSpinBox*>("sampleNumSpinBox")->setValue(9);
    EXPECT_FALSE(kit()->isAssignedKey(60));
    EXPECT_EQ(editor->getSampleNumber(), 0);
    EXPECT_EQ(modified.count(), 0);
}

TEST_F(DrumkitFormTest, PitchAndPanEditsOfAnAssignedKeyAreStored)
{
    assign(36, 0, 0, 3);
    assign(38, 2, 12, 2);
    // Both settings have to be in place before open(), which sizes the window and shows it.
    config->setInstrumentDrumkitWindowWidth(820);  // wide enough to show every column of the list
    config->setInstrumentDrumkitWindowHorizontalSplit(240);
    auto form = open();
    selectKey(*form, 36);
    QSignalSpy modified(form.get(), &InstrumentEditorDrumkitForm::modified);
    auto* pitch = child<QSpinBox>(*form, "pitchSpinBox");
    pitch->setFocus();
    QTest::keyClick(pitch, Qt::Key_Down);
    QTest::keyClick(pitch, Qt::Key_Down);
    EXPECT_EQ(kit()->getPitch(36), -2);
    EXPECT_EQ(row(*form, 36)[2], "-2");
    // Each key press steps the pitch once and is stored at once, 0 to -1 to -2, giving one signal
    // per step.
    EXPECT_EQ(modified.count(), 2);

    auto* pan = child<QSlider>(*form, "panHorizontalSlider");
    auto* panText = child<QLabel>(*form, "panPosLabel");
    wheel(*pan, 120);  // one notch up at Center
    EXPECT_EQ(pan->value(), 2);
    EXPECT_EQ(panText->text(), "Right");
    EXPECT_EQ(kit()->getPan(36), 1);
    EXPECT_EQ(row(*form, 36)[3], "Right");
    wheel(*pan, 120);  // at Right it stays
    EXPECT_EQ(pan->value(), 2);
    // From Right (2) this moves to Center (1), although -240 is two notches.
    wheel(*pan, -240);  // one position per event, however large the turn
    EXPECT_EQ(pan->value(), 1);
    wheel(*pan, -120);
    EXPECT_EQ(pan->value(), 0);
    EXPECT_EQ(kit()->getPan(36), 2);
    EXPECT_EQ(panText->text(), "Left");
    wheel(*pan, 120);  // the slider's own wheel would page three steps
    EXPECT_EQ(pan->value(), 1);
    EXPECT_EQ(kit()->getPan(36), 3);
    // Two pitch steps and four slider moves (1 to 2, 2 to 1, 1 to 0, 0 to 1) make 6. The wheel
    // turn at Right moved nothing and sent nothing.
    EXPECT_EQ(modified.count(), 6);

    const QImage image(gui_test::saveGrab(*form, "drumkit_form"));
    EXPECT_FALSE(image.isNull());
    // Key 38 was never selected, so its row must still show the values it was assigned before
    // opening.
    EXPECT_EQ(row(*form, 38), QStringList({"D-3", "2", "12", "Left"}));
}

TEST_F(DrumkitFormTest, TheSplitIsStoredOnFirstShowOrApplied)
{
    // -1 means that no split has been stored yet; the first show then writes the width the layout
    // gave to the key list.
    ASSERT_EQ(config->getInstrumentDrumkitWindowHorizontalSplit(), -1);
    auto first = open();
    const int stored = config->getInstrumentDrumkitWindowHorizontalSplit();
    EXPECT_GT(stored, 0);
    EXPECT_EQ(stored, child<QSplitter>(*first, "splitter")->sizes().at(0));

    // A split wider than the key list needs for its columns is taken as it is.
    constexpr int split = 260;
    config->setInstrumentDrumkitWindowHorizontalSplit(split);
    config->setInstrumentDrumkitWindowWidth(860);  // room for the sample editor beside the split
    auto second = open();
    auto* splitter = child<QSplitter>(*second, "splitter");
    // A splitter does not lay out a child below its minimum size, so the width checks that follow
    // only mean something if 260 is above that minimum.
    ASSERT_LT(splitter->widget(0)->minimumSizeHint().width(), split);
    EXPECT_EQ(splitter->sizes().at(0), split);
    EXPECT_EQ(splitter->widget(0)->width(), split);
    second->hide();
    second->show();  // later shows change nothing
    EXPECT_EQ(splitter->sizes().at(0), split);

    // Handle 1 lies between the key list and the sample editor; handle 0 is at the left edge and
    // is never visible.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(30, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(30, 0));
    // The stored value is compared with the actual sizes and not with 260 + 30, since the minimum
    // width of the other side may stop the drag early.
    EXPECT_EQ(config->getInstrumentDrumkitWindowHorizontalSplit(), splitter->sizes().at(0));
    EXPECT_NE(config->getInstrumentDrumkitWindowHorizontalSplit(), split);
}

TEST_F(DrumkitFormTest, NoteKeysPlayAndEscapeCloses)
{
    auto form = open();
    QSignalSpy on(form.get(), &InstrumentEditorDrumkitForm::jamKeyOnEvent);
    QSignalSpy off(form.get(), &InstrumentEditorDrumkitForm::jamKeyOffEvent);
    QTest::keyPress(form.get(), Qt::Key_Z);
    QTest::keyRelease(form.get(), Qt::Key_Z);
    QTest::keyClick(form.get(), Qt::Key_F9);  // no key of the layout
    // Z accounts for the one press and the one release, so F9 must have added to neither count.
    EXPECT_EQ(on.count(), 1);
    EXPECT_EQ(off.count(), 1);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// A note key of the window, played as the main window plays it, sounds the key's sample
// on our chip core; a key without a sample stays silent.
TEST_F(DrumkitFormTest, AKitKeyPlaysItsSample)
{
    // Half a second of a 1000 Hz sine at 16000 samples per second, 16 samples to a cycle, loud
    // enough to stand out clearly from silence.
    std::vector<std::int16_t> wave(8000);
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = static_cast<std::int16_t>(20000 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / 16000));
    core->storeSampleADPCMRawSample(1, io::encodeADPCMB(wave));
    assign(48, 1, 0, 3);  // C-4, the note of Z in octave 4
    // The sample must be stored and bound to the key before this call places it in the sample
    // memory, and this has to succeed before any note is played.
    ASSERT_TRUE(core->assignADPCMSamples());
    core->setCurrentInstrument(0);
    core->setCurrentOctave(4);
    auto form = open();
    // The form only reports note keys. These two connections stand in for the main window and pass
    // them to the controller, which plays them with the current instrument and octave.
    QObject::connect(form.get(), &InstrumentEditorDrumkitForm::jamKeyOnEvent,
                     [this](JamKey key) { core->jamKeyOnWithInstrument(key, SoundSource::ADPCM, false, nullptr); });
    QObject::connect(form.get(), &InstrumentEditorDrumkitForm::jamKeyOffEvent,
                     [this](JamKey key) { core->jamKeyOffWithSoundSource(key, SoundSource::ADPCM); });

    // Renders the next 4096 frames, two values each, and returns their root mean square. Each call
    // moves the stream on, so a key has to be held down while its loudness is measured.
    auto loudness = [this] {
        std::vector<std::int16_t> buffer(2 * 4096);
        core->renderStreamSamples(buffer.data(), 4096);
        double sum = 0;
        for (std::int16_t v : buffer)
            sum += static_cast<double>(v) * v;
        return std::sqrt(sum / static_cast<double>(buffer.size()));
    };
    // The order matters: silence and the key without a sample are measured before Z sounds, so no
    // remainder of the sample can leak into either of them.
    const double before = loudness();
    QTest::keyPress(form.get(), Qt::Key_X);  // D-4: no sample
    const double unassigned = loudness();
    QTest::keyRelease(form.get(), Qt::Key_X);
    QTest::keyPress(form.get(), Qt::Key_Z);
    const double playing = loudness();
    QTest::keyRelease(form.get(), Qt::Key_Z);
    EXPECT_LT(before, 10.0);
    EXPECT_GT(playing, 300.0);
    EXPECT_LT(unassigned, 10.0);
}
