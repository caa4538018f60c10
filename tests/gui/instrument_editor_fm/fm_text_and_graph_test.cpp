/*
 * Checks the FM editor's logic that needs no window: detune codes against signed numbers, the
 * geometry of the envelope graph, the clipboard formats, and the reading of numbers out of pasted
 * text. Each test calls the functions directly with values and shares no state with the others.
 * Most expectations are worked out by hand from the rates or from the text. Failure is returned as
 * an empty optional or a result with ok unset.
 */
#include <gtest/gtest.h>
#include <QStringList>
#include "gui/instrument_editor/fm/fm_clipboard_text.hpp"
#include "gui/instrument_editor/fm/fm_detune.hpp"
#include "gui/instrument_editor/fm/fm_envelope_graph.hpp"
#include "gui/instrument_editor/fm/fm_envelope_text_paste.hpp"

using T = FMEnvelopeTextType;

TEST(FMDetune, SignedDisplayTablesAndClampedCodes)
{
    // Codes 0 and 4 both show 0, so the way back is not one to one: 0 turns into code 0, and code
    // 4 does not survive a round trip.
    const int shown[8] = {0, 1, 2, 3, 0, -1, -2, -3};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(fm_detune::codeToSigned(code), shown[code]) << code;
    EXPECT_EQ(fm_detune::codeToSigned(9), -3);  // clamped to 7, never past the table
    // The lower end is clamped as well: -2 is treated as code 0.
    EXPECT_EQ(fm_detune::codeToSigned(-2), 0);
    EXPECT_EQ(fm_detune::signedToCode(-3), 7);
    EXPECT_EQ(fm_detune::signedToCode(-1), 5);
    EXPECT_EQ(fm_detune::signedToCode(0), 0);
    EXPECT_EQ(fm_detune::signedToCode(3), 3);
}

TEST(FMEnvelopeGraph, PhaseEnds)
{
    struct Case
    {
        FMEnvelopeGraph::Rates rates;
        // The x positions where attack, decay, sustain and release end, then the height at the end
        // of the sustain phase.
        double xA, xD, xS, xR, hE;
    };
    // Rates are listed as AR, DR, SR, RR, SL, TL. The peak height is 127 - TL, so TL 27 gives 100
    // and its half is 50. The two DR 0 rows differ in SL: with SL 3 the decay holds for 100 units
    // and the sustain takes none, while with SL 0 there is nothing to decay and the sustain takes
    // the 100 units instead.
    const Case cases[] = {
        // silent: AR 0 or TL 127 collapse everything to the corner
        {{0, 10, 10, 5, 3, 0}, 0, 0, 0, 0, 0},
        {{31, 10, 10, 5, 3, 127}, 0, 0, 0, 0, 0},
        // vertical rise and vertical drop (RR 15 divides by zero in the plain formula)
        {{31, 31, 0, 15, 15, 0}, 0, 0, 0, 0, 0},
        // DR 0: the peak is held for 100 units; RR 0 runs level to the right edge
        {{31, 0, 0, 0, 3, 0}, 0, 100, 100, 200, 127},
        {{31, 0, 0, 0, 0, 0}, 0, 0, 100, 200, 127},
        // DR 0, SL 0, SR 31: half height at once
        {{31, 0, 31, 15, 0, 27}, 0, 0, 0, 0, 50},
        // attack time: hP / (127 / ((31 - AR) * 50 / 30)) with AR 16, TL 0 = 25 units
        {{16, 31, 31, 15, 15, 0}, 25, 25, 25, 25, 0},
    };
    for (const Case& c : cases) {
        FMEnvelopeGraph g(c.rates);
        EXPECT_DOUBLE_EQ(g.attackEnd(), c.xA) << c.rates.ar << "/" << c.rates.tl;
        EXPECT_DOUBLE_EQ(g.decayEnd(), c.xD);
        EXPECT_DOUBLE_EQ(g.sustainEnd(), c.xS);
        EXPECT_DOUBLE_EQ(g.releaseEnd(), c.xR);
        EXPECT_DOUBLE_EQ(g.sustainEndHeight(), c.hE);
    }
}

TEST(FMEnvelopeGraph, DecayAndSustainTimes)
{
    // DR 16, SL 5, TL 0: hS = 2/3 * 127; decay = (127 - hS) * 75 / 127 = 25
    FMEnvelopeGraph g({31, 16, 1, 1, 5, 0});
    EXPECT_DOUBLE_EQ(g.sustainHeight(), 127.0 * 2 / 3);
    EXPECT_NEAR(g.decayEnd(), 25.0, 1e-9);
    // The sustain falls to half of hS, which is 127 / 3 = 42.33. It takes 42.33 * 0.5 * 400 / 127
    // = 66.67 units and so ends at 91.67; the release adds 42.33 * 50 / 127 = 16.67 and ends at
    // 108.33.
    const double hE = 127.0 / 3;
    EXPECT_DOUBLE_EQ(g.sustainEndHeight(), hE);
    EXPECT_NEAR(g.sustainEnd(), 25.0 + hE * 0.5 * 400 / 127, 1e-9);
    EXPECT_NEAR(g.releaseEnd(), g.sustainEnd() + hE * 50 / 127, 1e-9);
    // The SSG-EG band squeezes the heights into the top 92 units.
    const auto segments = g.envelopeSegments(92.0 / 127);
    ASSERT_EQ(segments.size(), 3u);
    // Segment y runs downward from the peak: the attack starts at 127 * 92 / 127 = 92 and rises to
    // 0.
    EXPECT_DOUBLE_EQ(segments[0].from.y, 92.0);
    EXPECT_DOUBLE_EQ(segments[0].to.y, 0.0);
}

TEST(FMEnvelopeGraph, SsgegShapes)
{
    // Segments per type, 0 to 7. Whatever the count, the last segment has to reach the right edge
    // at x = 200.
    const std::size_t counts[8] = {10, 3, 6, 4, 10, 2, 5, 3};
    for (int type = 0; type < 8; ++type) {
        const auto segments = FMEnvelopeGraph::ssgegSegments(type, 95, 127);
        EXPECT_EQ(segments.size(), counts[type]) << type;
        EXPECT_DOUBLE_EQ(segments.back().to.x, 200) << type;
    }
    // A tooth of type 0 is a vertical rise from 127 to 95 and a slope back down 40 units later;
    // five such teeth of two segments fill the 200 units, hence the count of 10.
    const auto saw = FMEnvelopeGraph::ssgegSegments(0, 95, 127);
    EXPECT_EQ(saw[0].from, (FMEnvelopeGraph::Point{0, 127}));
    EXPECT_EQ(saw[0].to, (FMEnvelopeGraph::Point{0, 95}));
    EXPECT_EQ(saw[1].to, (FMEnvelopeGraph::Point{40, 127}));
    // A type past the last one gives no segments instead of failing.
    EXPECT_TRUE(FMEnvelopeGraph::ssgegSegments(8, 95, 127).empty());
}

namespace
{
// An envelope with four equal operators, so that the expected text can be put together from one
// repeated line.
FMClipboardText::Envelope sampleEnvelope()
{
    FMClipboardText::Envelope env;
    env.fb = 0;
    env.al = 7;
    for (auto& op : env.operators)
        op = {31, 0, 0, 7, 0, 0, 0, 1, 0, -1};
    return env;
}
}  // namespace

TEST(FMClipboardText, EnvelopeFormatAndRoundTrip)
{
    const QString op = "31,0,0,7,0,0,0,1,0,-1";
    const QString text = FMClipboardText::formatEnvelope(sampleEnvelope());
    // FB is written before AL, and a comma follows the last operator too.
    EXPECT_EQ(text, "FM_ENVELOPE:0,7,\n" + op + ",\n" + op + ",\n" + op + ",\n" + op + ",");

    FMClipboardText::Envelope env;
    env.fb = 5;
    env.al = 3;
    // Gives each field its own value, such as 23 for operator 2 field 3, so that swapped fields or
    // operators would show up in the comparison.
    for (int n = 0; n < 4; ++n)
        for (int i = 0; i < 10; ++i)
            env.operators[n][i] = n * 10 + i;
    // Puts a negative number into the round trip, as SSG-EG uses -1 for off.
    env.operators[2][9] = -1;
    const auto back = FMClipboardText::parseEnvelope(FMClipboardText::formatEnvelope(env));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fb, 5);
    EXPECT_EQ(back->al, 3);
    EXPECT_EQ(back->operators, env.operators);
}

TEST(FMClipboardText, EnvelopeWhiteSpaceRules)
{
    const QString op = "31,0,0,7,0,0,0,1,0,-1";
    struct Case
    {
        QString text;
        bool matches;
    };
    // White space may follow the comma before an operator, but may stand neither between FB and AL
    // nor inside an operator. Text after the fourth operator is ignored.
    const Case cases[] = {
        {"FM_ENVELOPE:0,7,\n" + op + ",\n" + op + ",\n" + op + ",\n" + op, true},  // no final comma
        {"FM_ENVELOPE:0,7," + op + "," + op + "," + op + "," + op + ",\n\n trailing junk", true},
        {"0,7,  \t" + op + ",\n\n" + op + ", " + op + "," + op, true},                 // prefix not required
        {"FM_ENVELOPE:0,FM_ENVELOPE:7," + op + "," + op + "," + op + "," + op, true},  // removed everywhere
        {"FM_ENVELOPE:0, 7," + op + "," + op + "," + op + "," + op, false},            // space after fb
        {"FM_ENVELOPE:0,7," + op + "," + op + "," + op + ",31, 0,0,7,0,0,0,1,0,-1", false},
        {" FM_ENVELOPE:0,7," + op + "," + op + "," + op + "," + op, false},  // leading space
        {"FM_ENVELOPE:0,7," + op + "," + op + "," + op, false},              // three operators
    };
    for (const Case& c : cases)
        EXPECT_EQ(FMClipboardText::parseEnvelope(c.text).has_value(), c.matches) << c.text.toStdString();
}

TEST(FMClipboardText, OperatorAndLFO)
{
    // 40 is beyond what the AR slider can show, yet it passes through the text unchanged: limiting
    // it is left to the widget.
    const FMClipboardText::Operator op{40, 1, 2, 3, 4, 5, 6, 7, 5, 3};
    EXPECT_EQ(FMClipboardText::formatOperatorCopy(op), "FM_OPERATOR:40,1,2,3,4,5,6,7,5,3");
    EXPECT_EQ(FMClipboardText::parseOperator(FMClipboardText::formatOperatorCopy(op)), op);
    EXPECT_FALSE(FMClipboardText::parseOperator("FM_OPERATOR:1,2,3"));
    // Too many digits for an int reads as 0.
    const auto big = FMClipboardText::parseOperator("99999999999,1,2,3,4,5,6,7,0,-1");
    ASSERT_TRUE(big);
    EXPECT_EQ((*big)[0], 0);

    EXPECT_EQ(FMClipboardText::formatLFO({0, 0, 0, 0, 0, 0, 0, 0}), "FM_LFO:0,0,0,0,0,0,0,0");
    const auto lfo = FMClipboardText::parseLFO("FM_LFO:3,2,1,9,1,2,0,1");
    ASSERT_TRUE(lfo);
    EXPECT_EQ(*lfo, (FMClipboardText::LFO{3, 2, 1, 9, 1, 2, 0, 1}));
    EXPECT_FALSE(FMClipboardText::parseLFO("FM_LFO:3,2,1"));
}

TEST(FMEnvelopeTextPaste, CountMismatchAndEmptyFormat)
{
    // With an empty format, text without numbers matches, zero against zero, while a single number
    // is already one too many.
    EXPECT_TRUE(FMEnvelopeTextPaste::read("no numbers", {}).ok);
    auto r = FMEnvelopeTextPaste::read("just 1", {});
    EXPECT_FALSE(r.ok);
    // -1 means that no particular number is to blame, as the counts themselves differ.
    EXPECT_EQ(r.failingPosition, -1);
    // 43 types against 42 numbers: the counts must agree even when each type is a skip.
    std::vector<T> order(43, T::SKIP);
    QStringList numbers;
    for (int i = 0; i < 42; ++i)
        numbers << QString::number(i % 4);
    r = FMEnvelopeTextPaste::read(numbers.join(' '), order);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failingPosition, -1);
    EXPECT_TRUE(r.values.empty());
}

TEST(FMEnvelopeTextPaste, ValuesAndRanges)
{
    struct Case
    {
        T type;
        int value;
        bool ok;
        int stored;
    };
    // Detune accepts -3 to 7. Negative numbers are stored as codes, -3 as 7 and -1 as 5, while 0
    // to 7 are taken as codes already. Rejected rows use 0 as a filler for the stored value, which
    // is not compared.
    const Case cases[] = {
        {T::DT1, -3, true, 7},  {T::DT2, -2, true, 6},  {T::DT3, -1, true, 5},  {T::DT4, 0, true, 0},
        {T::DT1, 7, true, 7},   {T::DT1, -4, false, 0}, {T::DT1, 8, false, 0},  {T::KS1, 4, false, 0},
        {T::KS4, 4, false, 0},  {T::KS3, 3, true, 3},   {T::TL2, -1, false, 0}, {T::TL2, 127, true, 127},
        {T::AR3, 32, false, 0}, {T::RR4, 15, true, 15}, {T::AL, 8, false, 0},   {T::FB, 7, true, 7},
    };
    for (const Case& c : cases) {
        // The text holds two numbers. The 12 is consumed by SKIP and leaves no entry in the
        // values, so the number under test has position 1.
        const auto r = FMEnvelopeTextPaste::read("voice 12: " + QString::number(c.value), {T::SKIP, c.type});
        EXPECT_EQ(r.ok, c.ok) << FMEnvelopeTextPaste::name(c.type).toStdString() << " " << c.value;
        if (c.ok) {
            ASSERT_EQ(r.values.size(), 1u);
            EXPECT_EQ(r.values[0].value, c.stored);
            EXPECT_EQ(r.values[0].type, c.type);
        } else {
            EXPECT_EQ(r.failingPosition, 1);
        }
    }
}

TEST(FMEnvelopeTextPaste, AllOrNothingAndEmbeddedNumbers)
{
    // The fifth number is out of range: nothing at all is returned to apply.
    auto r = FMEnvelopeTextPaste::read("1 2 3 4 99", {T::AR1, T::DR1, T::SR1, T::RR1, T::KS1});
    EXPECT_FALSE(r.ok);
    // Positions count from zero, so the fifth number, 99, is 4.
    EXPECT_EQ(r.failingPosition, 4);
    EXPECT_TRUE(r.values.empty());

    // A channel name ending in a digit is a number too; skip accepts anything; codes
    // outside 0 to 38 from a settings file count as skip.
    r = FMEnvelopeTextPaste::read("@12 FM3 = -500 { 31, 7 }", {T::SKIP, T::SKIP, static_cast<T>(77), T::AR4, T::FB});
    ASSERT_TRUE(r.ok);
    // The numbers found are 12, 3, -500, 31 and 7; the first three are skipped, the third through
    // the unknown code 77.
    EXPECT_EQ(r.values, (std::vector<FMEnvelopeTextPaste::Value>{{T::AR4, 31}, {T::FB, 7}}));
}

TEST(FMEnvelopeTextPaste, TypeNames)
{
    EXPECT_EQ(FMEnvelopeTextPaste::name(T::SKIP), "Skip");
    EXPECT_EQ(FMEnvelopeTextPaste::name(T::FB), "FB");
    EXPECT_EQ(FMEnvelopeTextPaste::name(T::AR1), "AR1");
    EXPECT_EQ(FMEnvelopeTextPaste::name(T::TL3), "TL3");
    EXPECT_EQ(FMEnvelopeTextPaste::name(T::DT4), "DT4");
    EXPECT_EQ(FMEnvelopeTextPaste::name(static_cast<T>(-1)), "Skip");
    // Operator and field are both zero-based, so ML2 belongs to operator 1.
    EXPECT_EQ(FMEnvelopeTextPaste::operatorIndex(T::ML2), 1);
    EXPECT_EQ(FMEnvelopeTextPaste::fieldIndex(T::ML2), 7);
}
