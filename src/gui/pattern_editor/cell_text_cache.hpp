#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLatin1String>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>
#include <utility>

class QPainter;

/// The short texts of the pattern grid ("C#4", "--", "7F", "0A") rendered once per
/// pen into small pixmaps one row high, so that a paint copies pixmaps instead of
/// laying out text for every cell. Texts of more than three characters, or with
/// characters beyond Latin-1, are not kept (find gives null, draw false); the caller
/// draws those.
class CellTextCache
{
public:
    /// Forgets everything: after a new font, row height or device-pixel ratio.
    void reset(const QFont& newFont, int newRowHeight, int baselineInRow, qreal newRatio);
    /// The text drawn with the pen; its left edge lies `margin()` left of the text.
    const QPixmap* find(QStringView text, const QColor& pen);
    const QPixmap* find(QLatin1String text, const QColor& pen);
    /// Draws the text as `find`'s pixmap would at (x - margin(), rowTop), copying only
    /// the part with ink in it; false when the text is not kept.
    bool draw(QPainter& painter, int x, int rowTop, QStringView text, const QColor& pen);
    bool draw(QPainter& painter, int x, int rowTop, QLatin1String text, const QColor& pen);
    /// Draws the text as `draw` does, with `painter` on `target`; where the pixels under
    /// its ink all have one colour, the text drawn over that colour once is copied
    /// instead of blended anew. That holds when `target` is a Format_RGB32 image at the
    /// cache's whole ratio, the ink lies inside `ground` (logical pixels the caller knows
    /// to be of one colour) and starts at or right of `inkFrom`, where the ink of the
    /// texts drawn before it ends. Gives the logical x where the ink ends (at least
    /// `inkFrom`), or -1 when the text is not kept (nothing is drawn).
    int put(QPainter& painter, QImage& target, int x, int rowTop, QStringView text, const QColor& pen,
            const QRect& ground, int inkFrom);
    int put(QPainter& painter, QImage& target, int x, int rowTop, QLatin1String text, const QColor& pen,
            const QRect& ground, int inkFrom);
    int margin() const { return 2; }

private:
    struct Entry
    {
        QPixmap pixmap;
        QPoint inkOffset;  // logical, from the pixmap's top-left corner
        QRect ink;         // device pixels, on whole logical pixels; empty: no ink
    };
    QFont font;
    int rowHeight = 1;
    int baseline = 0;
    qreal ratio = 1;
    QHash<quint64, Entry> entries;
    // The inked boxes of entries drawn over one opaque colour, by entry key and colour.
    QHash<std::pair<quint64, QRgb>, QImage> grounded;

    template <class Text>
    static bool keyOf(Text text, const QColor& pen, quint64& key);
    template <class Text>
    const Entry* lookUp(Text text, const QColor& pen);
    template <class Text>
    int putEntry(QPainter& painter, QImage& target, int x, int rowTop, Text text, const QColor& pen,
                 const QRect& ground, int inkFrom);
    const Entry* render(quint64 key, const QString& text, const QColor& pen);
    bool drawEntry(QPainter& painter, int x, int rowTop, const Entry* entry) const;
};
