#pragma once

#include <QString>
#include "model/song_type.hpp"
#include "model/track_descriptor.hpp"

/// The short label of a track in the order list's header (three characters at most, to
/// fit a column of two digits): "FM1" to "FM6", "OP1" to "OP4" for the operator tracks
/// of a split third FM channel, "SG1" to "SG3", the rhythm tracks by drum, "AP".
/// Never translated; empty for a channel outside its source.
QString orderListTrackLabel(SongType type, const TrackDescriptor& track);
