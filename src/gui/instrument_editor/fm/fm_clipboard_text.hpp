#pragma once

#include <QString>
#include <array>
#include <optional>

/// The FM editor's clipboard texts: an envelope ("FM_ENVELOPE:"), one operator
/// ("FM_OPERATOR:") and the LFO ("FM_LFO:"), all plain decimal numbers separated by
/// commas. Parsing removes every copy of the prefix and matches from the start of what
/// is left; nothing after the match matters. A number too large for an int reads as 0.
class FMClipboardText
{
public:
    /// AR, DR, SR, RR, SL, TL, KS, ML, DT (raw code), SSG-EG (-1 when off).
    using Operator = std::array<int, 10>;
    struct Envelope
    {
        int fb = 0;
        int al = 0;
        std::array<Operator, 4> operators{};
    };
    /// Frequency, PMS, AMS, start count, then the AM flags of operators 1 to 4.
    using LFO = std::array<int, 8>;

    static const QString envelopePrefix;
    static const QString operatorPrefix;
    static const QString lfoPrefix;

    static QString formatOperator(const Operator& op);
    static QString formatEnvelope(const Envelope& env);
    static QString formatOperatorCopy(const Operator& op) { return operatorPrefix + formatOperator(op); }
    static QString formatLFO(const LFO& lfo);

    static std::optional<Envelope> parseEnvelope(const QString& clipboard);
    static std::optional<Operator> parseOperator(const QString& clipboard);
    static std::optional<LFO> parseLFO(const QString& clipboard);
};
