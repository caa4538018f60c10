#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/bookmark.hpp"
#include "model/key_signature.hpp"
#include "model/order_cell.hpp"
#include "model/song_layout.hpp"
#include "model/song_type.hpp"
#include "model/track.hpp"
#include "model/track_descriptor.hpp"

// One piece of music of a module: its timing, its grid of tracks (one per chip
// channel of its layout), bookmarks and key signatures. Positions are
// (order, step) pairs.
//
// The song is the only place that creates, removes, renumbers or exchanges
// tracks, and every order-level change goes to all tracks at once, so all
// tracks always have the same number of orders. The key-signature list is
// sorted by position, holds at most one key per position, and always starts
// with a key at (0, 0).
class Song
{
public:
    // Throws std::invalid_argument "Invalid SongType." for a type that is
    // neither layout. A pattern size outside 1 to 256 is clamped into it.
    Song(int32_t newNumber, SongType newType, std::string newTitle = "", bool newUsesTempo = true,
         int32_t newTempo = 150, int32_t newGroove = 0, int32_t newSpeed = 6, std::size_t newDefaultPatternSize = 64);

    int32_t getNumber() const;
    void setNumber(int32_t newNumber);
    SongType getSongType() const;
    std::string getTitle() const;
    void setTitle(const std::string& newTitle);
    // True: timed by tempo and speed; false: by the groove.
    bool isUsedTempo() const;
    void toggleTempoOrGroove(bool useTempo);
    int32_t getTempo() const;
    void setTempo(int32_t newTempo);
    int32_t getGroove() const;
    void setGroove(int32_t newGroove);
    int32_t getSpeed() const;
    void setSpeed(int32_t newSpeed);
    std::size_t getDefaultPatternSize() const;
    // Resizes every pattern of every track; a size outside 1 to 256 is ignored.
    void setDefaultPatternSize(std::size_t size);

    // Checked: throws std::out_of_range.
    Track& getTrack(int index);
    const Track& getTrack(int index) const;
    std::vector<TrackDescriptor> getTrackDescriptors() const;
    SongLayout getSongLayout() const;
    // Expanding copies the third FM channel onto the three new operator tracks;
    // collapsing drops them and keeps the first operator track's music.
    // Throws std::invalid_argument "Invalid SongType." before any change.
    void changeSongType(SongType newType);
    // Exchanges the music of two tracks; each keeps its own channel. Throws
    // std::invalid_argument "Invalid track number" before any change.
    void swapTracks(int trackNumberA, int trackNumberB);

    std::size_t getOrderSize() const;
    bool canAddNewOrder() const;
    // Each track gets its own lowest free pattern; nothing at 256 orders.
    // -1 inserts in front.
    void insertOrderBelow(int order);
    // The last remaining order is never deleted.
    void deleteOrder(int order);
    void swapOrder(int orderA, int orderB);
    std::vector<OrderCell> getOrderData(int order) const;
    // The steps played at the order: the shortest effective pattern size among
    // all tracks, hidden ones included; 0 for an order that does not exist.
    std::size_t getPatternSizeFromOrder(int order) const;

    void clearUnusedPatterns();
    void replaceDuplicateInstrumentsInPatterns(const std::unordered_map<int, int>& replacements);
    void transpose(int semitones, const std::vector<int>& excludedInstruments);
    std::set<int> getRegisteredInstruments() const;

    // Bookmarks keep the user's order unless sorted explicitly. Index arguments
    // are checked (std::out_of_range).
    int addBookmark(const std::string& name, int order, int step);
    void changeBookmark(int index, const std::string& name, int order, int step);
    void removeBookmark(int index);
    void clearBookmarks();
    void swapBookmarks(int indexA, int indexB);
    void sortBookmarksByPosition();
    // Byte by byte, a prefix first; equal names keep their order.
    void sortBookmarksByName();
    Bookmark getBookmark(int index) const;
    std::size_t getBookmarkSize() const;
    std::vector<int> findBookmarks(int order, int step) const;
    std::vector<Bookmark> getSortedBookmarks() const;
    // The nearest bookmark strictly before / after the position in position
    // order, wrapping around at the ends. Without bookmarks: an unnamed
    // bookmark at (0, 0), the start of the song.
    Bookmark getPreviousBookmark(int order, int step) const;
    Bookmark getNextBookmark(int order, int step) const;

    // Sets the key at the position, replacing a key already there. Positions
    // before (0, 0) are ignored.
    void addKeySignature(int key, int order, int step);
    // Removes the element, then adds the key at the new position. The first
    // element cannot move: for index 0 only its key changes.
    void changeKeySignature(int index, int key, int order, int step);
    // Removing the first element puts the default key back at (0, 0).
    void removeKeySignature(int index);
    void clearKeySignatures();
    KeySignature getKeySignature(int index) const;
    std::size_t getKeySignatureSize() const;
    // The key of the last element at or before the position.
    int searchKeySignatureAt(int order, int step) const;

private:
    int32_t number;
    SongType type;
    std::string title;
    bool usesTempo;
    int32_t tempo;
    int32_t groove;
    int32_t speed;
    std::size_t defaultPatternSize;
    std::vector<Track> tracks;
    std::vector<Bookmark> bookmarks;
    std::vector<KeySignature> keySignatures;

    Track& findTrackByNumber(int trackNumber);
    void expandThirdFMChannel();
    void collapseThirdFMChannel();
    void renumberTracksFrom(std::size_t firstIndex);
};
