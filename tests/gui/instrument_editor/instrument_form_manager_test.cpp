#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include "gui/support/gui_test_support.hpp"

namespace
{
// The manager over bare windows (the FM stand-in notes its slot calls; the ADPCM and
// drum-kit windows answer in their own tests, over a controller).
class InstrumentFormManagerTest : public ::testing::Test
{
protected:
    InstrumentFormManager manager;

    template <typename Form>
    std::shared_ptr<Form> add(int number, SoundSource source, InstrumentType type)
    {
        auto form = std::make_shared<Form>(number);
        manager.add(number, form, source, type);
        return form;
    }
    std::shared_ptr<InstrumentEditorFMForm> addFM(int n)
    {
        return add<InstrumentEditorFMForm>(n, SoundSource::FM, InstrumentType::FM);
    }
    std::shared_ptr<InstrumentEditorSSGForm> addSSG(int n)
    {
        return add<InstrumentEditorSSGForm>(n, SoundSource::SSG, InstrumentType::SSG);
    }
    std::shared_ptr<InstrumentEditorADPCMForm> addADPCM(int n)
    {
        return add<InstrumentEditorADPCMForm>(n, SoundSource::ADPCM, InstrumentType::ADPCM);
    }
    std::shared_ptr<InstrumentEditorDrumkitForm> addKit(int n)
    {
        return add<InstrumentEditorDrumkitForm>(n, SoundSource::ADPCM, InstrumentType::DRUMKIT);
    }
    template <typename Form>
    static QStringList take(Form& form)
    {
        QStringList calls = form.standInCalls;
        form.standInCalls.clear();
        return calls;
    }
};
}  // namespace

TEST_F(InstrumentFormManagerTest, AddKeepsTheFirstFormAndShowFormShowsIt)
{
    auto first = addFM(3);
    std::weak_ptr<InstrumentEditorFMForm> second = addFM(3);
    EXPECT_EQ(manager.getForm(3), first);
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(first->property("Source").toInt(), 1);
    EXPECT_EQ(first->property("Type").toInt(), 0);
    EXPECT_EQ(manager.getFormSource(3), SoundSource::FM);
    EXPECT_EQ(manager.getFormType(3), InstrumentType::FM);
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
    manager.clearAll();
    EXPECT_EQ(manager.getForm(3), nullptr);
}

TEST_F(InstrumentFormManagerTest, ActiveFormNumberIsNoneUnderADialog)
{
    auto fm = addFM(5);
    manager.showForm(5);
    fm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fm.get()));
    EXPECT_EQ(manager.getActiveFormNumber(), 5);
    QDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(manager.getActiveFormNumber(), -1);
}

TEST_F(InstrumentFormManagerTest, RemoveDropsTheFormAndRefreshesEveryUsersLine)
{
    auto fm = addFM(0);
    std::weak_ptr<InstrumentEditorSSGForm> ssg = addSSG(1);
    auto adpcm = addADPCM(2);
    auto kit = addKit(3);
    manager.remove(1);
    EXPECT_TRUE(ssg.expired());
    EXPECT_EQ(take(*fm),
              QStringList({"onEnvelopeNumberChanged", "onLFONumberChanged", "onOperatorSequenceNumberChanged",
                           "onArpeggioNumberChanged", "onPitchNumberChanged", "onPanNumberChanged"}));
    manager.remove(9);  // no form: the users lines still refresh
    EXPECT_EQ(take(*fm).size(), 6);
}

TEST_F(InstrumentFormManagerTest, SwapMovesFormsAndRenumbersThem)
{
    auto a = addFM(1);
    auto b = addSSG(2);
    manager.swap(1, 2);
    EXPECT_EQ(manager.getForm(1), b);
    EXPECT_EQ(manager.getForm(2), a);
    EXPECT_EQ(a->getInstrumentNumber(), 2);
    EXPECT_EQ(b->getInstrumentNumber(), 1);

    manager.swap(2, 7);  // only the first has a form
    EXPECT_EQ(manager.getForm(7), a);
    EXPECT_EQ(manager.getForm(2), nullptr);
    EXPECT_EQ(a->getInstrumentNumber(), 7);
    manager.swap(9, 1);  // only the second
    EXPECT_EQ(manager.getForm(9), b);
    EXPECT_EQ(b->getInstrumentNumber(), 9);
    take(*a);
    manager.swap(20, 21);  // neither: the users lines only
    EXPECT_EQ(manager.getForm(20), nullptr);
    EXPECT_EQ(take(*a).size(), 6);
}

TEST_F(InstrumentFormManagerTest, FanOutReachesTheWindowsOfTheRightKind)
{
    auto fm0 = addFM(0);
    auto fm1 = addFM(1);
    auto ssg = addSSG(2);
    auto adpcm = addADPCM(3);
    auto kit = addKit(4);

    QObject::connect(fm0.get(), &InstrumentEditorFMForm::envelopeParameterChanged, &manager,
                     &InstrumentFormManager::onInstrumentFMEnvelopeParameterChanged);
    emit fm0->envelopeParameterChanged(3, 0);
    EXPECT_TRUE(take(*fm0).isEmpty()) << "the sender is not reloaded";
    EXPECT_EQ(take(*fm1), QStringList({"onEnvelopeParameterChanged 3"}));

    manager.onInstrumentFMEnvelopeNumberChanged();
    EXPECT_EQ(take(*fm0).size(), 1);
    EXPECT_EQ(take(*fm1).size(), 1);
    manager.onInstrumentFMOperatorSequenceParameterChanged(FMEnvelopeParameter::TL1, 4, 1);
    EXPECT_EQ(take(*fm0), QStringList({"onOperatorSequenceParameterChanged 7 4"}));
    EXPECT_TRUE(take(*fm1).isEmpty());
    manager.onInstrumentFMPanParameterChanged(2, 0);
    EXPECT_EQ(take(*fm1), QStringList({"onPanParameterChanged 2"}));

    manager.onInstrumentSSGToneNoiseParameterChanged(6, 0);  // the SSG window's answer: its own tests
    // The ADPCM and drum-kit windows' answers: their own tests.
    manager.onInstrumentADPCMEnvelopeParameterChanged(1, 0);
    manager.onInstrumentADPCMSampleParameterChanged(5, 3);
    manager.onInstrumentADPCMSampleMemoryUpdated();
    EXPECT_TRUE(take(*fm0).isEmpty());

    manager.updateByConfiguration();
    EXPECT_EQ(take(*fm0), QStringList({"updateConfigurationForDisplay"}));
}

// Every window's announcements reach the manager once its creator connects it, the pan
// signals included.
TEST_F(InstrumentFormManagerTest, ConnectedWindowsReachEachOtherThroughTheManager)
{
    auto fm0 = addFM(0);
    auto fm1 = addFM(1);
    auto adpcm2 = addADPCM(2);
    auto adpcm3 = addADPCM(3);
    auto kit = addKit(4);
    for (int n : {0, 1, 2, 3, 4})
        manager.connectFormSignals(*manager.getForm(n), manager.getFormType(n));

    emit fm0->panNumberChanged();
    emit fm0->panParameterChanged(6, 0);
    EXPECT_EQ(take(*fm0), QStringList({"onPanNumberChanged"}));
    EXPECT_EQ(take(*fm1), QStringList({"onPanNumberChanged", "onPanParameterChanged 6"}));
    emit adpcm2->panParameterChanged(1, 2);  // the ADPCM and drum-kit answers: their own tests
    emit kit->sampleParameterChanged(9, 4);
    emit fm1->operatorSequenceParameterChanged(FMEnvelopeParameter::AR1, 2, 1);
    EXPECT_EQ(take(*fm0), QStringList({"onOperatorSequenceParameterChanged 2 2"}));
}
