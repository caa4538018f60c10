/*
 * Renders short texts into pixmaps once and then copies only the part that holds ink. Text and pen
 * are packed into a 64-bit key; a miss in the hash renders the pixmap and measures its ink, and
 * draw blends that box through the painter. Over a plain ground, put keeps the text already
 * blended with that colour and copies its pixels straight into the image. reset has to come first,
 * as it supplies the font, row height, baseline and ratio that rendering uses.
 */
#include "gui/pattern_editor/cell_text_cache.hpp"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <cmath>
#include <cstring>
#include <limits>

void CellTextCache::reset(const QFont& newFont, int newRowHeight, int baselineInRow, qreal newRatio)
{
    font = newFont;
    rowHeight = newRowHeight;
    baseline = baselineInRow;
    ratio = newRatio;
    // The keys hold only text and pen, so pixmaps of the old font, height or ratio would still be
    // found if they stayed.
    entries.clear();
    grounded.clear();
}

const QPixmap* CellTextCache::find(QStringView text, const QColor& pen)
{
    const Entry* entry = lookUp(text, pen);
    return entry ? &entry->pixmap : nullptr;
}

const QPixmap* CellTextCache::find(QLatin1String text, const QColor& pen)
{
    const Entry* entry = lookUp(text, pen);
    return entry ? &entry->pixmap : nullptr;
}

bool CellTextCache::draw(QPainter& painter, int x, int rowTop, QStringView text, const QColor& pen)
{
    return drawEntry(painter, x, rowTop, lookUp(text, pen));
}

bool CellTextCache::draw(QPainter& painter, int x, int rowTop, QLatin1String text, const QColor& pen)
{
    return drawEntry(painter, x, rowTop, lookUp(text, pen));
}

bool CellTextCache::drawEntry(QPainter& painter, int x, int rowTop, const Entry* entry) const
{
    if (!entry) return false;
    // A text without ink, such as a space, still counts as drawn, so the caller need not draw it
    // itself.
    if (!entry->ink.isEmpty())
        painter.drawPixmap(QPoint(x - margin(), rowTop) + entry->inkOffset, entry->pixmap, entry->ink);
    return true;
}

template <class Text>
bool CellTextCache::keyOf(Text text, const QColor& pen, quint64& key)
{
    if (text.size() > 3 || text.isEmpty()) return false;
    // The pen takes the upper 32 bits, the length the next 8, then come the characters with the
    // first one lowest: "C#4" gives 0x03342343 in the lower half.
    key = static_cast<quint64>(pen.rgba()) << 32 | static_cast<quint64>(text.size()) << 24;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const char16_t code = text.at(i).unicode();
        if (code > 0xFF) return false;
        key |= static_cast<quint64>(code) << (8 * i);
    }
    return true;
}

template <class Text>
const CellTextCache::Entry* CellTextCache::lookUp(Text text, const QColor& pen)
{
    quint64 key = 0;
    if (!keyOf(text, pen, key)) return nullptr;
    const auto found = entries.constFind(key);
    if (found != entries.constEnd()) return &found.value();
    return render(key, text.toString(), pen);
}

int CellTextCache::put(QPainter& painter, QImage& target, int x, int rowTop, QStringView text, const QColor& pen,
                       const QRect& ground, int inkFrom)
{
    return putEntry(painter, target, x, rowTop, text, pen, ground, inkFrom);
}

int CellTextCache::put(QPainter& painter, QImage& target, int x, int rowTop, QLatin1String text, const QColor& pen,
                       const QRect& ground, int inkFrom)
{
    return putEntry(painter, target, x, rowTop, text, pen, ground, inkFrom);
}

template <class Text>
int CellTextCache::putEntry(QPainter& painter, QImage& target, int x, int rowTop, Text text, const QColor& pen,
                            const QRect& ground, int inkFrom)
{
    quint64 key = 0;
    if (!keyOf(text, pen, key)) return -1;
    const Entry* entry = lookUp(text, pen);
    if (!entry) return -1;
    if (entry->ink.isEmpty()) return inkFrom;
    const int r = qRound(ratio);
    const bool whole = std::abs(ratio - r) < 1e-9 && r >= 1;
    if (!whole) {
        drawEntry(painter, x, rowTop, entry);
        return std::numeric_limits<int>::max();  // the ink's extent in logical pixels is not kept
    }
    // With ratio 2, x 20, rowTop 30, an ink offset of (2, 3) and 12 × 16 device pixels of ink, the
    // logical box is 6 × 8 at (20, 33) and the device box starts at (40, 66).
    const QRect ink(QPoint(x - margin(), rowTop) + entry->inkOffset, entry->ink.size() / r);
    const QRect device(ink.topLeft() * r, entry->ink.size());
    const int inkEnd = std::max(inkFrom, ink.right() + 1);
    // The copy is opaque and bypasses the painter, so it would wipe out an earlier text's ink
    // where they overlap and could write outside the image; such cases are blended instead.
    if (target.format() != QImage::Format_RGB32 || ink.left() < inkFrom || !ground.contains(ink) ||
        !target.rect().contains(device)) {
        drawEntry(painter, x, rowTop, entry);
        return inkEnd;
    }

    uchar* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    // One pixel stands for the whole box, because the caller vouches for a single colour within
    // ground.
    const QRgb groundColor = reinterpret_cast<const QRgb*>(bits + device.top() * stride)[device.left()];
    const std::pair<quint64, QRgb> groundedKey{key, groundColor};
    auto found = grounded.constFind(groundedKey);
    if (found == grounded.constEnd()) {
        // A text meets only the few grounds of the rows; a palette change or a long
        // session may bring new ones, so the copies are let go now and then.
        if (grounded.size() >= 4096) grounded.clear();
        QImage copy(entry->ink.size(), QImage::Format_RGB32);
        // Without the ratio the pixmap would be scaled down: at ratio 2 it would fill only half
        // the copy's width and height.
        copy.setDevicePixelRatio(ratio);
        copy.fill(groundColor);
        QPainter blender(&copy);
        blender.drawPixmap(QPoint(0, 0), entry->pixmap, entry->ink);  // as drawEntry blends it
        blender.end();
        found = grounded.insert(groundedKey, copy);
    }
    const QImage& copy = found.value();
    const std::size_t lineBytes = static_cast<std::size_t>(device.width()) * 4;
    // Goes row by row, since the image's lines can be longer than the box and the pixels beside it
    // must stay.
    for (int y = 0; y < device.height(); ++y)
        std::memcpy(bits + (device.top() + y) * stride + device.left() * 4, copy.constScanLine(y), lineBytes);
    return inkEnd;
}

const CellTextCache::Entry* CellTextCache::render(quint64 key, const QString& text, const QColor& pen)
{
    const int width = QFontMetrics(font).horizontalAdvance(text) + 2 * margin() + QFontMetrics(font).averageCharWidth();
    Entry entry;
    entry.pixmap = QPixmap(qCeil(width * ratio), qCeil(rowHeight * ratio));
    entry.pixmap.setDevicePixelRatio(ratio);
    entry.pixmap.fill(Qt::transparent);
    QPainter painter(&entry.pixmap);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(margin(), baseline, text);
    painter.end();

    // Transparent pixels change nothing they are drawn on: only the box around the ink
    // is copied, widened to whole logical pixels so that it lands on whole device ones.
    const int r = qRound(ratio);
    // At a fractional ratio such as 1.25 the whole pixmap counts as ink, even for a blank text.
    if (std::abs(ratio - r) > 1e-9 || r < 1) {
        entry.ink = entry.pixmap.rect();
    } else {
        const QImage image = entry.pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) != 0) box |= QRect(x, y, 1, 1);
        }
        if (!box.isEmpty()) {
            // With r = 2, ink in device columns 5 to 10 gives left 2 and right 6, so columns 4 to
            // 11 are copied.
            const int left = box.left() / r;
            const int top = box.top() / r;
            const int right = (box.right() + r) / r;  // one past, in logical pixels
            const int bottom = (box.bottom() + r) / r;
            entry.inkOffset = QPoint(left, top);
            entry.ink = QRect(left * r, top * r, (right - left) * r, (bottom - top) * r) & entry.pixmap.rect();
        }
    }
    // The pointer may be used only until the next insertion or reset, as either can move or free
    // the entry.
    return &entries.insert(key, entry).value();
}
