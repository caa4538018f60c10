/*
 * Draws the FM algorithms 0 to 7 in turn into one shared scene and counts the boxes, lines and
 * texts found there. The test does not clear the scene between drawings, so the counts also show
 * that each drawing removes the one before it.
 */
#include <gtest/gtest.h>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include "gui/instrument_editor/fm/fm_algorithm_diagram.hpp"
#include "settings/color_palette.hpp"

TEST(FMAlgorithmDiagram, ItemsOfEachAlgorithm)
{
    // Indexed by algorithm. With 4 boxes and 4 texts in each drawing, algorithm 0 makes 4 + 4 + 4
    // = 12 items and algorithm 7 makes 4 + 9 + 4 = 17.
    const int lineCounts[8] = {4, 7, 7, 7, 7, 8, 7, 9};
    QGraphicsScene scene;
    const QColor color = ColorPalette().fmAlgorithmLine;
    for (int al = 0; al < 8; ++al) {
        drawFMAlgorithmDiagram(scene, al, color);
        int rects = 0, lines = 0, texts = 0;
        for (QGraphicsItem* item : scene.items()) {
            if (auto r = qgraphicsitem_cast<QGraphicsRectItem*>(item)) {
                ++rects;
                EXPECT_EQ(r->brush().color(), color);
            }
            lines += qgraphicsitem_cast<QGraphicsLineItem*>(item) != nullptr;
            texts += qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item) != nullptr;
        }
        EXPECT_EQ(rects, 4) << al;
        EXPECT_EQ(lines, lineCounts[al]) << al;
        EXPECT_EQ(texts, 4) << al;
        EXPECT_EQ(scene.sceneRect(), scene.itemsBoundingRect());
    }
    // The last drawing replaces the earlier ones: algorithm 7 leaves 17 items.
    EXPECT_EQ(scene.items().size(), 17);
    // Algorithm 7 stands its boxes upright.
    const auto boxes = scene.items();
    for (QGraphicsItem* item : boxes) {
        if (auto r = qgraphicsitem_cast<QGraphicsRectItem*>(item)) {
            EXPECT_LT(r->rect().width(), r->rect().height());
        }
    }
}
