/*
 * Builds a song's track list from its type and then keeps three lists in step: tracks, bookmarks
 * and key signatures. A track's number equals its index in the list, so code that inserts, erases
 * or swaps tracks must restore the descriptors afterwards. Changes to orders, patterns and
 * instruments are passed to each track in turn, which lets track 0 answer for the order count of
 * the song. Bookmarks stay in the user's order and are sorted on a copy when a position is
 * searched, while key signatures are stored sorted and can be searched directly.
 */
#include "model/song.hpp"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace
{
constexpr int firstOperatorTrack = 2;  // the third FM channel

// Lists the tracks a new song of this type starts with, 16 for the standard layout and 19 for the
// expanded one. An unknown type throws before any track exists.
std::vector<TrackDescriptor> layoutOf(SongType type)
{
    std::vector<TrackDescriptor> layout;
    // The size is read before the element is appended, so the first track gets number 0 and each
    // number equals its index.
    auto add = [&layout](SoundSource source, int channel) {
        layout.push_back({static_cast<int32_t>(layout.size()), source, channel});
    };

    switch (type) {
    case SongType::STANDARD:
        for (int ch = 0; ch < 6; ++ch)
            add(SoundSource::FM, ch);
        break;
    case SongType::FM3CH_EXPANDED:
        // The operator tracks of the third channel sit together: FM channel 2
        // carries operator 1, channels 6 to 8 operators 2 to 4.
        for (int ch : {0, 1, 2, 6, 7, 8, 3, 4, 5})
            add(SoundSource::FM, ch);
        break;
    default:
        throw std::invalid_argument("Invalid SongType.");
    }
    // Both layouts share this tail. Only the numbers shift: the first SSG track is number 6 in the
    // standard layout and 9 in the expanded one, ADPCM 15 or 18.
    for (int ch = 0; ch < 3; ++ch)
        add(SoundSource::SSG, ch);
    for (int ch = 0; ch < 6; ++ch)
        add(SoundSource::RHYTHM, ch);
    add(SoundSource::ADPCM, 0);
    return layout;
}

bool isValidType(SongType type) { return type == SongType::STANDARD || type == SongType::FM3CH_EXPANDED; }

// Tuples compare the order first and the step second, so (1, 0) lies after (0, 63). Bookmarks and
// key signatures both sort by this.
template <typename Positioned>
std::tuple<int, int> positionOf(const Positioned& item)
{
    return {item.order, item.step};
}

// The order decides first: (0, -1) and (-1, 5) lie before the start, but (1, -1) does not.
bool isBeforeSongStart(int order, int step) { return std::make_tuple(order, step) < std::make_tuple(0, 0); }
}  // namespace

// The size is clamped, so 0 becomes 1 and 300 becomes 256, and the tracks below are built with the
// clamped member, not the raw argument. The key list starts with one default element because the
// search and removal code relies on a first entry.
Song::Song(int32_t newNumber, SongType newType, std::string newTitle, bool newUsesTempo, int32_t newTempo,
           int32_t newGroove, int32_t newSpeed, std::size_t newDefaultPatternSize)
    : number(newNumber), type(newType), title(std::move(newTitle)), usesTempo(newUsesTempo), tempo(newTempo),
      groove(newGroove), speed(newSpeed),
      defaultPatternSize(std::clamp(newDefaultPatternSize, Pattern::minSize, Pattern::maxSize)), keySignatures{
                                                                                                     KeySignature{}}
{
    const std::vector<TrackDescriptor> layout = layoutOf(newType);
    tracks.reserve(layout.size());
    for (const TrackDescriptor& track : layout) {
        tracks.emplace_back(track.number, track.source, track.channelInSource, this->defaultPatternSize);
    }
}

int32_t Song::getNumber() const { return number; }

void Song::setNumber(int32_t newNumber) { number = newNumber; }

SongType Song::getSongType() const { return type; }

std::string Song::getTitle() const { return title; }

void Song::setTitle(const std::string& newTitle) { title = newTitle; }

bool Song::isUsedTempo() const { return usesTempo; }

void Song::toggleTempoOrGroove(bool useTempo) { usesTempo = useTempo; }

int32_t Song::getTempo() const { return tempo; }

void Song::setTempo(int32_t newTempo) { tempo = newTempo; }

int32_t Song::getGroove() const { return groove; }

void Song::setGroove(int32_t newGroove) { groove = newGroove; }

int32_t Song::getSpeed() const { return speed; }

void Song::setSpeed(int32_t newSpeed) { speed = newSpeed; }

std::size_t Song::getDefaultPatternSize() const { return defaultPatternSize; }

void Song::setDefaultPatternSize(std::size_t size)
{
    // The patterns ignore such a size; keeping it here would leave the song
    // claiming a size that none of its patterns has.
    if (size < Pattern::minSize || size > Pattern::maxSize) return;
    defaultPatternSize = size;
    for (Track& track : tracks)
        track.changeDefaultPatternSize(size);
}

// A negative index turns into a huge unsigned value in the cast, so the checked access rejects it
// just like one past the end.
Track& Song::getTrack(int index) { return tracks.at(static_cast<std::size_t>(index)); }

const Track& Song::getTrack(int index) const { return tracks.at(static_cast<std::size_t>(index)); }

std::vector<TrackDescriptor> Song::getTrackDescriptors() const
{
    std::vector<TrackDescriptor> descriptors;
    descriptors.reserve(tracks.size());
    for (const Track& track : tracks)
        descriptors.push_back(track.getDescriptor());
    return descriptors;
}

// Returns a copy that does not follow later changes to the tracks.
SongLayout Song::getSongLayout() const { return {type, getTrackDescriptors()}; }

void Song::changeSongType(SongType newType)
{
    if (!isValidType(newType)) throw std::invalid_argument("Invalid SongType.");
    const SongType oldType = type;
    type = newType;
    // Leaving here matters: expanding a song that is already expanded would insert three more
    // operator tracks, and collapsing a standard one would erase FM channels 4 to 6.
    if (newType == oldType) return;

    if (newType == SongType::FM3CH_EXPANDED)
        expandThirdFMChannel();
    else
        collapseThirdFMChannel();
}

// Expects the standard layout. The copies go in at indices 3, 4 and 5 with FM channels 6, 7 and 8,
// which is the order layoutOf gives a new expanded song.
void Song::expandThirdFMChannel()
{
    for (int j = firstOperatorTrack + 1; j <= firstOperatorTrack + 3; ++j) {
        // A separate copy is needed because the insertion may move the elements of the vector.
        Track copy = tracks[firstOperatorTrack];
        copy.setDescriptor(j, SoundSource::FM, j + 3);
        tracks.insert(tracks.begin() + j, std::move(copy));
    }
    // The former tracks 3 to 15 now sit at 6 to 18 but still carry their old numbers.
    renumberTracksFrom(6);
}

// Expects the expanded layout, where indices 2 to 5 hold the four operator tracks. The remaining
// track is shown if at least one of the four was visible.
void Song::collapseThirdFMChannel()
{
    const auto first = tracks.begin() + firstOperatorTrack;
    // Visibility has to be gathered before the erase, which destroys three of the tracks asked.
    const bool anyVisible = std::any_of(first, first + 4, [](const Track& track) { return track.isVisible(); });
    tracks.erase(first + 1, first + 4);
    tracks[firstOperatorTrack].setVisibility(anyVisible);
    renumberTracksFrom(3);
}

// Sets each number to the track's index from firstIndex on; source and channel stay as they are,
// since moving within the list does not change the channel a track plays on.
void Song::renumberTracksFrom(std::size_t firstIndex)
{
    for (std::size_t i = firstIndex; i < tracks.size(); ++i) {
        const TrackDescriptor descriptor = tracks[i].getDescriptor();
        tracks[i].setDescriptor(static_cast<int32_t>(i), descriptor.source, descriptor.channelInSource);
    }
}

// The reference points into the track vector, so it must not be kept across an insertion or
// erasure of tracks.
Track& Song::findTrackByNumber(int trackNumber)
{
    const auto found = std::find_if(tracks.begin(), tracks.end(), [trackNumber](const Track& track) {
        return track.getDescriptor().number == trackNumber;
    });
    if (found == tracks.end()) throw std::invalid_argument("Invalid track number");
    return *found;
}

void Song::swapTracks(int trackNumberA, int trackNumberB)
{
    Track& a = findTrackByNumber(trackNumberA);
    Track& b = findTrackByNumber(trackNumberB);
    if (&a == &b) return;

    const TrackDescriptor descriptorA = a.getDescriptor();
    const TrackDescriptor descriptorB = b.getDescriptor();
    // This exchanges the whole tracks, descriptors included, so the saved descriptors are put back
    // afterwards. Without that, numbers would no longer match indices and each track would take
    // its channel along.
    std::swap(a, b);
    a.setDescriptor(descriptorA.number, descriptorA.source, descriptorA.channelInSource);
    b.setDescriptor(descriptorB.number, descriptorB.source, descriptorB.channelInSource);
}

std::size_t Song::getOrderSize() const { return tracks.front().getOrderSize(); }

bool Song::canAddNewOrder() const { return tracks.front().canAddOrder(); }

void Song::insertOrderBelow(int order)
{
    if (!canAddNewOrder()) return;
    // Track 0 checks the order before any track changes.
    for (Track& track : tracks)
        track.insertOrderBelow(order);
}

void Song::deleteOrder(int order)
{
    for (Track& track : tracks)
        track.deleteOrder(order);
}

void Song::swapOrder(int orderA, int orderB)
{
    for (Track& track : tracks)
        track.swapOrder(orderA, orderB);
}

std::vector<OrderCell> Song::getOrderData(int order) const
{
    std::vector<OrderCell> cells;
    cells.reserve(tracks.size());
    for (const Track& track : tracks)
        cells.push_back(track.getOrderCell(order));
    return cells;
}

// With effective sizes 64, 48 and 64 the result is 48: the search starts at the largest allowed
// size and each track can only lower it.
std::size_t Song::getPatternSizeFromOrder(int order) const
{
    if (order < 0 || static_cast<std::size_t>(order) >= getOrderSize()) return 0;
    std::size_t shortest = Pattern::maxSize;
    for (const Track& track : tracks) {
        shortest = std::min(shortest, track.getPatternFromOrder(order).getEffectiveSize());
    }
    return shortest;
}

void Song::clearUnusedPatterns()
{
    for (Track& track : tracks)
        track.clearUnusedPatterns();
}

void Song::replaceDuplicateInstrumentsInPatterns(const std::unordered_map<int, int>& replacements)
{
    for (Track& track : tracks)
        track.replaceDuplicateInstrumentsInPatterns(replacements);
}

void Song::transpose(int semitones, const std::vector<int>& excludedInstruments)
{
    for (Track& track : tracks)
        track.transpose(semitones, excludedInstruments);
}

// The result is the union over all tracks, so an instrument used on several tracks appears once.
std::set<int> Song::getRegisteredInstruments() const
{
    std::set<int> instruments;
    for (const Track& track : tracks)
        instruments.merge(track.getRegisteredInstruments());
    return instruments;
}

// Returns the index of the new bookmark, which is the end of the list. Several bookmarks may share
// a name or a position.
int Song::addBookmark(const std::string& name, int order, int step)
{
    bookmarks.push_back({name, order, step});
    return static_cast<int>(bookmarks.size()) - 1;
}

void Song::changeBookmark(int index, const std::string& name, int order, int step)
{
    bookmarks.at(static_cast<std::size_t>(index)) = {name, order, step};
}

void Song::removeBookmark(int index)
{
    // Called only for its range check, since erasing through an iterator outside the list is
    // undefined.
    static_cast<void>(bookmarks.at(static_cast<std::size_t>(index)));
    bookmarks.erase(bookmarks.begin() + index);
}

void Song::clearBookmarks() { bookmarks.clear(); }

void Song::swapBookmarks(int indexA, int indexB)
{
    std::swap(bookmarks.at(static_cast<std::size_t>(indexA)), bookmarks.at(static_cast<std::size_t>(indexB)));
}

void Song::sortBookmarksByPosition() { bookmarks = getSortedBookmarks(); }

void Song::sortBookmarksByName()
{
    std::stable_sort(bookmarks.begin(), bookmarks.end(),
                     [](const Bookmark& a, const Bookmark& b) { return a.name < b.name; });
}

Bookmark Song::getBookmark(int index) const { return bookmarks.at(static_cast<std::size_t>(index)); }

std::size_t Song::getBookmarkSize() const { return bookmarks.size(); }

// The indices refer to the stored list and come in ascending order; the result is empty if nothing
// matches.
std::vector<int> Song::findBookmarks(int order, int step) const
{
    std::vector<int> indices;
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        if (bookmarks[i].order == order && bookmarks[i].step == step) indices.push_back(static_cast<int>(i));
    }
    return indices;
}

// Works on a copy, so the user's order survives. Bookmarks at the same position keep their
// relative order.
std::vector<Bookmark> Song::getSortedBookmarks() const
{
    std::vector<Bookmark> sorted = bookmarks;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Bookmark& a, const Bookmark& b) { return positionOf(a) < positionOf(b); });
    return sorted;
}

// With bookmarks at (0, 0), (1, 16) and (3, 0), asking from (1, 16) finds that bookmark as the
// first not before the position and returns the one ahead of it, (0, 0). Asking from (0, 0) wraps
// to (3, 0).
Bookmark Song::getPreviousBookmark(int order, int step) const
{
    if (bookmarks.empty()) return {};
    const std::vector<Bookmark> sorted = getSortedBookmarks();
    const auto position = std::make_tuple(order, step);
    const auto firstNotBefore = std::lower_bound(
        sorted.begin(), sorted.end(), position,
        [](const Bookmark& bookmark, const std::tuple<int, int>& pos) { return positionOf(bookmark) < pos; });
    return firstNotBefore == sorted.begin() ? sorted.back() : *(firstNotBefore - 1);
}

// The upper bound skips bookmarks at the position itself: with the same three, (1, 16) gives (3,
// 0), and (3, 0) wraps to (0, 0). A lone bookmark is returned from anywhere.
Bookmark Song::getNextBookmark(int order, int step) const
{
    if (bookmarks.empty()) return {};
    const std::vector<Bookmark> sorted = getSortedBookmarks();
    const auto position = std::make_tuple(order, step);
    const auto firstAfter = std::upper_bound(
        sorted.begin(), sorted.end(), position,
        [](const std::tuple<int, int>& pos, const Bookmark& bookmark) { return pos < positionOf(bookmark); });
    return firstAfter == sorted.end() ? sorted.front() : *firstAfter;
}

void Song::addKeySignature(int key, int order, int step)
{
    if (isBeforeSongStart(order, step)) return;
    const auto position = std::make_tuple(order, step);
    // Inserting in front of the first element not before the position keeps the list sorted: with
    // keys at (0, 0) and (2, 0), a key at (1, 8) goes between them.
    const auto firstNotBefore =
        std::find_if(keySignatures.begin(), keySignatures.end(),
                     [&position](const KeySignature& element) { return !(positionOf(element) < position); });
    if (firstNotBefore != keySignatures.end() && positionOf(*firstNotBefore) == position) {
        firstNotBefore->keySignature = key;
    } else {
        keySignatures.insert(firstNotBefore, {key, order, step});
    }
}

void Song::changeKeySignature(int index, int key, int order, int step)
{
    static_cast<void>(keySignatures.at(static_cast<std::size_t>(index)));
    // Keeping the key at (0, 0) is what lets every position find a key in force.
    if (index == 0) {
        keySignatures.front().keySignature = key;
        return;
    }
    // Checked first so that a bad position does not lose the element.
    if (isBeforeSongStart(order, step)) return;
    // If another key already sits at the new position, adding overwrites it and the list ends up
    // one shorter. The moved key may also get a different index.
    keySignatures.erase(keySignatures.begin() + index);
    addKeySignature(key, order, step);
}

void Song::removeKeySignature(int index)
{
    static_cast<void>(keySignatures.at(static_cast<std::size_t>(index)));
    if (index == 0) {
        keySignatures.front().keySignature = KeySignature::defaultKey;
        return;
    }
    keySignatures.erase(keySignatures.begin() + index);
}

void Song::clearKeySignatures() { keySignatures.assign(1, KeySignature{}); }

KeySignature Song::getKeySignature(int index) const { return keySignatures.at(static_cast<std::size_t>(index)); }

std::size_t Song::getKeySignatureSize() const { return keySignatures.size(); }

// With keys at (0, 0) and (2, 0), position (1, 63) finds (2, 0) as the first later element and
// returns the key before it. At (2, 0) itself no later element exists, and the last key applies.
int Song::searchKeySignatureAt(int order, int step) const
{
    const auto position = std::make_tuple(order, step);
    const auto firstAfter = std::upper_bound(
        keySignatures.begin(), keySignatures.end(), position,
        [](const std::tuple<int, int>& pos, const KeySignature& element) { return pos < positionOf(element); });
    // Only a position before (0, 0) finds nothing; the song's first key is the
    // nearest answer.
    if (firstAfter == keySignatures.begin()) return keySignatures.front().keySignature;
    return (firstAfter - 1)->keySignature;
}
