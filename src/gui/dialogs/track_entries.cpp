/*
 * Derives a name and number for each track of a layout and puts them into a combo box.
 */
#include "gui/dialogs/track_entries.hpp"

#include <QComboBox>
#include "gui/display_names/track_names.hpp"

std::vector<TrackEntry> makeTrackEntries(const SongLayout& layout)
{
    std::vector<TrackEntry> entries;
    entries.reserve(layout.tracks.size());
    for (const TrackDescriptor& track : layout.tracks)
        entries.push_back({getTrackName(layout.type, track.source, track.channelInSource), track.number});
    return entries;
}

void appendTrackEntries(QComboBox& comboBox, const SongLayout& layout)
{
    // The number becomes the item's user data, so currentData returns it whatever the item's
    // position.
    for (const TrackEntry& entry : makeTrackEntries(layout))
        comboBox.addItem(entry.name, entry.number);
}
