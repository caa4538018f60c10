#pragma once

#include <QFont>
#include <QStaticText>
#include <array>

class QPainter;

/// The texts of the order list's rows laid out once: every pattern number 00 to FF and
/// every order number 0 to 255 in the order-number format. Drawing a laid-out text is
/// several times cheaper than drawing a string, and the rows draw thousands of them.
class OrderListTextCache
{
public:
    /// Lays the texts out again for a font and an order-number format.
    void prepare(const QFont& newFont, int orderNumberDigits, int orderNumberRadix);

    /// Draws the text with its baseline at (x, baseline), as QPainter::drawText would.
    void drawPatternNumber(QPainter& painter, int x, int baseline, int number) const;
    void drawOrderNumber(QPainter& painter, int x, int baseline, int order) const;

    /// The texts as the rows show them.
    static QString patternNumberText(int number);
    static QString orderNumberText(int order, int digits, int radix);

private:
    QFont font;
    qreal ascent = 0;
    std::array<QStaticText, 256> patternNumbers;
    std::array<QStaticText, 256> orderNumbers;
    int orderDigits = 2;
    int orderRadix = 16;

    void draw(QPainter& painter, int x, int baseline, const std::array<QStaticText, 256>& texts, int index,
              const QString& fallback) const;
};
