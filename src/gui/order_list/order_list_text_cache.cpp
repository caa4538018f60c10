/*
 * Lays out the numbers 0 to 255 as texts in two tables and later draws them by index. prepare has
 * to run before drawing and again after a change of font or number format, since the tables and
 * the ascent come from it. A number outside the tables is drawn as a plain string.
 */
#include "gui/order_list/order_list_text_cache.hpp"

#include <QFontMetricsF>
#include <QPainter>

void OrderListTextCache::prepare(const QFont& newFont, int orderNumberDigits, int orderNumberRadix)
{
    this->font = newFont;
    ascent = QFontMetricsF(newFont).ascent();
    orderDigits = orderNumberDigits;
    orderRadix = orderNumberRadix;
    for (int i = 0; i < 256; ++i) {
        patternNumbers[static_cast<std::size_t>(i)] = QStaticText(patternNumberText(i));
        orderNumbers[static_cast<std::size_t>(i)] = QStaticText(orderNumberText(i, orderDigits, orderRadix));
    }
    for (auto* texts : {&patternNumbers, &orderNumbers}) {
        for (QStaticText& text : *texts) {
            text.setTextFormat(Qt::PlainText);
            text.setPerformanceHint(QStaticText::AggressiveCaching);
            // A painter with another font or scale makes Qt lay the text out again when it is
            // drawn.
            text.prepare(QTransform(), newFont);
        }
    }
}

QString OrderListTextCache::patternNumberText(int number)
{
    return QStringLiteral("%1").arg(number, 2, 16, QChar('0')).toUpper();
}

QString OrderListTextCache::orderNumberText(int order, int digits, int radix)
{
    // digits is a least width, not a limit: with 2 digits in radix 10, 7 gives 07 and 128 stays
    // 128.
    return QStringLiteral("%1").arg(order, digits, radix, QChar('0')).toUpper();
}

void OrderListTextCache::drawPatternNumber(QPainter& painter, int x, int baseline, int number) const
{
    draw(painter, x, baseline, patternNumbers, number, patternNumberText(number));
}

void OrderListTextCache::drawOrderNumber(QPainter& painter, int x, int baseline, int order) const
{
    draw(painter, x, baseline, orderNumbers, order, orderNumberText(order, orderDigits, orderRadix));
}

void OrderListTextCache::draw(QPainter& painter, int x, int baseline, const std::array<QStaticText, 256>& texts,
                              int index, const QString& fallback) const
{
    // Neither branch sets a font: the painter must already carry the one given to prepare.
    if (index < 0 || index >= 256) {
        painter.drawText(x, baseline, fallback);
        return;
    }
    // A laid-out text is placed by its top left; its first line's baseline lies one
    // ascent below.
    painter.drawStaticText(QPointF(x, baseline - ascent), texts[static_cast<std::size_t>(index)]);
}
