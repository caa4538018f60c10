/*
 * Checks the labels that StatusBarTexts puts on a window's status bar. The first test looks at
 * their order, widths, starting texts and real place on a shown window, down to the drawn pixels.
 * The second calls the show methods on a window that stays hidden and reads the text left in the
 * label.
 */
#include <QLabel>
#include <QImage>
#include <QMainWindow>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include "gui/main_window/status_bar_texts.hpp"
#include "gui/support/gui_test_support.hpp"

TEST(StatusBarTextsTest, LabelsStandInTheirOrderWithTheirWidthsAndFirstTexts)
{
    QMainWindow window;
    QStatusBar& bar = *window.statusBar();
    StatusBarTexts texts(bar, 4, 60);
    QLabel* const inOrder[] = {&texts.songType(), &texts.instrument(), &texts.octave(),  &texts.tickFrequency(),
                               &texts.mixer(),    &texts.tempo(),      &texts.position()};
    // Same order as inOrder; 0 marks the label whose width the test leaves open, the song type.
    const int widths[] = {0, 110, 90, 50, 200, 90, 40};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inOrder[i]->parentWidget(), &bar);
        if (widths[i] > 0) {
            EXPECT_EQ(inOrder[i]->minimumWidth(), widths[i]);
            EXPECT_EQ(inOrder[i]->maximumWidth(), widths[i]);
        }
    }
    EXPECT_EQ(texts.songType().alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(texts.octave().text(), "Octave: 4");
    EXPECT_EQ(texts.tickFrequency().text(), "60Hz");
    EXPECT_EQ(bar.currentMessage(), "Welcome to HalvorQuintet v0.5.0!");

    // Each label after the one before it, from left to right.
    window.resize(900, 200);
    // The labels get their final geometry once the bar is laid out, so the left-to-right check has
    // to wait for the exposed window.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 1; i < 7; ++i)
        EXPECT_LT(inOrder[i - 1]->geometry().left(), inOrder[i]->geometry().left()) << i;
    // The octave text is drawn: its label's area holds more than the background colour.
    const QImage grab(gui_test::saveGrab(bar, "status_bar_texts"));
    const QRect area = texts.octave().geometry();
    QSet<QRgb> colours;
    // QRect's bottom and right are the last pixels inside, hence <=; the bounds on the grab keep
    // pixel() within the image.
    for (int y = area.top(); y <= area.bottom() && y < grab.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < grab.width(); ++x)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 1);
}

TEST(StatusBarTextsTest, TempoPositionOctaveAndLostSound)
{
    QMainWindow window;
    StatusBarTexts texts(*window.statusBar(), 0, 60);
    texts.showTempo(false, 150, 6, 4);
    EXPECT_EQ(texts.tempo().text(), "150.00 BPM");
    texts.showTempo(true, 150, 6, 4);
    EXPECT_EQ(texts.tempo().text(), "Groove");
    texts.showNoSound();
    EXPECT_EQ(texts.tempo().text(), "No sound");
    // True gives two hexadecimal digits, 10 as 0A and 31 as 1F; false gives three decimal digits
    // with leading zeros.
    texts.showPlayingPosition(10, 31, true);
    EXPECT_EQ(texts.position().text(), "0A/1F");
    texts.showPlayingPosition(10, 31, false);
    EXPECT_EQ(texts.position().text(), "010/031");
    texts.showOctave(7);
    EXPECT_EQ(texts.octave().text(), "Octave: 7");
}
