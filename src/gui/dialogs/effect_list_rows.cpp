#include "gui/dialogs/effect_list_rows.hpp"

namespace
{
constexpr int32_t flag(SoundSource source) { return static_cast<int32_t>(source); }

constexpr int32_t FM = flag(SoundSource::FM);
constexpr int32_t SSG = flag(SoundSource::SSG);
constexpr int32_t RHYTHM = flag(SoundSource::RHYTHM);
constexpr int32_t ADPCM = flag(SoundSource::ADPCM);
constexpr int32_t tonal = FM | SSG | ADPCM;
constexpr int32_t all = FM | SSG | RHYTHM | ADPCM;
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
        {K::PAN, FM | RHYTHM | ADPCM},
        {K::VOLUME_SLIDE, tonal},
        {K::POSITION_JUMP, all},
        {K::SONG_END, all},
        {K::PATTERN_BREAK, all},
        {K::SPEED_TEMPO_CHANGE, all},
        {K::NOTE_DELAY, all},
        {K::AUTO_ENVELOPE, SSG},
        {K::HARDWARE_ENVELOPE_PERIOD_HIGH, SSG},
        {K::HARDWARE_ENVELOPE_PERIOD_LOW, SSG},
        {K::RETRIGGER, all},
        {K::GROOVE, all},
        {K::DETUNE, tonal},
        {K::NOTE_SLIDE_UP, tonal},
        {K::NOTE_SLIDE_DOWN, tonal},
        {K::NOTE_CUT, all},
        {K::TRANSPOSE_DELAY, tonal},
        {K::TONE_NOISE_MIX, SSG},
        {K::MASTER_VOLUME, RHYTHM},
        {K::NOISE_PITCH, SSG},
        {K::REGISTER_ADDRESS_BANK0, all},
        {K::REGISTER_ADDRESS_BANK1, all},
        {K::REGISTER_VALUE_SET, all},
        {K::AR_CONTROL, FM},
        {K::BRIGHTNESS, FM},
        {K::DR_CONTROL, FM},
        {K::ENVELOPE_RESET, FM},
        {K::FB_CONTROL, FM},
        {K::FINE_DETUNE, tonal},
        {K::VOLUME_DELAY, all},
        {K::ML_CONTROL, FM},
        {K::RR_CONTROL, FM},
        {K::TL_CONTROL, FM},
    };
    return rows;
}

QString makeTrackTypeText(int32_t sources, const QString& rhythmWord)
{
    const std::pair<int32_t, QString> words[] = {{FM, "FM"}, {SSG, "SSG"}, {RHYTHM, rhythmWord}, {ADPCM, "ADPCM"}};
    QString text;
    for (const auto& [source, word] : words) {
        if (!(sources & source)) continue;
        if (!text.isEmpty()) text += ", ";
        text += word;
    }
    return text;
}
