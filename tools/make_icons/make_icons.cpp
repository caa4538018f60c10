// Draws every icon of the program with plain shapes and writes it as a PNG. Icons are
// drawn on a 32 x 32 grid (the application icon on 128 x 128) and shown at 16 x 16.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>

namespace
{
// The toolbar icons and the file-type sheets share these colours. ink also serves as the outline
// pen that save() sets before it calls a drawing.
const QColor ink(40, 44, 52);
const QColor paper(236, 239, 244);
const QColor blue(94, 129, 172);
const QColor green(92, 160, 92);
const QColor red(200, 70, 70);
const QColor gold(220, 170, 60);

using Draw = std::function<void(QPainter&)>;

// The one-unit margin keeps the outline whole: a 1.5-wide pen centred on the edge at 31 reaches
// 31.75, still inside the 32-unit grid.
void kindTile(QPainter& p, QColor color)
{
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
}

// Strokes the path in paper over a tile. drawPath would also fill an open path, so the brush is
// cleared first; the save and restore pair hands the caller back its own pen and brush.
void wave(QPainter& p, const QPainterPath& path)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(paper, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

// Draws a sheet with its top right corner cut off by 7 units, outlined with the caller's pen. For
// QRectF(6, 2, 20, 28) the cut runs from (19, 2) to (26, 9). The paper brush stays set afterwards,
// and the opaque fill hides whatever lies beneath.
void page(QPainter& p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 7, r.top());
    path.lineTo(r.right(), r.top() + 7);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(paper);
    p.drawPath(path);
}

// `at` is the top left of a box 16 wide and 20 high that holds the note. The stem starts at the
// head's mid-height, 12 + 8 / 2 = 16 below `at`, and rises along the head's right edge. `color`
// fills only the head; stem and flag take the caller's pen.
void note(QPainter& p, QPointF at, QColor color)
{
    p.setBrush(color);
    p.drawEllipse(QRectF(at.x(), at.y() + 12, 10, 8));
    p.drawLine(QPointF(at.x() + 10, at.y() + 16), QPointF(at.x() + 10, at.y()));
    p.drawLine(QPointF(at.x() + 10, at.y()), QPointF(at.x() + 16, at.y() + 5));
}

// Flat caps keep each bar exactly 12 long, so a plus centred on (24, 24) covers 18 to 30. Round or
// square caps would add 2 at each end and touch the edge of the grid.
void plus(QPainter& p, QPointF c, QColor color)
{
    p.save();
    p.setPen(QPen(color, 4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - 6, c.y()), QPointF(c.x() + 6, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 6), QPointF(c.x(), c.y() + 6));
    p.restore();
}

// Uses the same bar as the horizontal one in plus(), so paired icons such as zoom_in and zoom_out
// line up.
void minus(QPainter& p, QPointF c, QColor color)
{
    p.save();
    p.setPen(QPen(color, 4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - 6, c.y()), QPointF(c.x() + 6, c.y()));
    p.restore();
}

// Rows are 6 high at a pitch of 8. Three of them start at 4, 12 and 20 and end at 26; a fourth
// would run from 28 to 34, off the 32-unit grid.
void rows(QPainter& p, int count)
{
    p.setBrush(paper);
    for (int i = 0; i < count; ++i)
        p.drawRect(QRectF(3, 4 + i * 8, 18, 6));
}

// `c` is the middle of the head's base, not of the whole arrow. The tip lies 9 units to one side
// of it and the shaft 9 to the other: up at (24, 14) puts the tip at y = 5 and the shaft from 14
// to 23. As y grows downwards, up needs the negative sign.
void arrow(QPainter& p, bool up, QColor color, QPointF c)
{
    QPolygonF head;
    const double s = up ? -1 : 1;
    head << QPointF(c.x() - 8, c.y()) << QPointF(c.x() + 8, c.y()) << QPointF(c.x(), c.y() + s * 9);
    p.setBrush(color);
    p.drawPolygon(head);
    // fillRect ignores the pen, so the shaft has no outline of its own, unlike the head.
    p.fillRect(QRectF(c.x() - 3, up ? c.y() : c.y() - 9, 6, 9), color);
}

// The shape is laid out once, pointing left, and mirrored for the other direction.
void curvedArrow(QPainter& p, bool left)
{
    p.save();
    if (!left) {
        // The scale acts on the coordinates before the translation does, so x becomes 32 - x and
        // the tip at 2 lands at 30. With the two calls swapped the shape would fall left of the
        // grid.
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(blue, 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath path;
    path.moveTo(9, 13);
    path.cubicTo(20, 6, 30, 14, 26, 24);
    p.drawPath(path);
    // The head comes after the curve so that it covers the curve's round start at (9, 13), which
    // lies inside the triangle.
    p.setPen(QPen(ink, 1.5));
    p.setBrush(blue);
    p.drawPolygon(QPolygonF() << QPointF(2, 14) << QPointF(13, 5) << QPointF(14, 19));
    p.restore();
}

// The inner panels are fractions of `r`, so one drawing serves both the 26-unit save icon and the
// 13-unit badge of save_inst. The lower panel starts at 0.55 and is 0.45 high, so it ends exactly
// on the bottom edge.
void floppy(QPainter& p, QRectF r)
{
    p.setBrush(blue);
    p.drawRect(r);
    p.setBrush(paper);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.35));
    p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.55, r.width() * 0.7, r.height() * 0.45));
}

// The dark tip is painted over the body's corner at (3, 29), so it has to come second.
void pencil(QPainter& p)
{
    p.setBrush(gold);
    p.drawPolygon(QPolygonF() << QPointF(20, 4) << QPointF(28, 12) << QPointF(11, 29) << QPointF(3, 29)
                              << QPointF(3, 21));
    p.setBrush(ink);
    p.drawPolygon(QPolygonF() << QPointF(3, 24) << QPointF(8, 29) << QPointF(3, 29));
}

// The handle goes first because its inner end at (20, 20) is about 9.9 from the lens centre (13,
// 13), inside the radius of 11; the lens then hides it. The sign is centred on that same point.
void magnifier(QPainter& p, bool in)
{
    p.save();
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(29, 29));
    p.setPen(QPen(ink, 2));
    p.setBrush(paper);
    p.drawEllipse(QRectF(2, 2, 22, 22));
    p.restore();
    if (in)
        plus(p, QPointF(13, 13), blue);
    else
        minus(p, QPointF(13, 13), blue);
}

// Maps each file name, without its extension, to its drawing; main() writes one PNG per entry, so
// adding an icon only takes a new entry. Names must be unique, as the map keeps just one entry per
// key. save() gives each drawing a fresh painter, so an entry may leave pen and brush changed.
const std::map<QString, Draw>& icons()
{
    static const std::map<QString, Draw> table = {
        {"new", [](QPainter& p) { page(p, QRectF(6, 2, 20, 28)); }},
        {"open",
         [](QPainter& p) {
             p.setBrush(gold);
             p.drawPolygon(QPolygonF() << QPointF(2, 7) << QPointF(12, 7) << QPointF(15, 10) << QPointF(30, 10)
                                       << QPointF(30, 27) << QPointF(2, 27));
         }},
        {"save", [](QPainter& p) { floppy(p, QRectF(3, 3, 26, 26)); }},
        {"undo", [](QPainter& p) { curvedArrow(p, true); }},
        {"redo", [](QPainter& p) { curvedArrow(p, false); }},
        {"cut",
         [](QPainter& p) {
             p.setPen(QPen(ink, 3));
             p.drawLine(QPointF(8, 3), QPointF(22, 22));
             p.drawLine(QPointF(24, 3), QPointF(10, 22));
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(red, 3));
             p.drawEllipse(QRectF(3, 21, 8, 8));
             p.drawEllipse(QRectF(21, 21, 8, 8));
         }},
        {"copy",
         [](QPainter& p) {
             // The second page overlaps the first and must follow it to look as if it lies on top.
             page(p, QRectF(3, 2, 17, 22));
             page(p, QRectF(12, 8, 17, 22));
         }},
        {"paste",
         [](QPainter& p) {
             p.setBrush(gold);
             p.drawRect(QRectF(4, 5, 22, 25));
             p.setBrush(ink);
             p.drawRect(QRectF(10, 2, 10, 6));
             page(p, QRectF(13, 12, 16, 18));
         }},
        {"insert_order",
         [](QPainter& p) {
             rows(p, 3);
             plus(p, QPointF(24, 24), green);
         }},
        {"remove_order",
         [](QPainter& p) {
             rows(p, 3);
             minus(p, QPointF(24, 24), red);
         }},
        {"duplicate_order",
         [](QPainter& p) {
             // Two rows end at y = 18, which leaves room for the blue copy at 22, shifted 5 units
             // to the right.
             rows(p, 2);
             p.setBrush(blue);
             p.drawRect(QRectF(8, 22, 20, 6));
         }},
        {"order_up",
         [](QPainter& p) {
             rows(p, 3);
             arrow(p, true, green, QPointF(24, 14));
         }},
        {"order_down",
         [](QPainter& p) {
             rows(p, 3);
             arrow(p, false, green, QPointF(24, 18));
         }},
        {"property",
         [](QPainter& p) {
             page(p, QRectF(5, 2, 22, 28));
             p.setPen(QPen(blue, 2));
             // y takes the values 11, 16 and 21, all below the cut corner, which ends at y = 9.
             for (int y = 11; y <= 25; y += 5)
                 p.drawLine(QPointF(9, y), QPointF(23, y));
         }},
        {"add_inst",
         [](QPainter& p) {
             note(p, QPointF(3, 6), blue);
             plus(p, QPointF(24, 23), green);
         }},
        {"remove_inst",
         [](QPainter& p) {
             note(p, QPointF(3, 6), blue);
             minus(p, QPointF(24, 23), red);
         }},
        {"clone_inst",
         [](QPainter& p) {
             note(p, QPointF(2, 3), paper);
             note(p, QPointF(12, 9), blue);
         }},
        {"load_inst",
         [](QPainter& p) {
             note(p, QPointF(2, 6), blue);
             arrow(p, false, green, QPointF(24, 22));
         }},
        {"save_inst",
         [](QPainter& p) {
             note(p, QPointF(2, 4), blue);
             floppy(p, QRectF(17, 17, 13, 13));
         }},
        {"edit_inst", [](QPainter& p) { pencil(p); }},
        {"rename_inst",
         [](QPainter& p) {
             p.setBrush(paper);
             p.drawRect(QRectF(2, 8, 28, 16));
             // The crossbar at y = 17 spans 8.5 to 13.5, just where the two slanted strokes are at
             // that height. The upright line at x = 21 overshoots the box by 3 units at both ends,
             // like a text cursor.
             p.setPen(QPen(ink, 2.5));
             p.drawLine(QPointF(7, 21), QPointF(11, 11));
             p.drawLine(QPointF(11, 11), QPointF(15, 21));
             p.drawLine(QPointF(8.5, 17), QPointF(13.5, 17));
             p.drawLine(QPointF(21, 5), QPointF(21, 27));
         }},
        {"play",
         [](QPainter& p) {
             p.setBrush(green);
             p.drawPolygon(QPolygonF() << QPointF(8, 4) << QPointF(27, 16) << QPointF(8, 28));
         }},
        {"play_pattern",
         [](QPainter& p) {
             p.setBrush(green);
             p.drawPolygon(QPolygonF() << QPointF(12, 4) << QPointF(29, 16) << QPointF(12, 28));
             p.setBrush(blue);
             p.drawRect(QRectF(3, 4, 5, 24));
         }},
        {"stop",
         [](QPainter& p) {
             p.setBrush(ink);
             p.drawRect(QRectF(6, 6, 20, 20));
         }},
        {"record",
         [](QPainter& p) {
             p.setBrush(red);
             p.drawEllipse(QRectF(5, 5, 22, 22));
         }},
        {"config",
         [](QPainter& p) {
             p.setBrush(QColor(130, 135, 145));
             p.save();
             // Moving the origin to the centre makes each rotation turn about the middle of the
             // icon. Eight steps of 45 degrees complete the circle.
             p.translate(16, 16);
             for (int i = 0; i < 8; ++i) {
                 p.drawRect(QRectF(-3, -15, 6, 8));
                 p.rotate(45);
             }
             // The discs below use grid coordinates, so the shifted origin must be undone first.
             // The large disc has radius 10 and hides the inner ends of the teeth, which start at
             // 7.
             p.restore();
             p.drawEllipse(QRectF(6, 6, 20, 20));
             p.setBrush(paper);
             p.drawEllipse(QRectF(12, 12, 8, 8));
         }},
        // Instrument kinds in the instrument list: a coloured tile with the kind's wave.
        {"inst_fm",
         [](QPainter& p) {
             kindTile(p, blue);
             QPainterPath sine;
             sine.moveTo(5, 16);
             // The control points lie 12 above and below the middle line, but a cubic of this form
             // reaches only three quarters of that, so the crests are at y = 7 and y = 25.
             sine.cubicTo(9, 4, 12, 4, 16, 16);
             sine.cubicTo(20, 28, 23, 28, 27, 16);
             wave(p, sine);
         }},
        {"inst_ssg",
         [](QPainter& p) {
             kindTile(p, green);
             QPainterPath square;
             square.moveTo(5, 22);
             for (const QPointF point : {QPointF(5, 9), QPointF(11, 9), QPointF(11, 22), QPointF(17, 22),
                                         QPointF(17, 9), QPointF(23, 9), QPointF(23, 22), QPointF(27, 22)})
                 square.lineTo(point);
             wave(p, square);
         }},
        {"inst_adpcm",
         [](QPainter& p) {
             kindTile(p, gold);
             QPainterPath sampled;
             sampled.moveTo(5, 16);
             for (const QPointF point : {QPointF(8, 8), QPointF(11, 20), QPointF(14, 11), QPointF(17, 24),
                                         QPointF(20, 13), QPointF(23, 19), QPointF(27, 16)})
                 sampled.lineTo(point);
             wave(p, sampled);
         }},
        {"inst_kit",
         [](QPainter& p) {
             kindTile(p, red);
             p.setBrush(paper);
             // The box runs from the mid-height of the upper ellipse, 14, to that of the lower
             // one, 22, so the three shapes join into a cylinder. The sticks come last, to lie
             // over the drum.
             p.drawEllipse(QRectF(7, 10, 18, 8));
             p.drawRect(QRectF(7, 14, 18, 8));
             p.drawEllipse(QRectF(7, 18, 18, 8));
             p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(12, 12), QPointF(7, 4));
             p.drawLine(QPointF(20, 12), QPointF(25, 4));
         }},
        // The ADPCM sample editor's tools.
        {"settings",
         [](QPainter& p) {
             p.setPen(QPen(ink, 2));
             for (int y : {8, 16, 24})
                 p.drawLine(QPointF(3, y), QPointF(29, y));
             // Each knob is 8 high and centred on its rail: the one on the rail at 8 covers 4 to
             // 12.
             p.setBrush(gold);
             p.drawRect(QRectF(18, 4, 6, 8));
             p.drawRect(QRectF(7, 12, 6, 8));
             p.drawRect(QRectF(15, 20, 6, 8));
         }},
        {"reverse",
         [](QPainter& p) {
             p.save();
             p.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(9, 10), QPointF(28, 10));
             p.drawLine(QPointF(4, 22), QPointF(23, 22));
             // Brings back the thin ink pen, so the heads are outlined like the other shapes. The
             // lower arrow is the upper one turned half round about (16, 16).
             p.restore();
             p.setBrush(blue);
             p.drawPolygon(QPolygonF() << QPointF(2, 10) << QPointF(11, 4) << QPointF(11, 16));
             p.drawPolygon(QPolygonF() << QPointF(30, 22) << QPointF(21, 16) << QPointF(21, 28));
         }},
        {"zoom_in", [](QPainter& p) { magnifier(p, true); }},
        {"zoom_out", [](QPainter& p) { magnifier(p, false); }},
        {"eye",
         [](QPainter& p) {
             QPainterPath lid;
             lid.moveTo(2, 16);
             // A quadratic curve gets halfway to its control point, so the lids reach y = 9 and y
             // = 23 and leave room for the iris from 10 to 22.
             lid.quadTo(16, 2, 30, 16);
             lid.quadTo(16, 30, 2, 16);
             p.setBrush(paper);
             p.drawPath(lid);
             p.setBrush(blue);
             p.drawEllipse(QRectF(10, 10, 12, 12));
             p.setBrush(ink);
             p.drawEllipse(QRectF(14, 14, 4, 4));
         }},
        {"chart_edit",
         [](QPainter& p) {
             p.save();
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(green, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF() << QPointF(3, 22) << QPointF(9, 10) << QPointF(15, 20) << QPointF(21, 6));
             p.setPen(QPen(ink, 2));
             p.drawLine(QPointF(2, 29), QPointF(30, 29));
             // Without this the pencil below would be outlined with the 2-unit pen of the base
             // line instead of the usual thin one.
             p.restore();
             p.setBrush(gold);
             p.drawPolygon(QPolygonF() << QPointF(26, 12) << QPointF(30, 16) << QPointF(20, 26) << QPointF(16, 26)
                                       << QPointF(16, 22));
         }},
    };
    return table;
}

// Drawn on a 64-unit square, as halvor_quintet.svg is.
void drawAppIcon(QPainter& p)
{
    // save() hands over a painter with the ink pen set, so it is switched off here for a tile
    // without an outline. The caller must already have scaled the painter to 64 units.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 52, 64));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // This local path hides the function wave() for the rest of the body.
    QPainterPath wave;
    wave.moveTo(14, 44);
    wave.cubicTo(20, 14, 26, 14, 32, 32);
    wave.cubicTo(38, 50, 44, 50, 50, 20);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(136, 192, 208), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 203, 139));
    // The dot sits on the wave's last point; its radius of 4 covers the round cap, whose radius is
    // 2.5.
    p.drawEllipse(QPointF(50, 20), 4, 4);
}

// The icons of the program's three file types, drawn on the same 64-unit square: a
// folded page with the program's dark tile in its lower corner, and on the tile the mark
// of the kind (the program's wave for a module, a note for an instrument, stacked rows
// for a bank), so a file manager shows at a glance which program a file belongs to.
enum class FileKind
{
    MODULE,
    INSTRUMENT,
    BANK
};

void drawFileIcon(QPainter& p, FileKind kind)
{
    QPainterPath sheet;
    sheet.moveTo(10, 3);
    sheet.lineTo(40, 3);
    sheet.lineTo(54, 17);
    sheet.lineTo(54, 61);
    sheet.lineTo(10, 61);
    sheet.closeSubpath();
    p.setPen(QPen(ink, 2));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.setBrush(QColor(200, 206, 216));
    // The darker triangle fills the inner side of the cut corner and reads as the folded flap.
    p.drawPolygon(QPolygonF() << QPointF(40, 3) << QPointF(40, 17) << QPointF(54, 17));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 52, 64));
    // The tile overhangs the sheet, which ends at x = 54 and y = 61, by 8 units on the right and 1
    // at the bottom.
    const QRectF tile(22, 29, 40, 33);
    p.drawRoundedRect(tile, 7, 7);
    const QColor mark(136, 192, 208);
    const QColor accent(235, 203, 139);
    // There is no default case: a kind added to the enum without a case here would get an empty
    // tile.
    switch (kind) {
    case FileKind::MODULE: {
        QPainterPath line;
        line.moveTo(29, 53);
        line.cubicTo(33, 33, 37, 33, 42, 45);
        line.cubicTo(47, 57, 51, 57, 55, 38);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(mark, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(line);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QPointF(55, 38), 3, 3);
        break;
    }
    case FileKind::INSTRUMENT:
        p.setBrush(accent);
        p.drawEllipse(QRectF(33, 47, 12, 9));
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
        // With a 3-unit pen centred on 43.5 the stem's outer side falls on 45, flush with the
        // right edge of the head.
        p.drawLine(QPointF(43.5, 51), QPointF(43.5, 34));
        p.drawLine(QPointF(43.5, 34), QPointF(51, 39));
        break;
    case FileKind::BANK:
        p.setBrush(mark);
        // The bars start at 35, 43.5 and 52, and the last ends at 57.5, inside the tile that
        // reaches 62.
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(30, 35 + i * 8.5, 24, 5.5), 2, 2);
        break;
    }
}

// Renders one drawing on a transparent square and writes it as a PNG, the format following from
// the file extension. `size` is in pixels and no scaling is done here, so a drawing on another
// grid must scale the painter itself. The folder has to exist already; the result is false when
// the file cannot be written.
bool save(const QString& folder, const QString& name, int size, const Draw& draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.5));
    draw(painter);
    // Painting is finished before the image is read for saving.
    painter.end();
    return image.save(QDir(folder).filePath(name + ".png"));
}
}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: hq_make_icons <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Succeeds as well when the folder is already there. If it cannot be created, the saves below
    // fail and the exit code becomes 1.
    QDir().mkpath(folder);
    // The program's icon: 128 pixels for the window, and the sizes of the desktop's icon
    // theme (hicolor), which the install step puts in place.
    const auto appIconAt = [](int size) {
        // `size` is captured by value because the returned drawing outlives this call. At 16
        // pixels the scale is 0.25, so the 60-unit tile becomes 15 pixels wide.
        return [size](QPainter& p) {
            p.scale(size / 64.0, size / 64.0);
            drawAppIcon(p);
        };
    };
    bool ok = save(folder, "app_icon", 128, appIconAt(128));
    QDir().mkpath(QDir(folder).filePath("hicolor"));
    // The call stands to the left of `&& ok`, so the remaining icons are still written after one
    // has failed, while the failure is kept for the exit code.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok = save(QDir(folder).filePath("hicolor"), QString("halvorquintet_%1").arg(size), size, appIconAt(size)) && ok;
    // The file types' icons, for the theme's mimetypes context, named after the MIME type.
    const std::pair<const char*, FileKind> fileKinds[] = {
        {"application-x-halvorquintet-module", FileKind::MODULE},
        {"application-x-halvorquintet-instrument", FileKind::INSTRUMENT},
        {"application-x-halvorquintet-bank", FileKind::BANK},
    };
    for (const auto& [mimeIcon, kind] : fileKinds) {
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // The named capture copies the kind into the lambda, as C++17 does not allow a
            // structured binding to be captured directly.
            const auto draw = [size, fileKind = kind](QPainter& p) {
                p.scale(size / 64.0, size / 64.0);
                drawFileIcon(p, fileKind);
            };
            ok = save(QDir(folder).filePath("hicolor"), QString("%1_%2").arg(mimeIcon).arg(size), size, draw) && ok;
        }
    }
    // These drawings use the 32-unit grid, so at 32 pixels one unit is one pixel and no scaling is
    // needed.
    for (const auto& [name, draw] : icons())
        ok = save(folder, name, 32, draw) && ok;
    // Lets a build step tell a failed write, 1, from a missing argument, 2.
    return ok ? 0 : 1;
}
