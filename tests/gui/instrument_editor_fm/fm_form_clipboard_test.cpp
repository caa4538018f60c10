/*
 * Copies and pastes FM envelopes, single operators and LFO settings as clipboard text through the
 * form's context menus and the signals of its operator tables. The tests put values into the core
 * or text on the clipboard, trigger an entry or emit a signal, then read the stored parameters
 * back. Two kinds of text are covered: the prefixed FM_ texts, whose envelope values are clamped,
 * and formats listed in the configuration, which are applied whole or refused with an error box.
 */
#include <QMenu>
#include <QMessageBox>
#include "gui/instrument_editor_fm/fm_form_fixture.hpp"

using namespace fm_form_test;
using P = FMEnvelopeParameter;
using T = FMEnvelopeTextType;

namespace
{
// Compares the whole text of the menu's own actions and does not look into submenus. A missing
// entry fails the test, yet the caller gets an inert action rather than null, so a chained
// trigger() or isEnabled() does not crash.
QAction* entry(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    ADD_FAILURE() << "no entry " << text.toStdString();
    static QAction none;
    return &none;
}

/// The 42 values of an envelope, AL first.
std::array<int, 42> envelopeOf(InstrumentFM& fm)
{
    std::array<int, 42> values{};
    // The cast relies on the parameters being numbered 0 to 41 without gaps: 0 and 1 for AL and
    // FB, 2 to 37 for nine per operator, 38 to 41 for SSGEG1 to SSGEG4.
    for (int p = 0; p < 42; ++p)
        values[static_cast<std::size_t>(p)] = fm.getEnvelopeParameter(static_cast<P>(p));
    return values;
}

/// Every operator's nine types in order, then AL and FB (39 types with the leading Skip).
std::vector<T> voiceFormat()
{
    std::vector<T> order{T::SKIP};
    // Type codes run from 3 to 3 + 9 * 3 + 8 = 38, operator by operator, so the order of the type
    // enum matters here.
    for (int op = 0; op < 4; ++op)
        for (int f = 0; f < 9; ++f)
            order.push_back(static_cast<T>(3 + 9 * op + f));
    order.push_back(T::AL);
    order.push_back(T::FB);
    return order;
}
}  // namespace

TEST_F(FMFormTest, CopiedEnvelopePastesIntoAnotherInstrument)
{
    config->setShowFMDetuneAsSigned(true);
    const int env = fm(0)->getEnvelopeNumber();
    int v = 1;
    // Each value is wrapped to its parameter's maximum: p = 7 gives code 5 and (6 * 7 + 5) % 128 =
    // 47, p = 8 gives code 6 and (7 * 7 + 6) % 4 = 3. The loop stops before the SSGEG parameters,
    // which start at 38.
    for (int p = 0; p < 38; ++p) {  // distinct values within range
        const int code = p < 2 ? 7 - p : (p - 2) % 9;
        const int maxima[9] = {31, 31, 31, 15, 15, 127, 3, 15, 7};
        core->setEnvelopeFMParameter(env, static_cast<P>(p), p < 2 ? 7 - p : (v++ * 7 + code) % (maxima[code] + 1));
    }
    // Detune codes that the signed display tells apart (4 shows as 0, like 0).
    for (const auto& [param, code] : {std::pair{P::DT1, 5}, {P::DT2, 1}, {P::DT3, 6}, {P::DT4, 3}})
        core->setEnvelopeFMParameter(env, param, code);
    core->setEnvelopeFMParameter(env, P::SSGEG1, 5);
    core->setEnvelopeFMParameter(env, P::SSGEG4, 0);
    auto source = open(0);
    // The temporary menu lives until the end of the full statement, so the action is still valid
    // while it is triggered.
    entry(*source->createEnvelopeContextMenu(), "Copy envelope")->trigger();
    // The text puts FB before AL, the reverse of the parameter order: the loop stored AL = 7 and
    // FB = 6.
    EXPECT_TRUE(clipboard.text().startsWith("FM_ENVELOPE:6,7,\n"));

    auto target = open(10);
    std::unique_ptr<QMenu> menu = target->createEnvelopeContextMenu();
    ASSERT_TRUE(entry(*menu, "Paste envelope")->isEnabled());
    entry(*menu, "Paste envelope")->trigger();
    const std::array<int, 42> copied = envelopeOf(*fm(0)), pasted = envelopeOf(*fm(10));
    for (int p = 0; p < 42; ++p)
        EXPECT_EQ(pasted[static_cast<std::size_t>(p)], copied[static_cast<std::size_t>(p)]) << "parameter " << p;
    EXPECT_EQ(slider(*table(*target, 3), "dtSlider")->value(), -2) << "code 6 shown signed";

    // The same through an operator table's menu, and an operator copied alone.
    core->setEnvelopeFMParameter(fm(10)->getEnvelopeNumber(), P::AR2, 0);
    // The value was changed in the core behind the form's back, so the form has to be told before
    // it is used again.
    target->onEnvelopeParameterChanged(fm(10)->getEnvelopeNumber());
    // The clipboard still holds the whole envelope. Pasting from operator 4's table restores AR2,
    // so this signal covers all operators and not just the table's own.
    emit table(*target, 4)->pasteEnvelopePressed();
    EXPECT_EQ(stored(10, P::AR2), stored(0, P::AR2));
    entry(*table(*source, 1)->createContextMenu(), "Copy operator")->trigger();
    EXPECT_EQ(clipboard.text(), "FM_OPERATOR:" + table(*source, 1)->toString());
    const std::array<int, 42> before = envelopeOf(*fm(10));
    entry(*table(*target, 3)->createContextMenu(), "Paste operator")->trigger();
    const std::array<int, 42> after = envelopeOf(*fm(10));
    for (int p = 0; p < 42; ++p) {
        // Operator 3 owns parameters 2 + 9 * 2 = 20 to 28 and its SSGEG at 38 + 2 = 40; everything
        // else must survive the operator paste.
        const bool op3 = (p >= 20 && p <= 28) || p == 40;
        if (op3) continue;
        EXPECT_EQ(after[static_cast<std::size_t>(p)], before[static_cast<std::size_t>(p)]) << p;
    }
    EXPECT_EQ(stored(10, P::AR3), stored(0, P::AR1));
    EXPECT_EQ(stored(10, P::SSGEG3), 5);
}

TEST_F(FMFormTest, PastedEnvelopeTextsAreClampedAndMatchedStrictly)
{
    auto form = open(0);
    // Four operators of ten numbers each, the tenth being SSGEG. The leading 40 is above AR's
    // limit of 31, and only operator 2 has an SSGEG other than -1.
    const QString ops = "40,0,0,7,0,0,0,1,0,-1,\n31,0,0,7,0,0,0,1,0,3,\n31,0,0,7,0,0,0,1,0,-1,\n31,0,0,7,0,0,0,1,0,-1";
    struct Case
    {
        QString text;
        bool matches;
    };
    const Case cases[] = {
        {"FM_ENVELOPE:9,7,\n" + ops + ",", true},
        {"FM_ENVELOPE:9,7," + ops, true},  // no final comma, no line break after AL
        {"FM_ENVELOPE:9,7,\n" + ops + ",\n\n  trailing words", true},
        {"FM_ENVELOPE:9,7,FM_ENVELOPE:" + ops, true},  // the prefix again inside
        {"FM_ENVELOPE:9, 7,\n" + ops, false},          // a space after FB's comma
        {"FM_ENVELOPE:9,7,\n40, 0,0,7,0,0,0,1,0,-1,\n", false},
    };
    for (const Case& c : cases) {
        // Start each case from values that differ from the pasted ones, so that a result left by
        // an earlier matching case cannot pass for a new paste.
        core->setEnvelopeFMParameter(fm(0)->getEnvelopeNumber(), P::AR1, 2);
        core->setEnvelopeFMParameter(fm(0)->getEnvelopeNumber(), P::FB, 1);
        core->setEnvelopeFMParameter(fm(0)->getEnvelopeNumber(), P::SSGEG2, -1);
        form->onEnvelopeParameterChanged(fm(0)->getEnvelopeNumber());
        clipboard.setText(c.text);
        emit table(*form, 2)->pasteEnvelopePressed();
        EXPECT_EQ(stored(0, P::AR1), c.matches ? 31 : 2) << c.text.toStdString();
        EXPECT_EQ(stored(0, P::FB), c.matches ? 7 : 1) << "FB 9 is clamped";
        EXPECT_EQ(stored(0, P::SSGEG2), c.matches ? 3 : -1);
    }
    EXPECT_TRUE(dialogs.seen().empty()) << "a text that does not match is ignored without a message";
}

TEST_F(FMFormTest, LFOTextsAndTheirMenu)
{
    auto form = open(0);
    showTab(*form, 1);
    clipboard.setText("FM_LFO:3,5,2,10,1,2,0,1");
    // Made while the LFO is still off; a second menu is made after the click on the group's title
    // to see the entries enabled.
    std::unique_ptr<QMenu> off = form->createLFOContextMenu();
    EXPECT_FALSE(entry(*off, "Copy LFO parameters")->isEnabled()) << "the LFO is not used";
    EXPECT_FALSE(entry(*off, "Paste LFO parameters")->isEnabled());
    clickTitle(*child<QGroupBox>(*form, "lfoGroupBox"));
    std::unique_ptr<QMenu> on = form->createLFOContextMenu();
    ASSERT_TRUE(entry(*on, "Paste LFO parameters")->isEnabled());
    entry(*on, "Paste LFO parameters")->trigger();
    const auto lfo = [this](LFOFMParameter p) { return fm(0)->getLFOParameter(p); };
    EXPECT_EQ(lfo(LFOFMParameter::FREQ), 3);
    EXPECT_EQ(lfo(LFOFMParameter::PMS), 5);
    EXPECT_EQ(lfo(LFOFMParameter::AMS), 2);
    EXPECT_EQ(lfo(LFOFMParameter::COUNT), 10);
    EXPECT_EQ(lfo(LFOFMParameter::AM1), 1);
    EXPECT_EQ(lfo(LFOFMParameter::AM2), 0) << "am2 = 2 unchecks";
    EXPECT_FALSE(child<QCheckBox>(*form, "amOp2CheckBox")->isChecked());
    EXPECT_EQ(lfo(LFOFMParameter::AM4), 1);
    // Emptied first, so the text checked next can only come from the copy. It carries the stored 0
    // for AM2, not the 2 that was pasted.
    clipboard.setText("");
    entry(*form->createLFOContextMenu(), "Copy LFO parameters")->trigger();
    EXPECT_EQ(clipboard.text(), "FM_LFO:3,5,2,10,1,0,0,1");
    // The prefix is case-sensitive, so this text enables neither paste entry.
    clipboard.setText("fm_lfo:1,1,1,1,1,1,1,1");
    EXPECT_FALSE(entry(*form->createLFOContextMenu(), "Paste LFO parameters")->isEnabled());
    EXPECT_FALSE(entry(*form->createEnvelopeContextMenu(), "Paste envelope")->isEnabled());
}

TEST_F(FMFormTest, EnvelopeTextFormatsApplyAllOrNothing)
{
    // voiceFormat() has 1 + 4 * 9 + 2 = 39 types; padding with Skip brings it to 43, one more than
    // the numbers the clipboard will hold.
    std::vector<T> tooLong = voiceFormat();
    while (tooLong.size() < 43)
        tooLong.push_back(T::SKIP);
    std::vector<T> detune = {T::DT1, T::DT2, T::DT3, T::DT4};
    std::vector<T> ranged = {T::AR1, T::DR1, T::SR1, T::RR1, T::KS2, T::TL3};
    config->setFMEnvelopeTexts({{"<b>Voice</b> & co", tooLong},
                                {"Voice", voiceFormat()},
                                {"DT", detune},
                                {"Ranged", ranged},
                                {"Empty", {}},
                                {"Stale", {static_cast<T>(99), T::AL}}});
    auto form = open(0);

    // 42 numbers (a voice number first) for a format of 43: the error names it, nothing changes.
    QString voice = "@12 voice3\n";
    for (int op = 0; op < 4; ++op)
        voice += QString("%1,%2,3,4,5,%3,1,2,%4\n").arg(20 + op).arg(6 + op).arg(30 + op).arg(op + 1);
    voice += "4,5";
    // Digits inside words count too: "@12 voice3" holds 12 and 3, so the text has 2 + 4 * 9 + 2 =
    // 40 numbers. The "ch3" and the final 0 added below make 42.
    const auto numbers = [](const QString& text) {
        int count = 0;
        for (auto it = QRegularExpression("-?\\d+").globalMatch(text); it.hasNext(); it.next())
            ++count;
        return count;
    };
    ASSERT_EQ(numbers(voice), 40);
    voice = "ch3 " + voice + " 0";
    const std::array<int, 42> before = envelopeOf(*fm(0));
    clipboard.setText(voice);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    // Icon and text format are read while the box is open, as the checks after the paste no longer
    // have the dialog itself. The reference cast throws if the dialog is not a message box.
    dialogs.answer([&](QDialog& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        icon = box.icon();
        format = box.textFormat();
        return int(QMessageBox::Ok);
    });
    emit table(*form, 1)->pasteEnvelopeFromPressed(0);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Error");
    EXPECT_EQ(dialogs.seen()[0].text, "Did not match the clipboard text format with <b>Voice</b> & co.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(format, Qt::PlainText) << "a name from the settings file never renders as markup";
    EXPECT_EQ(envelopeOf(*fm(0)), before);

    // The same text with the trailing number dropped: 41 numbers, the first three skipped.
    voice.chop(2);
    // The form stays open while the list is replaced, and the pastes below follow the new list.
    // Their indexes refer to it: 0 Voice, 1 DT, 2 Ranged, 3 Empty, 4 Stale.
    config->setFMEnvelopeTexts({{"Voice",
                                 [] {
                                     auto order = voiceFormat();
                                     // Two more Skips make 39 + 2 = 41 types for 41 numbers; the
                                     // 3, 12 and 3 ahead of the first operator are dropped and AR1
                                     // gets 20.
                                     order.insert(order.begin(), 2, T::SKIP);  // "ch3", "voice3"
                                     return order;
                                 }()},
                                {"DT", detune},
                                {"Ranged", ranged},
                                {"Empty", {}},
                                {"Stale", {static_cast<T>(99), T::AL}}});
    clipboard.setText(voice);
    entry(*form->createEnvelopeContextMenu()->findChild<QMenu*>(), "Voice")->trigger();
    EXPECT_EQ(stored(0, P::AR1), 20);
    EXPECT_EQ(stored(0, P::TL4), 33);
    EXPECT_EQ(stored(0, P::DT4), 4);
    EXPECT_EQ(stored(0, P::AL), 4);
    EXPECT_EQ(stored(0, P::FB), 5);
    EXPECT_EQ(dialogs.seen().size(), 1u);

    // Detune -3, -2, -1 stand for codes 7, 6, 5.
    clipboard.setText("-3 -2 -1 0");
    // A negative detune n becomes code 4 - n, so -3 gives 7. The signal comes from operator 2's
    // table, but the format alone decides which operators are written.
    emit table(*form, 2)->pasteEnvelopeFromPressed(1);
    EXPECT_EQ(stored(0, P::DT1), 7);
    EXPECT_EQ(stored(0, P::DT2), 6);
    EXPECT_EQ(stored(0, P::DT3), 5);
    EXPECT_EQ(stored(0, P::DT4), 0);

    // The fifth value out of range (KS 4): nothing at all is applied.
    const std::array<int, 42> kept = envelopeOf(*fm(0));
    // Unlike the FM_ENVELOPE text, where 40 became 31, a configured format does not clamp. The
    // four valid numbers before the bad one must not be stored either.
    clipboard.setText("1,2,3,4,4,100");
    dialogs.answerWith(QMessageBox::Ok);
    emit table(*form, 3)->pasteEnvelopeFromPressed(2);
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].text, "Did not match the clipboard text format with Ranged.");
    EXPECT_EQ(envelopeOf(*fm(0)), kept);
    // 3 is the highest KS, so the same line now passes whole and no further error box is expected.
    clipboard.setText("1,2,3,4,3,100");
    emit table(*form, 3)->pasteEnvelopeFromPressed(2);
    EXPECT_EQ(stored(0, P::AR1), 1);
    EXPECT_EQ(stored(0, P::KS2), 3);
    EXPECT_EQ(stored(0, P::TL3), 100);

    // No types and no numbers: nothing, silently; a stored code outside the table is Skip.
    clipboard.setText("no numbers here");
    emit table(*form, 1)->pasteEnvelopeFromPressed(3);
    EXPECT_EQ(dialogs.seen().size(), 2u);
    // The number matched to the unknown code 99 is dropped without a range check, so 123456 does
    // no harm and AL takes the 6.
    clipboard.setText("123456 6");
    emit table(*form, 1)->pasteEnvelopeFromPressed(4);
    EXPECT_EQ(stored(0, P::AL), 6);
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
