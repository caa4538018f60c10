/*
 * Checks that a StartUpBoxQueue takes callbacks for later while its window is built or newly
 * shown, and turns them down for a finished window that is not shown, leaving the caller to act at
 * once. Held callbacks run in order when showHeld is called, after which the queue takes no more.
 * A queue is found through the window it was built on, not through a child of it.
 */
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include "gui/main_window/start_up_box_queue.hpp"

TEST(StartUpBoxQueueTest, BoxesWaitFromConstructionUntilShowHeldWhileTheWindowStartsUp)
{
    struct Case
    {
        const char* name;
        bool constructionEnded;
        bool windowShown;
        bool held;
    };
    const Case cases[] = {
        {"while the window is built", false, false, true},
        {"shown, before the Welcome box closed", true, true, true},
        {"built for a check and never shown", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        StartUpBoxQueue queue(window);
        if (c.constructionEnded) queue.endConstruction();
        if (c.windowShown) window.show();
        std::string shown;
        EXPECT_EQ(queue.hold([&shown] { shown += "a"; }), c.held);
        if (!c.held) continue;
        EXPECT_TRUE(queue.hold([&shown] { shown += "b"; }));
        EXPECT_EQ(shown, "");
        queue.showHeld();
        EXPECT_EQ(shown, "ab");                                // in the order they came
        EXPECT_FALSE(queue.hold([&shown] { shown += "c"; }));  // from here on: at once
        // The refused callback was neither run by hold nor kept: a second showHeld still leaves
        // "ab".
        queue.showHeld();
        EXPECT_EQ(shown, "ab");
    }
}

TEST(StartUpBoxQueueTest, AWidgetFindsOnlyItsOwnQueue)
{
    QWidget window;
    QWidget child(&window);
    EXPECT_EQ(StartUpBoxQueue::of(&window), nullptr);
    EXPECT_EQ(StartUpBoxQueue::of(nullptr), nullptr);
    StartUpBoxQueue queue(window);
    EXPECT_EQ(StartUpBoxQueue::of(&window), &queue);
    EXPECT_EQ(StartUpBoxQueue::of(&child), nullptr);
}
