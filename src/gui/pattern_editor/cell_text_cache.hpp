#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLatin1String>
#include <QPixmap>
#include <QString>
#include <QStringView>

/// The short texts of the pattern grid ("C#4", "--", "7F", "0A") rendered once per
/// pen into small pixmaps one row high, so that a paint copies pixmaps instead of
/// laying out text for every cell. Texts of more than three characters, or with
/// characters beyond Latin-1, are not kept (find gives null); the caller draws those.
class CellTextCache
{
public:
    /// Forgets everything: after a new font, row height or device-pixel ratio.
    void reset(const QFont& font, int rowHeight, int baselineInRow, qreal ratio);
    /// The text drawn with the pen; its left edge lies `margin()` left of the text.
    const QPixmap* find(QStringView text, const QColor& pen);
    const QPixmap* find(QLatin1String text, const QColor& pen);
    int margin() const { return 2; }

private:
    QFont font_;
    int rowHeight_ = 1;
    int baseline_ = 0;
    qreal ratio_ = 1;
    QHash<quint64, QPixmap> pixmaps_;

    template <class Text>
    const QPixmap* lookUp(Text text, const QColor& pen);
    const QPixmap* render(quint64 key, const QString& text, const QColor& pen);
};
