#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLatin1String>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>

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
    void reset(const QFont& font, int rowHeight, int baselineInRow, qreal ratio);
    /// The text drawn with the pen; its left edge lies `margin()` left of the text.
    const QPixmap* find(QStringView text, const QColor& pen);
    const QPixmap* find(QLatin1String text, const QColor& pen);
    /// Draws the text as `find`'s pixmap would at (x - margin(), rowTop), copying only
    /// the part with ink in it; false when the text is not kept.
    bool draw(QPainter& painter, int x, int rowTop, QStringView text, const QColor& pen);
    bool draw(QPainter& painter, int x, int rowTop, QLatin1String text, const QColor& pen);
    int margin() const { return 2; }

private:
    struct Entry
    {
        QPixmap pixmap;
        QPoint inkOffset;  // logical, from the pixmap's top-left corner
        QRect ink;         // device pixels, on whole logical pixels; empty: no ink
    };
    QFont font_;
    int rowHeight_ = 1;
    int baseline_ = 0;
    qreal ratio_ = 1;
    QHash<quint64, Entry> entries_;

    template <class Text>
    const Entry* lookUp(Text text, const QColor& pen);
    const Entry* render(quint64 key, const QString& text, const QColor& pen);
    bool drawEntry(QPainter& painter, int x, int rowTop, const Entry* entry) const;
};
