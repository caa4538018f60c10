/*
 * Drives the ADPCM instrument window, alone or beside drum-kit windows, with clicks and typed
 * keys, and checks what reaches the controller, the other windows and the chip. A form writes its
 * edit to the controller and emits a signal; the manager passes it on to the open forms concerned,
 * which then show the controller's state. Tests about several windows therefore open them through
 * the fixture's open(), which registers them with the manager, while some tests of a single form
 * build it directly. The sound tests at the end look at chip writes and at rendered audio.
 */
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "chip/linear_resampler.hpp"
#include "chip/opna.hpp"
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "gui/support/gui_test_support.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "io/adpcm_codec.hpp"
#include "playback/opna_test_support.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
// Searches the whole tree below the parent by object name. It uses EXPECT because googletest's
// ASSERT returns without a value and cannot stand in a function that has a result; a wrong name is
// reported with the name itself.
template <typename T>
T* child(QObject& parent, const char* name)
{
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

ADPCMSampleEditor& sampleEditorOf(QWidget& form) { return *child<ADPCMSampleEditor>(form, "sampleEditor"); }

/// The number of samples the sample editor's status text counts.
int shownSampleCount(QWidget& form)
{
    // The text is read by position: four parts separated by a comma and a space, the third being
    // the count. Any other shape gives -1, which cannot match an expected count.
    const QStringList parts = child<QLabel>(sampleEditorOf(form), "detailLabel")->text().split(", ");
    return parts.size() == 4 ? parts[2].toInt() : -1;
}

/// Clicks the tool bar button of a sample editor action.
void clickAction(QWidget& form, const char* name)
{
    auto* action = child<QAction>(sampleEditorOf(form), name);
    auto* bar = child<QToolBar>(sampleEditorOf(form), "toolBar");
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

/// Types a number into a spin box and commits it.
void commit(QSpinBox& box, int value)
{
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, QString::number(value));
    QTest::keyClick(&box, Qt::Key_Return);
}

std::vector<std::uint8_t> bytes(std::size_t count, std::uint8_t first)
{
    std::vector<std::uint8_t> data(count);
    // Counts up from first and wraps past 255, so neighbouring bytes differ and a run can be
    // recognised in a stream of writes: bytes(64, 0x50) is 0x50 to 0x8F.
    for (std::size_t i = 0; i < count; ++i)
        data[i] = static_cast<std::uint8_t>(first + i);
    return data;
}

class ADPCMFormTest : public ::testing::Test
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;
    std::shared_ptr<ColorPalette> palette = std::make_shared<ColorPalette>();
    InstrumentFormManager manager;

    void SetUp() override { core = controller_test::makeQuietController(config); }

    /// Opens the window as the main window does and registers it with the manager.
    template <typename Form>
    std::shared_ptr<Form> open(int number)
    {
        auto form = std::make_shared<Form>(number);
        form->setContext({core, config, palette});
        const bool kit = std::is_same_v<Form, InstrumentEditorDrumkitForm>;
        manager.connectFormSignals(*form, kit ? InstrumentType::DRUMKIT : InstrumentType::ADPCM);
        // The form just asks for the rewrite. The controller has to assign the memory first,
        // because the refresh after it makes the windows show the new layout.
        QObject::connect(form.get(), &Form::sampleAssignRequested, [this] {
            core->assignADPCMSamples();
            manager.onInstrumentADPCMSampleMemoryUpdated();
        });
        manager.add(number, form, SoundSource::ADPCM, kit ? InstrumentType::DRUMKIT : InstrumentType::ADPCM);
        manager.showForm(number);
        (void)QTest::qWaitForWindowExposed(form.get());
        return form;
    }
    std::shared_ptr<InstrumentEditorADPCMForm> openADPCM(int number) { return open<InstrumentEditorADPCMForm>(number); }

    std::unique_ptr<InstrumentADPCM> adpcm(int number)
    {
        auto instrument = core->getInstrument(number);
        return std::unique_ptr<InstrumentADPCM>(dynamic_cast<InstrumentADPCM*>(instrument.release()));
    }
};
}  // namespace

TEST_F(ADPCMFormTest, LoadingTitlesTheWindowAndWritesNothing)
{
    core->addInstrument(127, InstrumentType::ADPCM, "Lead");
    core->addInstrument(0, InstrumentType::ADPCM, "");
    core->setInstrumentADPCMEnvelopeEnabled(127, true);
    // The envelope starts with one unit, so two more make three, which both the editor and the
    // reread instrument must have after loading.
    core->addEnvelopeADPCMSequenceData(0, 200);
    core->addEnvelopeADPCMSequenceData(0, 100);
    core->setInstrumentADPCMArpeggio(127, 3);
    core->setInstrumentADPCMArpeggioEnabled(127, true);
    // Only arpeggio 3 gets this type, so the combo box shows "Fixed" only if the form follows the
    // instrument's arpeggio number.
    core->setArpeggioADPCMType(3, 2);
    core->storeSampleADPCMRawSample(0, bytes(6, 0x10));

    InstrumentEditorADPCMForm form(127);
    // The spies are set before setContext(), which loads the form, so a signal emitted while
    // loading would be counted.
    QSignalSpy modified(&form, &InstrumentEditorADPCMForm::modified);
    QSignalSpy envChanges(&form, &InstrumentEditorADPCMForm::envelopeParameterChanged);
    form.setContext({core, config, palette});
    EXPECT_EQ(form.windowTitle(), "7F: Lead");
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(envChanges.count(), 0);
    auto* tabs = child<QTabWidget>(form, "tabWidget");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), "Sample");
    EXPECT_EQ(tabs->tabText(4), "Panning");
    EXPECT_EQ(shownSampleCount(form), 12) << "6 bytes show 12 samples";
    EXPECT_TRUE(child<QGroupBox>(form, "envEditGroupBox")->isChecked());
    EXPECT_EQ(child<VisualizedInstrumentMacroEditor>(form, "envEditor")->getSequenceLength(), 3);
    EXPECT_EQ(child<QLineEdit>(form, "envUsersLineEdit")->text(), "7F");
    EXPECT_EQ(child<QComboBox>(form, "arpTypeComboBox")->currentText(), "Fixed");
    EXPECT_EQ(child<QSpinBox>(form, "arpNumSpinBox")->value(), 3);
    EXPECT_FALSE(child<QSpinBox>(form, "arpNumSpinBox")->keyboardTracking());
    EXPECT_TRUE(child<QSpinBox>(form, "ptNumSpinBox")->keyboardTracking());
    const auto reread = adpcm(127);
    EXPECT_EQ(reread->getEnvelopeSequence().size(), 3u);
    EXPECT_EQ(reread->getArpeggioType(), 2);

    InstrumentEditorADPCMForm unnamed(0);
    unnamed.setContext({core, {}, nullptr});
    EXPECT_EQ(unnamed.windowTitle(), "00: ");
}

TEST_F(ADPCMFormTest, ChoosingAnotherSampleAnnouncesItAndAsksForTheMemoryOnlyWhenSet)
{
    for (const bool writeOnlyUsed : {false, true}) {
        SCOPED_TRACE(writeOnlyUsed);
        config->setWriteOnlyUsedSamples(writeOnlyUsed);
        // A new module in each pass drops the instrument and sample of the previous one, so both
        // passes start from the same state.
        core->makeNewModule();
        core->addInstrument(1, InstrumentType::ADPCM, "snare");
        core->storeSampleADPCMRawSample(3, bytes(10, 0x20));
        InstrumentEditorADPCMForm form(1);
        form.setContext({core, config, palette});
        QStringList log;
        QObject::connect(&form, &InstrumentEditorADPCMForm::sampleNumberChanged, [&] { log << "number"; });
        QObject::connect(&form, &InstrumentEditorADPCMForm::modified, [&] { log << "modified"; });
        QObject::connect(&form, &InstrumentEditorADPCMForm::sampleAssignRequested, [&] { log << "assign"; });
        form.show();
        // The log fixes the order: the number is announced first, then the modification, and the
        // request for a memory rewrite last. When unused samples are written too, choosing another
        // one does not change what belongs in the memory, so no request is due.
        commit(*child<QSpinBox>(sampleEditorOf(form), "sampleNumSpinBox"), 3);
        EXPECT_EQ(adpcm(1)->getSampleNumber(), 3);
        EXPECT_EQ(shownSampleCount(form), 20) << "the new sample is shown";
        EXPECT_EQ(child<QLineEdit>(sampleEditorOf(form), "usersLineEdit")->text(), "01");
        EXPECT_EQ(log,
                  writeOnlyUsed ? QStringList({"number", "modified", "assign"}) : QStringList({"number", "modified"}));
    }
}

// A sample changed in one window is shown by every ADPCM and drum-kit window showing it,
// the changing one included; windows showing another sample keep theirs.
TEST_F(ADPCMFormTest, ASampleEditReachesEveryWindowShowingItSenderIncluded)
{
    for (int n : {0, 1, 2})
        core->addInstrument(n, InstrumentType::ADPCM, "");
    core->addInstrument(3, InstrumentType::DRUMKIT, "kit");
    core->addInstrument(4, InstrumentType::DRUMKIT, "other kit");
    // Instruments 0 and 1 and key 48 of kit 3 use sample 5; instrument 2 and kit 4 use sample 6.
    // Both samples have 8 bytes, shown as 16 samples, so a window that changes later stands out by
    // its count alone.
    core->setInstrumentADPCMSample(0, 5);
    core->setInstrumentADPCMSample(1, 5);
    core->setInstrumentADPCMSample(2, 6);
    for (int kit : {3, 4})
        core->setInstrumentDrumkitSampleEnabled(kit, 48, true);
    core->setInstrumentDrumkitSample(3, 48, 5);
    core->setInstrumentDrumkitSample(4, 48, 6);
    core->storeSampleADPCMRawSample(5, bytes(8, 0x31));
    core->storeSampleADPCMRawSample(6, bytes(8, 0x41));
    auto sender = openADPCM(0);
    auto same = openADPCM(1);
    auto other = openADPCM(2);
    auto kit = open<InstrumentEditorDrumkitForm>(3);
    auto otherKit = open<InstrumentEditorDrumkitForm>(4);
    ASSERT_EQ(sampleEditorOf(*kit).getSampleNumber(), 5) << "the first show selects key 48";
    for (QWidget* form :
         std::initializer_list<QWidget*>{sender.get(), same.get(), other.get(), kit.get(), otherKit.get()})
        ASSERT_EQ(shownSampleCount(*form), 16);

    // Clearing leaves one zero byte, which counts as two samples. The sender must show 2 as well,
    // so it has to take the result from the controller like the other windows of sample 5.
    clickAction(*sender, "action_Clear");
    EXPECT_EQ(core->getSampleADPCMRawSample(5), std::vector<std::uint8_t>({0}));
    EXPECT_EQ(shownSampleCount(*sender), 2) << "the sender shows the stored result";
    EXPECT_EQ(shownSampleCount(*same), 2);
    EXPECT_EQ(shownSampleCount(*kit), 2);
    EXPECT_EQ(shownSampleCount(*other), 16);
    EXPECT_EQ(shownSampleCount(*otherKit), 16);

    // The other way round: a rate typed in a kit reaches the ADPCM windows of its sample.
    commit(*child<QSpinBox>(sampleEditorOf(*kit), "rootRateSpinBox"), 30000);
    EXPECT_EQ(core->getSampleADPCMRootDeltaN(5), 30000);
    EXPECT_EQ(child<QSpinBox>(sampleEditorOf(*same), "rootRateSpinBox")->value(), 30000);
    EXPECT_EQ(child<QSpinBox>(sampleEditorOf(*sender), "rootRateSpinBox")->value(), 30000);
    EXPECT_NE(child<QSpinBox>(sampleEditorOf(*other), "rootRateSpinBox")->value(), 30000);
}

TEST_F(ADPCMFormTest, AnEnvelopeEditReachesTheOtherADPCMWindowsAndNoKit)
{
    core->addInstrument(0, InstrumentType::ADPCM, "");
    core->addInstrument(1, InstrumentType::ADPCM, "");
    core->addInstrument(2, InstrumentType::ADPCM, "");
    core->addInstrument(3, InstrumentType::DRUMKIT, "kit");
    // Instrument 1 already uses envelope 0, so checking the box in instrument 0's window must make
    // both windows list "00,01". Instrument 2 points at envelope 4, so its editor must keep its
    // single column when envelope 0 grows.
    core->setInstrumentADPCMEnvelopeEnabled(1, true);
    core->setInstrumentADPCMEnvelope(2, 4);
    auto a = openADPCM(0);
    auto b = openADPCM(1);
    auto c = openADPCM(2);
    auto kit = open<InstrumentEditorDrumkitForm>(3);
    QSignalSpy kitModified(kit.get(), &InstrumentEditorDrumkitForm::modified);

    child<QTabWidget>(*a, "tabWidget")->setCurrentIndex(1);
    auto* group = child<QGroupBox>(*a, "envEditGroupBox");
    group->setChecked(true);
    EXPECT_TRUE(adpcm(0)->getEnvelopeEnabled());
    EXPECT_EQ(child<QLineEdit>(*b, "envUsersLineEdit")->text(), "00,01") << "number changes reach every window";
    EXPECT_EQ(child<QLineEdit>(*a, "envUsersLineEdit")->text(), "00,01");

    QSignalSpy parameters(a.get(), &InstrumentEditorADPCMForm::envelopeParameterChanged);
    auto* editor = child<VisualizedInstrumentMacroEditor>(*a, "envEditor");
    QTest::mouseClick(editor->findChild<QToolButton*>("colIncrToolButton"), Qt::LeftButton);
    ASSERT_EQ(parameters.count(), 1);
    EXPECT_EQ(parameters.at(0).at(0).toInt(), 0);
    EXPECT_EQ(parameters.at(0).at(1).toInt(), 0);
    EXPECT_EQ(adpcm(0)->getEnvelopeSequence().size(), 2u);
    EXPECT_EQ(child<VisualizedInstrumentMacroEditor>(*b, "envEditor")->getSequenceLength(), 2) << "reloaded";
    EXPECT_EQ(child<VisualizedInstrumentMacroEditor>(*c, "envEditor")->getSequenceLength(), 1) << "envelope 4";
    EXPECT_EQ(kitModified.count(), 0);
}

// The manager's refreshes after a removal or swap, and its configuration pass, as the
// ADPCM and drum-kit windows show them.
TEST_F(ADPCMFormTest, RemovalSwapAndConfigurationReachTheWindowsOfTheirKind)
{
    core->addInstrument(0, InstrumentType::ADPCM, "");
    core->addInstrument(1, InstrumentType::ADPCM, "");
    core->addInstrument(3, InstrumentType::DRUMKIT, "kit");
    core->setInstrumentDrumkitSampleEnabled(3, 48, true);
    auto form = openADPCM(0);
    auto kit = open<InstrumentEditorDrumkitForm>(3);
    const char* usersLines[] = {"envUsersLineEdit", "arpUsersLineEdit", "ptUsersLineEdit", "panUsersLineEdit"};
    // The group box name is derived from that of the line: "envUsersLineEdit" becomes
    // "envEditGroupBox". The temporary QByteArray lives until the end of the full expression, so
    // its constData() stays valid for the call.
    for (const char* line : usersLines)
        child<QGroupBox>(*form, QByteArray(line).replace("UsersLineEdit", "EditGroupBox").constData())
            ->setChecked(true);

    // Instrument 1, which has no window, joins every property behind the windows' back.
    core->setInstrumentADPCMEnvelopeEnabled(1, true);
    core->setInstrumentADPCMArpeggioEnabled(1, true);
    core->setInstrumentADPCMPitchEnabled(1, true);
    core->setInstrumentADPCMPanEnabled(1, true);
    core->setInstrumentADPCMSample(1, 0);
    // Still the old text: writing to the controller directly does not refresh the window; that has
    // to come from the manager.
    EXPECT_EQ(child<QLineEdit>(*form, "envUsersLineEdit")->text(), "00");
    manager.remove(9);  // no such window: every users line refreshes all the same
    for (const char* line : usersLines)
        EXPECT_EQ(child<QLineEdit>(*form, line)->text(), "00,01") << line;
    // Kit 3 counts as a user through key 48, whose sample is 0 here, so both windows list it
    // beside the two ADPCM instruments.
    EXPECT_EQ(child<QLineEdit>(sampleEditorOf(*form), "usersLineEdit")->text(), "00,01,03");
    EXPECT_EQ(child<QLineEdit>(sampleEditorOf(*kit), "usersLineEdit")->text(), "00,01,03");

    // Again changed without the window's knowledge. Swapping two numbers that have no window still
    // refreshes, which drops instrument 1 from the panning users.
    core->setInstrumentADPCMPanEnabled(1, false);
    manager.swap(20, 21);
    EXPECT_EQ(child<QLineEdit>(*form, "panUsersLineEdit")->text(), "00");
    manager.swap(0, 5);
    EXPECT_EQ(form->getInstrumentNumber(), 5);
    EXPECT_EQ(manager.getForm(5), form);

    // The notation is global to the process and outlives the test, so it is put back to English at
    // the end. The checks in between are EXPECTs, which carry on after a failure and so do not
    // skip that step. Index 11 is the twelfth key counted from C, which German notation calls H.
    NoteNameTables::getManager().setNotationSystem(NotationSystem::GERMAN);
    manager.updateByConfiguration();
    EXPECT_EQ(child<QComboBox>(sampleEditorOf(*form), "rootKeyComboBox")->itemText(11), "H");
    EXPECT_EQ(child<QComboBox>(sampleEditorOf(*kit), "rootKeyComboBox")->itemText(11), "B") << "kits keep theirs";
    EXPECT_EQ(child<QTreeWidget>(*kit, "keyTreeWidget")->topLevelItem(11)->text(0), "B-0");
    NoteNameTables::getManager().setNotationSystem(NotationSystem::ENGLISH);
}

TEST_F(ADPCMFormTest, TheSampleTabShowsTheWaveAndTheFilledMemory)
{
    core->addInstrument(0, InstrumentType::ADPCM, "piano");
    std::vector<std::int16_t> wave(120000);  // a quarter of the memory
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = static_cast<std::int16_t>(20000 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / 16000));
    // At two samples per byte, the 120000 samples become 60000 bytes. The memory is assigned
    // before the window opens, so the form finds it filled when it loads.
    core->storeSampleADPCMRawSample(0, io::encodeADPCMB(wave));
    core->assignADPCMSamples();
    auto form = openADPCM(0);
    form->resize(config->getInstrumentADPCMWindowWidth(), config->getInstrumentADPCMWindowHeight());
    QTest::qWait(20);
    const QImage image(gui_test::saveGrab(*form, "adpcm_form_sample"));
    ASSERT_FALSE(image.isNull());

    auto regionHas = [&](const char* name, auto&& matches) {
        QWidget* widget = child<QWidget>(sampleEditorOf(*form), name);
        // The widget's area is translated to form coordinates, which are used directly as pixels
        // of the grabbed image. QRect's bottom() and right() name the last row and column inside
        // the area, hence the <= in the loops.
        const QRect area(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (matches(image.pixelColor(x, y))) return true;
        return false;
    };
    const QColor wave0 = palette->sampleViewWave;
    EXPECT_TRUE(regionHas("sampleViewWidget", [&](const QColor& c) { return c == wave0; })) << "the waveform";
    EXPECT_TRUE(regionHas("memoryWidget", [&](const QColor& c) { return c.red() > 60 && c.blue() > 60; }))
        << "the filled memory";
}

// Over a chip that records its writes: the rewrite that choosing a sample asks for (with
// only used samples written) writes that sample's bytes through the ADPCM data register.
TEST(ADPCMFormSoundTest, TheRequestedRewriteWritesTheSampleBytesToTheDataRegister)
{
    auto probe = std::make_shared<opna_test::ModelProbe>();
    auto chip = opna_test::makeRecordingChip(probe);
    auto config = std::make_shared<Configuration>();
    // With this set, the form asks for a rewrite when another sample is chosen; without it the
    // request would not be emitted and the sample bytes would not follow.
    config->setWriteOnlyUsedSamples(true);
    auto core = std::make_shared<HalvorQuintet>(config, std::move(chip));
    core->makeNewModule();
    core->addInstrument(0, InstrumentType::ADPCM, "hit");
    const std::vector<std::uint8_t> sample = bytes(64, 0x50);
    core->storeSampleADPCMRawSample(2, sample);
    InstrumentEditorADPCMForm form(0);
    form.setContext({core, config, std::make_shared<ColorPalette>()});
    QObject::connect(&form, &InstrumentEditorADPCMForm::sampleAssignRequested, [&] {
        core->assignADPCMSamples();
        form.onSampleMemoryUpdated();
    });
    form.show();
    // Drops what the setup wrote, so the bytes found below come from choosing the sample.
    probe->writes.clear();
    commit(*child<QSpinBox>(sampleEditorOf(form), "sampleNumSpinBox"), 2);

    std::vector<std::uint8_t> data;
    for (const auto& write : probe->writes)
        if (write.address == 0x108) data.push_back(static_cast<std::uint8_t>(write.value));
    // The 64 bytes must appear in one unbroken run; other data bytes may come before or after it.
    EXPECT_NE(std::search(data.begin(), data.end(), sample.begin(), sample.end()), data.end())
        << data.size() << " data bytes written";
    // Start and stop are inclusive block numbers, hence the + 1; 64 bytes in two blocks makes 32
    // bytes a block.
    EXPECT_EQ(core->getSampleADPCMStopAddress(2) - core->getSampleADPCMStartAddress(2) + 1, 2u) << "two blocks";
}

// The window's note key at the sample's root key, played as the main window plays it,
// sounds the stored 1 kHz sine at its own pitch on our chip core.
TEST_F(ADPCMFormTest, TheRootKeyPlaysTheSampleAtItsPitch)
{
    core->addInstrument(0, InstrumentType::ADPCM, "sine");
    std::vector<std::int16_t> wave(16000);  // one second at 16 kHz, the default root rate
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = static_cast<std::int16_t>(20000 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / 16000));
    core->storeSampleADPCMRawSample(0, io::encodeADPCMB(wave));
    // The chip plays from its own memory, so the sample has to be assigned before the key is
    // pressed.
    ASSERT_TRUE(core->assignADPCMSamples());
    core->setCurrentInstrument(0);
    core->setCurrentOctave(5);  // Z is C-5, the root key 60
    auto form = openADPCM(0);
    QObject::connect(form.get(), &InstrumentEditorADPCMForm::jamKeyOnEvent,
                     [this](JamKey key) { core->jamKeyOnWithInstrument(key, SoundSource::ADPCM, false, nullptr); });
    QTest::keyPress(form.get(), Qt::Key_Z);

    core->onStreamTick();
    const std::size_t frames = 8192;
    std::vector<std::int16_t> buffer(2 * frames);
    // Renders 16 blocks of 512 frames. A frame holds a left and a right value, so frame number
    // done starts at index 2 * done. At an output rate above 8192 Hz this takes less than the
    // second the sample lasts, so the sound does not run out.
    for (std::size_t done = 0; done < frames; done += 512)
        core->renderStreamSamples(buffer.data() + 2 * done, 512);
    std::vector<double> left;
    // Leaves out the first 1024 frames, so the start of the note does not weigh on level or pitch;
    // 7168 left values remain.
    for (std::size_t i = 1024; i < frames; ++i)
        left.push_back(buffer[2 * i]);
    EXPECT_GT(opna_test::rms(left), 300.0) << "not silent";
    // The frequency is measured over output frames, so it needs the output rate and not the
    // sample's 16 kHz. The margin of 20 Hz is 2 percent, while a neighbouring key would be off by
    // nearly 6.
    EXPECT_NEAR(opna_test::measuredFrequency(left, config->getSampleRate()), 1000.0, 20.0) << "about 1 kHz";
}
