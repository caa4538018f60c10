/*
 * Checks the format and description given for each effect kind, and the combined hint for an
 * effect id typed on a track. The first test walks the kinds by number. The second goes from sound
 * source and id through StepEffect::toEffectKind to the text, so it covers both steps at once.
 */
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include "gui/display_names/effect_description.hpp"
#include "model/step_effect.hpp"

TEST(EffectDescriptionTest, EveryKindHasItsFormat)
{
    // The index is the kind's numeric value, so the order here must follow EffectKind. 0Vxx stands
    // at both 20 and 22: two kinds share one id and are told apart by their descriptions.
    const char* formats[40] = {"",     "00xy", "01xx", "02xx", "03xx", "04xy", "07xx", "08xx", "0Axy", "0Bxx",
                               "0Cxx", "0Dxx", "0Fxx", "0Gxx", "0Oxx", "0Pxx", "0Qxy", "0Rxy", "0Sxx", "0Txy",
                               "0Vxx", "Mxyy", "0Vxx", "0Wxx", "0Ixx", "0Jxx", "0Hxy", "FBxx", "Txyy", "MLxy",
                               "Axyy", "Dxyy", "RRxy", "0Xxx", "0Yxx", "0Zxx", "B0xx", "FPxx", "ESxx", "0Kxy"};
    // A set drops duplicates, so the size of 40 below shows that no two kinds share a description.
    std::set<QString> descriptions;
    for (int kind = 0; kind < 40; ++kind) {
        const auto k = static_cast<EffectKind>(kind);
        EXPECT_EQ(EffectDescription::getEffectFormat(k), formats[kind]) << kind;
        descriptions.insert(EffectDescription::getEffectDescription(k));
    }
    EXPECT_EQ(descriptions.size(), 40u);
    EXPECT_EQ(EffectDescription::getEffectDescription(EffectKind::PAN),
              "Pan, xx: 00 = no sound, 01 = right, 02 = left, 03 = center");
    EXPECT_EQ(EffectDescription::getEffectDescription(EffectKind::RETRIGGER),
              "Retrigger, x: volume slide (0-7: up, 8-F: down), y: tick (1-F)");
    // 40 is one past the last kind and -1 one before the first.
    EXPECT_THROW(EffectDescription::getEffectFormat(static_cast<EffectKind>(40)), std::out_of_range);
    EXPECT_THROW(EffectDescription::getEffectFormatAndDescription(static_cast<EffectKind>(-1)), std::out_of_range);
}

TEST(EffectDescriptionTest, HintsOfTypedIdsDependOnTheTracksSource)
{
    struct Case
    {
        SoundSource source;
        const char* id;
        const char* hint;
    };
    // 0V reads differently on SSG and RHYTHM and is invalid on FM, while 0E is in no format at
    // all. T1 is found by its first letter, as the second character is already the operator.
    const Case cases[] = {
        {SoundSource::SSG, "0V", "0Vxx - Tone/Noise mix, xx: 00 = no sound, 01 = tone, 02 = noise, 03 = tone & noise"},
        {SoundSource::RHYTHM, "0V", "0Vxx - Master volume, xx: volume (00-3F)"},
        {SoundSource::FM, "0V", "Invalid effect"},
        {SoundSource::FM, "0E", "Invalid effect"},
        {SoundSource::FM, "0A", "0Axy - Volume slide, x: up (0-F), y: down (0-F)"},
        {SoundSource::FM, "T1", "Txyy - TL control, x: operator (1-4), yy: total level (00-7F)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectDescription::getEffectFormatAndDescription(StepEffect::toEffectKind(c.source, c.id)), c.hint)
            << c.id;
}
