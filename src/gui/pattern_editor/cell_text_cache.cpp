#include "gui/pattern_editor/cell_text_cache.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

void CellTextCache::reset(const QFont& font, int rowHeight, int baselineInRow, qreal ratio)
{
    font_ = font;
    rowHeight_ = rowHeight;
    baseline_ = baselineInRow;
    ratio_ = ratio;
    pixmaps_.clear();
}

const QPixmap* CellTextCache::find(const QString& text, const QColor& pen)
{
    if (text.size() > 3 || text.isEmpty()) return nullptr;
    quint64 key = static_cast<quint64>(pen.rgba()) << 32 | static_cast<quint64>(text.size()) << 24;
    for (int i = 0; i < text.size(); ++i) {
        const ushort code = text.at(i).unicode();
        if (code > 0xFF) return nullptr;
        key |= static_cast<quint64>(code) << (8 * i);
    }
    const auto found = pixmaps_.constFind(key);
    if (found != pixmaps_.constEnd()) return &found.value();

    const int width =
        QFontMetrics(font_).horizontalAdvance(text) + 2 * margin() + QFontMetrics(font_).averageCharWidth();
    QPixmap pixmap(qCeil(width * ratio_), qCeil(rowHeight_ * ratio_));
    pixmap.setDevicePixelRatio(ratio_);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font_);
    painter.setPen(pen);
    painter.drawText(margin(), baseline_, text);
    painter.end();
    return &pixmaps_.insert(key, pixmap).value();
}
