/*
 * Drives a SequencePage with real widgets against a live controller: what is entered in the group
 * box, number box, type box or macro editor must arrive in the instrument's sequence, and loading
 * must show the model without writing to it. PageWindow builds the widgets, loads the page and
 * logs its signals as strings; a test acts on a widget, takes the log and reads the instrument
 * from the controller again. The last test compares the tone periods that a recording chip
 * receives before and after an edit.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <set>
#include "chip/linear_resampler.hpp"
#include "chip/opna.hpp"
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"
#include "gui/instrument_editor/sequence_page.hpp"
#include "gui/support/gui_test_support.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instrument_ssg.hpp"
#include "instrument/sequence_type.hpp"
#include "macro_editor_test_support.hpp"
#include "playback/opna_test_support.hpp"
#include "settings/configuration.hpp"

using macro_test::enterText;

namespace
{
// Moves ownership from the base-class pointer the controller returns to one of the concrete type.
// The tests fetch the instrument again for their checks, so they read the state after the latest
// edit.
std::unique_ptr<InstrumentSSG> ssg(HalvorQuintet& core, int number = 0)
{
    auto instrument = core.getInstrument(number);
    return std::unique_ptr<InstrumentSSG>(dynamic_cast<InstrumentSSG*>(instrument.release()));
}

/// One page of real widgets in a window of its own, as an editor window lays it out.
struct PageWindow
{
    // Declared first and so destroyed last: the raw widget pointers below belong to this window
    // through Qt's parent tree, and the page, declared after it, is gone before its widgets are
    // deleted.
    QWidget window;
    QGroupBox* group = new QGroupBox("Arpeggio", &window);
    QSpinBox* number = new QSpinBox(group);
    QLineEdit* users = new QLineEdit(group);
    QComboBox* type = nullptr;
    VisualizedInstrumentMacroEditor* editor;
    bool ignore = false;
    std::unique_ptr<SequencePage> page;
    QStringList heard;

    PageWindow(VisualizedInstrumentMacroEditor* editorWidget, SequencePageBinding binding, bool typed,
               std::shared_ptr<HalvorQuintet> core, int instrument)
        : editor(editorWidget)
    {
        auto* layout = new QVBoxLayout(group);
        layout->addWidget(number);
        layout->addWidget(users);
        if (typed) {
            type = new QComboBox(group);
            layout->addWidget(type);
        }
        editor->setParent(group);
        layout->addWidget(editor);
        (new QVBoxLayout(&window))->addWidget(group);
        page = std::make_unique<SequencePage>(SequencePage::Widgets{group, number, users, editor, type},
                                              std::move(binding), ignore);
        page->setContext({core, {}, nullptr});
        page->setInstrumentNumber(instrument);
        // Connected before load(), so anything the page announced while loading would be in the
        // log; the tests rely on an empty log to show that loading is silent.
        QObject::connect(page.get(), &SequencePage::numberChanged, [this] { heard << "number"; });
        QObject::connect(page.get(), &SequencePage::parameterChanged,
                         [this](int n, int from) { heard << QString("parameter %1 %2").arg(n).arg(from); });
        QObject::connect(page.get(), &SequencePage::modified, [this] { heard << "modified"; });
        editor->setColorPalette(std::make_shared<ColorPalette>());
        window.resize(480, 360);
        page->load();
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    QStringList take()
    {
        QStringList taken = heard;
        heard.clear();
        return taken;
    }
    // Selects the old number first so that the digits replace it. Without the final Return, only a
    // box with keyboard tracking reports the value, which is how the tests tell the two kinds
    // apart.
    void typeNumber(const QString& digits, bool finish = true)
    {
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, digits);
        if (finish) QTest::keyClick(number, Qt::Key_Return);
    }
};

class SequencePageTest : public ::testing::Test
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;

    void SetUp() override
    {
        core = controller_test::makeQuietController(config);
        core->addInstrument(0, InstrumentType::SSG, "ssg");
        core->addInstrument(1, InstrumentType::SSG, "other");
        core->addInstrument(2, InstrumentType::ADPCM, "adpcm");
    }

    std::unique_ptr<InstrumentSSG> ssg(int number) { return ::ssg(*core, number); }
    std::vector<int> ssgArpeggio(int number)
    {
        std::vector<int> values;
        for (const auto& unit : ssg(number)->getArpeggioSequence())
            values.push_back(unit.data);
        return values;
    }
};
}  // namespace

TEST_F(SequencePageTest, LoadsWriteNothingAndEditsReachTheController)
{
    // A new arpeggio already holds one unit of 48, so this makes {48, 60}. The editor shows values
    // relative to 48, hence 0 and 12, with the fixed release mark before column 1 and the loop of
    // three around both.
    core->addArpeggioSSGSequenceData(0, 60);
    core->addArpeggioSSGLoop(0, InstrumentSequenceLoop(0, 1, 3));
    core->setArpeggioSSGRelease(0, InstrumentSequenceRelease(FIXED_RELEASE, 1));
    // Instrument 1 uses arpeggio 0 while instrument 0 merely points at it, so the group box loads
    // unchecked and checking it makes the users 0 and 1.
    core->setInstrumentSSGArpeggioEnabled(1, true);
    const std::vector<int> before = ssgArpeggio(0);

    PageWindow page(new ArpeggioMacroEditor, sequence_pages::ssgArpeggio(), true, core, 0);
    EXPECT_TRUE(page.take().isEmpty());
    EXPECT_EQ(ssgArpeggio(0), before);
    EXPECT_EQ(page.editor->lineEdit()->text(), "[ 0 | 12 ]3 ");
    EXPECT_FALSE(page.group->isChecked());
    EXPECT_EQ(page.type->count(), 3);

    page.group->setChecked(true);
    EXPECT_EQ(page.take(), QStringList({"number", "modified"}));
    EXPECT_EQ(core->getArpeggioSSGUsers(0), (std::set<int>{0, 1}));
    EXPECT_EQ(page.users->text(), "00,01");

    // The numbers are added to 48: 0, 7, -12 and 3 become 48, 55, 36 and 51. The brackets add
    // loops but no columns.
    enterText(*page.editor, "[ 0 [ 7 ]2 -12 ] 3");
    EXPECT_EQ(ssgArpeggio(0), (std::vector<int>{48, 55, 36, 51}));
    enterText(*page.editor, "0 : 1");  // relative marks are not read by default
    EXPECT_EQ(ssgArpeggio(0).size(), 4u);
    page.editor->setPermittedReleaseTypes(7);
    enterText(*page.editor, "[ 0 [ 7 ]2 -12 ] : 3");
    // The outer loop comes first and spans columns 0 to 2; the inner one starts at column 1 and
    // runs twice. The release mark stands before column 3.
    const auto nested = ssg(0)->getArpeggioLoopRoot().getAllNestedLoops();
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].getBegin(), 0);
    EXPECT_EQ(nested[0].getEnd(), 2);
    EXPECT_EQ(nested[1].getBegin(), 1);
    EXPECT_EQ(nested[1].getTimes(), 2);
    EXPECT_EQ(ssg(0)->getArpeggioRelease(), InstrumentSequenceRelease(RELATIVE_RELEASE, 3));
    EXPECT_TRUE(page.take().contains("parameter 0 0"));

    QTest::mouseClick(page.editor->findChild<QToolButton*>("colIncrToolButton"), Qt::LeftButton);
    EXPECT_EQ(ssgArpeggio(0).size(), 5u);
    EXPECT_EQ(ssgArpeggio(0).back(), 48);
    gui_test::saveGrab(page.window, "sequence_page_ssg_arpeggio");
}

TEST_F(SequencePageTest, NumberBoxBindsOnceOrOnEveryKeystroke)
{
    PageWindow arp(new ArpeggioMacroEditor, sequence_pages::ssgArpeggio(), true, core, 0);
    arp.group->setChecked(true);
    arp.take();
    // With Return at the end the arpeggio box reports once, so 12 is bound and the 1 on the way to
    // it is not.
    arp.typeNumber("12");
    EXPECT_EQ(arp.take(), QStringList({"number", "modified"}));
    EXPECT_EQ(ssg(0)->getArpeggioNumber(), 12);

    auto* pitchEditor = new VisualizedInstrumentMacroEditor;
    for (int i = 0; i < 255; ++i)
        pitchEditor->addRow(QString::number(i - 127), false);
    pitchEditor->setMaximumDisplayedRowCount(15);
    pitchEditor->setValueOffset(-127);
    PageWindow pitch(pitchEditor, sequence_pages::ssgPitch(), true, core, 0);
    EXPECT_EQ(pitch.type->count(), 2);
    pitch.group->setChecked(true);
    pitch.take();
    QList<int> values;
    QObject::connect(pitch.number, qOverload<int>(&QSpinBox::valueChanged), [&](int v) { values << v; });
    // No Return here: this box tracks the keyboard, so the digit 1 already binds pitch 1 and the 2
    // then binds pitch 12, each with its own pair of signals.
    pitch.typeNumber("12", false);
    EXPECT_EQ(values, QList<int>({1, 12}));
    EXPECT_EQ(pitch.take(), QStringList({"number", "modified", "number", "modified"}));
    EXPECT_EQ(ssg(0)->getPitchNumber(), 12);
}

TEST_F(SequencePageTest, TypeBoxStoresTheTypeAndRelabelsTheEditor)
{
    PageWindow page(new ArpeggioMacroEditor, sequence_pages::ssgArpeggio(), true, core, 0);
    // The page also reacts to an index changed from code. The single unit of 48 then reads as the
    // note C-4 instead of the offset 0.
    page.type->setCurrentIndex(page.type->findText("Fixed"));
    EXPECT_EQ(page.take(), QStringList({"parameter 0 0", "modified"}));
    EXPECT_EQ(ssg(0)->getArpeggioType(), FIXED_SEQUENCE);
    EXPECT_EQ(page.editor->getSequenceType(), FIXED_SEQUENCE);
    EXPECT_EQ(page.editor->lineEdit()->text(), "C-4 ");

    // Another window showing the same property loads the stored type without writing.
    PageWindow other(new ArpeggioMacroEditor, sequence_pages::ssgArpeggio(), true, core, 1);
    EXPECT_EQ(other.type->currentText(), "Fixed");
    EXPECT_EQ(other.editor->getSequenceType(), FIXED_SEQUENCE);
    EXPECT_TRUE(other.take().isEmpty());
    // Written straight to the model, so the window does not know yet. A change reported for
    // arpeggio 3 is not its own and leaves one column on show; the report for arpeggio 0 makes it
    // reload and show two.
    core->addArpeggioSSGSequenceData(0, 50);
    other.page->answerParameterChange(3);
    EXPECT_EQ(other.editor->getSequenceLength(), 1);
    other.page->answerParameterChange(0);
    EXPECT_EQ(other.editor->getSequenceLength(), 2);
    EXPECT_TRUE(other.take().isEmpty());
}

// The model refuses a loop change the editor believes in: nothing is announced, and once
// the gesture is through the page shows the model again.
TEST_F(SequencePageTest, RefusedLoopChangeReloadsAfterTheGesture)
{
    core->addArpeggioSSGSequenceData(0, 50);
    core->addArpeggioSSGLoop(0, InstrumentSequenceLoop(0, 1, 3));
    PageWindow page(new ArpeggioMacroEditor, sequence_pages::ssgArpeggio(), true, core, 0);
    page.group->setChecked(true);
    page.take();
    core->clearArpeggioSSGLoops(0);  // behind the page's back
    QTest::mouseClick(page.editor->panel(), Qt::RightButton, {}, page.editor->loopStripRect(0).center());
    EXPECT_TRUE(page.take().isEmpty());
    EXPECT_EQ(page.editor->sequence().loops.size(), 1u);  // not inside the gesture
    // The reload waits in the event loop and needs this pass to run; 48 and 50 then show as 0 and
    // 2, with no loop.
    QApplication::processEvents();
    EXPECT_TRUE(page.editor->sequence().loops.empty());
    EXPECT_EQ(page.editor->lineEdit()->text(), "0 2 ");
}

TEST_F(SequencePageTest, AdpcmEnvelopePageEditsReadBack)
{
    auto* editor = new VisualizedInstrumentMacroEditor;
    editor->setMaximumDisplayedRowCount(16);
    for (int i = 0; i < 256; ++i)
        editor->addRow(QString::number(i), false);
    editor->setPermittedReleaseTypes(3);
    PageWindow page(editor, sequence_pages::adpcmEnvelope(), false, core, 2);
    const int shown = page.editor->getSequenceLength();
    EXPECT_EQ(shown, 1);
    page.group->setChecked(true);
    // The slash takes no column itself; it puts an absolute release at the value after it, 100 in
    // column 2. Envelope values are stored as typed, without the arpeggio's offset of 48.
    enterText(*page.editor, "255 200 / 100 50");
    auto instrument = core->getInstrument(2);
    auto* adpcm = dynamic_cast<InstrumentADPCM*>(instrument.get());
    ASSERT_NE(adpcm, nullptr);
    std::vector<int> values;
    for (const auto& unit : adpcm->getEnvelopeSequence())
        values.push_back(unit.data);
    EXPECT_EQ(values, (std::vector<int>{255, 200, 100, 50}));
    EXPECT_EQ(adpcm->getEnvelopeRelease(), InstrumentSequenceRelease(ABSOLUTE_RELEASE, 2));
    EXPECT_EQ(core->getEnvelopeADPCMUsers(0), std::set<int>{2});

    // A page of another kind's instrument changes nothing.
    PageWindow wrong(new ArpeggioMacroEditor, sequence_pages::ssgArpeggio(), true, core, 2);
    EXPECT_EQ(wrong.editor->getSequenceLength(), 0);
    gui_test::saveGrab(page.window, "sequence_page_adpcm_envelope");
}

// A page edit reaches the sound: the arpeggio of a held jam note changes the tone
// periods written from the next ticks on.
TEST(SequencePageSoundTest, EditChangesTheNextTicksOfAHeldJamNote)
{
    auto probe = std::make_shared<opna_test::ModelProbe>();
    auto chip = opna_test::makeRecordingChip(probe);
    auto core = std::make_shared<HalvorQuintet>(std::make_shared<Configuration>(), std::move(chip));
    core->makeNewModule();
    core->addInstrument(0, InstrumentType::SSG, "ssg");
    core->setCurrentInstrument(0);
    PageWindow page(new ArpeggioMacroEditor, sequence_pages::ssgArpeggio(), true, core, 0);
    page.group->setChecked(true);
    // A loop without a count keeps the held note alternating between 48 and 60 while the test
    // ticks.
    enterText(*page.editor, "[ 0 12 ]");

    // Collects the values written to register 0, the fine tone period of the first SSG channel.
    // Clearing the log before each tick keeps the ticks apart, and the last write of a tick
    // counts; a tick that does not write the register leaves fine at -1 and adds nothing. Two
    // alternating notes thus give a set of two values, however often they repeat.
    const auto periodsOverTicks = [&](int ticks) {
        std::set<int> periods;
        for (int i = 0; i < ticks; ++i) {
            probe->writes.clear();
            core->onStreamTick();
            int fine = -1;
            for (const auto& write : probe->writes) {
                if (write.address == 0x00) fine = write.value;
            }
            if (fine >= 0) periods.insert(fine);
        }
        return periods;
    };
    core->jamKeyOnWithInstrument(JamKey::LOW_C, SoundSource::SSG, false, nullptr);
    const std::set<int> before = periodsOverTicks(6);
    EXPECT_EQ(before.size(), 2u) << "the loop alternates two notes";
    // Column 1 (+12) becomes +7: the top displayed row of the arpeggio editor.
    QTest::mouseClick(page.editor->panel(), Qt::LeftButton, {}, page.editor->cellRect(1, 0).center());
    ASSERT_EQ(ssg(*core)->getArpeggioSequence().at(1).data, 55);
    // The loop now alternates 48 and 55: still two periods, but one of them is new, so the sets
    // must differ.
    const std::set<int> after = periodsOverTicks(6);
    EXPECT_EQ(after.size(), 2u);
    EXPECT_NE(after, before);
    core->jamKeyOffWithSoundSource(JamKey::LOW_C, SoundSource::SSG);
}
