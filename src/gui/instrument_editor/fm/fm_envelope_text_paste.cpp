/*
 * Pairs the integers found in a text with a list of type codes and returns the checked values, or
 * the position that failed. read() drives the work: it normalizes each code, converts detune
 * numbers and compares every value that is kept with maximum(), which finds the limits of operator
 * types through fieldIndex(). Nothing is kept between calls except the compiled pattern.
 */
#include "gui/instrument_editor/fm/fm_envelope_text_paste.hpp"
#include <QRegularExpression>
#include "gui/instrument_editor/fm/fm_detune.hpp"

namespace
{
constexpr int lastCode = static_cast<int>(FMEnvelopeTextType::DT4);
// Operator codes are taken to run without gaps from AR1 to DT4, nine per operator in the order of
// the two tables below.
constexpr int firstOperatorCode = static_cast<int>(FMEnvelopeTextType::AR1);
// AR, DR, SR, RR, SL, TL, KS, ML, DT
constexpr int fieldMaximum[9] = {31, 31, 31, 15, 15, 127, 3, 15, 7};
const char* const fieldNames[9] = {"AR", "DR", "SR", "RR", "SL", "TL", "KS", "ML", "DT"};
}  // namespace

FMEnvelopeTextType FMEnvelopeTextPaste::normalized(FMEnvelopeTextType type)
{
    const int code = static_cast<int>(type);
    return (code < 0 || code > lastCode) ? FMEnvelopeTextType::SKIP : type;
}

int FMEnvelopeTextPaste::operatorIndex(FMEnvelopeTextType type)
{
    const int code = static_cast<int>(normalized(type));
    // A code 10 above AR1 gives 10 / 9 = 1, the second operator; fieldIndex() takes the remainder
    // 1, which is DR.
    return code < firstOperatorCode ? -1 : (code - firstOperatorCode) / 9;
}

int FMEnvelopeTextPaste::fieldIndex(FMEnvelopeTextType type)
{
    const int code = static_cast<int>(normalized(type));
    return code < firstOperatorCode ? -1 : (code - firstOperatorCode) % 9;
}

bool FMEnvelopeTextPaste::isDetune(FMEnvelopeTextType type) { return fieldIndex(type) == 8; }

int FMEnvelopeTextPaste::maximum(FMEnvelopeTextType type)
{
    switch (normalized(type)) {
    case FMEnvelopeTextType::SKIP:
        return 0;
    case FMEnvelopeTextType::AL:
    case FMEnvelopeTextType::FB:
        return 7;
    default:
        return fieldMaximum[fieldIndex(type)];
    }
}

QString FMEnvelopeTextPaste::name(FMEnvelopeTextType type)
{
    switch (normalized(type)) {
    case FMEnvelopeTextType::SKIP:
        return "Skip";
    case FMEnvelopeTextType::AL:
        return "AL";
    case FMEnvelopeTextType::FB:
        return "FB";
    default:
        return fieldNames[fieldIndex(type)] + QString::number(operatorIndex(type) + 1);
    }
}

FMEnvelopeTextPaste::Result FMEnvelopeTextPaste::read(const QString& text, const std::vector<FMEnvelopeTextType>& order)
{
    // A minus directly before digits belongs to the number: "3-4" gives 3 and -4, while "1.5"
    // counts as two numbers.
    static const QRegularExpression numberPattern("(-?\\d+)");
    QStringList numbers;
    for (auto it = numberPattern.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(1);

    Result result;
    if (numbers.size() != static_cast<int>(order.size())) return result;

    for (int i = 0; i < numbers.size(); ++i) {
        const FMEnvelopeTextType type = normalized(order[i]);
        // A skipped number uses up its position but is neither checked nor returned.
        if (type == FMEnvelopeTextType::SKIP) continue;
        bool ok = false;
        int value = numbers[i].toInt(&ok);
        if (!ok) value = 0;  // more digits than an int holds
        // Converted before the range check, so the limit of 7 applies to the DT code and not to
        // the number in the text.
        if (isDetune(type)) value = fm_detune::textValueToCode(value);
        if (value < 0 || value > maximum(type)) {
            result.failingPosition = i;
            result.values.clear();
            return result;
        }
        result.values.push_back({type, value});
    }
    result.ok = true;
    return result;
}
