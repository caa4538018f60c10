#pragma once

#include <QString>
#include <cstdint>
#include <vector>
#include "model/effect_kind.hpp"
#include "model/sound_source.hpp"

/// One row of the effect list: an effect and the sound sources whose tracks take it.
struct EffectListRow
{
    EffectKind kind;
    /// SoundSource values or-ed together.
    int32_t sources;
};

/// The effects in the order the list shows them: by id, a one-letter id (M) before the
/// two-letter ids that begin with it. The two "0V" rows are different effects on SSG
/// and on the rhythm track.
const std::vector<EffectListRow>& effectListRows();

/// The sources of the set, in the order FM, SSG, rhythm, ADPCM, joined by ", ". Only the
/// rhythm word is translated, so the caller passes it in.
QString makeTrackTypeText(int32_t sources, const QString& rhythmWord);
