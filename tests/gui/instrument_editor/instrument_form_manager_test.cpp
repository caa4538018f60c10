/*
 * Exercises the registry of instrument editor windows: adding, showing, removing and swapping
 * them, and passing a change announced by one window on to the others. The tests change the
 * controller directly, so an open window keeps stale contents until a manager call refreshes it,
 * and comparing before and after shows the refresh. Parameter notifications carry the sender's
 * instrument number, and that window is left out of the reload. Number notifications carry no
 * sender and refresh the users lines of all FM windows.
 */
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/instrument_editor/format_user_instruments.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/labeled_slider.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
// The manager over real FM and SSG windows on a real controller, and over bare ADPCM and
// drum-kit windows (their answers over a controller: the tests of those windows).
class InstrumentFormManagerTest : public ::testing::Test
{
protected:
    // The same object goes to the controller and into the context of each FM window, so a test can
    // change a setting for both in one place.
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;
    InstrumentFormManager manager;

    // Instrument 9 is the outsider: it gets no window here, so binding it to a property changes
    // who uses that property without a window announcing it.
    void SetUp() override
    {
        core = controller_test::makeQuietController(config);
        core->addInstrument(9, InstrumentType::FM, "other");
    }

    // Returns the form built here, not the one the manager holds. If the number is already taken,
    // the manager keeps its earlier form and the returned pointer is the only owner of the new
    // one.
    template <typename Form>
    std::shared_ptr<Form> add(int number, SoundSource source, InstrumentType type)
    {
        auto form = std::make_shared<Form>(number);
        manager.add(number, form, source, type);
        return form;
    }
    /// A real FM window, opened as the main window opens it.
    std::shared_ptr<InstrumentEditorFMForm> addFM(int n)
    {
        // An instrument that already exists is left alone, so a test can bind its properties first
        // and open the window on them afterwards.
        if (!core->getInstrument(n)) core->addInstrument(n, InstrumentType::FM, "fm");
        auto form = std::make_shared<InstrumentEditorFMForm>(n);
        form->setContext({core, config, std::make_shared<ColorPalette>()});
        manager.add(n, form, SoundSource::FM, InstrumentType::FM);
        return form;
    }
    // Unlike addFM, this and the two helpers below neither add an instrument to the controller nor
    // set a context.
    std::shared_ptr<InstrumentEditorSSGForm> addSSG(int n)
    {
        return add<InstrumentEditorSSGForm>(n, SoundSource::SSG, InstrumentType::SSG);
    }
    std::shared_ptr<InstrumentEditorADPCMForm> addADPCM(int n)
    {
        return add<InstrumentEditorADPCMForm>(n, SoundSource::ADPCM, InstrumentType::ADPCM);
    }
    // A drum kit shares the ADPCM source; only the instrument type tells the two apart.
    std::shared_ptr<InstrumentEditorDrumkitForm> addKit(int n)
    {
        return add<InstrumentEditorDrumkitForm>(n, SoundSource::ADPCM, InstrumentType::DRUMKIT);
    }
    // The name must belong to a spin box inside the form, since findChild gives null otherwise.
    static int spin(QWidget& form, const char* name) { return form.findChild<QSpinBox*>(name)->value(); }
    static QString line(QWidget& form, const char* name) { return form.findChild<QLineEdit*>(name)->text(); }
    // The order of the names must match the list that bindOtherToShown returns, because the two
    // lists are compared whole.
    static QStringList usersLines(QWidget& form)
    {
        QStringList lines;
        for (const char* name : {"envUsersLineEdit", "lfoUsersLineEdit", "opSeqUsersLineEdit", "arpUsersLineEdit",
                                 "ptUsersLineEdit", "panUsersLineEdit"})
            lines << line(form, name);
        return lines;
    }
    /// Binds instrument 9 to every property the window shows, behind the window's back;
    /// gives the users lines the window should show once refreshed.
    QStringList bindOtherToShown(QWidget& form)
    {
        const auto all = FMOperatorTarget::ALL;
        // The numbers are read from the window's own spin boxes, so the binding hits whatever the
        // window shows at that moment. The envelope has no switch here; the other five properties
        // are also enabled, because a number alone does not make an instrument a user.
        core->setInstrumentFMEnvelope(9, spin(form, "envNumSpinBox"));
        core->setInstrumentFMLFO(9, spin(form, "lfoNumSpinBox"));
        core->setInstrumentFMLFOEnabled(9, true);
        core->setInstrumentFMOperatorSequence(9, FMEnvelopeParameter::AL, spin(form, "opSeqNumSpinBox"));
        core->setInstrumentFMOperatorSequenceEnabled(9, FMEnvelopeParameter::AL, true);
        core->setInstrumentFMArpeggio(9, all, spin(form, "arpNumSpinBox"));
        core->setInstrumentFMArpeggioEnabled(9, all, true);
        core->setInstrumentFMPitch(9, all, spin(form, "ptNumSpinBox"));
        core->setInstrumentFMPitchEnabled(9, all, true);
        core->setInstrumentFMPan(9, spin(form, "panNumSpinBox"));
        core->setInstrumentFMPanEnabled(9, true);
        // Asked from the controller after the binding, so these are the current users, while the
        // window still shows the old ones.
        return {formatUserInstruments(core->getEnvelopeFMUsers(spin(form, "envNumSpinBox"))),
                formatUserInstruments(core->getLFOFMUsers(spin(form, "lfoNumSpinBox"))),
                formatUserInstruments(
                    core->getOperatorSequenceFMUsers(FMEnvelopeParameter::AL, spin(form, "opSeqNumSpinBox"))),
                formatUserInstruments(core->getArpeggioFMUsers(spin(form, "arpNumSpinBox"))),
                formatUserInstruments(core->getPitchFMUsers(spin(form, "ptNumSpinBox"))),
                formatUserInstruments(core->getPanFMUsers(spin(form, "panNumSpinBox")))};
    }
};
}  // namespace

TEST_F(InstrumentFormManagerTest, AddKeepsTheFirstFormAndShowFormShowsIt)
{
    auto first = addFM(3);
    // Held only weakly: once the manager refuses the second form for number 3, nothing owns it and
    // it is destroyed.
    std::weak_ptr<InstrumentEditorFMForm> second = addFM(3);
    EXPECT_EQ(manager.getForm(3), first);
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(first->property("Source").toInt(), 1);
    EXPECT_EQ(first->property("Type").toInt(), 0);
    EXPECT_EQ(manager.getFormSource(3), SoundSource::FM);
    EXPECT_EQ(manager.getFormType(3), InstrumentType::FM);
    // The lookups differ for a number without a form: the source throws, while getForm gives null.
    EXPECT_THROW(manager.getFormSource(4), std::out_of_range);
    EXPECT_EQ(manager.getForm(4), nullptr);

    manager.showForm(4);  // nothing
    EXPECT_FALSE(first->isVisible());
    manager.showForm(3);
    EXPECT_TRUE(first->isVisible());
    manager.showForm(3);  // already shown: activated
    EXPECT_TRUE(first->isVisible());
    manager.closeAll();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(manager.getForm(3), first) << "closing only hides";
    // The local pointer still keeps the window alive, so the null below comes from the emptied
    // registry and not from a destroyed window.
    manager.clearAll();
    EXPECT_EQ(manager.getForm(3), nullptr);
}

TEST_F(InstrumentFormManagerTest, ActiveFormNumberIsNoneUnderADialog)
{
    auto fm = addFM(5);
    manager.showForm(5);
    fm->activateWindow();
    // The window system activates a window with a delay, so the number is asked for only once that
    // has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fm.get()));
    EXPECT_EQ(manager.getActiveFormNumber(), 5);
    QDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The FM window is still open, but the active window is now the dialog, which belongs to no
    // instrument.
    EXPECT_EQ(manager.getActiveFormNumber(), -1);
}

TEST_F(InstrumentFormManagerTest, RemoveDropsTheFormAndRefreshesEveryUsersLine)
{
    auto fm = addFM(0);
    // Held weakly so that the manager is the only owner and removal really destroys the window.
    std::weak_ptr<InstrumentEditorSSGForm> ssg = addSSG(1);
    auto adpcm = addADPCM(2);
    auto kit = addKit(3);
    const QStringList refreshed = bindOtherToShown(*fm);
    // Makes sure the lines are still stale; if they already matched, the check after the removal
    // would prove nothing.
    ASSERT_NE(usersLines(*fm), refreshed);
    manager.remove(1);
    EXPECT_TRUE(ssg.expired());
    EXPECT_EQ(usersLines(*fm), refreshed) << "all six users lines of the FM window";
    // Instrument 0 shows the same pan number, but pan was enabled only for 9, so 9 stands alone.
    EXPECT_EQ(line(*fm, "panUsersLineEdit"), "09");
    manager.remove(9);  // no form: the users lines still refresh
}

TEST_F(InstrumentFormManagerTest, SwapMovesFormsAndRenumbersThem)
{
    auto a = addFM(1);
    auto b = addSSG(2);
    // Each form must change both its place in the registry and the number it carries; otherwise
    // its later announcements would name the wrong instrument.
    manager.swap(1, 2);
    EXPECT_EQ(manager.getForm(1), b);
    EXPECT_EQ(manager.getForm(2), a);
    EXPECT_EQ(a->getInstrumentNumber(), 2);
    EXPECT_EQ(b->getInstrumentNumber(), 1);

    // With one side empty the swap becomes a move, and the number left behind has no form.
    manager.swap(2, 7);  // only the first has a form
    EXPECT_EQ(manager.getForm(7), a);
    EXPECT_EQ(manager.getForm(2), nullptr);
    EXPECT_EQ(a->getInstrumentNumber(), 7);
    manager.swap(9, 1);  // only the second
    EXPECT_EQ(manager.getForm(9), b);
    EXPECT_EQ(b->getInstrumentNumber(), 9);
    const QStringList refreshed = bindOtherToShown(*a);
    ASSERT_NE(usersLines(*a), refreshed);
    // The window, now at 7, takes no part in this swap, yet its lines must follow, since users
    // lines list instrument numbers and a swap changes those.
    manager.swap(20, 21);  // neither: the users lines only
    EXPECT_EQ(manager.getForm(20), nullptr);
    EXPECT_EQ(usersLines(*a), refreshed);
}

TEST_F(InstrumentFormManagerTest, FanOutReachesTheWindowsOfTheRightKind)
{
    // Bound before the windows open, so that both load envelope 3 from the start.
    for (int n : {0, 1}) {  // both FM windows show envelope 3
        core->addInstrument(n, InstrumentType::FM, "fm");
        core->setInstrumentFMEnvelope(n, 3);
    }
    auto fm0 = addFM(0);
    auto fm1 = addFM(1);
    auto ssg = addSSG(2);
    auto adpcm = addADPCM(3);
    auto kit = addKit(4);

    // Envelope 3's FB changes behind the windows' backs.
    ASSERT_EQ(spin(*fm1, "envNumSpinBox"), 3);
    const auto fb = [](QWidget& form) { return form.findChild<LabeledSlider*>("fbSlider")->value(); };
    core->setEnvelopeFMParameter(3, FMEnvelopeParameter::FB, 5);
    QObject::connect(fm0.get(), &InstrumentEditorFMForm::envelopeParameterChanged, &manager,
                     &InstrumentFormManager::onInstrumentFMEnvelopeParameterChanged);
    // The 0 names window 0 as the sender. In normal use the sender already shows the value it
    // announces; here the controller was changed without it, so its FB staying at 0 shows that it
    // was skipped.
    emit fm0->envelopeParameterChanged(3, 0);
    EXPECT_EQ(fb(*fm0), 0) << "the sender is not reloaded";
    EXPECT_EQ(fb(*fm1), 5);

    // Both instruments are on envelope 3, hence 00,01 in each window, the one that made the change
    // included.
    manager.onInstrumentFMEnvelopeNumberChanged();
    EXPECT_EQ(line(*fm0, "envUsersLineEdit"), "00,01");
    EXPECT_EQ(line(*fm1, "envUsersLineEdit"), "00,01");

    // Operator sequence AL of the number window 0 shows: one unit added to it.
    const int opSeq = spin(*fm0, "opSeqNumSpinBox");
    // Changes the controller only. The editor keeps its old length until a matching notification
    // reloads it.
    core->addOperatorSequenceFMSequenceData(FMEnvelopeParameter::AL, opSeq, 4);
    auto* opSeqEditor0 = fm0->findChild<VisualizedInstrumentMacroEditor*>("opSeqEditor");
    const int before = opSeqEditor0->getSequenceLength();
    // The three calls vary one thing at a time. TL1 from sender 1 fails on the parameter, AL from
    // sender 0 fails on the sender, and AL from sender 1 meets both conditions, so only then does
    // the length grow by one.
    manager.onInstrumentFMOperatorSequenceParameterChanged(FMEnvelopeParameter::TL1, opSeq, 1);
    EXPECT_EQ(opSeqEditor0->getSequenceLength(), before) << "another parameter";
    manager.onInstrumentFMOperatorSequenceParameterChanged(FMEnvelopeParameter::AL, opSeq, 0);
    EXPECT_EQ(opSeqEditor0->getSequenceLength(), before) << "the sender";
    manager.onInstrumentFMOperatorSequenceParameterChanged(FMEnvelopeParameter::AL, opSeq, 1);
    EXPECT_EQ(opSeqEditor0->getSequenceLength(), before + 1);
    const int pan = spin(*fm1, "panNumSpinBox");
    core->addPanFMSequenceData(pan, 1);
    auto* panEditor1 = fm1->findChild<VisualizedInstrumentMacroEditor*>("panEditor");
    const int panBefore = panEditor1->getSequenceLength();
    // The same with the roles turned round: window 0 is the sender, so window 1 reloads.
    manager.onInstrumentFMPanParameterChanged(pan, 0);
    EXPECT_EQ(panEditor1->getSequenceLength(), panBefore + 1);

    // No check follows this call or the three below; they pass as long as they return normally
    // with windows of each kind open.
    manager.onInstrumentSSGToneNoiseParameterChanged(6, 0);  // the SSG window's answer: its own tests
    // The ADPCM and drum-kit windows' answers: their own tests.
    manager.onInstrumentADPCMEnvelopeParameterChanged(1, 0);
    manager.onInstrumentADPCMPanNumberChanged();
    manager.onInstrumentADPCMSampleParameterChanged(5, 3);
    manager.onInstrumentADPCMSampleMemoryUpdated();

    config->setShowFMDetuneAsSigned(true);
    manager.updateByConfiguration();
    // A minimum of -3 belongs to the signed display, so it shows that the open window took over
    // the new setting.
    EXPECT_EQ(fm0->findChild<LabeledSlider*>("dtSlider")->minimum(), -3) << "the detune display follows";
}

// Every window's announcements reach the manager once its creator connects it, the pan
// signals included.
TEST_F(InstrumentFormManagerTest, ConnectedWindowsReachEachOtherThroughTheManager)
{
    for (int n : {0, 1}) {  // both on pan 6 and on operator sequence AL 2
        core->addInstrument(n, InstrumentType::FM, "fm");
        core->setInstrumentFMPan(n, 6);
        core->setInstrumentFMOperatorSequence(n, FMEnvelopeParameter::AL, 2);
    }
    auto fm0 = addFM(0);
    auto fm1 = addFM(1);
    auto adpcm2 = addADPCM(2);
    auto adpcm3 = addADPCM(3);
    auto kit = addKit(4);
    // Must come after the windows are added, as both the form and its type are looked up in the
    // manager.
    for (int n : {0, 1, 2, 3, 4})
        manager.connectFormSignals(*manager.getForm(n), manager.getFormType(n));

    const int pan = 6;
    ASSERT_EQ(spin(*fm0, "panNumSpinBox"), pan);
    // Instruments 0 and 1 have pan number 6 but never enable it, so 9 is the only user that the
    // lines below may list.
    core->setInstrumentFMPan(9, pan);
    core->setInstrumentFMPanEnabled(9, true);
    core->addPanFMSequenceData(pan, 1);
    auto* panEditor0 = fm0->findChild<VisualizedInstrumentMacroEditor*>("panEditor");
    auto* panEditor1 = fm1->findChild<VisualizedInstrumentMacroEditor*>("panEditor");
    const int panBefore = panEditor1->getSequenceLength();
    // The two signals do different work. The number change refreshes the users lines in both
    // windows, sender included, and the parameter change reloads the sequence everywhere but in
    // window 0.
    emit fm0->panNumberChanged();
    emit fm0->panParameterChanged(pan, 0);
    EXPECT_EQ(line(*fm0, "panUsersLineEdit"), "09");
    EXPECT_EQ(line(*fm1, "panUsersLineEdit"), "09");
    EXPECT_EQ(panEditor0->getSequenceLength(), panBefore) << "the sender is not reloaded";
    EXPECT_EQ(panEditor1->getSequenceLength(), panBefore + 1);
    emit adpcm2->panParameterChanged(1, 2);  // the ADPCM and drum-kit answers: their own tests
    emit kit->sampleParameterChanged(9, 4);
    const int opSeq = 2;
    ASSERT_EQ(spin(*fm0, "opSeqNumSpinBox"), opSeq);
    core->addOperatorSequenceFMSequenceData(FMEnvelopeParameter::AL, opSeq, 4);
    auto* opSeqEditor0 = fm0->findChild<VisualizedInstrumentMacroEditor*>("opSeqEditor");
    const int before = opSeqEditor0->getSequenceLength();
    // Sent by window 1 this time, so window 0 reloads, which shows that the connections work in
    // both directions.
    emit fm1->operatorSequenceParameterChanged(FMEnvelopeParameter::AL, opSeq, 1);
    EXPECT_EQ(opSeqEditor0->getSequenceLength(), before + 1);
}
