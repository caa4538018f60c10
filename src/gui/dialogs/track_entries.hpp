#pragma once

#include <QString>
#include <vector>
#include "model/song_layout.hpp"

class QComboBox;

/// A track as the go-to, hide-tracks and swap-tracks dialogs list it.
struct TrackEntry
{
    QString name;
    int number;
};

/// One entry per track of the layout, in layout order, named by getTrackName.
std::vector<TrackEntry> makeTrackEntries(const SongLayout& layout);

/// Appends the entries to the combo box, each with its track number as user data.
void appendTrackEntries(QComboBox& comboBox, const SongLayout& layout);
