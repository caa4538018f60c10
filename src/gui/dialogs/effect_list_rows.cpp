/*
 * Lists the effects with the sound sources that take them, and turns such a set of sources into
 * text. Sets are integers with one flag per source, shared by the table and the text function.
 */
#include "gui/dialogs/effect_list_rows.hpp"

namespace
{
constexpr int32_t flag(SoundSource source) { return static_cast<int32_t>(source); }

constexpr int32_t fm = flag(SoundSource::FM);
constexpr int32_t ssg = flag(SoundSource::SSG);
constexpr int32_t rhythm = flag(SoundSource::RHYTHM);
constexpr int32_t adpcm = flag(SoundSource::ADPCM);
// Sets are combined with or and tested with and, so each SoundSource value must have a bit of its
// own; otherwise a row would name sources it does not have.
constexpr int32_t tonal = fm | ssg | adpcm;
constexpr int32_t all = fm | ssg | rhythm | adpcm;
}  // namespace

const std::vector<EffectListRow>& effectListRows()
{
    using K = EffectKind;
    static const std::vector<EffectListRow> rows = {
        {K::ARPEGGIO, tonal},
        {K::PORTAMENTO_UP, tonal},
        {K::PORTAMENTO_DOWN, tonal},
        {K::TONE_PORTAMENTO, tonal},
        {K::VIBRATO, tonal},
        {K::TREMOLO, tonal},
        {K::PAN, fm | rhythm | adpcm},
        {K::VOLUME_SLIDE, tonal},
        {K::POSITION_JUMP, all},
        {K::SONG_END, all},
        {K::PATTERN_BREAK, all},
        {K::SPEED_TEMPO_CHANGE, all},
        {K::NOTE_DELAY, all},
        {K::AUTO_ENVELOPE, ssg},
        {K::HARDWARE_ENVELOPE_PERIOD_HIGH, ssg},
        {K::HARDWARE_ENVELOPE_PERIOD_LOW, ssg},
        {K::RETRIGGER, all},
        {K::GROOVE, all},
        {K::DETUNE, tonal},
        {K::NOTE_SLIDE_UP, tonal},
        {K::NOTE_SLIDE_DOWN, tonal},
        {K::NOTE_CUT, all},
        {K::TRANSPOSE_DELAY, tonal},
        {K::TONE_NOISE_MIX, ssg},
        {K::MASTER_VOLUME, rhythm},
        {K::NOISE_PITCH, ssg},
        {K::REGISTER_ADDRESS_BANK0, all},
        {K::REGISTER_ADDRESS_BANK1, all},
        {K::REGISTER_VALUE_SET, all},
        {K::AR_CONTROL, fm},
        {K::BRIGHTNESS, fm},
        {K::DR_CONTROL, fm},
        {K::ENVELOPE_RESET, fm},
        {K::FB_CONTROL, fm},
        {K::FINE_DETUNE, tonal},
        {K::VOLUME_DELAY, all},
        {K::ML_CONTROL, fm},
        {K::RR_CONTROL, fm},
        {K::TL_CONTROL, fm},
    };
    return rows;
}

// An empty set gives an empty text.
QString makeTrackTypeText(int32_t sources, const QString& rhythmWord)
{
    // This array fixes the order of the words, whatever the bit values. The set fm | rhythm |
    // adpcm with the word "Rhythm" gives "FM, Rhythm, ADPCM".
    const std::pair<int32_t, QString> words[] = {{fm, "FM"}, {ssg, "SSG"}, {rhythm, rhythmWord}, {adpcm, "ADPCM"}};
    QString text;
    for (const auto& [source, word] : words) {
        if (!(sources & source)) continue;
        // The separator goes before every word but the first, so none is left at the end.
        if (!text.isEmpty()) text += ", ";
        text += word;
    }
    return text;
}
