#include "gui/instrument_editor/fm/fm_envelope_text_paste.hpp"
#include <QRegularExpression>
#include "gui/instrument_editor/fm/fm_detune.hpp"

namespace
{
constexpr int kLastCode = static_cast<int>(FMEnvelopeTextType::DT4);
constexpr int kFirstOperatorCode = static_cast<int>(FMEnvelopeTextType::AR1);
// AR, DR, SR, RR, SL, TL, KS, ML, DT
constexpr int kFieldMaximum[9] = {31, 31, 31, 15, 15, 127, 3, 15, 7};
const char* const kFieldNames[9] = {"AR", "DR", "SR", "RR", "SL", "TL", "KS", "ML", "DT"};
}  // namespace

FMEnvelopeTextType FMEnvelopeTextPaste::normalized(FMEnvelopeTextType type)
{
    const int code = static_cast<int>(type);
    return (code < 0 || code > kLastCode) ? FMEnvelopeTextType::Skip : type;
}

int FMEnvelopeTextPaste::operatorIndex(FMEnvelopeTextType type)
{
    const int code = static_cast<int>(normalized(type));
    return code < kFirstOperatorCode ? -1 : (code - kFirstOperatorCode) / 9;
}

int FMEnvelopeTextPaste::fieldIndex(FMEnvelopeTextType type)
{
    const int code = static_cast<int>(normalized(type));
    return code < kFirstOperatorCode ? -1 : (code - kFirstOperatorCode) % 9;
}

bool FMEnvelopeTextPaste::isDetune(FMEnvelopeTextType type) { return fieldIndex(type) == 8; }

int FMEnvelopeTextPaste::maximum(FMEnvelopeTextType type)
{
    switch (normalized(type)) {
    case FMEnvelopeTextType::Skip:
        return 0;
    case FMEnvelopeTextType::AL:
    case FMEnvelopeTextType::FB:
        return 7;
    default:
        return kFieldMaximum[fieldIndex(type)];
    }
}

QString FMEnvelopeTextPaste::name(FMEnvelopeTextType type)
{
    switch (normalized(type)) {
    case FMEnvelopeTextType::Skip:
        return "Skip";
    case FMEnvelopeTextType::AL:
        return "AL";
    case FMEnvelopeTextType::FB:
        return "FB";
    default:
        return kFieldNames[fieldIndex(type)] + QString::number(operatorIndex(type) + 1);
    }
}

FMEnvelopeTextPaste::Result FMEnvelopeTextPaste::read(const QString& text, const std::vector<FMEnvelopeTextType>& order)
{
    static const QRegularExpression numberPattern("(-?\\d+)");
    QStringList numbers;
    for (auto it = numberPattern.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(1);

    Result result;
    if (numbers.size() != static_cast<int>(order.size())) return result;

    for (int i = 0; i < numbers.size(); ++i) {
        const FMEnvelopeTextType type = normalized(order[i]);
        if (type == FMEnvelopeTextType::Skip) continue;
        bool ok = false;
        int value = numbers[i].toInt(&ok);
        if (!ok) value = 0;  // more digits than an int holds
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
