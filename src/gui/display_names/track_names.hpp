#pragma once

#include <QString>
#include <vector>
#include "model/song_type.hpp"
#include "model/sound_source.hpp"

/// The display name of a track ("FM3", "FM3-OP2", "SSG1", "Snare drum", "ADPCM"); empty
/// for a source, song type or rhythm channel that has none. Never translated.
QString getTrackName(SongType type, SoundSource source, int channel);

/// The visible track numbers of one song type in the numbering of the other. Converting
/// to standard folds the four operator tracks into one track 2 (at the first of them);
/// converting to expanded opens track 2 into 2-5. Order is kept, nothing else is merged.
std::vector<int> adaptVisibleTracks(const std::vector<int>& tracks, SongType from, SongType to);
