#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/song.hpp"
#include "model/song_type.hpp"

// The song side of a piece of music: texts, timing, grooves and songs.
// Instruments live in the instruments manager and are shared by all songs.
//
// Song numbers always equal the songs' positions (0, 1, 2, ...): every
// operation that adds, removes or reorders songs keeps them so.
class Module
{
public:
    // The ticks of each successive step while a song runs in groove mode.
    using Groove = std::vector<int>;

    // Step highlights 4 and 16, mixer type 2, custom levels 0 dB, song 0 and
    // the default groove.
    Module(std::string newFilePath = "", std::string newTitle = "", std::string newAuthor = "",
           std::string newCopyright = "", std::string newComment = "", uint32_t newTickFrequency = 60);

    std::string getFilePath() const;
    void setFilePath(const std::string& path);
    std::string getTitle() const;
    void setTitle(const std::string& newTitle);
    std::string getAuthor() const;
    void setAuthor(const std::string& newAuthor);
    std::string getCopyright() const;
    void setCopyright(const std::string& newCopyright);
    std::string getComment() const;
    void setComment(const std::string& newComment);
    // Ticks per second of playback.
    uint32_t getTickFrequency() const;
    void setTickFrequency(uint32_t frequency);
    std::size_t getStepHighlight1Distance() const;
    void setStepHighlight1Distance(std::size_t distance);
    std::size_t getStepHighlight2Distance() const;
    void setStepHighlight2Distance(std::size_t distance);
    // 0 none, 1 custom (the levels below), 2 and up presets of the user interface.
    int32_t getMixerType() const;
    void setMixerType(int32_t type);
    // In dB.
    double getCustomMixerFMLevel() const;
    void setCustomMixerFMLevel(double level);
    double getCustomMixerSSGLevel() const;
    void setCustomMixerSSGLevel(double level);

    std::size_t getSongCount() const;
    // Throws std::out_of_range when no song has the number.
    Song& getSong(int number);
    const Song& getSong(int number) const;
    // Appends a new song with the default timing; returns its number.
    int addSong(SongType type, const std::string& songTitle);
    // Replaces song n when it exists. Any other n appends the song under the
    // next free number (returned), so that numbers stay equal to positions.
    int addSong(int number, SongType type, const std::string& songTitle, bool usesTempo, int32_t tempo, int32_t groove,
                int32_t speed, std::size_t defaultPatternSize);
    // The songs named, in that order and renumbered from 0; the others are
    // dropped. Throws (std::out_of_range for an unknown number,
    // std::invalid_argument for a repeated one) before any change.
    void sortSongs(const std::vector<int>& numbers);
    void clearUnusedPatterns();
    void replaceDuplicateInstrumentsInPatterns(const std::unordered_map<int, int>& replacements);
    std::set<int> getRegisteredInstruments() const;

    std::size_t getGrooveCount() const;
    // Indexed accesses throw std::out_of_range for an index outside the list.
    // The groove read stays valid until the grooves are next changed; playback
    // reads it in place, without a copy.
    const Groove& getGroove(int index) const;
    void setGroove(int index, const Groove& groove);
    void setGrooves(const std::vector<Groove>& newGrooves);
    // Appends the default groove {6, 6}.
    void addGroove();
    void removeGroove(int index);

private:
    std::string filePath;
    std::string title;
    std::string author;
    std::string copyright;
    std::string comment;
    uint32_t tickFrequency;
    std::size_t stepHighlight1Distance;
    std::size_t stepHighlight2Distance;
    std::vector<Song> songs;
    std::vector<Groove> grooves;
    int32_t mixerType;
    double customMixerFMLevel;
    double customMixerSSGLevel;
};
