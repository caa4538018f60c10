#pragma once

#include <QString>
#include "model/effect_kind.hpp"

/// How each effect command is written and what it does, for the status-bar hint and the
/// effect list. Kinds outside the table throw std::out_of_range.
class EffectDescription
{
public:
    /// The written form, e.g. "0Axy": the id, then lower-case letters for value digits.
    static QString getEffectFormat(EffectKind kind);
    /// One line for the user, translated in the context "EffectDescription".
    static QString getEffectDescription(EffectKind kind);
    /// "format - description"; only the description for an invalid effect.
    static QString getEffectFormatAndDescription(EffectKind kind);
};
