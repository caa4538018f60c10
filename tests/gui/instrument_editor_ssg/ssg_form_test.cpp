/*
 * Drives the SSG instrument window with mouse and key events and checks both directions: edits
 * must reach the instrument held by the core, and stored sequences must show in the editors. The
 * fixture sets up a core with two instruments, opens windows on them, and reads the stored
 * instrument back after each edit. A page's group box is checked before its editor is used. The
 * last test goes one step further and reads the tone period from the chip's register writes after
 * a note key.
 */
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cmath>
#include "chip/linear_resampler.hpp"
#include "chip/opna.hpp"
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "gui/support/gui_test_support.hpp"
#include "instrument/instrument_ssg.hpp"
#include "playback/opna_test_support.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
using Unit = InstrumentSequenceExtendUnit;

class SSGFormTest : public ::testing::Test
{
protected:
    // One configuration, core and palette are shared by all windows a test opens, so an edit made
    // in one window is visible to the others through the core.
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;
    std::shared_ptr<ColorPalette> palette = std::make_shared<ColorPalette>();

    void SetUp() override
    {
        core = controller_test::makeQuietController(config);
        core->addInstrument(0, InstrumentType::SSG, "lead");
        // Number 10 makes the hexadecimal display visible: it appears as "0A" in titles and user
        // lists.
        core->addInstrument(10, InstrumentType::SSG, "bass");
    }

    /// Opens the window as the main window does.
    std::shared_ptr<InstrumentEditorSSGForm> open(int number)
    {
        // The context is set before the window is shown. The result of the wait is dropped, so a
        // platform that reports no exposure does not fail the test by itself.
        auto form = std::make_shared<InstrumentEditorSSGForm>(number);
        form->setContext({core, config, palette});
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        return form;
    }

    // Fetches the instrument from the core at each call and hands its ownership to the caller. The
    // tests call it anew after each edit, so that they compare the state of that moment.
    std::unique_ptr<InstrumentSSG> ssg(int number)
    {
        auto instrument = core->getInstrument(number);
        return std::unique_ptr<InstrumentSSG>(dynamic_cast<InstrumentSSG*>(instrument.release()));
    }

    // Finds a widget by its object name. A missing one is recorded as a failure that names it, and
    // null is returned, since EXPECT_NE does not end the test.
    template <typename T>
    static T* child(QWidget& form, const char* name)
    {
        T* widget = form.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    /// Clicks the cell of `value` in column `col` (the editor shows its top row first).
    static void clickCell(VisualizedInstrumentMacroEditor& editor, int col, int value)
    {
        // The row is counted from the top, so value 5 under an upper row of 6 is row 1. The value
        // must lie in the visible rows; for higher ones the tests call setUpperRow first.
        QTest::mouseClick(editor.panel(), Qt::LeftButton, {},
                          editor.cellRect(col, editor.getUpperRow() - value).center());
    }
    // Presses the "+" button. The unit it appends depends on the page: 0 for the waveform, 15 for
    // the envelope and 127 for the pitch.
    static void addColumn(VisualizedInstrumentMacroEditor& editor)
    {
        QTest::mouseClick(editor.findChild<QToolButton*>("colIncrToolButton"), Qt::LeftButton);
    }
    // Selecting everything first makes the typed digits replace the old number; prefix and suffix
    // are not part of the selection. Return then commits the entry.
    static void setSpin(QSpinBox& box, int value)
    {
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, QString::number(value));
        QTest::keyClick(&box, Qt::Key_Return);
    }
    // Replaces the whole sequence text and submits it with Return, as a user would.
    static void enterText(VisualizedInstrumentMacroEditor& editor, const QString& text)
    {
        QLineEdit* line = editor.lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
};
}  // namespace

TEST(SSGFormPlain, PeriodSuffixes)
{
    struct Case
    {
        int period, digits;
        double clock;
        const char* text;
    };
    // The frequency is the clock divided by the period: 124800 / 255 = 489.4118 and 7800 / 1000 =
    // 7.8. Period 0 has no frequency and shows "-" instead of dividing. The second field sets the
    // number of hex digits.
    for (const Case& c : {Case{255, 3, 124800, " (0x0FF | 489.4118Hz)"}, Case{1, 3, 124800, " (0x001 | 124800.0000Hz)"},
                          Case{4095, 3, 124800, " (0xFFF | 30.4762Hz)"}, Case{0, 3, 124800, " (0x000 | -Hz)"},
                          Case{1000, 4, 7800, " (0x03E8 | 7.8000Hz)"}, Case{65535, 4, 7800, " (0xFFFF | 0.1190Hz)"},
                          Case{0, 4, 7800, " (0x0000 | -Hz)"}})
        EXPECT_EQ(periodSuffix(c.period, c.digits, c.clock), c.text) << c.period;
    // Waveform 4 is the first with a square mask here; numbers outside the known waveforms throw
    // instead of answering false.
    EXPECT_FALSE(hasSquareMask(3));
    EXPECT_TRUE(hasSquareMask(4));
    EXPECT_THROW(hasSquareMask(7), std::invalid_argument);
    EXPECT_THROW(hasSquareMask(-1), std::invalid_argument);
}

TEST_F(SSGFormTest, TitleLoadAndSuffixesShown)
{
    core->addInstrument(127, InstrumentType::SSG, "");
    // The title is the number in two hex digits, a colon and the name; an empty name leaves the
    // blank after the colon.
    auto bass = open(10);
    EXPECT_EQ(bass->windowTitle(), "0A: bass");
    EXPECT_EQ(open(127)->windowTitle(), "7F: ");
    EXPECT_EQ(child<QTabWidget>(*bass, "tabWidget")->currentIndex(), 0);
    // A checkable QGroupBox disables its children while unchecked, so both pages are switched on
    // before anything is typed.
    child<QGroupBox>(*bass, "waveEditGroupBox")->setChecked(true);
    child<QGroupBox>(*bass, "envEditGroupBox")->setChecked(true);
    auto* raw = child<QSpinBox>(*bass, "squareMaskRawSpinBox");
    EXPECT_EQ(raw->suffix(), " (0x000 | -Hz)");
    setSpin(*raw, 255);
    EXPECT_EQ(raw->text(), "255 (0x0FF | 489.4118Hz)");
    auto* hard = child<QSpinBox>(*bass, "hardFreqRawSpinBox");
    setSpin(*hard, 1000);
    EXPECT_EQ(hard->text(), "1000 (0x03E8 | 7.8000Hz)");
    EXPECT_EQ(child<QSpinBox>(*bass, "waveNumSpinBox")->prefix(), "#");
}

// Units with square-mask sub-data take the controls' values at the moment a column is set.
TEST_F(SSGFormTest, WaveformColumnsTakeSquareMaskSubdata)
{
    auto form = open(0);
    // Collects both signals in one list, which also fixes their order: the parameter change comes
    // before "modified".
    QStringList heard;
    QObject::connect(form.get(), &InstrumentEditorSSGForm::waveformParameterChanged,
                     [&](int n, int from) { heard << QString("parameter %1 %2").arg(n).arg(from); });
    QObject::connect(form.get(), &InstrumentEditorSSGForm::modified, [&] { heard << "modified"; });
    auto* editor = child<VisualizedInstrumentMacroEditor>(*form, "waveEditor");
    child<QGroupBox>(*form, "waveEditGroupBox")->setChecked(true);
    EXPECT_TRUE(ssg(0)->getWaveformEnabled());
    // Forgets the signals sent by enabling the page, so that the list below holds the cell click
    // alone.
    heard.clear();
    // Has to come before the click, since the unit takes the number shown at that moment.
    setSpin(*child<QSpinBox>(*form, "squareMaskRawSpinBox"), 100);

    clickCell(*editor, 0, 5);  // SMSaw, raw 100
    EXPECT_EQ(ssg(0)->getWaveformSequence().at(0), Unit::fromRawSubdata(5, 100));
    EXPECT_EQ(editor->sequence().columns.at(0).text, "100");
    EXPECT_EQ(heard, QStringList({"parameter 0 0", "modified"}));

    addColumn(*editor);
    // The new column is a plain unit without sub-data, although the control still holds raw 100.
    EXPECT_EQ(ssg(0)->getWaveformSequence().at(1), Unit::fromData(0)) << "+ adds Sq";
    child<QRadioButton>(*form, "squareMaskRatioRadioButton")->click();
    setSpin(*child<QSpinBox>(*form, "squareMaskToneSpinBox"), 2);
    setSpin(*child<QSpinBox>(*form, "squareMaskMaskSpinBox"), 3);
    EXPECT_EQ(ssg(0)->getWaveformSequence().at(0), Unit::fromRawSubdata(5, 100)) << "controls change no unit";
    clickCell(*editor, 1, 4);  // SMTri, ratio 2/3
    const Unit ratio = ssg(0)->getWaveformSequence().at(1);
    EXPECT_EQ(ratio.data, 4);
    // The ratio is packed as 0x10000 | 2 << 8 | 3, which gives 0x10203 for 2/3.
    EXPECT_EQ(ratio.subdata, 0x10203);
    EXPECT_EQ(editor->sequence().columns.at(1).text, "2/3");
    EXPECT_FALSE(QImage(gui_test::saveGrab(*form, "ssg_form_waveform")).isNull());
    EXPECT_EQ(form->windowTitle(), "00: lead");

    clickCell(*editor, 1, 1);  // Tri clears the sub-data
    EXPECT_EQ(ssg(0)->getWaveformSequence().at(1), Unit::fromData(1));
    EXPECT_EQ(editor->sequence().columns.at(1).text, "");
    // -1 is the editor's mark for a column without sub-data.
    EXPECT_EQ(editor->getSequenceSubdataAt(1), -1);

    // A text entry that leaves column 0 as it was keeps its sub-data.
    clickCell(*editor, 1, 6);
    const QString text = editor->lineEdit()->text();
    enterText(*editor, text);
    EXPECT_EQ(ssg(0)->getWaveformSequence().at(0), Unit::fromRawSubdata(5, 100));
    EXPECT_EQ(ssg(0)->getWaveformSequence().at(1).subdata, 0x10203);
}

TEST_F(SSGFormTest, LoadShowsStoredSubdataAndEnvelopeUnits)
{
    // The units are stored before the window opens, so what it shows can come only from loading.
    core->addWaveformSSGSequenceData(0, Unit::fromRatioSubdata(6, 8, 1));
    core->addWaveformSSGSequenceData(0, Unit::fromRawSubdata(4, 4095));
    core->setInstrumentSSGWaveformEnabled(0, true);
    auto form = open(0);
    auto* wave = child<VisualizedInstrumentMacroEditor>(*form, "waveEditor");
    ASSERT_EQ(wave->getSequenceLength(), 3);  // a new sequence starts with one unit
    EXPECT_EQ(wave->sequence().columns.at(1).text, "8/1");
    EXPECT_EQ(wave->sequence().columns.at(2).text, "4095");
    EXPECT_TRUE(child<QGroupBox>(*form, "waveEditGroupBox")->isChecked());
    const QImage image(gui_test::saveGrab(*form, "ssg_form_waveform_loaded"));
    // Cell rectangles are relative to the editor's panel and must be mapped to the form, which is
    // what the image shows. The colour is compared with another row of the same column, counted
    // from the top.
    const QPoint cell = wave->panel()->mapTo(form.get(), wave->cellRect(1, wave->getUpperRow() - 6).center());
    EXPECT_NE(image.pixelColor(cell), image.pixelColor(wave->panel()->mapTo(form.get(), wave->cellRect(1, 3).center())))
        << "the SMInvSaw cell of column 1 is drawn as set";

    child<QTabWidget>(*form, "tabWidget")->setCurrentIndex(2);
    child<QGroupBox>(*form, "envEditGroupBox")->setChecked(true);
    auto* env = child<VisualizedInstrumentMacroEditor>(*form, "envEditor");
    setSpin(*child<QSpinBox>(*form, "hardFreqRawSpinBox"), 1000);
    addColumn(*env);
    EXPECT_EQ(ssg(0)->getEnvelopeSequence().back(), Unit::fromData(15)) << "+ adds 15";
    const int last = env->getSequenceLength() - 1;
    // Value 18 lies above the rows shown by default, so the view is moved up first; the click then
    // lands on row 23 - 18 = 5.
    env->setUpperRow(23);
    clickCell(*env, last, 18);  // HEnv 2
    // Unit 18 takes the number in the hardware frequency box as its sub-data, in the same way as
    // the square-mask waveforms do.
    EXPECT_EQ(ssg(0)->getEnvelopeSequence().back(), Unit::fromRawSubdata(18, 1000));
    EXPECT_EQ(env->sequence().columns.at(last).text, "1000");
    // Moves the view back so that 15 is the top row. Choosing this plain level must drop the 1000
    // stored before.
    env->setUpperRow(15);
    clickCell(*env, last, 15);
    EXPECT_EQ(ssg(0)->getEnvelopeSequence().back(), Unit::fromData(15));
    gui_test::saveGrab(*form, "ssg_form_envelope");

    child<QTabWidget>(*form, "tabWidget")->setCurrentIndex(4);
    child<QGroupBox>(*form, "ptEditGroupBox")->setChecked(true);
    auto* pt = child<VisualizedInstrumentMacroEditor>(*form, "ptEditor");
    addColumn(*pt);
    // 127 is the stored number for a pitch offset of zero.
    EXPECT_EQ(ssg(0)->getPitchSequence().back().data, 127) << "+ adds +0";
}

TEST_F(SSGFormTest, PitchDigitsBindEachKeystrokeAndOtherWindowsReload)
{
    auto a = open(0);
    auto b = open(10);
    InstrumentFormManager manager;
    // Both windows are registered and have their signals connected before the first edit; the
    // manager is what carries a change from one window to the other.
    manager.add(0, a, SoundSource::SSG, InstrumentType::SSG);
    manager.add(10, b, SoundSource::SSG, InstrumentType::SSG);
    manager.connectFormSignals(*a, InstrumentType::SSG);
    manager.connectFormSignals(*b, InstrumentType::SSG);

    QSignalSpy numbers(a.get(), &InstrumentEditorSSGForm::pitchNumberChanged);
    QSignalSpy modified(a.get(), &InstrumentEditorSSGForm::modified);
    child<QTabWidget>(*a, "tabWidget")->setCurrentIndex(4);
    child<QGroupBox>(*a, "ptEditGroupBox")->setChecked(true);
    // Checking the group box may already have signalled, so both spies start from zero before the
    // digits.
    numbers.clear();
    modified.clear();
    auto* pt = child<QSpinBox>(*a, "ptNumSpinBox");
    pt->setFocus();
    pt->selectAll();
    QTest::keyClick(pt, Qt::Key_1);
    // The number is stored with each digit and without Return: "1" gives 1 at once and "12" then
    // gives 12, hence two signals of each kind.
    EXPECT_EQ(ssg(0)->getPitchNumber(), 1);
    QTest::keyClick(pt, Qt::Key_2);
    EXPECT_EQ(ssg(0)->getPitchNumber(), 12);
    EXPECT_EQ(numbers.count(), 2);
    EXPECT_EQ(modified.count(), 2);

    // Both windows show waveform 0: an edit in one reaches the other, and only that page.
    auto* waveA = child<VisualizedInstrumentMacroEditor>(*a, "waveEditor");
    auto* waveB = child<VisualizedInstrumentMacroEditor>(*b, "waveEditor");
    auto* envB = child<VisualizedInstrumentMacroEditor>(*b, "envEditor");
    child<QGroupBox>(*a, "waveEditGroupBox")->setChecked(true);
    child<QGroupBox>(*b, "waveEditGroupBox")->setChecked(true);
    // Goes into the editor alone and not into the core, so it serves as a marker: its length of 2
    // lasts only as long as the page is not loaded again.
    envB->addSequenceData(3);  // an unsaved display change that a reload would drop
    clickCell(*waveA, 0, 2);
    EXPECT_EQ(waveB->getSequenceAt(0), 2);
    EXPECT_EQ(envB->getSequenceLength(), 2) << "the envelope page was not reloaded";

    child<QGroupBox>(*b, "tnEditGroupBox")->setChecked(true);
    // Window b edits instrument 10, which now uses the sequence, and window a lists it in hex
    // without having been touched.
    EXPECT_EQ(child<QLineEdit>(*a, "tnUsersLineEdit")->text(), "0A") << "users line of the other window";
    a->hide();
    manager.updateByConfiguration();  // reaches the arpeggio editor without harm
}

TEST_F(SSGFormTest, NoteKeysPlayAndEscapeCloses)
{
    auto form = open(0);
    QSignalSpy on(form.get(), &InstrumentEditorSSGForm::jamKeyOnEvent);
    QSignalSpy off(form.get(), &InstrumentEditorSSGForm::jamKeyOffEvent);
    child<QTabWidget>(*form, "tabWidget")->setFocus();
    QTest::keyPress(form.get(), Qt::Key_Z);
    QTest::keyRelease(form.get(), Qt::Key_Z);
    // Adds to neither spy, so the counts of 1 show that a key outside the layout is ignored.
    QTest::keyClick(form.get(), Qt::Key_F9);  // no key of the layout
    EXPECT_EQ(on.count(), 1);
    EXPECT_EQ(off.count(), 1);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// A note key of the window, played as the main window plays it, sounds a C on tone A.
TEST(SSGFormSoundTest, ANoteKeyPlaysAToneAtItsPitch)
{
    // The probe is shared with the chip, so its list of writes stays readable after the chip has
    // been moved into the core.
    auto probe = std::make_shared<opna_test::ModelProbe>();
    auto chip = opna_test::makeRecordingChip(probe);
    auto config = std::make_shared<Configuration>();
    auto core = std::make_shared<HalvorQuintet>(config, std::move(chip));
    core->makeNewModule();
    core->addInstrument(0, InstrumentType::SSG, "lead");
    core->setCurrentInstrument(0);
    InstrumentEditorSSGForm form(0);
    form.setContext({core, config, std::make_shared<ColorPalette>()});
    form.show();
    // The form only announces the key; this handler does the playing. Without it no note would
    // reach the core.
    QObject::connect(&form, &InstrumentEditorSSGForm::jamKeyOnEvent,
                     [&](JamKey key) { core->jamKeyOnWithInstrument(key, SoundSource::SSG, false, nullptr); });
    // Drops the writes made during set-up, so that the registers read below belong to the note.
    probe->writes.clear();
    QTest::keyPress(&form, Qt::Key_Z);
    core->onStreamTick();
    // -1 tells "never written" apart from a written 0. Each match overwrites the one before, so
    // the last write to a register counts.
    int fine = -1, coarse = 0, volume = 0;
    for (const auto& write : probe->writes) {
        if (write.address == 0x00) fine = write.value;
        if (write.address == 0x01) coarse = write.value;
        if (write.address == 0x08) volume = write.value;
    }
    ASSERT_GE(fine, 0) << "no tone period written";
    EXPECT_GT(volume & 0x0f, 0);
    // The period is split over two registers: coarse 1 and fine 0xDD give 256 + 221 = 477, and
    // 124800 / 477 is about 261.6 Hz.
    const int period = coarse << 8 | fine;
    ASSERT_GT(period, 0);
    const double octaves = std::log2(124800.0 / period / 261.6256);  // SSG tone: clock / 64 / period
    // A C in any octave lies a whole number of octaves from 261.6256 Hz. The tolerance of 0.02
    // octaves is 24 cents, well under a semitone, and leaves room for the rounding of the period.
    EXPECT_NEAR(octaves, std::round(octaves), 0.02) << "a C at some octave, period " << period;
}
