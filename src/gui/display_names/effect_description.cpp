/*
 * Supplies the text that explains an effect command to the user. One constant table holds a
 * written form and an English description per row, and the numeric value of an EffectKind is the
 * row number, so the table and the enum must keep the same order. The description is translated
 * when it is asked for, while the written form is the same in every language. The combined text is
 * built from the two single lookups, and no state is kept between calls.
 */
#include "gui/display_names/effect_description.hpp"

#include <QCoreApplication>
#include <array>
#include <stdexcept>

namespace
{
// One table row. Both members point at string literals, so they stay valid for the whole run and
// nobody frees them. A row missing at the end of the table would hold two null pointers, because
// the array length is fixed at 40.
struct EffectText
{
    // Latin-1 text that is shown as it stands; empty in row 0, which has no written form.
    const char* format;
    // English source text and also the lookup key for its translation, so rewording it here loses
    // the translations made for the old wording.
    const char* description;
};

// Indexed by EffectKind. "0V" is listed twice: master volume on rhythm tracks, tone/noise
// mix on SSG tracks.
constexpr std::array<EffectText, 40> effects = {{
    {"", QT_TRANSLATE_NOOP("EffectDescription", "Invalid effect")},
    {"00xy", QT_TRANSLATE_NOOP("EffectDescription", "Arpeggio, x: 2nd note (0-F), y: 3rd note (0-F)")},
    {"01xx", QT_TRANSLATE_NOOP("EffectDescription", "Portamento up, xx: depth (00-FF)")},
    {"02xx", QT_TRANSLATE_NOOP("EffectDescription", "Portamento down, xx: depth (00-FF)")},
    {"03xx", QT_TRANSLATE_NOOP("EffectDescription", "Tone portamento, xx: depth (00-FF)")},
    {"04xy", QT_TRANSLATE_NOOP("EffectDescription", "Vibrato, x: period (0-F), y: depth (0-F)")},
    {"07xx", QT_TRANSLATE_NOOP("EffectDescription", "Tremolo, x: period (0-F), y: depth (0-F)")},
    {"08xx", QT_TRANSLATE_NOOP("EffectDescription", "Pan, xx: 00 = no sound, 01 = right, 02 = left, 03 = center")},
    {"0Axy", QT_TRANSLATE_NOOP("EffectDescription", "Volume slide, x: up (0-F), y: down (0-F)")},
    {"0Bxx", QT_TRANSLATE_NOOP("EffectDescription", "Jump to beginning of order xx")},
    {"0Cxx", QT_TRANSLATE_NOOP("EffectDescription", "End of song")},
    {"0Dxx", QT_TRANSLATE_NOOP("EffectDescription", "Jump to step xx of next order")},
    {"0Fxx", QT_TRANSLATE_NOOP("EffectDescription", "Change speed (xx: 00-1F), change tempo (xx: 20-FF)")},
    {"0Gxx", QT_TRANSLATE_NOOP("EffectDescription", "Note delay, xx: count (00-FF)")},
    {"0Oxx", QT_TRANSLATE_NOOP("EffectDescription", "Set groove xx")},
    {"0Pxx", QT_TRANSLATE_NOOP("EffectDescription", "Detune, xx: pitch (00-FF)")},
    {"0Qxy", QT_TRANSLATE_NOOP("EffectDescription", "Note slide up, x: count (0-F), y: seminote (0-F)")},
    {"0Rxy", QT_TRANSLATE_NOOP("EffectDescription", "Note slide down, x: count (0-F), y: seminote (0-F)")},
    {"0Sxx", QT_TRANSLATE_NOOP("EffectDescription", "Note cut, xx: count (00-FF)")},
    {"0Txy",
     QT_TRANSLATE_NOOP("EffectDescription", "Transpose delay, x: count (0-7: up, 8-F: down), y: seminote (0-F)")},
    {"0Vxx", QT_TRANSLATE_NOOP("EffectDescription", "Master volume, xx: volume (00-3F)")},
    {"Mxyy", QT_TRANSLATE_NOOP("EffectDescription", "Volume delay, x: count (0-F), yy: volume (00-FF)")},
    {"0Vxx", QT_TRANSLATE_NOOP("EffectDescription",
                               "Tone/Noise mix, xx: 00 = no sound, 01 = tone, 02 = noise, 03 = tone & noise")},
    {"0Wxx", QT_TRANSLATE_NOOP("EffectDescription", "Noise pitch, xx: pitch (00-1F)")},
    {"0Ixx", QT_TRANSLATE_NOOP("EffectDescription", "Hardware envelope period 1, xx: high byte (00-FF)")},
    {"0Jxx", QT_TRANSLATE_NOOP("EffectDescription", "Hardware envelope period 2, xx: low byte (00-FF)")},
    {"0Hxy", QT_TRANSLATE_NOOP("EffectDescription", "Auto envelope, x: shift amount (0-F), y: shape (0-F)")},
    {"FBxx", QT_TRANSLATE_NOOP("EffectDescription", "FB control, xx: feedback value (00-07)")},
    {"Txyy", QT_TRANSLATE_NOOP("EffectDescription", "TL control, x: operator (1-4), yy: total level (00-7F)")},
    {"MLxy", QT_TRANSLATE_NOOP("EffectDescription", "ML control, x: operator (1-4), y: multiple (0-F)")},
    {"Axyy", QT_TRANSLATE_NOOP("EffectDescription", "AR control, x: operator (1-4), yy: attack rate (00-1F)")},
    {"Dxyy", QT_TRANSLATE_NOOP("EffectDescription", "DR control, x: operator (1-4), yy: decay rate (00-1F)")},
    {"RRxy", QT_TRANSLATE_NOOP("EffectDescription", "RR control, x: operator (1-4), y: release rate (0-F)")},
    {"0Xxx", QT_TRANSLATE_NOOP("EffectDescription", "Register address bank 0, xx: address (00-6B)")},
    {"0Yxx", QT_TRANSLATE_NOOP("EffectDescription", "Register address bank 1, xx: address (00-6B)")},
    {"0Zxx", QT_TRANSLATE_NOOP("EffectDescription", "Register value set, xx: value (00-FF)")},
    {"B0xx", QT_TRANSLATE_NOOP("EffectDescription", "Brightness, xx: relative value (01-FF)")},
    {"FPxx", QT_TRANSLATE_NOOP("EffectDescription", "Fine detune, xx: pitch (00-FF)")},
    {"ESxx", QT_TRANSLATE_NOOP("EffectDescription", "Envelope reset, xx: count (00-FF)")},
    {"0Kxy", QT_TRANSLATE_NOOP("EffectDescription", "Retrigger, x: volume slide (0-7: up, 8-F: down), y: tick (1-F)")},
}};

// The bounds check of at() covers both ends: 40 is past the last row, and a negative kind such as
// -1 turns into a huge size_t, so both throw instead of reading outside the table.
const EffectText& row(EffectKind kind) { return effects.at(static_cast<std::size_t>(static_cast<int>(kind))); }
}  // namespace

QString EffectDescription::getEffectFormat(EffectKind kind) { return QString::fromLatin1(row(kind).format); }

QString EffectDescription::getEffectDescription(EffectKind kind)
{
    // QT_TRANSLATE_NOOP only marks a literal for the translation tools, so the lookup has to
    // happen here. The context must be spelled as in the table; without a match Qt returns the
    // English text.
    return QCoreApplication::translate("EffectDescription", row(kind).description);
}

QString EffectDescription::getEffectFormatAndDescription(EffectKind kind)
{
    const QString description = getEffectDescription(kind);
    // Joining would give " - Invalid effect" for a row with an empty form. For row 8 the joined
    // English text starts with "0Axy - Volume slide".
    if (kind == EffectKind::NO_EFFECT) return description;
    return getEffectFormat(kind) + " - " + description;
}
