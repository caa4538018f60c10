/*
 * Drives the FM instrument window's envelope tab with simulated keys and clicks and checks what
 * reaches the controller. A window test prepares the core, opens the window, acts on a widget,
 * then compares the stored parameters, the widgets and the signals collected by Heard. Heard is
 * created after open(), so signals sent while loading stay out of the record. The first test needs
 * no window and checks the code mapping alone; the last examines the rendered picture. Operators
 * count from 0 in the core's calls but from 1 in widget names, so core operator 2 is op3Table.
 */
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include "gui/instrument_editor/fm/fm_detune.hpp"
#include "gui/instrument_editor_fm/fm_form_fixture.hpp"

using namespace fm_form_test;
using Param = Ui::FMOperatorParameter;
using P = FMEnvelopeParameter;

namespace
{
// One exact match is enough, so the colour must reach at least one pixel unblended; an antialiased
// edge mixed with the background does not count. QColor::rgb() reports an opaque value, so alpha
// plays no part in the comparison.
bool containsColor(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb()) return true;
    return false;
}
}  // namespace

TEST(FMFormPlain, OperatorCodesMapToEnvelopeParameters)
{
    struct Case
    {
        int op;
        Param code;
        P param;
    };
    // The operator is zero-based here, so operator 3 with RR gives RR4. SSGEG is tried on all four
    // operators, the other codes on selected ones.
    for (const Case& c : {Case{0, Param::AR, P::AR1}, Case{0, Param::DT, P::DT1}, Case{0, Param::SSGEG, P::SSGEG1},
                          Case{1, Param::AR, P::AR2}, Case{1, Param::KS, P::KS2}, Case{1, Param::SSGEG, P::SSGEG2},
                          Case{2, Param::TL, P::TL3}, Case{2, Param::SSGEG, P::SSGEG3}, Case{3, Param::RR, P::RR4},
                          Case{3, Param::DT, P::DT4}, Case{3, Param::SSGEG, P::SSGEG4}})
        EXPECT_EQ(fmEnvelopeParameterOf(c.op, c.code), c.param) << c.op << " " << static_cast<int>(c.code);
    // The casts build codes that have no envelope parameter, on both sides of the valid range. The
    // mapping must throw for them instead of computing a neighbouring parameter.
    EXPECT_THROW(fmEnvelopeParameterOf(0, static_cast<Param>(9)), std::invalid_argument);
    EXPECT_THROW(fmEnvelopeParameterOf(0, static_cast<Param>(11)), std::invalid_argument);
    EXPECT_THROW(fmEnvelopeParameterOf(0, static_cast<Param>(-1)), std::invalid_argument);
}

TEST_F(FMFormTest, TitlesTabsAndTheLoadedEnvelope)
{
    // Titles show the number as two upper-case hex digits, so 127 reads 7F and 10 reads 0A. The
    // empty name covers a title that ends right after the colon and space.
    core->addInstrument(127, InstrumentType::FM, "Lead");
    core->addInstrument(1, InstrumentType::FM, "");
    const int env = fm(10)->getEnvelopeNumber();
    // These values go into the core before the window exists, so finding them in the widgets below
    // proves that the load put them there.
    core->setEnvelopeFMParameter(env, P::AL, 5);
    core->setEnvelopeFMParameter(env, P::TL3, 99);
    core->setEnvelopeFMParameter(env, P::SSGEG4, 6);
    // Zero-based index 1 is the second operator, which is why op2Table's group box is the one
    // expected unchecked below.
    core->setEnvelopeFMOperatorEnabled(env, 1, false);
    auto bass = open(10);
    EXPECT_EQ(bass->windowTitle(), "0A: bass");
    EXPECT_EQ(open(127)->windowTitle(), "7F: Lead");
    EXPECT_EQ(open(1)->windowTitle(), "01: ");
    auto* tabs = child<QTabWidget>(*bass, "tabWidget");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), "Envelope");
    EXPECT_EQ(tabs->tabText(1), "LFO/Operator sequence");
    EXPECT_EQ(tabs->tabText(2), "Arpeggio/Pitch");
    EXPECT_EQ(tabs->tabText(3), "Panning");

    EXPECT_EQ(child<QSpinBox>(*bass, "envNumSpinBox")->value(), env);
    EXPECT_EQ(child<QSpinBox>(*bass, "envNumSpinBox")->prefix(), "#");
    EXPECT_EQ(child<QLineEdit>(*bass, "envUsersLineEdit")->text(), "0A");
    EXPECT_EQ(slider(*bass, "alSlider")->value(), 5);
    EXPECT_EQ(slider(*table(*bass, 3), "tlSlider")->value(), 99);
    // The operator text is a comma-separated list of ten values. Section 9 counts from zero and is
    // therefore the last one, SSGEG.
    EXPECT_EQ(table(*bass, 4)->toString().section(',', 9), "6");
    EXPECT_FALSE(child<QGroupBox>(*table(*bass, 2), "groupBox")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(*table(*bass, 3), "groupBox")->isChecked());
    EXPECT_EQ(fm(10)->getEnvelopeParameter(P::AL), 5) << "a load writes nothing back";
    EXPECT_TRUE(child<QGroupBox>(*bass, "envGroupBox")->contextMenuPolicy() == Qt::CustomContextMenu);
}

// Every slider of every operator table lands in its own envelope parameter; nothing else moves.
TEST_F(FMFormTest, EverySliderWritesItsEnvelopeParameter)
{
    auto form = open(0);
    Heard heard(*form);
    const int env = fm(0)->getEnvelopeNumber();
    struct Field
    {
        const char* slider;
        int offset;  // within the operator's nine
        // The nine targets differ from one another, so a value landing in the wrong slot cannot
        // pass for its neighbour's.
        int target;
    };
    const Field fields[] = {{"arSlider", 0, 17}, {"drSlider", 1, 9},  {"srSlider", 2, 21},
                            {"rrSlider", 3, 3},  {"slSlider", 4, 11}, {"tlSlider", 5, 64},
                            {"ksSlider", 6, 2},  {"mlSlider", 7, 13}, {"dtSlider", 8, 6}};
    for (int op = 1; op <= 4; ++op) {
        for (const Field& f : fields) {
            // Each operator owns nine consecutive parameters starting at 2. For operator 3 and
            // tlSlider this gives 2 + 18 + 5 = 25, and the highest index reached is 2 + 27 + 8 =
            // 37. The comparison below still covers all 42, so indexes outside the operator blocks
            // are watched too.
            const auto param = static_cast<P>(2 + 9 * (op - 1) + f.offset);
            std::array<int, 42> before{};
            // The snapshot is taken anew for each slider because earlier moves stay in the
            // envelope. Comparing with the initial state would report those as stray writes.
            for (int p = 0; p < 42; ++p)
                before[static_cast<std::size_t>(p)] = stored(0, static_cast<P>(p));
            moveSlider(*slider(*table(*form, op), f.slider), f.target);
            EXPECT_EQ(stored(0, param), f.target) << "op " << op << " " << f.slider;
            for (int p = 0; p < 42; ++p) {
                if (p == static_cast<int>(param)) continue;
                EXPECT_EQ(stored(0, static_cast<P>(p)), before[static_cast<std::size_t>(p)]) << "parameter " << p;
            }
            const QStringList calls = heard.take();
            ASSERT_FALSE(calls.isEmpty());
            // Every arrow key press that changes the value sends its own signals, so the length of
            // the list depends on the distance travelled. Comparing the first two entries fixes
            // the order, parameter change before modified, without depending on the step count.
            EXPECT_EQ(calls.mid(0, 2), QStringList({QString("envelope %1 0").arg(env), "modified"}));
        }
    }
    // Feedback and algorithm belong to the whole envelope, so their sliders are looked up in the
    // form and not in an operator table.
    moveSlider(*slider(*form, "fbSlider"), 6);
    EXPECT_EQ(stored(0, P::FB), 6);
    moveSlider(*slider(*form, "alSlider"), 3);
    EXPECT_EQ(stored(0, P::AL), 3);
}

TEST_F(FMFormTest, DetuneShownSignedStillTravelsAsCodes)
{
    // Set before open() so that the first load already uses the signed scale. On it codes 5 and 7
    // read as -1 and -3, while code 4 reads as 0, just like code 0.
    config->setShowFMDetuneAsSigned(true);
    const int env = fm(0)->getEnvelopeNumber();
    core->setEnvelopeFMParameter(env, P::DT1, 5);
    core->setEnvelopeFMParameter(env, P::DT2, 4);
    auto form = open(0);
    LabeledSlider* dt1 = slider(*table(*form, 1), "dtSlider");
    EXPECT_EQ(dt1->value(), -1) << "code 5";
    EXPECT_EQ(slider(*table(*form, 2), "dtSlider")->value(), 0) << "code 4";
    EXPECT_EQ(stored(0, P::DT2), 4) << "the load keeps code 4";
    // The two steps down from -1 must be turned back into a code before they are stored, so -3
    // arrives as 7.
    moveSlider(*dt1, -3);
    EXPECT_EQ(stored(0, P::DT1), 7);
    // Zero has two codes, and a move to it stores 0. Code 4 survives in DT2 above because loading
    // does not write the displayed value back.
    moveSlider(*dt1, 0);
    EXPECT_EQ(stored(0, P::DT1), 0);

    // A pasted code beyond the table is clamped before it is shown.
    clipboard.setText("FM_OPERATOR:31,0,0,7,0,0,0,1,9,-1");
    // The paste is triggered directly, without a menu. The ninth value in the text is the detune
    // code 9, which is limited to 7 and so shows as -3 on the signed scale.
    form->findChild<FMOperatorTable*>("op3Table")->pasteOperatorPressed(2);
    EXPECT_EQ(slider(*table(*form, 3), "dtSlider")->value(), -3);
    EXPECT_EQ(stored(0, P::DT3), 7);

    // The display follows the configuration; the codes do not change.
    config->setShowFMDetuneAsSigned(false);
    // The window has to be told after the flag changes. DT3 keeps code 7 throughout; its slider
    // merely goes from -3 to 7.
    form->updateConfigurationForDisplay();
    EXPECT_EQ(dt1->value(), 0);
    EXPECT_EQ(slider(*table(*form, 3), "dtSlider")->value(), 7);
    EXPECT_EQ(stored(0, P::DT3), 7);
}

TEST_F(FMFormTest, AlgorithmDiagramFollowsTheSliderAndLoads)
{
    auto form = open(0);
    auto* view = child<QGraphicsView>(*form, "alGraphicsView");
    LabeledSlider* al = slider(*form, "alSlider");
    // If the slider already stands at 0 no key is pressed, and the count then checks the diagram
    // drawn by the load.
    moveSlider(*al, 0);
    // The number of scene items serves as a fingerprint of the diagram: 12 for algorithm 0 and 17
    // for algorithm 7. A change to how the diagram is composed has to update these counts here and
    // after the reload.
    EXPECT_EQ(view->scene()->items().size(), 12);
    moveSlider(*al, 7);
    EXPECT_EQ(view->scene()->items().size(), 17);
    EXPECT_EQ(stored(0, P::AL), 7);

    // Another window changes the algorithm: the reload redraws but writes nothing.
    Heard heard(*form);
    const int env = fm(0)->getEnvelopeNumber();
    // The window was opened unmanaged, so nothing relays this change. The direct call below plays
    // the part of the notification.
    core->setEnvelopeFMParameter(env, P::AL, 0);
    form->onEnvelopeParameterChanged(env);
    EXPECT_EQ(al->value(), 0);
    EXPECT_EQ(view->scene()->items().size(), 12);
    EXPECT_TRUE(heard.take().isEmpty());
    form->onEnvelopeParameterChanged(env + 1);  // not the one shown
    EXPECT_EQ(al->value(), 0);

    // Without a palette nothing is drawn.
    InstrumentEditorFMForm bare(0);
    // Built by hand because open() hands over a palette. The configuration is empty here as well,
    // so both loading and showing have to cope without either.
    bare.setContext({core, {}, nullptr});
    bare.show();
    EXPECT_TRUE(child<QGraphicsView>(bare, "alGraphicsView")->scene()->items().isEmpty());
}

TEST_F(FMFormTest, OperatorSwitchesAndSSGEG)
{
    auto form = open(0);
    Heard heard(*form);
    const int env = fm(0)->getEnvelopeNumber();
    // The third table stands for core operator 2. Its neighbour, operator 1, is checked to show
    // that the click did not spill over.
    clickTitle(*child<QGroupBox>(*table(*form, 3), "groupBox"));
    EXPECT_FALSE(fm(0)->getOperatorEnabled(2));
    EXPECT_TRUE(fm(0)->getOperatorEnabled(1));
    EXPECT_EQ(heard.take(), QStringList({QString("envelope %1 0").arg(env), "modified"}));

    FMOperatorTable* op2 = table(*form, 2);
    click(*child<QCheckBox>(*op2, "ssgegCheckBox"));
    // Ticking the box stores the slider's position, here 0, while -1 is the stored form of a
    // switched-off SSGEG. The two must stay distinct, as 0 is a valid setting.
    EXPECT_EQ(stored(0, P::SSGEG2), 0);
    moveSlider(*slider(*op2, "ssgegSlider"), 3);
    EXPECT_EQ(stored(0, P::SSGEG2), 3);
    click(*child<QCheckBox>(*op2, "ssgegCheckBox"));
    EXPECT_EQ(stored(0, P::SSGEG2), -1);
    // Five edits since the last take(): one for ticking the box, three for the slider steps 0 to 1
    // to 2 to 3, and one for unticking.
    EXPECT_EQ(heard.take().count("modified"), 5);
}

TEST_F(FMFormTest, ChoosingAnotherEnvelopeRebindsAndRefreshesEveryUsersLine)
{
    // Instrument 20 appears as 14 in the users lines, which are in hex. It and instrument 10 share
    // envelope 5 before either window opens.
    core->addInstrument(20, InstrumentType::FM, "pad");
    core->setInstrumentFMEnvelope(20, 5);
    core->setEnvelopeFMParameter(5, P::FB, 4);
    core->setEnvelopeFMParameter(5, P::AR3, 12);
    core->setInstrumentFMEnvelope(10, 5);
    // Both windows are managed, since the manager is what carries the change from one to the
    // other.
    auto form = open(0, true);
    auto other = open(10, true);
    const int oldEnv = fm(0)->getEnvelopeNumber();
    ASSERT_EQ(child<QLineEdit>(*other, "envUsersLineEdit")->text(), "0A,14");

    Heard heard(*form);
    auto* box = child<QSpinBox>(*form, "envNumSpinBox");
    // Selecting everything makes the typed digit replace the old number. The steps of setSpin()
    // are spelled out here so that the binding can be checked between the digit and Return.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_5);
    EXPECT_EQ(fm(0)->getEnvelopeNumber(), oldEnv) << "reported once, when editing finishes";
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(fm(0)->getEnvelopeNumber(), 5);
    EXPECT_EQ(heard.take(), QStringList({"envelopeNumber", "modified"}));
    EXPECT_EQ(slider(*form, "fbSlider")->value(), 4);
    EXPECT_EQ(slider(*table(*form, 3), "arSlider")->value(), 12);
    EXPECT_EQ(child<QLineEdit>(*form, "envUsersLineEdit")->text(), "00,0A,14");
    EXPECT_EQ(child<QLineEdit>(*other, "envUsersLineEdit")->text(), "00,0A,14") << "the other window refreshed";
    EXPECT_EQ(stored(0, P::FB), 4) << "the load wrote nothing back";
}

TEST_F(FMFormTest, EnvelopeResetSwitchesAreTheInstruments)
{
    auto form = open(0);
    // The reset boxes sit on the second tab, which has to be in front before a simulated click can
    // hit them.
    showTab(*form, 1);
    Heard heard(*form);
    click(*child<QCheckBox>(*form, "envResetOp2CheckBox"));
    EXPECT_TRUE(fm(0)->getEnvelopeResetEnabled(FMOperatorTarget::OP2));
    EXPECT_FALSE(fm(0)->getEnvelopeResetEnabled(FMOperatorTarget::ALL));
    // The switch is stored with the instrument and not in the shared envelope, so no envelope
    // signal accompanies modified. Other instruments on the same envelope need no reload.
    EXPECT_EQ(heard.take(), QStringList({"modified"}));
    click(*child<QCheckBox>(*form, "envResetCheckBox"));
    EXPECT_TRUE(fm(0)->getEnvelopeResetEnabled(FMOperatorTarget::ALL));
    EXPECT_EQ(child<QCheckBox>(*form, "envResetCheckBox")->text(), "Reset envelope before key on");

    // A second window is not connected to the first, so a ticked box here can come only from the
    // stored instrument.
    auto again = open(0);
    EXPECT_TRUE(child<QCheckBox>(*again, "envResetOp2CheckBox")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*again, "envResetOp1CheckBox")->isChecked());
}

TEST_F(FMFormTest, RenumberedWindowEditsTheNewNumber)
{
    auto form = open(0);
    // Renumbering redirects later edits but does not reload, so the title keeps the old number and
    // name.
    form->setInstrumentNumber(10);
    EXPECT_EQ(form->windowTitle(), "00: lead") << "no new title";
    EXPECT_EQ(form->getInstrumentNumber(), 10);
    showTab(*form, 1);
    click(*child<QCheckBox>(*form, "envResetOp4CheckBox"));
    EXPECT_TRUE(fm(10)->getEnvelopeResetEnabled(FMOperatorTarget::OP4));
    EXPECT_FALSE(fm(0)->getEnvelopeResetEnabled(FMOperatorTarget::OP4));
}

TEST_F(FMFormTest, NoteKeysPlayOnceAndEscapeHides)
{
    auto form = open(0);
    // The spies are attached before the first key press, otherwise the single key-on would be
    // missed.
    QSignalSpy on(form.get(), &InstrumentEditorFMForm::jamKeyOnEvent);
    QSignalSpy off(form.get(), &InstrumentEditorFMForm::jamKeyOffEvent);
    QTest::keyPress(form.get(), Qt::Key_Z);
    // The last argument marks the event as an auto-repeat, as sent while a key is held. A repeat
    // must not start the note again, so two of them still leave one key-on.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z", true);
    QApplication::sendEvent(form.get(), &repeat);
    QApplication::sendEvent(form.get(), &repeat);
    QTest::keyRelease(form.get(), Qt::Key_Z);
    QTest::keyClick(form.get(), Qt::Key_F9);  // no key of the layout
    EXPECT_EQ(on.count(), 1);
    EXPECT_EQ(off.count(), 1);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(on.count(), 1);
}

// The envelope tab as a person sees it: graphs drawn, the diagram drawn, the users line.
TEST_F(FMFormTest, EnvelopeTabImage)
{
    const int env = fm(0)->getEnvelopeNumber();
    core->setEnvelopeFMParameter(env, P::AL, 4);
    core->setEnvelopeFMParameter(env, P::SSGEG2, 2);
    auto form = open(0);
    // Lets pending layout and paint work finish before the picture is taken.
    QApplication::processEvents();
    const QImage image(gui_test::saveGrab(*form, "fm_form_envelope_tab"));
    ASSERT_FALSE(image.isNull());
    auto* frame = table(*form, 1)->findChild<QFrame*>("envFrame");
    // The grab covers the whole form, so the frame's corner is translated into form coordinates.
    // Searching the crop alone keeps the same colour in another operator's graph from satisfying
    // the check.
    const QRect graph(frame->mapTo(form.get(), QPoint(0, 0)), frame->size());
    EXPECT_TRUE(containsColor(image.copy(graph), palette->fmEnvelopeLine)) << "operator 1's graph";
    auto* view = child<QGraphicsView>(*form, "alGraphicsView");
    const QRect diagram(view->mapTo(form.get(), QPoint(0, 0)), view->size());
    EXPECT_TRUE(containsColor(image.copy(diagram), palette->fmAlgorithmLine)) << "the algorithm diagram";
    EXPECT_EQ(child<QLineEdit>(*form, "envUsersLineEdit")->text(), "00");
    EXPECT_TRUE(child<QLineEdit>(*form, "envUsersLineEdit")->isVisible());
}
