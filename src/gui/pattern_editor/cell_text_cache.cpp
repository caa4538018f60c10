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

const QPixmap* CellTextCache::find(QStringView text, const QColor& pen) { return lookUp(text, pen); }

const QPixmap* CellTextCache::find(QLatin1String text, const QColor& pen) { return lookUp(text, pen); }

template <class Text>
const QPixmap* CellTextCache::lookUp(Text text, const QColor& pen)
{
    if (text.size() > 3 || text.isEmpty()) return nullptr;
    quint64 key = static_cast<quint64>(pen.rgba()) << 32 | static_cast<quint64>(text.size()) << 24;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const char16_t code = text.at(i).unicode();
        if (code > 0xFF) return nullptr;
        key |= static_cast<quint64>(code) << (8 * i);
    }
    const auto found = pixmaps_.constFind(key);
    if (found != pixmaps_.constEnd()) return &found.value();
    return render(key, text.toString(), pen);
}

const QPixmap* CellTextCache::render(quint64 key, const QString& text, const QColor& pen)
{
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
