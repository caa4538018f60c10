/*
 * Checks how an effect id, together with the sound source of its track, becomes an effect kind,
 * and how kind and value are then packed into a StepEffect. A table of ids with plain numbers pins
 * down the mapping for the four sources. The later tests cover ids of unusual length or bytes,
 * sources outside the four, the packing of a digit from the id into the value, and the hex digit
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/step_effect.hpp"

namespace
{
// The order must match the columns of kindBySource, because the table test uses one index for
// both.
constexpr SoundSource sources[] = {SoundSource::FM, SoundSource::SSG, SoundSource::RHYTHM, SoundSource::ADPCM};

struct ExactIdRow
{
    const char* id;
    // Zero stands for no effect. The row for "0V" reads: nothing on FM, kind 22 on SSG, kind 20 on
    // rhythm, nothing on ADPCM.
    int kindBySource[4];  // FM, SSG, rhythm, ADPCM
};

// The id table written out by number, independently of the enumerator names
// that the implementation uses.
const std::vector<ExactIdRow> exactIdTable = {
    {"00", {1, 1, 0, 1}},
    {"01", {2, 2, 0, 2}},
    {"02", {3, 3, 0, 3}},
    {"03", {4, 4, 0, 4}},
    {"04", {5, 5, 0, 5}},
    {"07", {6, 6, 0, 6}},
    {"08", {7, 0, 7, 7}},
    {"0A", {8, 8, 0, 8}},
    {"0B", {9, 9, 9, 9}},
    {"0C", {10, 10, 10, 10}},
    {"0D", {11, 11, 11, 11}},
    {"0F", {12, 12, 12, 12}},
    {"0G", {13, 13, 13, 13}},
    {"0H", {0, 26, 0, 0}},
    {"0I", {0, 24, 0, 0}},
    {"0J", {0, 25, 0, 0}},
    {"0K", {39, 39, 39, 39}},
    {"0O", {14, 14, 14, 14}},
    {"0P", {15, 15, 0, 15}},
    {"0Q", {16, 16, 0, 16}},
    {"0R", {17, 17, 0, 17}},
    {"0S", {18, 18, 18, 18}},
    {"0T", {19, 19, 0, 19}},
    {"0V", {0, 22, 20, 0}},
    {"0W", {0, 23, 0, 0}},
    {"0X", {33, 33, 33, 33}},
    {"0Y", {34, 34, 34, 34}},
    {"0Z", {35, 35, 35, 35}},
    {"B0", {36, 0, 0, 0}},
    {"ES", {38, 0, 0, 0}},
    {"FB", {27, 0, 0, 0}},
    {"FP", {37, 37, 0, 37}},
    {"ML", {29, 0, 0, 0}},
    {"RR", {32, 0, 0, 0}},
    // By the first letter, whatever follows it.
    {"A1", {30, 0, 0, 0}},
    {"AF", {30, 0, 0, 0}},
    {"D4", {31, 0, 0, 0}},
    {"T2", {28, 0, 0, 0}},
    {"M3", {21, 21, 21, 21}},
    {"MZ", {21, 21, 21, 21}},
    // Nothing.
    {"--", {0, 0, 0, 0}},
    {"", {0, 0, 0, 0}},
    {"0E", {0, 0, 0, 0}},
    {"0b", {0, 0, 0, 0}},
    {"a1", {0, 0, 0, 0}},
    {"0BB", {0, 0, 0, 0}},
    {"Z0", {0, 0, 0, 0}},
};
}  // namespace

TEST(StepEffectTest, IdsMapToKindsPerSoundSource)
{
    for (const ExactIdRow& row : exactIdTable) {
        for (int s = 0; s < 4; ++s) {
            // The enumerators are compared as numbers, so renumbering or reordering EffectKind
            // fails here even when the ids still lead to the right names.
            EXPECT_EQ(static_cast<int>(StepEffect::toEffectKind(sources[s], row.id)), row.kindBySource[s])
                << "id \"" << row.id << "\" on source " << static_cast<int>(sources[s]);
        }
    }
}

TEST(StepEffectTest, OnlyTheWholeIdMatchesAnExactId)
{
    // Longer or shorter than an exact id, or bytes outside ASCII: only the first-letter
    // rules apply.
    const std::vector<std::pair<std::string, EffectKind>> cases = {
        {"0BX", EffectKind::NO_EFFECT},
        {"0", EffectKind::NO_EFFECT},
        {"B", EffectKind::NO_EFFECT},
        {"MLX", EffectKind::VOLUME_DELAY},
        {"\xC0\x8B", EffectKind::NO_EFFECT},
        {"A\xFF", EffectKind::AR_CONTROL},
        {std::string("0\0", 2), EffectKind::NO_EFFECT},
    };
    // The message gives the length and not the id, because some ids hold bytes that do not print.
    // "MLX" is not the exact id "ML", so its first letter decides and it becomes a volume delay.
    // The explicit length in the "0" case keeps the zero byte, which would otherwise end the
    // string.
    for (const auto& [id, kind] : cases)
        EXPECT_EQ(StepEffect::toEffectKind(SoundSource::FM, id), kind) << "id of " << id.size() << " bytes";
}

TEST(StepEffectTest, SourceOutsideTheFourGivesNoEffect)
{
    // "0B" and "M3" work on each of the four sources, so the source alone causes the refusal. One
    // is an exact id and the other a first-letter id, so both ways of matching are covered.
    EXPECT_EQ(StepEffect::toEffectKind(static_cast<SoundSource>(3), "0B"), EffectKind::NO_EFFECT);
    EXPECT_EQ(StepEffect::makeEffectData(static_cast<SoundSource>(0), "M3", 1), StepEffect{});
}

TEST(StepEffectTest, MakeEffectDataPacksDigitsAndDropsNonEffects)
{
    struct Case
    {
        SoundSource source;
        std::string id;
        // -1 means that no value was entered. Zero is a real value, as the "D0" case shows.
        int32_t value;
        StepEffect expected;
    };
    // For first-letter ids the second character is a hex digit placed above the low byte: "M3"
    // with 0x40 gives 3 * 0x100 + 0x40 = 0x340. That digit is checked in makeEffectData, while
    // toEffectKind accepts whatever follows the letter: there "MZ" is a volume delay, but here
    // "MG" is no effect.
    const std::vector<Case> cases = {
        {SoundSource::SSG, "M3", 0x40, {EffectKind::VOLUME_DELAY, 0x340}},
        {SoundSource::RHYTHM, "MA", 0x20, {EffectKind::VOLUME_DELAY, 0xA20}},
        {SoundSource::FM, "T1", 0x7F, {EffectKind::TL_CONTROL, 0x17F}},
        {SoundSource::FM, "AF", 0x1F, {EffectKind::AR_CONTROL, 0xF1F}},
        {SoundSource::FM, "D0", 0x00, {EffectKind::DR_CONTROL, 0x000}},
        // The exact id wins over the first letter, so ML is no volume delay.
        {SoundSource::ADPCM, "ML", 0x12, {EffectKind::NO_EFFECT, -1}},
        {SoundSource::FM, "ML", 0x12, {EffectKind::ML_CONTROL, 0x12}},
        // Operator controls exist on FM only.
        {SoundSource::SSG, "T1", 0x10, {EffectKind::NO_EFFECT, -1}},
        // No value, no effect, whatever the id.
        {SoundSource::FM, "0B", -1, {EffectKind::NO_EFFECT, -1}},
        {SoundSource::FM, "M3", -1, {EffectKind::NO_EFFECT, -1}},
        // A value under an id that means nothing is dropped.
        {SoundSource::FM, "--", 5, {EffectKind::NO_EFFECT, -1}},
        {SoundSource::FM, "0V", 5, {EffectKind::NO_EFFECT, -1}},
        // A count or operator that is no hex digit (or missing) is no effect.
        {SoundSource::FM, "MG", 0x10, {EffectKind::NO_EFFECT, -1}},
        {SoundSource::FM, "Ma", 0x10, {EffectKind::NO_EFFECT, -1}},
        {SoundSource::FM, "M", 0x10, {EffectKind::NO_EFFECT, -1}},
        {SoundSource::FM, "", 0x10, {EffectKind::NO_EFFECT, -1}},
        // Everything else keeps the value as it is.
        {SoundSource::SSG, "0V", 3, {EffectKind::TONE_NOISE_MIX, 3}},
        {SoundSource::RHYTHM, "0V", 0x3F, {EffectKind::MASTER_VOLUME, 0x3F}},
        {SoundSource::FM, "0F", 0xFF, {EffectKind::SPEED_TEMPO_CHANGE, 0xFF}},
    };
    for (const Case& c : cases) {
        const StepEffect effect = StepEffect::makeEffectData(c.source, c.id, c.value);
        // Type and value are compared apart so that a failure shows which of them is wrong.
        EXPECT_EQ(effect.type, c.expected.type) << c.id << " " << c.value;
        EXPECT_EQ(effect.value, c.expected.value) << c.id << " " << c.value;
    }
}

TEST(StepEffectTest, DirectRegisterWritesKeepTheirValueOnEverySource)
{
    for (SoundSource source : sources) {
        // These ids are exact ones, so no digit is packed in and the byte arrives unchanged. The
        // values include both ends of the byte range, 0x00 and 0xFF.
        EXPECT_EQ(StepEffect::makeEffectData(source, "0X", 0x6B),
                  (StepEffect{EffectKind::REGISTER_ADDRESS_BANK0, 0x6B}));
        EXPECT_EQ(StepEffect::makeEffectData(source, "0Y", 0x00),
                  (StepEffect{EffectKind::REGISTER_ADDRESS_BANK1, 0x00}));
        EXPECT_EQ(StepEffect::makeEffectData(source, "0Z", 0xFF), (StepEffect{EffectKind::REGISTER_VALUE_SET, 0xFF}));
    }
}

TEST(StepEffectTest, HexDigitTableHoldsUpperCaseDigitsOnly)
{
    // Sixteen entries together with the sixteen lookups below leave no room for other keys. A
    // digit not in the table would make at() throw.
    EXPECT_EQ(StepEffect::hexDigitTable.size(), 16u);
    const std::string digits = "0123456789ABCDEF";
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(StepEffect::hexDigitTable.at(digits[i]), static_cast<int>(i));
    // Lower case is absent, in line with "Ma" giving no effect above.
    EXPECT_EQ(StepEffect::hexDigitTable.count('a'), 0u);
}
