#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <limits>
#include "gui/pattern_editor/cell_text_cache.hpp"

namespace
{
/// A row of cells in two grounds: a plain left half and a right half in another colour.
QImage twoGrounds(qreal ratio, const QColor& left, const QColor& right)
{
    QImage image(qRound(80 * ratio), qRound(20 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(left);
    QPainter(&image).fillRect(40, 0, 40, 20, right);
    return image;
}

struct Placed
{
    const char* text;
    int x;
};

/// Puts texts left to right as a row does, each with the ground of its own half.
QImage putAll(CellTextCache& cache, QImage image, const std::vector<Placed>& texts, const QColor& pen)
{
    QPainter painter(&image);
    int inkRight = 0;
    for (const Placed& placed : texts) {
        const QRect ground = placed.x < 40 ? QRect(0, 0, 40, 20) : QRect(40, 0, 40, 20);
        inkRight = cache.put(painter, image, placed.x, 0, QLatin1String(placed.text), pen, ground, inkRight);
        EXPECT_GE(inkRight, 0) << placed.text;
    }
    return image;
}

QImage drawAll(CellTextCache& cache, QImage image, const std::vector<Placed>& texts, const QColor& pen)
{
    QPainter painter(&image);
    for (const Placed& placed : texts)
        EXPECT_TRUE(cache.draw(painter, placed.x, 0, QLatin1String(placed.text), pen));
    return image;
}
}  // namespace

// Copying a text drawn once over the ground under it gives what blending it there
// gives: for plain and translucent pens, texts whose ink reaches into the other ground
// or into the ink drawn just before them (both then blended), at ratios 1 and 2, and a
// second time from the kept copies.
TEST(CellTextCachePutTest, PuttingTextsEqualsDrawingThem)
{
    QFont font("Monospace", 10);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    const std::vector<std::vector<Placed>> rows = {{{"C#4", 2}, {"7F", 20}, {"0A", 44}, {"--", 60}},
                                                   {{"---", 30}, {"^2", 41}},            // ink across the grounds' edge
                                                   {{"88", 4}, {"88", 10}, {"8", 14}},   // ink over the ink before
                                                   {{"B-5", 0}, {" ", 20}, {"FF", 70}},  // at the edges of the image
                                                   {{"A", 38}, {"A", 39}, {"EE", 40}}};
    for (const qreal ratio : {1.0, 2.0}) {
        for (const QColor& pen : {QColor(0, 255, 0), QColor(255, 255, 255, 140)}) {
            CellTextCache cache;
            cache.reset(font, 20, 15, ratio);
            const QImage ground = twoGrounds(ratio, QColor(0, 0, 64), QColor(90, 20, 20));
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", pen alpha " << pen.alpha() << ", row "
                                                    << i << ", round " << round);
                    const QImage put = putAll(cache, ground, rows[i], pen);
                    EXPECT_EQ(put, drawAll(cache, ground, rows[i], pen));
                    EXPECT_NE(put, ground);
                }
            }
        }
    }
}

// The ink's end comes back for the next text; texts the cache does not keep draw nothing.
TEST(CellTextCachePutTest, GivesWhereTheInkEndsOrThatTheTextIsNotKept)
{
    QFont font("Monospace", 10);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    CellTextCache cache;
    cache.reset(font, 20, 15, 1.0);
    QImage image = twoGrounds(1.0, Qt::black, Qt::black);
    const QImage before = image;
    QPainter painter(&image);
    const QRect all(0, 0, 80, 20);
    const int end = cache.put(painter, image, 10, 0, QLatin1String("7F"), Qt::white, all, 0);
    EXPECT_GT(end, 10);
    EXPECT_LT(end, 40);
    EXPECT_EQ(cache.put(painter, image, 50, 0, QLatin1String(" "), Qt::white, all, end), end);  // no ink
    EXPECT_EQ(cache.put(painter, image, 0, 0, QLatin1String("ABCD"), Qt::white, all, 0), -1);
    EXPECT_EQ(cache.put(painter, image, 0, 0, QStringView(u"\u266f4"), Qt::white, all, 0), -1);
    painter.end();
    for (int x = 0; x < 80; ++x) {
        for (int y = 0; y < 20; ++y) {
            if (x < 10 - cache.margin() || x >= end) {
                ASSERT_EQ(image.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
            }
        }
    }
}
