/*
 * Exercises the two position-marked lists a song carries, its bookmarks and its key signatures,
 * through Song's public calls. Each test starts from a fresh standard song, which has no bookmarks
 * but already holds key 6 at order 0, step 0. The helpers flatten a list into one string or
 * vector, so a single comparison checks both the contents and their order. Positions are pairs of
 * order and step, compared by order first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/song.hpp"

namespace
{
// Every name is followed by a space, the last one too, so the expected strings end in a space.
std::string names(const std::vector<Bookmark>& bookmarks)
{
    std::string joined;
    for (const Bookmark& bookmark : bookmarks)
        joined += bookmark.name + " ";
    return joined;
}

// Reads by index and therefore shows the stored order, which getSortedBookmarks leaves alone.
std::string names(const Song& song)
{
    std::vector<Bookmark> list;
    for (int i = 0; i < static_cast<int>(song.getBookmarkSize()); ++i)
        list.push_back(song.getBookmark(i));
    return names(list);
}

std::vector<KeySignature> keySignatures(const Song& song)
{
    std::vector<KeySignature> list;
    for (int i = 0; i < static_cast<int>(song.getKeySignatureSize()); ++i)
        list.push_back(song.getKeySignature(i));
    return list;
}

class SongMarksTest : public ::testing::Test
{
protected:
    Song song{0, SongType::STANDARD};
};
}  // namespace

TEST_F(SongMarksTest, BookmarksSortByPositionOrNameStably)
{
    // The return value is the index of the new entry, since bookmarks are appended and not sorted
    // on entry.
    EXPECT_EQ(song.addBookmark("b", 1, 0), 0);
    EXPECT_EQ(song.addBookmark("a", 0, 8), 1);
    EXPECT_EQ(song.addBookmark("c", 0, 8), 2);

    // The result holds list indices, not bookmarks, and the step must match exactly: step 7 finds
    // nothing although step 8 has two.
    EXPECT_EQ(song.findBookmarks(0, 8), (std::vector<int>{1, 2}));
    EXPECT_TRUE(song.findBookmarks(0, 7).empty());
    EXPECT_EQ(names(song.getSortedBookmarks()), "a c b ");
    EXPECT_EQ(names(song), "b a c ");  // the copy was sorted, not the list

    // "a" and "c" share order 0, step 8, so they keep the order in which they were added: b a c
    // becomes a c b.
    song.sortBookmarksByPosition();
    EXPECT_EQ(names(song), "a c b ");
    song.sortBookmarksByName();
    EXPECT_EQ(names(song), "a b c ");
}

TEST_F(SongMarksTest, NamesCompareByteByByteWithPrefixesFirst)
{
    // The order is that of unsigned bytes: "B" (0x42) comes before "a" (0x61), and 0xc3 comes
    // after both. A comparison of signed chars would put 0xc3 first.
    for (const char* name : {"\xc3\xa9", "ab", "B", "abc", "a", "ab"})
        song.addBookmark(name, 0, 0);
    song.changeBookmark(5, "ab", 3, 3);  // second "ab", told apart by its position
    song.sortBookmarksByName();
    EXPECT_EQ(names(song), "B a ab ab abc \xc3\xa9 ");
    // The two equal names keep their relative order: the one at order 0 was added before the one
    // moved to order 3.
    EXPECT_EQ(song.getBookmark(2).order, 0);
    EXPECT_EQ(song.getBookmark(3).order, 3);
}

TEST_F(SongMarksTest, PreviousAndNextWrapAroundInPositionOrder)
{
    song.addBookmark("late", 2, 0);
    song.addBookmark("early", 0, 8);
    struct Case
    {
        int order;
        int step;
        const char* previous;
        const char* next;
    };
    // In position order the list is early (0,8), late (2,0). A bookmark exactly at the asked
    // position is skipped, so from (0,8) the previous one wraps to "late". From (9,9) nothing
    // follows, so the next one wraps to "early".
    const std::vector<Case> cases = {
        {0, 8, "late", "late"},  {2, 0, "early", "early"}, {1, 0, "early", "late"},
        {0, 0, "late", "early"}, {9, 9, "late", "early"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(song.getPreviousBookmark(c.order, c.step).name, c.previous) << c.order << "," << c.step;
        EXPECT_EQ(song.getNextBookmark(c.order, c.step).name, c.next) << c.order << "," << c.step;
    }
    EXPECT_EQ(song.getNextBookmark(1, 0), (Bookmark{"late", 2, 0}));
}

TEST_F(SongMarksTest, BookmarksAtOnePositionKeepTheUsersOrder)
{
    song.addBookmark("first", 1, 0);
    song.addBookmark("second", 1, 0);
    // Going forward reaches the first bookmark of a shared position, going back reaches the last
    // one.
    EXPECT_EQ(song.getNextBookmark(0, 0).name, "first");
    EXPECT_EQ(song.getPreviousBookmark(2, 0).name, "second");
    // Exactly at the position: neither, so both wrap to the only position.
    EXPECT_EQ(song.getNextBookmark(1, 0).name, "first");
    EXPECT_EQ(song.getPreviousBookmark(1, 0).name, "second");
}

TEST_F(SongMarksTest, PreviousAndNextWithoutBookmarksGiveTheSongStart)
{
    // An empty list yields a default bookmark instead of an exception, so the caller still gets a
    // position, (0,0).
    EXPECT_EQ(song.getPreviousBookmark(3, 4), Bookmark{});
    EXPECT_EQ(song.getNextBookmark(3, 4), Bookmark{});
    EXPECT_EQ(Bookmark{}.order, 0);
    EXPECT_EQ(Bookmark{}.step, 0);
    EXPECT_EQ(song.getBookmarkSize(), 0u);
}

TEST_F(SongMarksTest, BookmarkEditsCheckTheirIndices)
{
    song.addBookmark("x", 0, 0);
    song.addBookmark("y", 1, 1);
    song.addBookmark("z", 2, 2);

    song.changeBookmark(0, "w", 5, 6);
    EXPECT_EQ(song.getBookmark(0), (Bookmark{"w", 5, 6}));
    song.swapBookmarks(0, 2);
    EXPECT_EQ(names(song), "z y w ");
    song.removeBookmark(1);
    EXPECT_EQ(names(song), "z w ");

    // Two bookmarks are left, so index 2 is one past the end. The list is compared again
    // afterwards because a refused edit must leave it as it was.
    EXPECT_THROW(song.getBookmark(2), std::out_of_range);
    EXPECT_THROW(song.changeBookmark(2, "v", 0, 0), std::out_of_range);
    EXPECT_THROW(song.swapBookmarks(0, 2), std::out_of_range);
    EXPECT_THROW(song.removeBookmark(2), std::out_of_range);
    EXPECT_THROW(song.removeBookmark(-1), std::out_of_range);
    EXPECT_EQ(names(song), "z w ");

    song.clearBookmarks();
    EXPECT_EQ(song.getBookmarkSize(), 0u);
}

TEST_F(SongMarksTest, KeySignaturesStaySortedWithOnePerPosition)
{
    // Keys are added out of order, and the second one at (2,16) replaces key 3 with key 9 instead
    // of adding an entry. The arguments are key, order, step.
    song.addKeySignature(3, 2, 16);
    song.addKeySignature(9, 2, 16);
    song.addKeySignature(4, 1, 0);
    song.addKeySignature(5, 2, 17);
    song.addKeySignature(2, 0, 1);
    EXPECT_EQ(keySignatures(song),
              (std::vector<KeySignature>{{6, 0, 0}, {2, 0, 1}, {4, 1, 0}, {9, 2, 16}, {5, 2, 17}}));

    struct Case
    {
        int order;
        int step;
        int key;
    };
    // The key in force is that of the last signature at or before the position: (2,15) still has
    // key 4 from (1,0), and (2,16) switches to 9.
    const std::vector<Case> cases = {
        {0, 0, 6},  {0, 1, 2},  {0, 99, 2}, {1, 0, 4},
        {2, 15, 4}, {2, 16, 9}, {3, 0, 5},  {-1, 5, 6},  // before the song: its first key
    };
    for (const Case& c : cases)
        EXPECT_EQ(song.searchKeySignatureAt(c.order, c.step), c.key) << c.order << "," << c.step;
}

TEST_F(SongMarksTest, ChangingAKeyOntoAnOccupiedPositionMergesThem)
{
    song.addKeySignature(3, 2, 16);
    // Index 1 is key 3, as index 0 is the default entry. Moved to (0,0) it takes that entry's
    // place, leaving one signature with key 1.
    song.changeKeySignature(1, 1, 0, 0);
    EXPECT_EQ(keySignatures(song), (std::vector<KeySignature>{{1, 0, 0}}));

    song.addKeySignature(3, 2, 16);
    song.addKeySignature(4, 5, 0);
    // The list is sorted again after the move, so an index held from before may now mean another
    // entry: key 8 goes from index 2 to index 1.
    song.changeKeySignature(2, 8, 1, 0);  // moves before the other one
    EXPECT_EQ(keySignatures(song), (std::vector<KeySignature>{{1, 0, 0}, {8, 1, 0}, {3, 2, 16}}));
}

TEST_F(SongMarksTest, TheFirstKeySignatureNeverLeavesTheSongStart)
{
    song.addKeySignature(3, 2, 16);

    song.changeKeySignature(0, 7, 4, 0);  // only the key changes
    EXPECT_EQ(keySignatures(song), (std::vector<KeySignature>{{7, 0, 0}, {3, 2, 16}}));

    song.removeKeySignature(0);  // back to the default key
    EXPECT_EQ(keySignatures(song), (std::vector<KeySignature>{{6, 0, 0}, {3, 2, 16}}));

    // A negative order or step is ignored without an exception, for adding and changing alike,
    // whereas a bad index throws.
    song.addKeySignature(1, -1, 0);
    song.addKeySignature(1, 0, -1);
    song.changeKeySignature(1, 1, -3, 2);
    EXPECT_EQ(keySignatures(song), (std::vector<KeySignature>{{6, 0, 0}, {3, 2, 16}}));

    song.removeKeySignature(1);
    EXPECT_EQ(keySignatures(song), (std::vector<KeySignature>{{6, 0, 0}}));
    EXPECT_THROW(song.removeKeySignature(1), std::out_of_range);
    EXPECT_THROW(song.changeKeySignature(1, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(song.getKeySignature(-1), std::out_of_range);
}

TEST_F(SongMarksTest, ClearKeySignaturesLeavesTheDefaultKeyAtTheStart)
{
    song.addKeySignature(3, 2, 16);
    // The first key is changed beforehand to show that clearing resets it to 6 and does not merely
    // keep the first entry.
    song.changeKeySignature(0, 1, 0, 0);
    song.clearKeySignatures();
    EXPECT_EQ(keySignatures(song), (std::vector<KeySignature>{{6, 0, 0}}));
}
