#pragma once

#include <string>
#include <vector>
#include "model/song_type.hpp"

class HalvorQuintet;

/// One song as the module properties dialog lists it.
struct SongListRow
{
    int number;  ///< the song's number when the list was read, or newSong
    std::string title;
    SongType type;
};

/// The song list a user edited, applied to the module in one pass: titles and types
/// of the songs kept, new songs appended, then the module reordered to the list, which
/// drops every song no row names.
class SongListPlan
{
public:
    static constexpr int newSong = -1;
    /// A module file holds at most this many songs.
    static constexpr int maxSongs = 255;

    explicit SongListPlan(std::vector<SongListRow> newRows);
    /// Returns the old song numbers (new songs by the number they were given) in their
    /// new order, as handed to HalvorQuintet::sortSongs.
    std::vector<int> apply(HalvorQuintet& core) const;

private:
    std::vector<SongListRow> rows;
};
