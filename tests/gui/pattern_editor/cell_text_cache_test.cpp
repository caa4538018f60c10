/*
 * Checks, at device pixel ratios 1 and 2, that drawing a cached text by its inked part alone
 * leaves the same pixels as drawing its whole pixmap. Each text is drawn both ways on two equal
 * canvases from one cache, and texts the cache refuses come last.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include "gui/pattern_editor/cell_text_cache.hpp"

namespace
{
// The size is in device pixels while painters use logical ones: at ratio 2 the image is 120 by 60
// but still spans 60 by 30.
QImage canvas(qreal ratio)
{
    QImage image(qRound(60 * ratio), qRound(30 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0, 0, 64));
    return image;
}

// Drawing only the inked part of a cached text gives the picture of the whole pixmap.
TEST(CellTextCacheTest, DrawingTheInkEqualsDrawingTheWholeText)
{
    QFont font("Monospace", 10);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    for (const qreal ratio : {1.0, 2.0}) {
        CellTextCache cache;
        cache.reset(font, 18, 13, ratio);
        for (const char* text : {"C#4", "--", "---", "7F", "0A", "^2", " "}) {
            const QColor pen(0, 255, 0);
            QImage inked = canvas(ratio);
            QPainter inkPainter(&inked);
            ASSERT_TRUE(cache.draw(inkPainter, 7, 5, QLatin1String(text), pen)) << text;
            inkPainter.end();
            QImage whole = canvas(ratio);
            QPainter wholePainter(&whole);
            const QPixmap* pixmap = cache.find(QLatin1String(text), pen);
            ASSERT_NE(pixmap, nullptr);
            // The pixmap starts margin() left of the text's own x.
            wholePainter.drawPixmap(7 - cache.margin(), 5, *pixmap);
            wholePainter.end();
            EXPECT_EQ(inked, whole) << text << " at ratio " << ratio;
            // Blank text has no ink. For the others a changed canvas rules out two pictures that
            // match because nothing was drawn.
            if (QString(text).trimmed().isEmpty()) {
                EXPECT_EQ(inked, canvas(ratio));
            } else {
                EXPECT_NE(inked, canvas(ratio)) << text;
            }
        }
        QImage image = canvas(ratio);
        QPainter painter(&image);
        EXPECT_FALSE(cache.draw(painter, 0, 0, QLatin1String("ABCD"), Qt::white));    // too long to keep
        EXPECT_FALSE(cache.draw(painter, 0, 0, QStringView(u"\u266f4"), Qt::white));  // beyond Latin-1
    }
}
}  // namespace
