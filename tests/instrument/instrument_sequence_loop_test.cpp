/*
 * Exercises the tree of loops within loops: adding, removing, changing and trimming them, and
 * copying the tree. A text form of the inner loops lets a whole tree be compared as one string,
 * and a helper fills a root from a list. The tree stays properly nested: an added loop fits wholly
 * inside or beside the others, or it is refused. Copies come in two kinds, one sharing nodes with
 * its source and one with nodes of its own.
 */
#include <string>
#include <gtest/gtest.h>

#include "instrument/instrument_sequence_loop.hpp"
#include "instrument/instrument_sequence_loop_root.hpp"

namespace
{
// "b-e×t" for each loop, inner loops in brackets: "0-3x2[1-2x3] 5-8x1".
std::string describe(const InstrumentSequenceLoop& loop)
{
    std::string text;
    // The loop passed in is not printed itself, only what it holds, so an empty string means no
    // inner loops.
    for (const auto& [key, inner] : loop.getInnerLoops()) {
        if (!text.empty()) text += ' ';
        text += std::to_string(inner->getBegin()) + '-' + std::to_string(inner->getEnd()) + 'x' +
                std::to_string(inner->getTimes());
        // Marks an entry whose key differs from its loop's begin, so a change that forgets to
        // re-key fails the string comparison.
        if (key != inner->getBegin()) text += "(misfiled)";
        if (inner->hasInnerLoops()) text += '[' + describe(*inner) + ']';
    }
    return text;
}

// Entries are added in list order, so an enclosing loop has to come before those inside it. A
// failed add is reported with EXPECT, since ASSERT only works in functions returning void.
InstrumentSequenceLoopRoot rootWith(int end, std::initializer_list<InstrumentSequenceLoop> loops)
{
    InstrumentSequenceLoopRoot root(end);
    for (const auto& loop : loops)
        EXPECT_TRUE(root.addLoop(loop));
    return root;
}
}  // namespace

TEST(InstrumentSequenceLoopTest, AddingLoopsKeepsThemNestedAndApart)
{
    struct Case
    {
        const char* name;
        InstrumentSequenceLoop added;
        bool placed;
        const char* tree;
    };
    const Case cases[] = {
        {"partial overlap", {2, 5, 2}, false, "0-3x2"},           {"nested inside", {1, 2, 3}, true, "0-3x2[1-2x3]"},
        {"same begin, shorter", {0, 2, 3}, true, "0-3x2[0-2x3]"}, {"same extent: new times", {0, 3, 5}, true, "0-3x5"},
        {"same begin, longer", {0, 5, 2}, false, "0-3x2"},        {"encloses from before", {0, 9, 2}, false, "0-3x2"},
        {"disjoint after", {5, 8, 1}, true, "0-3x2 5-8x1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = rootWith(9, {{0, 3, 2}});
        EXPECT_EQ(c.placed, root.addLoop(c.added));
        EXPECT_EQ(c.tree, describe(root));
    }

    // A loop holding others can only be added before them.
    auto root = rootWith(9, {{2, 3, 2}});
    EXPECT_FALSE(root.addLoop({1, 5, 2}));
    EXPECT_EQ("2-3x2", describe(root));
}

TEST(InstrumentSequenceLoopTest, RemovingTakesExactlyTheNamedLoopAndItsInside)
{
    auto root = rootWith(9, {{0, 2, 2}, {5, 8, 2}, {6, 7, 3}});
    EXPECT_EQ("0-2x2 5-8x2[6-7x3]", describe(root));

    // Both ends must match: 6-8 shares only its begin with 6-7, and 1-2 only its end with 0-2.
    root.removeLoop(6, 8);  // no such loop
    root.removeLoop(1, 2);
    EXPECT_EQ("0-2x2 5-8x2[6-7x3]", describe(root));

    auto nested = root;
    // Assigning a newly built tree gives `nested` its own nodes. With the plain copy alone,
    // removing 6-7 would reach into the 5-8 node that `root` holds too.
    nested = rootWith(9, {{0, 2, 2}, {5, 8, 2}, {6, 7, 3}});
    nested.removeLoop(6, 7);
    EXPECT_EQ("0-2x2 5-8x2", describe(nested));

    root.removeLoop(5, 8);
    EXPECT_EQ("0-2x2", describe(root));
    root.clearLoops();
    EXPECT_FALSE(root.hasInnerLoops());
}

TEST(InstrumentSequenceLoopTest, ChangingMovesAndReKeysTheLoop)
{
    auto root = rootWith(9, {{0, 2, 2}, {5, 8, 2}, {6, 7, 3}});
    EXPECT_FALSE(root.changeLoop(5, 7, {4, 8, 2}));
    EXPECT_EQ("0-2x2 5-8x2[6-7x3]", describe(root));

    // The begin moves from 5 to 4 while 6-7 inside keeps its place.
    EXPECT_TRUE(root.changeLoop(5, 8, {4, 8, 4}));
    EXPECT_EQ("0-2x2 4-8x4[6-7x3]", describe(root));

    EXPECT_TRUE(root.changeLoop(6, 7, {7, 7, 1}));
    EXPECT_EQ("0-2x2 4-8x4[7-7x1]", describe(root));
}

// Inner loops are clipped to the new range and dropped when nothing is left of them. An end moved
// to 5 turns 4-7 into 4-5 and 5-6 into 5-5; an end at 3 drops 4-7 together with 5-6; a begin at 6
// gives 6-7 holding 6-6. Moving the end outward changes no inner loop.
TEST(InstrumentSequenceLoopTest, MovingAnEdgeTrimsTheLoopsInside)
{
    struct Case
    {
        const char* name;
        bool moveBegin;
        int to;
        const char* tree;
    };
    // Loop 0-9 holding 1-2 and 4-7, which holds 5-6.
    const Case cases[] = {
        {"end into a loop", false, 6, "1-2x2 4-6x2[5-6x3]"},
        {"end into the nested loop", false, 5, "1-2x2 4-5x2[5-5x3]"},
        {"end between loops", false, 3, "1-2x2"},
        {"end before every loop", false, 0, ""},
        {"end outward", false, 12, "1-2x2 4-7x2[5-6x3]"},
        {"begin into a loop", true, 2, "2-2x2 4-7x2[5-6x3]"},
        {"begin between loops", true, 3, "4-7x2[5-6x3]"},
        {"begin into the nested loop", true, 6, "6-7x2[6-6x3]"},
        {"begin past every loop", true, 8, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentSequenceLoop loop(0, 9, 2);
        ASSERT_TRUE(loop.addLoop({1, 2, 2}));
        ASSERT_TRUE(loop.addLoop({4, 7, 2}));
        ASSERT_TRUE(loop.addLoop({5, 6, 3}));
        if (c.moveBegin)
            loop.moveBegin(c.to);
        else
            loop.moveEnd(c.to);
        EXPECT_EQ(c.tree, describe(loop));
        EXPECT_EQ(c.moveBegin ? c.to : 0, loop.getBegin());
        EXPECT_EQ(c.moveBegin ? 9 : c.to, loop.getEnd());
    }
}

TEST(InstrumentSequenceLoopTest, NestedListIsPreOrderAndDeepCopyIsIndependent)
{
    auto root = rootWith(12, {{0, 5, 2}, {1, 2, 3}, {4, 5, 4}, {8, 9, 1}});
    auto loops = root.getAllNestedLoops();
    ASSERT_EQ(4u, loops.size());
    const int expected[][3] = {{0, 5, 2}, {1, 2, 3}, {4, 5, 4}, {8, 9, 1}};
    for (std::size_t i = 0; i < loops.size(); ++i) {
        EXPECT_EQ(expected[i][0], loops[i].getBegin());
        EXPECT_EQ(expected[i][1], loops[i].getEnd());
        EXPECT_EQ(expected[i][2], loops[i].getTimes());
    }

    InstrumentSequenceLoop copy = root.deepCopy();
    EXPECT_TRUE(copy == root);
    // 1-1 goes inside the copy's 1-2, itself inside 0-5, so a copy made deep only at the top would
    // let it show in `root`.
    ASSERT_TRUE(copy.addLoop({1, 1, 2}));
    copy.removeLoop(8, 9);
    EXPECT_EQ("0-5x2[1-2x3 4-5x4] 8-9x1", describe(root));
    EXPECT_FALSE(copy == root);

    // A plain copy shares its nodes, as the loop roots handed to readers do.
    InstrumentSequenceLoop shared = root;
    // The new loop lands inside 1-2, a node both trees hold, so one insertion shows in both
    // descriptions.
    ASSERT_TRUE(root.addLoop({2, 2, 2}));
    EXPECT_EQ(describe(root), describe(shared));
}
