/*
 * Keeps a module's texts, timing, mixer settings, songs and grooves. getSong searches for the
 * number a song carries, while addSong and sortSongs treat numbers as positions, so whatever
 * stores a song must also give it the number of its place. The songs lie in a vector: a reference
 * from getSong may dangle once a song is appended or the songs are sorted. Questions and edits
 * that concern patterns are passed on to each song in turn.
 */
#include "model/module.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace
{
// Serves both getSong overloads: the return type follows the list, so a const list yields a const
// Song& and a mutable one a Song&.
template <typename Songs>
auto findSong(Songs& songs, int number) -> decltype(songs.front())
{
    const auto found =
        std::find_if(songs.begin(), songs.end(), [number](const Song& song) { return song.getNumber() == number; });
    if (found == songs.end()) throw std::out_of_range("Invalid song number");
    return *found;
}
}  // namespace

Module::Module(std::string newFilePath, std::string newTitle, std::string newAuthor, std::string newCopyright,
               std::string newComment, uint32_t newTickFrequency)
    : filePath(std::move(newFilePath)), title(std::move(newTitle)), author(std::move(newAuthor)),
      copyright(std::move(newCopyright)), comment(std::move(newComment)), tickFrequency(newTickFrequency),
      stepHighlight1Distance(4), stepHighlight2Distance(16), mixerType(2), customMixerFMLevel(0.0),
      customMixerSSGLevel(0.0)
{
    addSong(SongType::STANDARD, "");
    addGroove();
}

std::string Module::getFilePath() const { return filePath; }

void Module::setFilePath(const std::string& path) { filePath = path; }

std::string Module::getTitle() const { return title; }

void Module::setTitle(const std::string& newTitle) { title = newTitle; }

std::string Module::getAuthor() const { return author; }

void Module::setAuthor(const std::string& newAuthor) { author = newAuthor; }

std::string Module::getCopyright() const { return copyright; }

void Module::setCopyright(const std::string& newCopyright) { copyright = newCopyright; }

std::string Module::getComment() const { return comment; }

void Module::setComment(const std::string& newComment) { comment = newComment; }

uint32_t Module::getTickFrequency() const { return tickFrequency; }

void Module::setTickFrequency(uint32_t frequency) { tickFrequency = frequency; }

std::size_t Module::getStepHighlight1Distance() const { return stepHighlight1Distance; }

void Module::setStepHighlight1Distance(std::size_t distance) { stepHighlight1Distance = distance; }

std::size_t Module::getStepHighlight2Distance() const { return stepHighlight2Distance; }

void Module::setStepHighlight2Distance(std::size_t distance) { stepHighlight2Distance = distance; }

int32_t Module::getMixerType() const { return mixerType; }

void Module::setMixerType(int32_t type) { mixerType = type; }

double Module::getCustomMixerFMLevel() const { return customMixerFMLevel; }

void Module::setCustomMixerFMLevel(double level) { customMixerFMLevel = level; }

double Module::getCustomMixerSSGLevel() const { return customMixerSSGLevel; }

void Module::setCustomMixerSSGLevel(double level) { customMixerSSGLevel = level; }

std::size_t Module::getSongCount() const { return songs.size(); }

Song& Module::getSong(int number) { return findSong(songs, number); }

const Song& Module::getSong(int number) const { return findSong(songs, number); }

int Module::addSong(SongType type, const std::string& songTitle)
{
    // Taken before the song is added, when the size equals the next free position: with songs 0 to
    // 2 the new one becomes 3.
    const int number = static_cast<int>(songs.size());
    songs.emplace_back(number, type, songTitle);
    return number;
}

int Module::addSong(int number, SongType type, const std::string& songTitle, bool usesTempo, int32_t tempo,
                    int32_t groove, int32_t speed, std::size_t defaultPatternSize)
{
    Song song(number, type, songTitle, usesTempo, tempo, groove, speed, defaultPatternSize);
    // With three songs, number 1 replaces the second song in place, while 7 or -1 falls through
    // and is appended as 3.
    if (number >= 0 && static_cast<std::size_t>(number) < songs.size()) {
        songs[static_cast<std::size_t>(number)] = std::move(song);
        return number;
    }
    // A number past the end would leave a gap that getSong could not bridge:
    // the song takes the next number instead.
    const int appended = static_cast<int>(songs.size());
    // The song was built with the number asked for; without this, getSong(appended) would not find
    // it.
    song.setNumber(appended);
    songs.push_back(std::move(song));
    return appended;
}

void Module::sortSongs(const std::vector<int>& numbers)
{
    // The first pass only checks. Songs are moved out in the second, so an exception halfway
    // through that one would leave emptied songs behind.
    std::vector<bool> taken(songs.size(), false);
    for (int number : numbers) {
        // at() rejects negative numbers as well, since the cast makes them huge. A repeated number
        // must fail here because the second move would take a song already emptied.
        if (taken.at(static_cast<std::size_t>(number))) throw std::invalid_argument("Repeated song number");
        taken[static_cast<std::size_t>(number)] = true;
    }

    std::vector<Song> sorted;
    sorted.reserve(numbers.size());
    for (int number : numbers) {
        sorted.push_back(std::move(songs[static_cast<std::size_t>(number)]));
        // The size after the push, less one, is the song's new position: for {2, 0} the old song 2
        // becomes 0 and the old song 0 becomes 1.
        sorted.back().setNumber(static_cast<int>(sorted.size()) - 1);
    }
    // Songs not named go away with the old list, so an empty request leaves no songs.
    songs = std::move(sorted);
}

void Module::clearUnusedPatterns()
{
    for (Song& song : songs)
        song.clearUnusedPatterns();
}

void Module::replaceDuplicateInstrumentsInPatterns(const std::unordered_map<int, int>& replacements)
{
    for (Song& song : songs)
        song.replaceDuplicateInstrumentsInPatterns(replacements);
}

std::set<int> Module::getRegisteredInstruments() const
{
    std::set<int> instruments;
    // merge takes over only numbers not yet in the set, so an instrument used by several songs
    // appears once.
    for (const Song& song : songs)
        instruments.merge(song.getRegisteredInstruments());
    return instruments;
}

std::size_t Module::getGrooveCount() const { return grooves.size(); }

const Module::Groove& Module::getGroove(int index) const { return grooves.at(static_cast<std::size_t>(index)); }

void Module::setGroove(int index, const Groove& groove) { grooves.at(static_cast<std::size_t>(index)) = groove; }

// Takes the list unchecked; after an empty one, getGroove throws for every index until a groove is
// added.
void Module::setGrooves(const std::vector<Groove>& newGrooves) { grooves = newGrooves; }

void Module::addGroove() { grooves.push_back({6, 6}); }

void Module::removeGroove(int index)
{
    // This access is made only for its exception: erase does not check its iterator, and one
    // outside the list is undefined behaviour.
    static_cast<void>(grooves.at(static_cast<std::size_t>(index)));
    // Later grooves move down by one, so after removing groove 0 the former groove 2 answers to 1.
    // The groove values held by songs are left as they are.
    grooves.erase(grooves.begin() + index);
}
