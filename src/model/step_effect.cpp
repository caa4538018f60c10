#include "model/step_effect.hpp"

#include <array>
#include <cstdint>
#include <iterator>

namespace
{
using K = EffectKind;

// Columns: FM, SSG, rhythm, ADPCM.
struct ExactId
{
    std::string_view id;
    EffectKind bySource[4];
};

// Searched in this order; the first exact match decides, even when it gives
// no effect on the asked source. That is what keeps "ML" from reading as a
// volume delay (M and a digit) on the non-FM sources.
constexpr ExactId exactIds[] = {
    {"00", {K::ARPEGGIO, K::ARPEGGIO, K::NO_EFFECT, K::ARPEGGIO}},
    {"01", {K::PORTAMENTO_UP, K::PORTAMENTO_UP, K::NO_EFFECT, K::PORTAMENTO_UP}},
    {"02", {K::PORTAMENTO_DOWN, K::PORTAMENTO_DOWN, K::NO_EFFECT, K::PORTAMENTO_DOWN}},
    {"03", {K::TONE_PORTAMENTO, K::TONE_PORTAMENTO, K::NO_EFFECT, K::TONE_PORTAMENTO}},
    {"04", {K::VIBRATO, K::VIBRATO, K::NO_EFFECT, K::VIBRATO}},
    {"07", {K::TREMOLO, K::TREMOLO, K::NO_EFFECT, K::TREMOLO}},
    {"08", {K::PAN, K::NO_EFFECT, K::PAN, K::PAN}},
    {"0A", {K::VOLUME_SLIDE, K::VOLUME_SLIDE, K::NO_EFFECT, K::VOLUME_SLIDE}},
    {"0B", {K::POSITION_JUMP, K::POSITION_JUMP, K::POSITION_JUMP, K::POSITION_JUMP}},
    {"0C", {K::SONG_END, K::SONG_END, K::SONG_END, K::SONG_END}},
    {"0D", {K::PATTERN_BREAK, K::PATTERN_BREAK, K::PATTERN_BREAK, K::PATTERN_BREAK}},
    {"0F", {K::SPEED_TEMPO_CHANGE, K::SPEED_TEMPO_CHANGE, K::SPEED_TEMPO_CHANGE, K::SPEED_TEMPO_CHANGE}},
    {"0G", {K::NOTE_DELAY, K::NOTE_DELAY, K::NOTE_DELAY, K::NOTE_DELAY}},
    {"0H", {K::NO_EFFECT, K::AUTO_ENVELOPE, K::NO_EFFECT, K::NO_EFFECT}},
    {"0I", {K::NO_EFFECT, K::HARDWARE_ENVELOPE_PERIOD_HIGH, K::NO_EFFECT, K::NO_EFFECT}},
    {"0J", {K::NO_EFFECT, K::HARDWARE_ENVELOPE_PERIOD_LOW, K::NO_EFFECT, K::NO_EFFECT}},
    {"0K", {K::RETRIGGER, K::RETRIGGER, K::RETRIGGER, K::RETRIGGER}},
    {"0O", {K::GROOVE, K::GROOVE, K::GROOVE, K::GROOVE}},
    {"0P", {K::DETUNE, K::DETUNE, K::NO_EFFECT, K::DETUNE}},
    {"0Q", {K::NOTE_SLIDE_UP, K::NOTE_SLIDE_UP, K::NO_EFFECT, K::NOTE_SLIDE_UP}},
    {"0R", {K::NOTE_SLIDE_DOWN, K::NOTE_SLIDE_DOWN, K::NO_EFFECT, K::NOTE_SLIDE_DOWN}},
    {"0S", {K::NOTE_CUT, K::NOTE_CUT, K::NOTE_CUT, K::NOTE_CUT}},
    {"0T", {K::TRANSPOSE_DELAY, K::TRANSPOSE_DELAY, K::NO_EFFECT, K::TRANSPOSE_DELAY}},
    {"0V", {K::NO_EFFECT, K::TONE_NOISE_MIX, K::MASTER_VOLUME, K::NO_EFFECT}},
    {"0W", {K::NO_EFFECT, K::NOISE_PITCH, K::NO_EFFECT, K::NO_EFFECT}},
    {"0X",
     {K::REGISTER_ADDRESS_BANK0, K::REGISTER_ADDRESS_BANK0, K::REGISTER_ADDRESS_BANK0, K::REGISTER_ADDRESS_BANK0}},
    {"0Y",
     {K::REGISTER_ADDRESS_BANK1, K::REGISTER_ADDRESS_BANK1, K::REGISTER_ADDRESS_BANK1, K::REGISTER_ADDRESS_BANK1}},
    {"0Z", {K::REGISTER_VALUE_SET, K::REGISTER_VALUE_SET, K::REGISTER_VALUE_SET, K::REGISTER_VALUE_SET}},
    {"B0", {K::BRIGHTNESS, K::NO_EFFECT, K::NO_EFFECT, K::NO_EFFECT}},
    {"ES", {K::ENVELOPE_RESET, K::NO_EFFECT, K::NO_EFFECT, K::NO_EFFECT}},
    {"FB", {K::FB_CONTROL, K::NO_EFFECT, K::NO_EFFECT, K::NO_EFFECT}},
    {"FP", {K::FINE_DETUNE, K::FINE_DETUNE, K::NO_EFFECT, K::FINE_DETUNE}},
    {"ML", {K::ML_CONTROL, K::NO_EFFECT, K::NO_EFFECT, K::NO_EFFECT}},
    {"RR", {K::RR_CONTROL, K::NO_EFFECT, K::NO_EFFECT, K::NO_EFFECT}},
};

// Every exact id has two characters of 7-bit ASCII, so a table of all such pairs finds
// them at once; ids are looked up for every step when a pattern's size is asked.
constexpr bool isAscii(char c) { return static_cast<unsigned char>(c) < 128; }

constexpr bool exactIdsArePairs()
{
    for (const ExactId& exact : exactIds)
        if (exact.id.size() != 2 || !isAscii(exact.id[0]) || !isAscii(exact.id[1])) return false;
    return true;
}
static_assert(exactIdsArePairs());

// The index in exactIds of the first id equal to the pair, or -1.
int exactIdIndex(std::string_view id)
{
    static const std::array<std::int8_t, 128 * 128> table = [] {
        std::array<std::int8_t, 128 * 128> indices{};
        indices.fill(-1);
        for (std::size_t i = std::size(exactIds); i-- > 0;) {
            const std::string_view pair = exactIds[i].id;
            indices[static_cast<std::size_t>(pair[0]) * 128 + static_cast<std::size_t>(pair[1])] =
                static_cast<std::int8_t>(i);
        }
        return indices;
    }();
    if (id.size() != 2 || !isAscii(id[0]) || !isAscii(id[1])) return -1;
    return table[static_cast<std::size_t>(id[0]) * 128 + static_cast<std::size_t>(id[1])];
}

// -1 for a value that is not one of the four sources (a cast from bad data).
int sourceColumn(SoundSource source)
{
    switch (source) {
    case SoundSource::FM:
        return 0;
    case SoundSource::SSG:
        return 1;
    case SoundSource::RHYTHM:
        return 2;
    case SoundSource::ADPCM:
        return 3;
    }
    return -1;
}

bool carriesDigit(EffectKind kind)
{
    return kind == K::VOLUME_DELAY || kind == K::TL_CONTROL || kind == K::AR_CONTROL || kind == K::DR_CONTROL;
}
}  // namespace

EffectKind StepEffect::toEffectKind(SoundSource source, std::string_view id)
{
    const int column = sourceColumn(source);
    if (column < 0 || id.empty()) return K::NO_EFFECT;

    if (const int exact = exactIdIndex(id); exact >= 0) return exactIds[exact].bySource[column];

    const bool onFM = source == SoundSource::FM;
    switch (id.front()) {
    case 'A':
        return onFM ? K::AR_CONTROL : K::NO_EFFECT;
    case 'D':
        return onFM ? K::DR_CONTROL : K::NO_EFFECT;
    case 'T':
        return onFM ? K::TL_CONTROL : K::NO_EFFECT;
    case 'M':
        return K::VOLUME_DELAY;
    default:
        return K::NO_EFFECT;
    }
}

StepEffect StepEffect::makeEffectData(SoundSource source, std::string_view id, int32_t value)
{
    if (value == noValue) return {};

    const EffectKind kind = toEffectKind(source, id);
    if (kind == K::NO_EFFECT) return {};
    if (!carriesDigit(kind)) return {kind, value};

    // An id such as "MG" or a lone "M" names no count or operator; playing it
    // with a made-up digit would be worse than ignoring it.
    if (id.size() < 2) return {};
    const auto digit = hexDigitTable.find(id[1]);
    if (digit == hexDigitTable.end()) return {};
    return {kind, value | (digit->second << 8)};
}
