#include "gui/dialogs/effect_list_rows.hpp"

namespace
{
constexpr int32_t flag(SoundSource source) { return static_cast<int32_t>(source); }

constexpr int32_t FM = flag(SoundSource::FM);
constexpr int32_t SSG = flag(SoundSource::SSG);
constexpr int32_t RHYTHM = flag(SoundSource::RHYTHM);
constexpr int32_t ADPCM = flag(SoundSource::ADPCM);
constexpr int32_t TONAL = FM | SSG | ADPCM;
constexpr int32_t ALL = FM | SSG | RHYTHM | ADPCM;
}  // namespace

const std::vector<EffectListRow>& effectListRows()
{
    using K = EffectKind;
    static const std::vector<EffectListRow> rows = {
        {K::ARPEGGIO, TONAL},
        {K::PORTAMENTO_UP, TONAL},
        {K::PORTAMENTO_DOWN, TONAL},
        {K::TONE_PORTAMENTO, TONAL},
        {K::VIBRATO, TONAL},
        {K::TREMOLO, TONAL},
        {K::PAN, FM | RHYTHM | ADPCM},
        {K::VOLUME_SLIDE, TONAL},
        {K::POSITION_JUMP, ALL},
        {K::SONG_END, ALL},
        {K::PATTERN_BREAK, ALL},
        {K::SPEED_TEMPO_CHANGE, ALL},
        {K::NOTE_DELAY, ALL},
        {K::AUTO_ENVELOPE, SSG},
        {K::HARDWARE_ENVELOPE_PERIOD_HIGH, SSG},
        {K::HARDWARE_ENVELOPE_PERIOD_LOW, SSG},
        {K::RETRIGGER, ALL},
        {K::GROOVE, ALL},
        {K::DETUNE, TONAL},
        {K::NOTE_SLIDE_UP, TONAL},
        {K::NOTE_SLIDE_DOWN, TONAL},
        {K::NOTE_CUT, ALL},
        {K::TRANSPOSE_DELAY, TONAL},
        {K::TONE_NOISE_MIX, SSG},
        {K::MASTER_VOLUME, RHYTHM},
        {K::NOISE_PITCH, SSG},
        {K::REGISTER_ADDRESS_BANK0, ALL},
        {K::REGISTER_ADDRESS_BANK1, ALL},
        {K::REGISTER_VALUE_SET, ALL},
        {K::AR_CONTROL, FM},
        {K::BRIGHTNESS, FM},
        {K::DR_CONTROL, FM},
        {K::ENVELOPE_RESET, FM},
        {K::FB_CONTROL, FM},
        {K::FINE_DETUNE, TONAL},
        {K::VOLUME_DELAY, ALL},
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
