#pragma once

#include <QString>
#include <vector>
#include "settings/fm_envelope_text.hpp"

/// Reads an FM voice text of another program through a user's format: every integer in
/// the text, in order, goes to the format's code at the same position. The whole text is
/// checked before anything is applied, so a paste is all or nothing.
class FMEnvelopeTextPaste
{
public:
    struct Value
    {
        FMEnvelopeTextType type;  ///< never Skip
        int value;                ///< in range; DT as its raw code
        bool operator==(const Value& o) const { return type == o.type && value == o.value; }
    };
    struct Result
    {
        bool ok = false;
        /// When not ok: the position of the first number out of range, or -1 when the
        /// count of numbers differs from the format's.
        int failingPosition = -1;
        std::vector<Value> values;  ///< in text order; empty when not ok
    };

    static Result read(const QString& text, const std::vector<FMEnvelopeTextType>& order);

    /// Highest value a code takes (0 for Skip and for codes no entry carries).
    static int maximum(FMEnvelopeTextType type);
    /// Codes outside 0 to 38 (possible from a settings file) count as Skip.
    static FMEnvelopeTextType normalized(FMEnvelopeTextType type);
    static bool isDetune(FMEnvelopeTextType type);
    /// 0 to 3 for operator codes, -1 for Skip, AL and FB.
    static int operatorIndex(FMEnvelopeTextType type);
    /// 0 (AR) to 8 (DT) within the operator for operator codes.
    static int fieldIndex(FMEnvelopeTextType type);
    /// The type's name: "Skip", "AL", "FB", "AR1" ... "DT4".
    static QString name(FMEnvelopeTextType type);
};
