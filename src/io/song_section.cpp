/*
 * Writes a module's songs as one length-framed section and reads such a section back into a
 * module, including the layouts of older format versions. Songs, tracks and patterns are nested
 * frames; tracks and patterns carry no count, so the reader goes on until the enclosing frame
 * ends. Both directions measure songs in steps against a budget: the writer adds up what reading
 * back would allocate, and the reader deducts each amount before allocating it. readSongSection
 * reads a song's fixed fields, creates the song and hands the rest of the block to a SongReader,
 * whose three public methods must run in the order extras, tracks, order check.
 */
#include "io/song_section.hpp"

#include <algorithm>
#include <bitset>
#include <limits>
#include <map>
#include "model/module.hpp"
#include "model/step_effect.hpp"
#include "io/write_checks.hpp"

namespace io
{
namespace
{
constexpr FileType moduleFile = FileType::MODULE;
// The top bit of the groove byte holds the tempo mode and the low seven bits the groove number,
// which is why maxGrooveNumber is 0x7F and also serves as the mask when reading.
constexpr uint8_t tempoModeFlag = 0x80;
constexpr int maxGrooveNumber = 0x7F;
// The width counts the effect columns shown beyond the first, so 3 stands for all four.
constexpr int maxEffectDisplayWidth = 3;
constexpr int maxKeySignature = 20;
constexpr int highestNote = 95;  // B of octave 7
constexpr int maxInstrument = 127;
// Track counts of song types 0 and 1. They are needed before the song exists, to charge pattern 0
// of every track, so they have to match the tracks that Module::addSong creates for each type.
constexpr size_t standardTrackCount = 16;
constexpr size_t expandedTrackCount = 19;

// Flag bits of a step record, telling which fields follow. Three single bits and two for each of
// four effect columns use bits 0 to 10, which fits the 16-bit flag word.
enum StepField : uint16_t
{
    NOTE_FIELD = 1 << 0,
    INSTRUMENT_FIELD = 1 << 1,
    VOLUME_FIELD = 1 << 2,
    // Effect k has its id at bit 3 + 2k and its value at bit 4 + 2k.
    FIRST_EFFECT_ID_FIELD = 1 << 3
};

// Column 0 gives 0x008 and column 3 gives 0x200; the value fields one bit higher are 0x010 and
// 0x400.
uint16_t effectIdField(int column) { return static_cast<uint16_t>(FIRST_EFFECT_ID_FIELD << (2 * column)); }
uint16_t effectValueField(int column) { return static_cast<uint16_t>(effectIdField(column) << 1); }

using PatternSet = std::bitset<Track::patternCount>;

// A pattern holds its steps once an order names it or a step is written, and
// keeps them; a new track starts with pattern 0 named. Reading a track's orders
// into a new track also names, for a moment, the lowest pattern no earlier
// order names: each order after the first is placed on it before it is set to
// its own pattern. These are the patterns that hold steps once `orders` are in.
PatternSet patternsHeldByOrders(const std::vector<int>& orders)
{
    // With orders 0, 5, 2 the result is patterns 0, 1, 2 and 5: placing the second order touches
    // pattern 1, the lowest not yet named, before the order is set to 5. Four patterns hold steps
    // although the orders name three.
    PatternSet held;
    held.set(0);
    PatternSet named;
    // Names are added and not removed during the loop, so the lowest free pattern can only move up
    // and the search need not restart at 0.
    size_t lowestFree = 0;
    for (size_t order = 0; order < orders.size(); ++order) {
        if (order > 0) {
            // The bound keeps the index on the last pattern when all are named; testing past the
            // end would throw. That last pattern is then held already, so marking it again changes
            // nothing.
            while (lowestFree + 1 < named.size() && named.test(lowestFree))
                ++lowestFree;
            held.set(lowestFree);
        }
        // Named after the free pattern was looked up, matching the reader, which inserts the order
        // first and sets its own pattern second.
        named.set(static_cast<size_t>(orders[order]));
        held.set(static_cast<size_t>(orders[order]));
    }
    return held;
}

// The steps reading the song back allocates: per track the patterns its
// orders hold plus those it writes steps for.
size_t stepsOfSong(const Song& song)
{
    // Uses the same patternsHeldByOrders as the reader, so both sides reach the same total. A song
    // of 16 tracks that each hold two patterns of 64 steps counts 2048.
    size_t patterns = 0;
    for (const TrackDescriptor& descriptor : song.getTrackDescriptors()) {
        const Track& track = song.getTrack(descriptor.number);
        std::vector<int> orders;
        for (size_t order = 0; order < track.getOrderSize(); ++order) {
            orders.push_back(track.getOrderCell(static_cast<int>(order)).patternNumber);
        }
        PatternSet held = patternsHeldByOrders(orders);
        // A set, so a pattern that is both named by an order and edited counts once.
        for (int number : track.getEditedPatternIndices())
            held.set(static_cast<size_t>(number));
        patterns += held.count();
    }
    return patterns * song.getDefaultPatternSize();
}

// ---- Writing ----

void appendText(ByteBuffer& out, const std::string& text)
{
    // The length is in bytes, not characters, and no terminator follows; the reader takes exactly
    // that many bytes.
    requireStorable(fitsUint32(text.size()), "A text is too long to be saved.", moduleFile);
    out.appendUint32(static_cast<uint32_t>(text.size()));
    out.appendString(text);
}

// Without the check a count of 256 would be stored as 0, and the entries after it would be read as
// the next fields.
void appendCountByte(ByteBuffer& out, size_t count, const char* message)
{
    requireStorable(count <= 0xFF, message, moduleFile);
    out.appendUint8(static_cast<uint8_t>(count));
}

void appendPositionBytes(ByteBuffer& out, int order, int step, const char* message)
{
    requireStorable(fitsUint8(order) && fitsUint8(step), message, moduleFile);
    out.appendUint8(static_cast<uint8_t>(order));
    out.appendUint8(static_cast<uint8_t>(step));
}

// The step's record is put together in place and appended whole: index, flags,
// then the fields the flags name, at most 1 + 2 + 3 + 4 x 3 bytes.
void writeStep(ByteBuffer& out, int index, const Step& step)
{
    // 18 bytes is the exact maximum, so another field needs a larger array. Writing starts at
    // offset 3, because the flags at offsets 1 and 2 are known only when all fields have been
    // visited.
    uint8_t record[18];
    size_t size = 3;
    record[0] = static_cast<uint8_t>(index);
    uint16_t flags = 0;
    // Appends one byte and sets its flag. The test for noValue comes before the range check, so an
    // absent field leaves no trace and is not refused for being out of range.
    auto byteField = [&](int32_t value, uint16_t field, bool fits) {
        if (value == Step::noValue) return;
        requireStorable(fits, "A step holds a value that cannot be saved.", moduleFile);
        record[size++] = static_cast<uint8_t>(value);
        flags |= field;
    };
    const int32_t note = step.getNoteNumber();
    // A note below 0 is stored as its two's complement byte, -2 as 0xFE for example; the reader
    // casts through int8_t to get it back.
    byteField(note, NOTE_FIELD, note >= Step::lastEchoNote && note <= highestNote);
    const int32_t instrument = step.getInstrumentNumber();
    byteField(instrument, INSTRUMENT_FIELD, instrument >= 0 && instrument <= maxInstrument);
    byteField(step.getVolume(), VOLUME_FIELD, fitsUint8(step.getVolume()));
    for (int column = 0; column < Step::effectColumnCount; ++column) {
        const std::string_view id = step.getEffectIdView(column);
        // "--" marks a column without an effect id. The length is tested first, so the characters
        // of a shorter id are not touched, and an id of any other length is refused in the branch.
        if (id.size() != 2 || id[0] != '-' || id[1] != '-') {
            requireStorable(id.size() == 2, "An effect id that is not two characters cannot be saved.", moduleFile);
            record[size++] = static_cast<uint8_t>(id[0]);
            record[size++] = static_cast<uint8_t>(id[1]);
            flags |= effectIdField(column);
        }
        // Written whether or not the column has an id, since each has its own flag. Within a
        // column the id comes before the value, and readStep relies on that order.
        const int32_t value = step.getEffectValue(column);
        byteField(value, effectValueField(column), fitsUint8(value));
    }
    // The flag word is stored low byte first.
    record[1] = static_cast<uint8_t>(flags);
    record[2] = static_cast<uint8_t>(flags >> 8);
    out.appendArray(record, size);
}

// Writes number, length, orders, effect width and then the edited patterns. The order count is
// stored minus 1, which relies on a track having at least one order.
void writeTrack(ByteBuffer& out, const Track& track)
{
    out.appendUint8(static_cast<uint8_t>(track.getDescriptor().number));
    // The length is not known until the contents are written, so the position is kept and given to
    // closeLength afterwards. The inner pattern frames must be closed before this one.
    const size_t lengthPos = openLength(out, 4);
    const size_t orderCount = track.getOrderSize();
    out.appendUint8(static_cast<uint8_t>(orderCount - 1));  // 1 to 256 orders
    for (size_t order = 0; order < orderCount; ++order) {
        out.appendUint8(static_cast<uint8_t>(track.getOrderCell(static_cast<int>(order)).patternNumber));
    }
    requireStorable(track.getEffectDisplayWidth() <= static_cast<size_t>(maxEffectDisplayWidth),
                    "A track that shows more than four effect columns cannot be saved.", moduleFile);
    out.appendUint8(static_cast<uint8_t>(track.getEffectDisplayWidth()));

    // Patterns without edits take no bytes here. If an order names one, the reader allocates it
    // anyway, which is why stepsOfSong counts it.
    for (int patternNumber : track.getEditedPatternIndices()) {
        out.appendUint8(static_cast<uint8_t>(patternNumber));
        const size_t patternPos = openLength(out, 4);
        const Pattern& pattern = track.getPattern(patternNumber);
        for (int index : pattern.getEditedStepIndices())
            writeStep(out, index, pattern.getStep(index));
        closeLength(out, patternPos, 4, moduleFile);
    }
    closeLength(out, lengthPos, 4, moduleFile);
}

// The field order here is the format: readSongSection takes everything up to the layout type,
// readExtras the hidden tracks, bookmarks and key signatures, and readTracks the rest.
void writeSong(ByteBuffer& out, const Song& song, int number, size_t grooveCount)
{
    out.appendUint8(static_cast<uint8_t>(number));
    const size_t lengthPos = openLength(out, 4);
    appendText(out, song.getTitle());
    requireStorable(song.getTempo() > 0, "A song with a tempo of 0 cannot be saved.", moduleFile);
    out.appendUint32(static_cast<uint32_t>(song.getTempo()));
    // Two separate limits: the number must fit in seven bits beside the tempo flag, and it must
    // name one of the module's `grooveCount` grooves.
    requireStorable(song.getGroove() >= 0 && song.getGroove() <= maxGrooveNumber &&
                        static_cast<size_t>(song.getGroove()) < grooveCount,
                    "A song naming a groove that does not exist (or past 127) cannot be saved.", moduleFile);
    // Groove 5 in a song that uses tempo is written as 0x85, without tempo as 0x05.
    out.appendUint8(static_cast<uint8_t>(song.getGroove() | (song.isUsedTempo() ? tempoModeFlag : 0)));
    requireStorable(song.getSpeed() > 0, "A song with a speed of 0 cannot be saved.", moduleFile);
    out.appendUint32(static_cast<uint32_t>(song.getSpeed()));
    out.appendUint8(static_cast<uint8_t>(song.getDefaultPatternSize() - 1));  // 1 to 256 steps

    const SongLayout layout = song.getSongLayout();
    out.appendUint8(static_cast<uint8_t>(layout.type));

    // Collected first because the count is written ahead of the numbers.
    std::vector<int> hidden;
    for (const TrackDescriptor& descriptor : layout.tracks) {
        if (!song.getTrack(descriptor.number).isVisible()) hidden.push_back(descriptor.number);
    }
    out.appendUint8(static_cast<uint8_t>(hidden.size()));
    for (int hiddenNumber : hidden)
        out.appendUint8(static_cast<uint8_t>(hiddenNumber));

    appendCountByte(out, song.getBookmarkSize(), "A song with more than 255 bookmarks cannot be saved.");
    for (size_t i = 0; i < song.getBookmarkSize(); ++i) {
        const Bookmark bookmark = song.getBookmark(static_cast<int>(i));
        appendText(out, bookmark.name);
        appendPositionBytes(out, bookmark.order, bookmark.step, "A bookmark's position cannot be saved.");
    }

    appendCountByte(out, song.getKeySignatureSize(), "A song with more than 255 key signatures cannot be saved.");
    for (size_t i = 0; i < song.getKeySignatureSize(); ++i) {
        const KeySignature key = song.getKeySignature(static_cast<int>(i));
        requireStorable(key.keySignature >= 0 && key.keySignature <= maxKeySignature,
                        "A key signature cannot be saved.", moduleFile);
        out.appendUint8(static_cast<uint8_t>(key.keySignature));
        appendPositionBytes(out, key.order, key.step, "A key signature's position cannot be saved.");
    }

    // The tracks come last and without a count, so anything written after them inside this frame
    // would be read as another track.
    for (const TrackDescriptor& descriptor : layout.tracks)
        writeTrack(out, song.getTrack(descriptor.number));
    closeLength(out, lengthPos, 4, moduleFile);
}

// ---- Reading ----

// Reads the rest of one song block into a song, testing every number against
// what the song holds before using it.
class SongReader
{
public:
    // Pattern 0 of every track is already charged to `stepBudget`; the reader
    // charges every further pattern that comes to hold steps.
    SongReader(BoundedReader& block, Song& newSong, uint32_t newVersion, size_t& newStepBudget)
        : in(block), song(newSong), version(newVersion),
          trackCount(static_cast<int>(newSong.getTrackDescriptors().size())), stepBudget(newStepBudget),
          heldPatterns(static_cast<size_t>(trackCount), PatternSet().set(0))
    {}

    // Hidden tracks, bookmarks and key signatures.
    void readExtras();
    // `songPos` is the position of the song's number byte, used for failures that have no place of
    // their own in the file.
    void readTracks(size_t songPos);
    // Must follow readTracks, which places the orders and records the track positions this check
    // reports.
    void checkOrderCounts(size_t songPos);

private:
    // The block, the song and the budget are held by reference, so all three must outlive the
    // reader.
    BoundedReader& in;
    Song& song;
    uint32_t version;
    // Declared before `heldPatterns`, whose initializer uses it: members are initialized in
    // declaration order, not in the order of the constructor's list.
    int trackCount;
    // The caller's running total, so a charge made for one song reduces what the following songs
    // may use.
    size_t& stepBudget;
    // Per track, the patterns already charged.
    std::vector<PatternSet> heldPatterns;
    // Track number to the position of its number byte, for the order check.
    std::map<int, size_t> trackPositions;

    int readTrackNumber(BoundedReader& block);
    void readTrack(BoundedReader& block, Track& track, PatternSet& held);
    void readStep(BoundedReader& block, const TrackDescriptor& descriptor, Pattern& pattern);
    void rebuildOldADPCMTrack(size_t songPos);
    // Fails at `pos` unless the budget still covers the patterns' steps.
    void chargePatterns(size_t patternCount, size_t pos);
};

// The test must precede the subtraction, because the unsigned budget would otherwise wrap to a
// huge value. With 1000 steps left, three patterns of 64 steps leave 808.
void SongReader::chargePatterns(size_t patternCount, size_t pos)
{
    const size_t steps = patternCount * song.getDefaultPatternSize();
    in.require(steps <= stepBudget, pos);
    stepBudget -= steps;
}

// The position is taken before the byte is read, so that a failure points at the number itself.
// The same pattern recurs throughout the reader.
int SongReader::readTrackNumber(BoundedReader& block)
{
    const size_t pos = block.position();
    const int number = block.readUint8();
    block.require(number < trackCount, pos);
    return number;
}

// Versions are compared as packed numbers, 0x10401 being 1.4.1. Each part is skipped whole when
// the file is older than the part: a 1.5.0 file has bookmarks but neither hidden tracks nor key
// signatures, and reading those would consume track data.
void SongReader::readExtras()
{
    if (version >= 0x10600) {
        const int hiddenCount = in.readUint8();
        for (int i = 0; i < hiddenCount; ++i)
            song.getTrack(readTrackNumber(in)).setVisibility(false);
    }
    if (version >= 0x10401) {
        const int bookmarkCount = in.readUint8();
        for (int i = 0; i < bookmarkCount; ++i) {
            const std::string name = in.readString(in.readUint32());
            const int order = in.readUint8();
            const int step = in.readUint8();
            song.addBookmark(name, order, step);
        }
    }
    if (version >= 0x10600) {
        const int keyCount = in.readUint8();
        for (int i = 0; i < keyCount; ++i) {
            const size_t keyPos = in.position();
            const int key = in.readUint8();
            in.require(key <= maxKeySignature, keyPos);
            const int order = in.readUint8();
            const int step = in.readUint8();
            song.addKeySignature(key, order, step);
        }
    }
}

void SongReader::readTracks(size_t songPos)
{
    while (!in.atEnd()) {
        const size_t numberPos = in.position();
        // Validated before the number is used to index both the song's tracks and `heldPatterns`.
        const int number = readTrackNumber(in);
        // A track read twice would get its orders twice.
        in.require(trackPositions.emplace(number, numberPos).second, numberPos);
        BoundedReader track = in.readFramed(4);
        readTrack(track, song.getTrack(number), heldPatterns[static_cast<size_t>(number)]);
    }
    // Runs after all tracks are in, since it takes the number of orders from the song.
    if (version < 0x10400) rebuildOldADPCMTrack(songPos);
}

void SongReader::readTrack(BoundedReader& block, Track& track, PatternSet& held)
{
    // The count byte holds the orders minus 1, so 255 stands for 256 orders.
    const size_t ordersPos = block.position();
    const int orderCount = block.readUint8() + 1;
    std::vector<int> orders;
    for (int order = 0; order < orderCount; ++order)
        orders.push_back(block.readUint8());
    // Charged before the orders are placed, as placing them allocates.
    held = patternsHeldByOrders(orders);
    // Pattern 0 is in the held set by construction and was charged with the song, hence the minus
    // 1. Orders 0, 5, 2 hold four patterns and cost three here.
    chargePatterns(held.count() - 1, ordersPos);
    // A new track already has its first order, so order 0 is just set to its pattern; each later
    // one is inserted below its predecessor first.
    for (int order = 0; order < orderCount; ++order) {
        if (order > 0) track.insertOrderBelow(order - 1);
        track.registerPatternToOrder(order, orders[static_cast<size_t>(order)]);
    }
    // Files before 1.2.1 have no width byte, and the track keeps the width it was created with.
    if (version >= 0x10201) {
        const size_t widthPos = block.position();
        const int width = block.readUint8();
        block.require(width <= maxEffectDisplayWidth, widthPos);
        track.setEffectDisplayWidth(static_cast<size_t>(width));
    }
    while (!block.atEnd()) {
        const size_t numberPos = block.position();
        const int patternNumber = block.readUint8();
        // Writing steps to a pattern no order names allocates it too, so it is charged before
        // getPattern is asked for it. A pattern that appears in two blocks is charged once.
        if (!held.test(static_cast<size_t>(patternNumber))) {
            chargePatterns(1, numberPos);
            held.set(static_cast<size_t>(patternNumber));
        }
        BoundedReader pattern = block.readFramed(4);
        Pattern& target = track.getPattern(patternNumber);
        const TrackDescriptor descriptor = track.getDescriptor();
        while (!pattern.atEnd())
            readStep(pattern, descriptor, target);
    }
}

// Reads the fields in the order writeStep puts them, which must stay the same on both sides: a
// field read out of turn would shift everything after it in the pattern.
void SongReader::readStep(BoundedReader& block, const TrackDescriptor& descriptor, Pattern& pattern)
{
    const size_t indexPos = block.position();
    const int index = block.readUint8();
    // Checked before the index is used, as the pattern may have fewer than 256 steps.
    block.require(static_cast<size_t>(index) < pattern.getSize(), indexPos);
    Step& step = pattern.getStep(index);
    const uint16_t flags = block.readUint16();
    // Only files before 1.3.1 need to know what an effect is.
    const bool oldNoisePitch = version < 0x10301;

    if (flags & NOTE_FIELD) {
        const size_t notePos = block.position();
        const uint8_t raw = block.readUint8();
        // The signed cast turns bytes from 0x80 up into negative notes, so 0xFE becomes -2.
        int note = static_cast<int8_t>(raw);
        // Files before 1.0.2 put FM notes one octave lower.
        if (version < 0x10002 && descriptor.number < 6 && raw <= 83) note = raw + 12;
        // Tested after the octave shift. The shift stops at raw 83 because 83 + 12 is 95, the
        // highest note; a larger byte keeps its value and is judged as it stands.
        block.require(note >= Step::lastEchoNote && note <= highestNote, notePos);
        step.setNoteNumber(note);
    }
    if (flags & INSTRUMENT_FIELD) {
        const size_t pos = block.position();
        const int instrument = block.readUint8();
        block.require(instrument <= maxInstrument, pos);
        step.setInstrumentNumber(instrument);
    }
    if (flags & VOLUME_FIELD) step.setVolume(block.readUint8());
    for (int column = 0; column < Step::effectColumnCount; ++column) {
        // Reset for each column, so a value stored without an id is not mistaken for the previous
        // column's effect.
        EffectKind kind = EffectKind::NO_EFFECT;
        if (flags & effectIdField(column)) {
            // Braces guarantee that the two reads happen left to right. As plain function
            // arguments their order would be unspecified and the characters could be swapped.
            const char id[2] = {static_cast<char>(block.readUint8()), static_cast<char>(block.readUint8())};
            step.setEffectId(column, std::string_view(id, 2));
            if (oldNoisePitch) kind = StepEffect::toEffectKind(descriptor.source, std::string_view(id, 2));
        }
        if (flags & effectValueField(column)) {
            // For the old noise pitch 3 becomes 28 and 31 becomes 0; values above 31 are kept as
            // read.
            int value = block.readUint8();
            // Files before 1.3.1 counted the SSG noise pitch the other way round.
            if (version < 0x10301 && kind == EffectKind::NOISE_PITCH && value <= 31) value = 31 - value;
            step.setEffectValue(column, value);
        }
    }
}

// Files before 1.4.0 kept no orders for the ADPCM track.
void SongReader::rebuildOldADPCMTrack(size_t songPos)
{
    // The ADPCM track is taken to be the last one of the layout.
    const int adpcmTrack = trackCount - 1;
    Track& track = song.getTrack(adpcmTrack);
    const size_t orderCount = song.getOrderSize();
    // Orders the file may have given this track are removed from the end until one is left, which
    // is then set to pattern 0.
    while (track.getOrderSize() > 1)
        track.deleteOrder(static_cast<int>(track.getOrderSize() - 1));
    track.registerPatternToOrder(0, 0);
    // Every added order is placed on the same free pattern before it names
    // pattern 0, which then holds steps: charge it unless it already did.
    PatternSet& held = heldPatterns[static_cast<size_t>(adpcmTrack)];
    // Looks for the pattern that the insertions below will land on: the lowest from 1 up with
    // neither uses nor events. With a single order nothing is inserted, so the loop does not run.
    for (int number = 1; orderCount > 1 && number < Track::patternCount; ++number) {
        const Pattern& pattern = track.getPattern(number);
        if (pattern.getUsedCount() != 0 || pattern.hasEvent()) continue;
        if (!held.test(static_cast<size_t>(number))) chargePatterns(1, songPos);
        break;
    }
    // Brings the track to the song's order count, with each order naming pattern 0. For three
    // orders the result is 0, 0, 0.
    while (track.getOrderSize() < orderCount) {
        const int last = static_cast<int>(track.getOrderSize() - 1);
        track.insertOrderBelow(last);
        track.registerPatternToOrder(last + 1, 0);
    }
    track.setEffectDisplayWidth(0);
    trackPositions.emplace(adpcmTrack, 0);
}

// Every track of a song must have the same number of orders: playback reads all
// of them at each order.
void SongReader::checkOrderCounts(size_t songPos)
{
    // Track 0 sets the expected count. A track missing from the file still has its single starting
    // order, so it fails here once track 0 has more; the failure is then reported at the song, as
    // the track has no position.
    const size_t orderCount = song.getTrack(0).getOrderSize();
    for (int number = 0; number < trackCount; ++number) {
        if (song.getTrack(number).getOrderSize() == orderCount) continue;
        auto it = trackPositions.find(number);
        in.fail(it != trackPositions.end() ? it->second : songPos);
    }
}
}  // namespace

void writeSongSection(ByteBuffer& out, const Module& module, size_t stepBudget)
{
    // The section name is padded with spaces to eight characters.
    out.appendString("SONG    ");
    const size_t lengthPos = openLength(out, 4);
    appendCountByte(out, module.getSongCount(), "A module with more than 255 songs cannot be saved.");
    size_t steps = 0;
    for (size_t i = 0; i < module.getSongCount(); ++i) {
        const Song& song = module.getSong(static_cast<int>(i));
        // The total runs over all songs and is tested before the current song is written, because
        // the reader draws every song from one budget.
        steps += stepsOfSong(song);
        requireStorable(steps <= stepBudget, "The module's songs are too large to be read back.", moduleFile);
        writeSong(out, song, static_cast<int>(i), module.getGrooveCount());
    }
    closeLength(out, lengthPos, 4, moduleFile);
}

// Adds the songs to `module` as it goes and lowers `stepBudget` by what they allocate. A failure
// part way leaves the songs added so far in the module.
std::vector<SongGrooveReference> readSongSection(BoundedReader section, Module& module, uint32_t version,
                                                 size_t& stepBudget)
{
    std::vector<SongGrooveReference> grooves;
    const int songCount = section.readUint8();
    for (int i = 0; i < songCount; ++i) {
        const size_t numberPos = section.position();
        const int number = section.readUint8();
        // A number past the songs held would leave a gap in the numbering.
        section.require(static_cast<size_t>(number) <= module.getSongCount(), numberPos);
        BoundedReader block = section.readFramed(4);

        const std::string title = block.readString(block.readUint32());
        const size_t tempoPos = block.position();
        const uint32_t tempo = block.readUint32();
        // Tempo and speed are stored unsigned but kept as int32_t, so values from 0x80000000 up
        // are refused before the casts below.
        block.require(tempo > 0 && tempo <= std::numeric_limits<int32_t>::max(), tempoPos);
        const size_t groovePos = block.position();
        const uint8_t grooveByte = block.readUint8();
        const size_t speedPos = block.position();
        const uint32_t speed = block.readUint32();
        block.require(speed > 0 && speed <= std::numeric_limits<int32_t>::max(), speedPos);
        // The byte holds the size minus 1: 63 stands for 64 steps and 255 for 256, a sum that
        // would not fit back into a byte.
        const size_t patternSize = block.readUint8() + 1u;
        const int type = block.readUint8();
        block.require(type == 0 || type == 1, block.position());
        // A new song allocates pattern 0 of every track; the reader charges
        // the rest as the tracks name or write them.
        const size_t steps = (type == 0 ? standardTrackCount : expandedTrackCount) * patternSize;
        // Has to come before addSong, which does the allocating. A type 0 song with 64-step
        // patterns costs 16 x 64 = 1024 steps.
        section.require(steps <= stepBudget, numberPos);
        stepBudget -= steps;

        // The cast to SongType relies on the check that admitted only 0 and 1. A groove byte of
        // 0x85 yields tempo mode on and groove 5.
        module.addSong(number, static_cast<SongType>(type), title, (grooveByte & tempoModeFlag) != 0,
                       static_cast<int32_t>(tempo), grooveByte & maxGrooveNumber, static_cast<int32_t>(speed),
                       patternSize);
        Song& song = module.getSong(number);
        // The groove number is not compared with the module's grooves here; the song number and
        // the position of its groove byte are returned instead.
        grooves.push_back({number, groovePos});

        // One reader per song, as its held patterns and track positions describe a single song.
        // The budget carries over through the reference.
        SongReader reader(block, song, version, stepBudget);
        reader.readExtras();
        reader.readTracks(numberPos);
        reader.checkOrderCounts(numberPos);
    }
    return grooves;
}
}  // namespace io
