/*
 * Holds a fixed picture of boxes, lines and label positions for each algorithm and paints the
 * chosen one into a scene. The drawing function asks layoutOf for the picture, then adds boxes,
 * lines and numbers in that order and sets the scene rectangle at the end. Nothing is remembered
 * between calls, so each call redraws the picture from scratch.
 */
#include "gui/instrument_editor/fm/fm_algorithm_diagram.hpp"
#include <QBrush>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <array>
#include <vector>

namespace
{
// Entry i of boxes and of numbers belongs to operator i + 1. The lines belong to no single
// operator, and their count differs from picture to picture.
struct Layout
{
    std::array<QRectF, 4> boxes;
    std::vector<QLineF> lines;
    std::array<QPointF, 4> numbers;
};

// Scene units, y downwards. In algorithms 0 to 6 the signal runs left to right through
// the boxes' centres; algorithm 7 stands the boxes side by side over an output bus.
// Every picture closes a small rectangle over (or beside) operator 1 for its feedback.
Layout layoutOf(int algorithm)
{
    // A value outside 0 to 6, not just 7, falls to the default branch and gets the side-by-side
    // picture.
    switch (algorithm) {
    case 0:
        // A box is x, y, width, height but a line is x1, y1, x2, y2. The first box covers x 8 to
        // 24 and y -4 to 4, so the line at y = 0 passes through its middle.
        return {{QRectF(8, -4, 16, 8), QRectF(40, -4, 16, 8), QRectF(72, -4, 16, 8), QRectF(104, -4, 16, 8)},
                {{0, 0, 128, 0}, {0, -8, 32, -8}, {0, 0, 0, -8}, {32, 0, 32, -8}},
                {QPointF(14, 8), QPointF(46, 8), QPointF(78, 8), QPointF(110, 8)}};
    case 1:
        // Operators 1 (y = -8) and 2 (y = 8) meet at the upright line x = 35, and the sum runs on
        // along y = 0 through 3 and 4.
        return {{QRectF(8, -12, 16, 8), QRectF(8, 4, 16, 8), QRectF(40, -4, 16, 8), QRectF(72, -4, 16, 8)},
                {{0, -8, 35, -8},
                 {24, 8, 35, 8},
                 {0, -16, 29, -16},
                 {0, -8, 0, -16},
                 {29, -8, 29, -16},
                 {35, -8, 35, 8},
                 {35, 0, 96, 0}},
                {QPointF(-8, -12), QPointF(-8, 4), QPointF(46, 8), QPointF(78, 8)}};
    case 2:
        // Operator 2 feeds 3 along y = 8, while 1 stands alone above; both rows join at x = 67
        // before operator 4.
        return {{QRectF(40, -12, 16, 8), QRectF(8, 4, 16, 8), QRectF(40, 4, 16, 8), QRectF(72, -4, 16, 8)},
                {{32, -8, 67, -8},
                 {32, -8, 32, -16},
                 {61, -8, 61, -16},
                 {32, -16, 61, -16},
                 {24, 8, 67, 8},
                 {67, -8, 67, 8},
                 {67, 0, 96, 0}},
                {QPointF(24, -12), QPointF(14, 16), QPointF(46, 16), QPointF(78, 8)}};
    case 3:
        // The line of operator 3 starts at x = 56, its right edge, because nothing feeds it; it
        // joins the row of 1 and 2 at x = 64.
        return {{QRectF(8, -12, 16, 8), QRectF(40, -12, 16, 8), QRectF(40, 4, 16, 8), QRectF(72, -4, 16, 8)},
                {{0, -8, 64, -8},
                 {0, -8, 0, -16},
                 {32, -8, 32, -16},
                 {0, -16, 32, -16},
                 {56, 8, 64, 8},
                 {64, -8, 64, 8},
                 {64, 0, 96, 0}},
                {QPointF(-8, -12), QPointF(46, -24), QPointF(46, 16), QPointF(78, 8)}};
    case 4:
        // Two separate rows, 1 into 2 and 3 into 4, meet at x = 64 only as outputs.
        return {{QRectF(8, -12, 16, 8), QRectF(40, -12, 16, 8), QRectF(8, 4, 16, 8), QRectF(40, 4, 16, 8)},
                {{0, -8, 64, -8},
                 {0, -8, 0, -16},
                 {32, -8, 32, -16},
                 {0, -16, 32, -16},
                 {24, 8, 64, 8},
                 {64, -8, 64, 8},
                 {64, 0, 72, 0}},
                {QPointF(-8, -12), QPointF(46, -24), QPointF(14, 16), QPointF(46, 16)}};
    case 5:
        // The upright line at x = 35 spreads operator 1 to the other three boxes, and the one at x
        // = 64 gathers their outputs.
        return {{QRectF(8, -4, 16, 8), QRectF(40, -20, 16, 8), QRectF(40, -4, 16, 8), QRectF(40, 12, 16, 8)},
                {{0, 0, 72, 0},
                 {0, 0, 0, -8},
                 {29, 0, 29, -8},
                 {0, -8, 29, -8},
                 {35, -16, 35, 16},
                 {64, -16, 64, 16},
                 {35, -16, 64, -16},
                 {35, 16, 64, 16}},
                {QPointF(14, 8), QPointF(76, -20), QPointF(76, -4), QPointF(76, 12)}};
    case 6:
        // Only operator 2 lies on the line of operator 1. The lines of 3 and 4 begin at their
        // right edge, x = 56, since they have no input.
        return {{QRectF(8, -20, 16, 8), QRectF(40, -20, 16, 8), QRectF(40, -4, 16, 8), QRectF(40, 12, 16, 8)},
                {{0, -16, 64, -16},
                 {0, -16, 0, -24},
                 {32, -16, 32, -24},
                 {0, -24, 32, -24},
                 {56, 0, 72, 0},
                 {56, 16, 64, 16},
                 {64, -16, 64, 16}},
                {QPointF(14, -8), QPointF(76, -20), QPointF(76, -4), QPointF(76, 12)}};
    default:
        // The boxes are upright here, 8 wide and 16 high. The line of operator 1 passes through
        // its box at x = -24 to close the feedback loop, while the others start at the lower edge,
        // y = 24, and all end on the bus at y = 35.
        return {{QRectF(-28, 8, 8, 16), QRectF(-12, 8, 8, 16), QRectF(4, 8, 8, 16), QRectF(20, 8, 8, 16)},
                {{-24, 0, -24, 35},
                 {-24, 0, -32, 0},
                 {-24, 29, -32, 29},
                 {-32, 0, -32, 29},
                 {-8, 24, -8, 35},
                 {8, 24, 8, 35},
                 {24, 24, 24, 35},
                 {-24, 35, 24, 35},
                 {0, 35, 0, 40}},
                {QPointF(-26, -12), QPointF(-10, -12), QPointF(6, -12), QPointF(22, -12)}};
    }
}
}  // namespace

void drawFMAlgorithmDiagram(QGraphicsScene& scene, int algorithm, const QColor& color)
{
    // This deletes the scene's items, so a pointer to an item from an earlier drawing must not be
    // kept.
    scene.clear();
    const QPen pen(color);
    const QBrush brush(color);
    const Layout layout = layoutOf(algorithm);
    // Boxes are filled in the same colour as the lines, so the stretch of a line inside a box does
    // not show.
    for (const QRectF& box : layout.boxes)
        scene.addRect(box, pen, brush);
    for (const QLineF& line : layout.lines)
        scene.addLine(line, pen);
    for (int i = 0; i < 4; ++i) {
        auto number = new QGraphicsSimpleTextItem(QString::number(i + 1));
        number->setBrush(brush);
        number->setPos(layout.numbers[i]);
        // The scene takes ownership of the label here and deletes it at the next clear.
        scene.addItem(number);
    }
    // Once a scene rectangle is set, it no longer follows the items, so it has to be set again for
    // each picture.
    scene.setSceneRect(scene.itemsBoundingRect());
}
