/*
 * Exercises the LFO, operator sequence, arpeggio, pitch and panning pages of the FM window, and
 * how two windows keep in step. The tests bind numbered settings in the core, open a window, bring
 * the page to the front and then edit through its widgets. They separate two kinds of change:
 * choosing or switching a binding sends a number signal, while editing the bound data sends a
 * parameter signal. Changing a selector merely shows another binding and must write nothing. With
 * the manager involved, an edit in one window reloads the other without an echo.
 */
#include <QImage>
#include <QMenu>
#include <QToolButton>
#include "gui/instrument_editor_fm/fm_form_fixture.hpp"
#include "instrument/sequence_type.hpp"

using namespace fm_form_test;
using P = FMEnvelopeParameter;

namespace
{
// Presses the editor's own button, so the new column is stored and announced like a user's edit.
void addColumn(VisualizedInstrumentMacroEditor& editor)
{
    QTest::mouseClick(editor.findChild<QToolButton*>("colIncrToolButton"), Qt::LeftButton);
}
/// Clicks the cell of `value` in column `col` (the editor shows its top row first).
void clickCell(VisualizedInstrumentMacroEditor& editor, int col, int value)
{
    // Rows are counted from the top, so the value is subtracted from the upper row: with 3 at the
    // top, value 2 lies in row 1. The value must be among the rows shown.
    QTest::mouseClick(editor.panel(), Qt::LeftButton, {}, editor.cellRect(col, editor.getUpperRow() - value).center());
}
}  // namespace

TEST_F(FMFormTest, LFOPageLoadsAndEditsTheBoundLFO)
{
    core->setInstrumentFMLFO(0, 2);
    core->setLFOFMParameter(2, LFOFMParameter::FREQ, 5);
    core->setLFOFMParameter(2, LFOFMParameter::AMS, 3);
    core->setLFOFMParameter(2, LFOFMParameter::AM2, 1);
    // LFO 3 gets a value of its own now, so that rebinding to it later gives a visible difference.
    core->setLFOFMParameter(3, LFOFMParameter::PMS, 6);
    auto form = open(0);
    showTab(*form, 1);
    auto* group = child<QGroupBox>(*form, "lfoGroupBox");
    // Being bound to an LFO and using it are separate. The page shows the values of LFO 2 but
    // keeps the sliders disabled until the group is checked.
    EXPECT_FALSE(group->isChecked()) << "the instrument does not use its LFO";
    EXPECT_FALSE(slider(*form, "lfoFreqSlider")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(*form, "lfoNumSpinBox")->value(), 2);
    EXPECT_EQ(slider(*form, "lfoFreqSlider")->value(), 5);
    EXPECT_TRUE(child<QCheckBox>(*form, "amOp2CheckBox")->isChecked());

    Heard heard(*form);
    clickTitle(*group);
    EXPECT_TRUE(fm(0)->getLFOEnabled());
    // Switching the LFO on is reported as a number change and not as a parameter change: the LFO's
    // data stay the same, while its list of users changes.
    EXPECT_EQ(heard.take(), QStringList({"lfoNumber", "modified"}));
    EXPECT_EQ(child<QLineEdit>(*form, "lfoUsersLineEdit")->text(), "00");

    click(*child<QCheckBox>(*form, "amOp3CheckBox"));
    EXPECT_EQ(fm(0)->getLFOParameter(LFOFMParameter::AM3), 1);
    // The first figure is the LFO that was edited, which lets windows bound to a different one
    // ignore the signal.
    EXPECT_EQ(heard.take(), QStringList({"lfo 2 0", "modified"}));
    click(*child<QCheckBox>(*form, "amOp3CheckBox"));
    EXPECT_EQ(fm(0)->getLFOParameter(LFOFMParameter::AM3), 0);
    heard.take();

    moveSlider(*slider(*form, "amsSlider"), 4);  // one step up from 3
    EXPECT_EQ(slider(*form, "amsSlider")->value(), 3);
    EXPECT_TRUE(heard.take().isEmpty()) << "nothing changed, nothing written";
    moveSlider(*slider(*form, "pmsSlider"), 4);
    EXPECT_EQ(fm(0)->getLFOParameter(LFOFMParameter::PMS), 4);
    setSpin(*child<QSpinBox>(*form, "lfoStartSpinBox"), 42);
    EXPECT_EQ(fm(0)->getLFOParameter(LFOFMParameter::COUNT), 42);

    // Another LFO: bound and shown; LFO 2 keeps its values.
    heard.take();
    setSpin(*child<QSpinBox>(*form, "lfoNumSpinBox"), 3);
    EXPECT_EQ(fm(0)->getLFONumber(), 3);
    EXPECT_EQ(slider(*form, "pmsSlider")->value(), 6);
    EXPECT_EQ(heard.take(), QStringList({"lfoNumber", "modified"}));
    // Instrument 0 now reads LFO 3, so instrument 10 is bound to LFO 2 to look at its values. The
    // 4 is what the PMS slider stored before the switch.
    core->setInstrumentFMLFO(10, 2);
    EXPECT_EQ(fm(10)->getLFOParameter(LFOFMParameter::PMS), 4) << "LFO 2 unchanged";
}

TEST_F(FMFormTest, OperatorSequenceSelectorFollowsTheParameter)
{
    // Bound and enabled before the window opens, while the page starts on AL. The 9 and the
    // checked group can therefore appear only once KS1 is chosen.
    core->setInstrumentFMOperatorSequence(0, P::KS1, 9);
    core->setInstrumentFMOperatorSequenceEnabled(0, P::KS1, true);
    auto form = open(0);
    showTab(*form, 1);
    auto* selector = child<QComboBox>(*form, "opSeqTypeComboBox");
    // Each entry carries its parameter number as data. The list runs from AL at 0 to DT4 at 37,
    // with DT1 at 2 + 8 = 10.
    ASSERT_EQ(selector->count(), 38);
    EXPECT_EQ(selector->itemText(0), "AL");
    EXPECT_EQ(selector->itemData(10).toInt(), 10);
    EXPECT_EQ(selector->itemText(10), "DT1");
    EXPECT_EQ(selector->itemText(37), "DT4");
    auto* editor = child<VisualizedInstrumentMacroEditor>(*form, "opSeqEditor");
    EXPECT_EQ(editor->getRowCountShown(), 8);

    // Gets there from AL in seven key steps, loading each parameter on the way. The editor shows
    // 16 rows, 15 down to 0, although TL itself takes values as high as 99.
    choose(*selector, "TL1");
    EXPECT_EQ(editor->getRowCountShown(), 16);
    EXPECT_EQ(editor->getUpperRow(), 15);
    Heard heard(*form);
    // KS1 follows TL1 directly. Its range is 0 to 3, so the editor has to shrink to four rows; the
    // old 16 would offer values that do not exist.
    choose(*selector, "KS1");
    EXPECT_TRUE(heard.take().isEmpty()) << "choosing writes nothing";
    EXPECT_EQ(editor->getRowCountShown(), 4);
    EXPECT_EQ(editor->getUpperRow(), 3);
    EXPECT_EQ(child<QSpinBox>(*form, "opSeqNumSpinBox")->value(), 9);
    EXPECT_TRUE(child<QGroupBox>(*form, "opSeqEditGroupBox")->isChecked());

    // An edit stores a unit of KS1's sequence 9 and is announced with the parameter.
    clickCell(*editor, 0, 2);
    EXPECT_EQ(fm(0)->getOperatorSequenceSequence(P::KS1).at(0).data, 2);
    // The 8 is KS1's parameter number, 2 plus its offset 6, and the 9 is the sequence. Both are
    // needed because each parameter has its own set of sequence numbers.
    EXPECT_EQ(heard.take(), QStringList({"opSeq 8 9 0", "modified"}));

    // Unchecking disables KS1 only.
    core->setInstrumentFMOperatorSequenceEnabled(0, P::AR2, true);
    // AR2 was enabled in the core just before, so there is a second enabled parameter that a too
    // broad write would switch off.
    clickTitle(*child<QGroupBox>(*form, "opSeqEditGroupBox"));
    EXPECT_FALSE(fm(0)->getOperatorSequenceEnabled(P::KS1));
    EXPECT_TRUE(fm(0)->getOperatorSequenceEnabled(P::AR2));
    EXPECT_EQ(heard.take(), QStringList({"opSeqNumber", "modified"}));

    // A change for another parameter with the same number does not reload.
    core->setInstrumentFMOperatorSequenceEnabled(0, P::KS1, true);
    // The core has KS1 enabled again while the window still shows it unchecked. That stale check
    // box is the probe: it stays unchecked as long as no reload happens, and turns checked with
    // the matching parameter below.
    form->onOperatorSequenceParameterChanged(P::AR2, 9);
    EXPECT_FALSE(child<QGroupBox>(*form, "opSeqEditGroupBox")->isChecked());
    form->onOperatorSequenceParameterChanged(P::KS1, 9);
    EXPECT_TRUE(child<QGroupBox>(*form, "opSeqEditGroupBox")->isChecked());
    EXPECT_TRUE(heard.take().isEmpty());

    // DT rows are raw codes whatever the detune display.
    config->setShowFMDetuneAsSigned(true);
    form->updateConfigurationForDisplay();
    choose(*selector, "DT2");
    EXPECT_EQ(editor->getRowCountShown(), 8);
    // DT2 has not been enabled so far, and an unchecked group box disables its contents, so the
    // click on the cell would have no effect without this.
    clickTitle(*child<QGroupBox>(*form, "opSeqEditGroupBox"));
    clickCell(*editor, 0, 7);
    // Value 7 is stored as it was clicked, although the detune slider would show the same code as
    // -3 under this setting.
    EXPECT_EQ(fm(0)->getOperatorSequenceSequence(P::DT2).at(0).data, 7);
}

TEST_F(FMFormTest, ArpeggioAndPitchBindPerOperatorTarget)
{
    // The five targets keep separate bindings. All are enabled so that switching off one can be
    // seen to leave the other four alone.
    core->setInstrumentFMArpeggio(0, FMOperatorTarget::OP2, 5);
    for (auto t : {FMOperatorTarget::ALL, FMOperatorTarget::OP1, FMOperatorTarget::OP2, FMOperatorTarget::OP3,
                   FMOperatorTarget::OP4})
        core->setInstrumentFMArpeggioEnabled(0, t, true);
    // Bound but not enabled, so the page is expected to show 7 with its group unchecked.
    core->setInstrumentFMPitch(0, FMOperatorTarget::OP3, 7);
    auto form = open(0);
    showTab(*form, 2);
    Heard heard(*form);
    auto* arpOp = child<QComboBox>(*form, "arpOpComboBox");
    EXPECT_EQ(arpOp->currentText(), "All");
    // The selection passes Op1 on its way from All to Op2. The empty record below therefore covers
    // the stop in between as well.
    choose(*arpOp, "Op2");
    EXPECT_TRUE(heard.take().isEmpty());
    EXPECT_EQ(child<QSpinBox>(*form, "arpNumSpinBox")->value(), 5);
    clickTitle(*child<QGroupBox>(*form, "arpEditGroupBox"));
    EXPECT_FALSE(fm(0)->getArpeggioEnabled(FMOperatorTarget::OP2));
    for (auto t : {FMOperatorTarget::ALL, FMOperatorTarget::OP1, FMOperatorTarget::OP3, FMOperatorTarget::OP4})
        EXPECT_TRUE(fm(0)->getArpeggioEnabled(t)) << static_cast<int>(t);
    EXPECT_EQ(heard.take(), QStringList({"arpNumber", "modified"}));

    // "Fixed" is stored for the shown sequence; the editor names its rows by notes.
    clickTitle(*child<QGroupBox>(*form, "arpEditGroupBox"));
    // The second click on the title turned Op2's arpeggio on again. Its signals are dropped so
    // that the next check sees the type change alone.
    heard.take();
    auto* arpType = child<QComboBox>(*form, "arpTypeComboBox");
    choose(*arpType, "Fixed");
    // The type belongs to the sequence and not to the target, so the signal names sequence 5.
    EXPECT_EQ(fm(0)->getArpeggioType(FMOperatorTarget::OP2), FIXED_SEQUENCE);
    EXPECT_EQ(heard.take(), QStringList({"arp 5 0", "modified"}));
    EXPECT_EQ(child<VisualizedInstrumentMacroEditor>(*form, "arpEditor")->getSequenceType(), FIXED_SEQUENCE);
    // findText() gives -1 for an absent entry: pitch does not offer the fixed type.
    EXPECT_EQ(child<QComboBox>(*form, "ptTypeComboBox")->findText("Fixed"), -1);

    // Pitch: choosing Op3 shows its binding and writes nothing.
    choose(*child<QComboBox>(*form, "ptOpComboBox"), "Op3");
    EXPECT_TRUE(heard.take().isEmpty());
    EXPECT_EQ(child<QSpinBox>(*form, "ptNumSpinBox")->value(), 7);
    EXPECT_FALSE(child<QGroupBox>(*form, "ptEditGroupBox")->isChecked());

    // Typing 1 then 2 binds once, to 12.
    clickTitle(*child<QGroupBox>(*form, "ptEditGroupBox"));
    EXPECT_TRUE(fm(0)->getPitchEnabled(FMOperatorTarget::OP3));
    heard.take();
    setSpin(*child<QSpinBox>(*form, "ptNumSpinBox"), 12);
    EXPECT_EQ(fm(0)->getPitchNumber(FMOperatorTarget::OP3), 12);
    // The number for All stays 0, so the new binding went to Op3 and no further.
    EXPECT_EQ(fm(0)->getPitchNumber(FMOperatorTarget::ALL), 0);
    EXPECT_EQ(heard.take(), QStringList({"ptNumber", "modified"}));
}

TEST_F(FMFormTest, PanPageEditsItsSequence)
{
    auto form = open(0);
    showTab(*form, 3);
    Heard heard(*form);
    // A new instrument does not use panning, so this click turns it on and accounts for the first
    // two signals.
    clickTitle(*child<QGroupBox>(*form, "panEditGroupBox"));
    EXPECT_TRUE(fm(0)->getPanEnabled());
    EXPECT_EQ(child<QLineEdit>(*form, "panUsersLineEdit")->text(), "00");
    auto* editor = child<VisualizedInstrumentMacroEditor>(*form, "panEditor");
    addColumn(*editor);
    // A sequence starts with one unit, so adding one column makes two. The signals of that edit
    // come after the pair compared below.
    EXPECT_EQ(fm(0)->getPanSequence().size(), 2u);
    EXPECT_EQ(heard.take().mid(0, 2), QStringList({"panNumber", "modified"}));
}

// Two FM windows on envelope 3, LFO 4 and operator sequence AR1 6 through the manager: an
// edit reloads the other window, never the sender, and both users lines follow.
TEST_F(FMFormTest, TwoWindowsThroughTheManager)
{
    // Both instruments share every binding before the windows open, so each edit in one concerns
    // the other.
    for (int n : {0, 10}) {
        core->setInstrumentFMEnvelope(n, 3);
        core->setInstrumentFMLFO(n, 4);
        core->setInstrumentFMLFOEnabled(n, true);
        core->setInstrumentFMOperatorSequence(n, P::AR1, 6);
        core->setInstrumentFMOperatorSequenceEnabled(n, P::AR1, true);
    }
    // Opened as managed, since the signals between the two windows run through the manager.
    auto a = open(0, true);
    auto b = open(10, true);

    // Envelope
    moveSlider(*slider(*table(*a, 2), "tlSlider"), 40);
    EXPECT_EQ(slider(*table(*b, 2), "tlSlider")->value(), 40);
    auto* bNumber = child<QSpinBox>(*b, "envNumSpinBox");
    EXPECT_EQ(bNumber->value(), 3);
    // Attached to the receiving window. A reload that set its sliders without suppressing their
    // signals would show up here and could be sent back.
    Heard heardB(*b);
    moveSlider(*slider(*a, "fbSlider"), 2);
    EXPECT_EQ(slider(*b, "fbSlider")->value(), 2);
    EXPECT_TRUE(heardB.take().isEmpty()) << "the reload writes nothing back";

    // LFO
    showTab(*a, 1);
    moveSlider(*slider(*a, "lfoFreqSlider"), 3);
    EXPECT_EQ(slider(*b, "lfoFreqSlider")->value(), 3);
    EXPECT_EQ(child<QLineEdit>(*b, "lfoUsersLineEdit")->text(), "00,0A");
    // Leaving the LFO must update both lines, the sender's included, so 00 disappears from each
    // while 0A remains.
    clickTitle(*child<QGroupBox>(*a, "lfoGroupBox"));  // a stops using LFO 4
    EXPECT_EQ(child<QLineEdit>(*b, "lfoUsersLineEdit")->text(), "0A");
    EXPECT_EQ(child<QLineEdit>(*a, "lfoUsersLineEdit")->text(), "0A");

    // Operator sequence
    choose(*child<QComboBox>(*a, "opSeqTypeComboBox"), "AR1");
    choose(*child<QComboBox>(*b, "opSeqTypeComboBox"), "AR1");
    auto* editorA = child<VisualizedInstrumentMacroEditor>(*a, "opSeqEditor");
    auto* editorB = child<VisualizedInstrumentMacroEditor>(*b, "opSeqEditor");
    addColumn(*editorA);
    EXPECT_EQ(editorB->getSequenceLength(), 2);
    EXPECT_EQ(child<QLineEdit>(*b, "opSeqUsersLineEdit")->text(), "00,0A");
    // Goes the other way, from b to a, so that the relay is tested in both directions. Instrument
    // 10 drops out and 00 remains.
    clickTitle(*child<QGroupBox>(*b, "opSeqEditGroupBox"));
    EXPECT_EQ(child<QLineEdit>(*a, "opSeqUsersLineEdit")->text(), "00");
}

// A later change of the formats reaches the tables' paste-from entries, so each entry
// still names the format it pastes.
TEST_F(FMFormTest, PasteFromEntriesFollowTheConfiguration)
{
    // Each format has a name and the list of values it reads from the text. Mine puts a number
    // into AL and Theirs puts it into FB, which tells the two apart after a paste.
    config->setFMEnvelopeTexts({{"Mine", {FMEnvelopeTextType::AL}}, {"Theirs", {FMEnvelopeTextType::FB}}});
    auto form = open(0);
    // Returns the names in the submenu in order. A missing submenu yields a recognisable text, so
    // the comparison fails with a clear message instead of matching an empty list.
    const auto entries = [](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (action->menu() && action->text() == "Paste envelope From") {
                QStringList names;
                for (QAction* entry : action->menu()->actions())
                    names << entry->text();
                return names;
            }
        return QStringList({"no submenu"});
    };
    EXPECT_EQ(entries(*table(*form, 1)->createContextMenu()), QStringList({"Mine", "Theirs"}));
    EXPECT_EQ(entries(*form->createEnvelopeContextMenu()), QStringList({"Mine", "Theirs"}));
    // Theirs moves from index 1 to index 0, which leaves index 1 without a format.
    config->setFMEnvelopeTexts({{"Theirs", {FMEnvelopeTextType::FB}}});
    form->updateConfigurationForDisplay();
    EXPECT_EQ(entries(*table(*form, 3)->createContextMenu()), QStringList({"Theirs"}));
    EXPECT_EQ(entries(*form->createEnvelopeContextMenu()), QStringList({"Theirs"}));

    // An index past the list (a menu built before the change) pastes nothing.
    clipboard.setText("5");
    // Index 1 was valid when the window opened. Now it must be ignored quietly: FB stays 0 and no
    // dialog appears.
    emit table(*form, 1)->pasteEnvelopeFromPressed(1);
    EXPECT_EQ(stored(0, P::FB), 0);
    EXPECT_TRUE(dialogs.seen().empty());
    // Index 0 meant Mine at first and would have put the 5 into AL. Finding it in FB shows that
    // the window uses the current list.
    emit table(*form, 1)->pasteEnvelopeFromPressed(0);
    EXPECT_EQ(stored(0, P::FB), 5);
}

// The other three tabs as a person sees them.
TEST_F(FMFormTest, TabImages)
{
    // A users line lists the instruments that have the setting enabled. Without these switches the
    // lines would be empty and there would be no text to find in the pictures.
    core->setInstrumentFMLFOEnabled(0, true);
    core->setInstrumentFMArpeggioEnabled(0, FMOperatorTarget::ALL, true);
    core->addArpeggioFMSequenceData(0, 60);
    core->setInstrumentFMPanEnabled(0, true);
    core->addPanFMSequenceData(0, 1);
    core->addInstrument(1, InstrumentType::FM, "pad");
    // Shares instrument 0's LFO, whatever its number, so that one users line has two entries.
    core->setInstrumentFMLFO(1, fm(0)->getLFONumber());
    core->setInstrumentFMLFOEnabled(1, true);
    auto form = open(0);
    const struct
    {
        int tab;
        const char* name;
        const char* users;
    } tabs[] = {{1, "fm_form_lfo_tab", "lfoUsersLineEdit"},
                {2, "fm_form_arpeggio_pitch_tab", "arpUsersLineEdit"},
                {3, "fm_form_pan_tab", "panUsersLineEdit"}};
    // Each tab is brought to the front before the grab, because a page behind another is not
    // drawn.
    for (const auto& t : tabs) {
        showTab(*form, t.tab);
        QApplication::processEvents();
        const QImage image(gui_test::saveGrab(*form, t.name));
        ASSERT_FALSE(image.isNull()) << t.name;
        auto* users = child<QLineEdit>(*form, t.users);
        EXPECT_TRUE(users->isVisible()) << t.name;
        EXPECT_FALSE(users->text().isEmpty()) << t.name;
        // The field's position is translated into form coordinates, because the picture shows the
        // whole form.
        const QRect area(users->mapTo(form.get(), QPoint(0, 0)), users->size());
        const QImage field = image.copy(area);
        bool inked = false;  // the users text is drawn
        // Lightness runs from 0 to 255, and a value below 100 counts as dark text on a light
        // field. Both loops test the flag, so the search ends at the first such pixel.
        for (int y = 0; y < field.height() && !inked; ++y)
            for (int x = 0; x < field.width() && !inked; ++x)
                inked = field.pixelColor(x, y).lightness() < 100;
        EXPECT_TRUE(inked) << t.name;
    }
    EXPECT_EQ(child<QLineEdit>(*form, "lfoUsersLineEdit")->text(), "00,01");
}
